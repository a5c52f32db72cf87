// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Terminal.h"

#include "form/CodePage.h"

#include <charconv>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#if __has_include(<langinfo.h>)
#include <langinfo.h>
#endif
#if __has_include(<sys/ioctl.h>)
#include <sys/ioctl.h>
#endif
#if __has_include(<unistd.h>)
#include <unistd.h>
#else
#include <io.h>
#endif

namespace tarnel {

namespace {

constexpr int DefaultColumns = 80;

#ifndef _WIN32
// The name of the terminal's encoding, for messages ("UTF-8").
std::string encodingName() {
#if __has_include(<langinfo.h>)
    // The result is copied into a string because a later locale call may overwrite the C library's
    // buffer.
    return nl_langinfo(CODESET);
#else
    // Without langinfo.h the locale's name stands in for the encoding's name.
    const char* name = std::setlocale(LC_CTYPE, nullptr);
    return name ? name : "C";
#endif
}
#endif

// Pads to four hex digits and grows when more are needed: 0x41 gives "U+0041", 0x1F600 gives
// "U+1F600".
std::string codePoint(char32_t c) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    return text;
}

} // namespace

#ifdef _WIN32
// Windows: the text is UTF-8 inside the tool whatever the code pages (cli/Console.h): arguments
// come in as UTF-8, and what it prints goes out as UTF-16 to a console or as UTF-8 elsewhere.
// So every character of the dialer's code page can be shown, and a typed one is never replaced.

namespace {

// The next character of UTF-8 TEXT at AT; false when the bytes there are not UTF-8.
bool nextUtf8(std::string_view text, std::size_t& at, char32_t& c) {
    // char may be signed; without the cast a byte such as 0xE2 would be negative and the shifts
    // and comparisons below would go wrong.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = byte(at);
    // The leading bits give the length: 0xE2 >> 4 is 14, so three bytes. A continuation byte (0x80
    // to 0xBF) cannot start a character and gives 0.
    std::size_t length = first < 0x80         ? 1
                         : (first >> 5) == 6  ? 2
                         : (first >> 4) == 14 ? 3
                         : (first >> 3) == 30 ? 4
                                              : 0;
    if (length == 0 || at + length > text.size())
        return false;
    // The mask keeps the first byte's payload bits: 0x1F, 0x0F or 0x07 for two, three or four
    // bytes. For E2 82 AC, c goes 0x2, 0x82, 0x20AC as each following byte adds six bits.
    c = length == 1 ? first : first & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return false;
        c = (c << 6) | (byte(at + i) & 0x3F);
    }
    // The least value each length may carry, indexed by length. It rejects overlong forms: C0 80
    // decodes to 0, below 0x80. Surrogates and values past 0x10FFFF are no characters either.
    static constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < least[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return false;
    // Moved only on success, so after a failure the caller's position still marks the bad
    // character.
    at += length;
    return true;
}

// The inverse of nextUtf8, without its range checks: c must be a valid code point. U+0104 becomes
// C4 84, since 0x104 >> 6 is 4 and its low six bits are 4.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

} // namespace

bool terminalEncodingIsPlain() {
    return false;
}

// On failure bytes keeps the characters converted before the bad one, so use it only when nothing
// is returned.
std::optional<std::string> terminalToCodePage(std::string_view typed, std::string& bytes) {
    bytes.clear();
    std::size_t at = 0;
    while (at < typed.size()) {
        const std::size_t start = at;
        char32_t c = 0;
        if (!nextUtf8(typed, at, c)) {
            char where[64];
            // Positions count from 1: "ab" followed by 0xFF reports byte 3. The inner cast stops a
            // signed char from printing as 0xFFFFFFFF.
            std::snprintf(where, sizeof where, " at byte %zu (0x%02X)", start + 1,
                          static_cast<unsigned>(static_cast<unsigned char>(typed[start])));
            return std::string("not UTF-8 text") + where + "; --raw takes bytes as they are";
        }
        const int byte = unicodeToCodePage(c);
        if (byte < 0)
            return "the dialer's code page (Windows-1250) has no '" +
                   std::string(typed.substr(start, at - start)) + "' (" + codePoint(c) + ")";
        bytes.push_back(static_cast<char>(byte));
    }
    return std::nullopt;
}

// Does not fail here, as UTF-8 can hold any code point; the optional keeps the signature shared
// with the other platforms.
std::optional<std::string> codePageToTerminal(std::string_view bytes, std::string& shown) {
    shown.clear();
    for (char b : bytes)
        appendUtf8(shown, codePageToUnicode(static_cast<std::uint8_t>(b)));
    return std::nullopt;
}

#else

// A null second argument asks for the locale without changing it. A program starts in "C", so this
// is true until main() has called setlocale. "C.UTF-8" does not match and counts as a real
// encoding.
bool terminalEncodingIsPlain() {
    const char* name = std::setlocale(LC_CTYPE, nullptr);
    return !name || std::strcmp(name, "C") == 0 || std::strcmp(name, "POSIX") == 0;
}

