// SPDX-License-Identifier: GPL-3.0-or-later
// Windows-1250, the dialer's code page: the one table between its single bytes and Unicode, used
// by the window's text conversion and by the command line's.
#pragma once

#include <cstdint>

namespace tarnel {

// The character a byte stands for. Every byte maps to one character; the five bytes the code page
// leaves undefined (0x81, 0x83, 0x88, 0x90, 0x98) map to the control characters of the same
// number, so the mapping can be reversed exactly.
char32_t codePageToUnicode(std::uint8_t byte);

// The byte that stands for c, or -1 when the code page has none for it.
int unicodeToCodePage(char32_t c);

} // namespace tarnel
