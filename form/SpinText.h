// SPDX-License-Identifier: GPL-3.0-or-later
// The spin fields' rules on their text: the clamp when the field is left and the arrow steps.
#pragma once

#include <string>
#include <string_view>

namespace tarnel {

// Focus leaving: a whole number above max becomes max; anything else stays as it is.
std::string clampSpinText(std::string_view text, int max);
// Arrow buttons and Up/Down keys: add delta, kept within 0 ... max (a non-number counts as 0).
std::string stepSpinText(std::string_view text, int delta, int max);

} // namespace tarnel