std::optional<std::string> terminalToCodePage(std::string_view typed, std::string& bytes) {
    bytes.clear();
    if (terminalEncodingIsPlain()) {
        bytes = typed;
        return std::nullopt;
    }
    std::mbstate_t state{};
    std::size_t at = 0;
    while (at < typed.size()) {
        wchar_t wide = 0;
        const std::size_t n = std::mbrtowc(&wide, typed.data() + at, typed.size() - at, &state);
        // These two results are error codes, not lengths, so they are caught before n is used: -1
        // is an invalid sequence, -2 a character cut off by the end of the text.
        if (n == static_cast<std::size_t>(-1) || n == static_cast<std::size_t>(-2)) {
            char where[64];
            std::snprintf(where, sizeof where, " at byte %zu (0x%02X)", at + 1,
                          static_cast<unsigned>(static_cast<unsigned char>(typed[at])));
            return "not text in the terminal's encoding (" + encodingName() + ")" + where +
                   "; --raw takes bytes as they are";
        }
        // mbrtowc returns 0 for NUL; adding that to at would keep the loop on the same byte
        // forever.
        const std::size_t length = n == 0 ? 1 : n; // an embedded NUL is one byte
        const int byte = unicodeToCodePage(static_cast<char32_t>(wide));
        if (byte < 0)
            return "the dialer's code page (Windows-1250) has no '" + std::string(typed.substr(at, length)) +
                   "' (" + codePoint(static_cast<char32_t>(wide)) + ")";
        bytes.push_back(static_cast<char>(byte));
        at += length;
    }
    return std::nullopt;
}

std::optional<std::string> codePageToTerminal(std::string_view bytes, std::string& shown) {
    shown.clear();
    if (terminalEncodingIsPlain()) {
        shown = bytes;
        return std::nullopt;
    }
    // Most of a configuration is digits and ASCII text, the same bytes in every encoding a terminal
    // has; and a UTF-8 terminal's bytes are written here. The C library's conversion, a call per
    // character, is left for the rest: it was most of what tarnel show spent on a full file.
    const bool utf8 = encodingName() == "UTF-8";
    std::mbstate_t state{};
    char out[MB_LEN_MAX];
    shown.reserve(bytes.size());
    for (char b : bytes) {
        if (static_cast<std::uint8_t>(b) < 0x80) {
            shown.push_back(b);
            continue;
        }
        const char32_t c = codePageToUnicode(static_cast<std::uint8_t>(b));
        // Byte 0xF3 is U+00F3 and goes out as C3 B3.
        if (utf8 && c < 0x800) {
            shown.push_back(static_cast<char>(0xC0 | (c >> 6)));
            shown.push_back(static_cast<char>(0x80 | (c & 0x3F)));
            continue;
        }
        // The three-byte form is needed for characters such as the euro sign: byte 0x80 is U+20AC
        // and goes out as E2 82 AC.
        if (utf8 && c < 0x10000) {
            shown.push_back(static_cast<char>(0xE0 | (c >> 12)));
            shown.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            shown.push_back(static_cast<char>(0x80 | (c & 0x3F)));
            continue;
        }
        // Writes up to MB_CUR_MAX bytes without a closing NUL, hence the append by length. It
        // fails when the encoding lacks the character, as ISO-8859-2 lacks the euro sign; shown
        // then holds only the text before it.
        const std::size_t n = std::wcrtomb(out, static_cast<wchar_t>(c), &state);
        if (n == static_cast<std::size_t>(-1))
            return "the terminal's encoding (" + encodingName() + ") cannot show " + codePoint(c) +
                   "; --raw prints bytes as they are";
        shown.append(out, n);
    }
    return std::nullopt;
}

#endif

bool stderrIsTerminal() {
#if __has_include(<unistd.h>)
    return ::isatty(STDERR_FILENO) == 1;
#else
    // _isatty promises only a nonzero value, not 1, so the test differs from the one above.
    return ::_isatty(2) != 0;
#endif
}

bool stdoutIsTerminal() {
#if __has_include(<unistd.h>)
    return ::isatty(STDOUT_FILENO) == 1;
#else
    return ::_isatty(1) != 0;
#endif
}

std::string escapeControls(std::string_view shown) {
#ifdef _WIN32
    // The tool's text is UTF-8 inside on Windows, whatever the code pages (cli/Console.h).
    const bool utf8 = true;
    const bool singleByte = false;
#else
    const bool utf8 = !terminalEncodingIsPlain() && encodingName() == "UTF-8";
    // Where a character is one byte, 0x80 to 0x9F are taken as C1 controls. In UTF-8 they are
    // continuation bytes, and escaping them would break letters such as C4 84.
    const bool singleByte = terminalEncodingIsPlain() || MB_CUR_MAX == 1;
#endif
    std::string out;
    out.reserve(shown.size());
    char hex[16];
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const auto b = static_cast<unsigned char>(shown[i]);
        // Tested before the general range below, which would otherwise write these three as \x0d,
        // \x0a and \x09.
        if (b == '\r' || b == '\n' || b == '\t') {
            out += b == '\r' ? "\\r" : b == '\n' ? "\\n" : "\\t";
        } else if (b < 0x20 || b == 0x7F || (singleByte && b >= 0x80 && b <= 0x9F)) {
            std::snprintf(hex, sizeof hex, "\\x%02x", b);
            out += hex;
        } else if (utf8 && b == 0xC2 && i + 1 < shown.size() &&
                   static_cast<unsigned char>(shown[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(shown[i + 1]) <= 0x9F) {
            std::snprintf(hex, sizeof hex, "\\u%04x", static_cast<unsigned char>(shown[++i]));
            out += hex;
        } else {
            out.push_back(shown[i]);
        }
    }
    return out;
}

// Asks about stderr because the progress bar is drawn there. A width of 0 means the terminal does
// not know its size, so the search goes on.
int terminalColumns() {
#if defined(TIOCGWINSZ)
    winsize size{};
    if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
#endif
    if (const char* columns = std::getenv("COLUMNS")) {
        int n = 0;
        const char* end = columns + std::strlen(columns);
        const auto [ptr, ec] = std::from_chars(columns, end, n);
        // Only a whole positive number counts: "120" is taken, while "120x", "0" and an empty
        // value fall back to DefaultColumns.
        if (ec == std::errc() && ptr == end && n > 0)
            return n;
    }
    return DefaultColumns;
}

} // namespace tarnel
