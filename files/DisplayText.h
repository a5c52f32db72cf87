// SPDX-License-Identifier: GPL-3.0-or-later
// The one conversion between the settings' single-byte texts (Windows-1250, the dialer's code page)
// and the QString a widget shows, so a text goes to the screen and back without losing a byte.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace tarnel {

// Every byte maps to one character; the five bytes the code page leaves undefined map to the
// control characters of the same number, so the mapping can be reversed exactly.
QString toDisplayText(std::string_view bytes);

// The reverse of toDisplayText. A character the code page cannot hold (pasted from elsewhere)
// becomes "?", as a single-byte edit field would store it.
std::string fromDisplayText(const QString& text);

// The byte a typed character stands for, or -1 when the code page has none for it.
int displayCharToByte(QChar c);

} // namespace tarnel
