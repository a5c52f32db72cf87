// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/CsvText.h"

#include <cstdio>
#include <optional>

namespace tarnel {

namespace {

// Taken off in both encodingProblem and readCsvFile, so that columns count from the first real
// character and the mark does not end up in the first field.
constexpr std::string_view Bom = "\xEF\xBB\xBF";
constexpr std::size_t ShownCharacters = 60;

// substr() clamps to what is there, so a file shorter than the prefix compares unequal instead of
// being read past its end.
bool startsWith(std::string_view bytes, std::string_view prefix) {
    return bytes.substr(0, prefix.size()) == prefix;
}

// A file of mostly ASCII text in UTF-16 has a NUL in every other byte.
bool looksUtf16(std::string_view bytes, bool bigEndian) {
    // Samples at most 256 bytes, rounded down to whole pairs. For 256 bytes there are 128 would-be
    // high bytes, and 96 of them must be NUL.
    const std::size_t n = std::min<std::size_t>(bytes.size() & ~std::size_t{1}, 256);
    if (n < 4)
        return false;
    std::size_t nuls = 0;
    // The high byte comes first in a big-endian pair and second in a little-endian one.
    for (std::size_t i = bigEndian ? 0 : 1; i < n; i += 2)
        nuls += bytes[i] == '\0' ? 1 : 0;
    return nuls * 4 >= n * 2 * 3 / 4; // three quarters of the would-be high bytes
}

std::optional<CsvProblem> encodingProblem(std::string_view bytes) {
    // Column 0 means the whole file is concerned; csvReport then leaves the column out.
    auto named = [](const char* encoding) {
        return CsvProblem{1, 0,
                          std::string("the file is in ") + encoding +
                              ", not UTF-8; save it as UTF-8 (or \"CSV UTF-8\") and try again"};
    };
    // Tested before UTF-16, whose little-endian mark is the first two bytes of this one. The
    // explicit length keeps the NULs, at which a plain literal would end.
    if (startsWith(bytes, std::string_view("\xFF\xFE\0\0", 4)))
        return named("UTF-32 (little-endian)");
    if (startsWith(bytes, std::string_view("\0\0\xFE\xFF", 4)))
        return named("UTF-32 (big-endian)");
    if (startsWith(bytes, "\xFF\xFE") || looksUtf16(bytes, false))
        return named("UTF-16 (little-endian)");
    if (startsWith(bytes, "\xFE\xFF") || looksUtf16(bytes, true))
        return named("UTF-16 (big-endian)");
    if (startsWith(bytes, Bom))
        bytes.remove_prefix(Bom.size());
    int line = 1;
    int column = 1;
    for (std::size_t at = 0; at < bytes.size();) {
        char32_t c = 0;
        const std::size_t start = at;
        // A failed decode leaves `at` where it was, so `start` is the offending byte.
        if (!nextUtf8Character(bytes, at, c)) {
            char byte[8];
            std::snprintf(byte, sizeof byte, "0x%02X", unsigned{static_cast<unsigned char>(bytes[start])});
            return CsvProblem{line, column,
                              std::string("byte ") + byte +
                                  " is not UTF-8: the file is in another encoding (Windows-1250, perhaps); "
                                  "save it as UTF-8 (or \"CSV UTF-8\") and try again"};
        }
        // CR LF counts as one line end, taken at its LF; a CR counts by itself only when no LF
        // follows.
        if (c == '\n' || (c == '\r' && (at >= bytes.size() || bytes[at] != '\n'))) {
            ++line;
            column = 1;
        } else if (c != '\r') {
            ++column;
        }
    }
    return std::nullopt;
}

} // namespace

// Decodes the character at `at` and moves past it. On failure neither `at` nor `c` changes, so the
// caller decides how to step on. `at` must be below text.size(), since the first byte is read
// unchecked.
bool nextUtf8Character(std::string_view text, std::size_t& at, char32_t& c) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    char32_t value = 0;
    char32_t least = 0;
    if (lead < 0x80) {
        c = lead;
        ++at;
        return true;
    }
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
        // The smallest value that needs this many bytes; anything lower is an overlong form and is
        // refused below. C0 80, for instance, decodes to 0.
        least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
        least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
        least = 0x10000;
    } else {
        return false;
    }
    if (at + length > text.size())
        return false;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return false;
        // Each following byte adds six bits: C3 A9 gives 0x03 << 6 | 0x29 = 0xE9.
        value = value << 6 | (byte(at + i) & 0x3F);
    }
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return false;
    c = value;
    at += length;
    return true;
}

