// SPDX-License-Identifier: GPL-3.0-or-later
#include "form/CodePage.h"

#include <array>
#include <cstdio>

namespace tarnel {

namespace {

// Bytes 0x80 ... 0xFF of Windows-1250.
// clang-format off
constexpr std::array<char16_t, 128> HighHalf = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021, 0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, 0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};
// clang-format on

} // namespace

// ASCII bytes stand for themselves. The others index HighHalf after 0x80 is taken off, so byte
// 0x8C reads slot 12 and gives U+015A. The unsigned parameter keeps that index within 0 to 127.
char32_t codePageToUnicode(std::uint8_t byte) {
    return byte < 0x80 ? char32_t(byte) : char32_t(HighHalf[byte - 0x80]);
}

// Searches the same table backwards, so the two directions cannot drift apart. No value occurs
// twice in HighHalf, so the first match is the only one.
int unicodeToCodePage(char32_t c) {
    if (c < 0x80)
        return static_cast<int>(c);
    // The slot number plus 0x80 is the byte: U+0141 sits in slot 35 and gives 0xA3.
    for (std::size_t i = 0; i < HighHalf.size(); ++i)
        if (HighHalf[i] == c)
            return static_cast<int>(0x80 + i);
    return -1;
}

namespace {

// One UTF-8 character at `at`; false when the bytes there are not one.
bool nextCharacter(std::string_view text, std::size_t& at, char32_t& c) {
    // Plain char may be signed; without the cast a byte such as 0xE8 would be negative, pass the
    // ASCII comparison below and break the bit tests.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) {
        c = lead;
        ++at;
        return true;
    }
    // The high bits of the lead byte tell how many bytes the character takes. A continuation byte
    // (10xxxxxx) or a lead of 0xF8 and above gets length 0 and is refused.
    const std::size_t length = (lead & 0xE0) == 0xC0   ? 2
                               : (lead & 0xF0) == 0xE0 ? 3
                               : (lead & 0xF8) == 0xF0 ? 4
                                                       : 0;
    // Must come before the loop: it keeps byte(at + i) inside the text when the last character is
    // cut short.
    if (length == 0 || at + length > text.size())
        return false;
    // Drops the length bits of the lead byte: the mask is 0x1F for two bytes, 0x0F for three and
    // 0x07 for four.
    char32_t value = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return false;
        value = value << 6 | (byte(at + i) & 0x3F);
    }
    // The smallest value that needs each length, indexed by the length itself. It refuses overlong
    // forms: C0 80 decodes to 0, below the 0x80 a two-byte character must reach. Surrogates and
    // values above 0x10FFFF are refused with it.
    static constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < least[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return false;
    // The outputs are written only on success, so after a failure the caller's position still
    // points at the bad byte.
    c = value;
    at += length;
    return true;
}

} // namespace

// Cannot fail, as every byte has a character. Three bytes are the longest form needed because the
// table holds 16-bit values: 0x8C becomes U+015A and is written as C5 9A, while U+20AC takes the
// last branch and becomes E2 82 AC.
std::string codePageToUtf8(std::string_view bytes) {
    std::string out;
    for (const char b : bytes) {
        const char32_t c = codePageToUnicode(static_cast<std::uint8_t>(b));
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | c >> 6));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xE0 | c >> 12));
            out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

// Stops at the first character that cannot be converted; bytes then holds what was converted
// before it. Whatever the caller had in bytes is discarded first, even for empty input.
std::optional<std::string> utf8ToCodePage(std::string_view utf8, std::string& bytes) {
    bytes.clear();
    // No step in the loop header: nextCharacter moves the position by one to four bytes, and a
    // failure leaves the function.
    for (std::size_t at = 0; at < utf8.size();) {
        const std::size_t start = at;
        char32_t c = 0;
        char text[96];
        if (!nextCharacter(utf8, at, c)) {
            std::snprintf(text, sizeof text, "byte 0x%02X is not UTF-8",
                          unsigned{static_cast<unsigned char>(utf8[start])});
            return std::string(text);
        }
        const int byte = unicodeToCodePage(c);
        if (byte < 0) {
            std::snprintf(text, sizeof text, "' (U+%04X)", unsigned{c});
            // start to at spans exactly the bytes of the refused character, so the message shows
            // it as typed, followed by its code point.
            return "the dialer's code page (Windows-1250) has no '" +
                   std::string(utf8.substr(start, at - start)) + text;
        }
        bytes.push_back(static_cast<char>(byte));
    }
    return std::nullopt;
}

} // namespace tarnel
