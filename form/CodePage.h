// SPDX-License-Identifier: GPL-3.0-or-later
// Windows-1250, the dialer's code page: the one table between its single bytes and Unicode, used
// by the window's text conversion and by the command line's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarnel {

// The character a byte stands for. Every byte maps to one character; the five bytes the code page
// leaves undefined (0x81, 0x83, 0x88, 0x90, 0x98) map to the control characters of the same
// number, so the mapping can be reversed exactly.
char32_t codePageToUnicode(std::uint8_t byte);

// The byte that stands for c, or -1 when the code page has none for it.
int unicodeToCodePage(char32_t c);

// The dialer's bytes as UTF-8 text, byte by byte.
std::string codePageToUtf8(std::string_view bytes);

// UTF-8 text as the dialer's bytes, character by character (as `tarnel edit --set` converts what is
// typed). nullopt when every character has its byte; otherwise why not ("the dialer's code page
// (Windows-1250) has no 'ŵ' (U+0175)", "byte 0xE8 is not UTF-8"), bytes then incomplete.
std::optional<std::string> utf8ToCodePage(std::string_view utf8, std::string& bytes);

} // namespace tarnel