// Callers need to look at `problems` before using the records: a wrong encoding gives no records,
// while an unclosed quote still leaves those finished before it.
CsvFile readCsvFile(std::string_view bytes) {
    CsvFile file;
    if (auto problem = encodingProblem(bytes)) {
        file.problems.push_back(std::move(*problem));
        return file;
    }
    if (startsWith(bytes, Bom))
        bytes.remove_prefix(Bom.size());
    const std::string_view firstLine = bytes.substr(0, bytes.find_first_of("\r\n"));
    // A semicolon anywhere in the first line wins over commas, so "a;b,c" splits in two. Tab is
    // taken only when the line has neither, and a line with none of them leaves the comma.
    char separator = ',';
    if (firstLine.find(';') != std::string_view::npos)
        separator = ';';
    else if (firstLine.find(',') == std::string_view::npos && firstLine.find('\t') != std::string_view::npos)
        separator = '\t';

    // Fields may be quoted ("" inside stands for one quote) and a quoted field may run over line
    // ends; each record keeps the line it starts on, each field where it starts.
    CsvRecord current;
    std::string field;
    int line = 1;
    int column = 1;
    current.line = 1;
    CsvPosition fieldStart{1, 1};
    CsvPosition quoteAt{};
    bool inQuotes = false;
    bool wasQuoted = false;
    // Blanks around a bare field are dropped, but a quoted field keeps its own. The start position
    // is stored here, so fieldStart may move on only after this call.
    auto endField = [&] {
        current.fields.push_back(wasQuoted ? field : std::string(csvTrimmed(field)));
        current.positions.push_back(fieldStart);
        field.clear();
        wasQuoted = false;
    };
    // Always ends a field first, so a blank line becomes a record with one empty field. The new
    // record takes the current `line`, which must already have been advanced.
    auto endRecord = [&] {
        endField();
        file.records.push_back(std::move(current));
        current = CsvRecord{};
        current.line = line;
    };
    for (std::size_t i = 0; i < bytes.size();) {
        const char c = bytes[i];
        std::size_t next = i + 1;
        char32_t character = 0;
        // Moves a multi-byte character as one piece, so it counts as one column.
        std::size_t scan = i;
        if (nextUtf8Character(bytes, scan, character))
            next = scan;
        const std::string_view piece = bytes.substr(i, next - i);
        if (inQuotes) {
            if (c == '"') {
                // A doubled quote stands for one but takes two columns, the second counted below.
                if (next < bytes.size() && bytes[next] == '"') {
                    field.push_back('"');
                    ++next;
                    ++column;
                } else {
                    inQuotes = false;
                }
                ++column;
            } else if (c == '\r' || c == '\n') {
                if (c == '\r' && next < bytes.size() && bytes[next] == '\n') {
                    field += "\r\n";
                    ++next;
                } else {
                    field.push_back(c);
                }
                ++line;
                column = 1;
            } else {
                field += piece;
                ++column;
            }
            i = next;
            continue;
        }
        // A quote opens a field only when nothing but blanks stands before it, and those blanks
        // are dropped. Elsewhere it is plain text: 5" stays as it is, and "a"b"c" reads as ab"c".
        if (c == '"' && csvTrimmed(field).empty() && !wasQuoted) {
            field.clear();
            inQuotes = true;
            wasQuoted = true;
            quoteAt = {line, column};
            ++column;
        } else if (c == separator) {
            endField();
            ++column;
            fieldStart = {line, column};
        } else if (c == '\r' || c == '\n') {
            if (c == '\r' && next < bytes.size() && bytes[next] == '\n')
                ++next;
            ++line;
            column = 1;
            endRecord();
            fieldStart = {line, column};
        } else {
            field += piece; // also text after a closing quote: kept, as spreadsheets keep it
            ++column;
        }
        i = next;
    }
    if (inQuotes) {
        // Reported where the quote opens, as the end of the file says nothing about which one was
        // left open.
        file.problems.push_back({quoteAt.line, quoteAt.column,
                                 "a quote opens here and is never closed, so the rest of the file would be "
                                 "one field"});
        return file;
    }
    // Takes in a last line without a line end. After "a," the stored field alone makes this true,
    // so the empty last field is kept; a file ending in a line break gains no extra record.
    if (!field.empty() || wasQuoted || !current.fields.empty())
        endRecord();
    return file;
}

