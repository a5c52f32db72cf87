// SPDX-License-Identifier: GPL-3.0-or-later
// The strict whole-number reading the image build and the configuration file use.
#pragma once

#include <string_view>

namespace tarnel {

// Optional sign, then one or more decimal digits and nothing else; false for anything else (an
// empty text included) and for numbers far beyond any field.
bool parseWholeNumber(std::string_view text, long long& value);

// Whether the text is written as a whole number (optional sign, then one or more decimal digits),
// however large: a number too large for parseWholeNumber is still a number, never a word.
bool isWholeNumberText(std::string_view text);

} // namespace tarnel
