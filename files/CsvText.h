// SPDX-License-Identifier: GPL-3.0-or-later
// CSV files a spreadsheet writes, as the lists import and the batch station's units file read them:
// the encoding checked (UTF-8, with or without a byte-order mark; UTF-16 and the like named as
// such), the rows split with the line and column of every field, a quote that never closes found,
// and problems reported so they can be read (bytes escaped, long values shortened, at most a few).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tarnel {

struct CsvPosition {
    int line = 0;   // 1-based line of the file
    int column = 0; // 1-based character on that line (0: the line as a whole)
};

// One row of a CSV file: its fields (quotes removed, unquoted fields trimmed), the line it starts
// on and where each field starts.
struct CsvRecord {
    int line = 0;
    std::vector<std::string> fields;
    std::vector<CsvPosition> positions; // one a field
};

struct CsvProblem {
    int line = 0;   // 1-based line of the file the problem is on
    int column = 0; // 1-based character on the line; 0 when it is the whole row's
    std::string reason;
};

struct CsvFile {
    std::vector<CsvRecord> records;
    // The file's own problems: not UTF-8 text (then there are no records), a quote that is never
    // closed (the records up to it are kept).
    std::vector<CsvProblem> problems;
};

// Splits CSV bytes into rows: UTF-8 with or without a byte-order mark, the separator (';', ',' or
// tab) the first line uses, quoted fields that may hold separators, quotes ("") and line ends.
CsvFile readCsvFile(std::string_view bytes);

// Text without the blanks (spaces, tabs) at its ends, as an unquoted field is read.
std::string_view csvTrimmed(std::string_view s);

// A field as a spreadsheet wrote it: ="0042" (kept as text) gives 0042; anything else trimmed.
std::string csvFieldText(const std::string& field);

// Text as one quoted field ("..." with each quote doubled), so separators and line ends stay in it.
std::string csvQuoted(std::string_view text);

// A value from a file as a report shows it: in single quotes, NUL as \0, the bytes of any other
// control character and bytes that are not UTF-8 as \xHH (\x1b, \x0a, \xc2\x9b, \xe8), a
// backslash doubled, and one of more than 60 characters cut there, its length given:
// 'AAAA...' (10485760 characters).
std::string shownValue(std::string_view utf8);

// "line 7, column 3: ..." (or "line 7: ..." for a whole row) a problem a line, in the order given,
// at most `limit` of them and then "... and N more".
std::string csvReport(const std::vector<CsvProblem>& problems, std::size_t limit = 20);

// The next UTF-8 character of text at `at` (advanced past it); false, `at` unchanged, when the bytes
// there are not one (a stray byte, an overlong form, a surrogate, past U+10FFFF).
bool nextUtf8Character(std::string_view text, std::size_t& at, char32_t& c);

} // namespace tarnel