// Returns a view into `s`, so the text behind it must outlive the result. Line breaks are not
// trimmed.
std::string_view csvTrimmed(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Unwraps the ="..." form that makes spreadsheets keep a value as text: ="0123" gives 0123. The
// minimum of three characters stops a lone =" from using one quote as both opening and closing.
std::string csvFieldText(const std::string& field) {
    const std::string_view f = csvTrimmed(field);
    if (f.size() >= 3 && f[0] == '=' && f[1] == '"' && f.back() == '"') {
        std::string inner(f.substr(2, f.size() - 3));
        std::string out;
        for (std::size_t i = 0; i < inner.size(); ++i) {
            out.push_back(inner[i]);
            if (inner[i] == '"' && i + 1 < inner.size() && inner[i + 1] == '"')
                ++i;
        }
        // Trimmed as any other field is, so a value reads the same however it was quoted.
        return std::string(csvTrimmed(out));
    }
    return std::string(f);
}

// Quotes every value, needed or not, and doubles inner quotes, which readCsvFile undoes: a"b
// becomes "a""b".
std::string csvQuoted(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        out.push_back(c);
        if (c == '"')
            out.push_back('"');
    }
    return out + "\"";
}

std::string shownValue(std::string_view utf8) {
    std::string out = "'";
    std::size_t characters = 0;
    std::size_t at = 0;
    bool cut = false;
    for (; at < utf8.size(); ++characters) {
        // Checked before decoding, so a value of exactly 60 characters is shown whole and the 61st
        // causes the cut.
        if (characters == ShownCharacters) {
            cut = true;
            break;
        }
        const std::size_t start = at;
        char32_t c = 0;
        if (!nextUtf8Character(utf8, at, c)) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", unsigned{static_cast<unsigned char>(utf8[start])});
            out += hex;
            at = start + 1;
            // The loop still counts this byte as one character.
            continue;
        }
        if (c == 0) {
            out += "\\0";
        } else if (c == '\\') {
            // Doubled so that a backslash in the value cannot be mistaken for the start of an
            // escape written here.
            out += "\\\\";
        } else if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) {
            // A control character as its bytes: nothing a terminal would obey reaches it.
            for (std::size_t k = start; k < at; ++k) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\x%02x", unsigned{static_cast<unsigned char>(utf8[k])});
                out += hex;
            }
        } else {
            out += utf8.substr(start, at - start);
        }
    }
    if (!cut)
        return out + "'";
    // The whole value's length, in characters as far as it is UTF-8 (a stray byte counts as one).
    std::size_t total = characters;
    // Goes on from the first character not shown: 60 shown and 15 left give "(75 characters)".
    while (at < utf8.size()) {
        char32_t c = 0;
        if (!nextUtf8Character(utf8, at, c))
            ++at;
        ++total;
    }
    return out + "...' (" + std::to_string(total) + " characters)";
}

// Twelve problems with a limit of 10 give ten lines and "... and 2 more"; no problems give an
// empty string.
std::string csvReport(const std::vector<CsvProblem>& problems, std::size_t limit) {
    std::string out;
    for (std::size_t i = 0; i < problems.size() && i < limit; ++i) {
        const CsvProblem& p = problems[i];
        out += "line " + std::to_string(p.line);
        if (p.column > 0)
            out += ", column " + std::to_string(p.column);
        out += ": " + p.reason + "\n";
    }
    if (problems.size() > limit)
        out += "... and " + std::to_string(problems.size() - limit) + " more\n";
    return out;
}

} // namespace tarnel
