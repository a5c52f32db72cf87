// SPDX-License-Identifier: GPL-3.0-or-later
// The number lists as a CSV file a spreadsheet opens and writes: one row a filled entry (columns
// list, position, number), read back with every bad row reported and nothing changed unless all is valid.
#pragma once

#include "form/Settings.h"

#include <string>
#include <string_view>
#include <vector>

namespace tarnel {

// One row of a CSV file: its fields (quotes removed, unquoted fields trimmed) and the 1-based line
// it starts on.
struct CsvRecord {
    int line = 0;
    std::vector<std::string> fields;
};

// Splits CSV bytes into rows: a UTF-8 byte-order mark skipped, the separator (';', ',' or tab) the
// first line uses, quoted fields that may hold separators, quotes ("") and line ends.
std::vector<CsvRecord> readCsvRecords(std::string_view bytes);

// A field as a spreadsheet wrote it: ="0042" (kept as text) gives 0042; anything else trimmed.
std::string csvFieldText(const std::string& field);

// A list's name in the file: its entries' file-key prefix ("editPOV1_", "editTCZSSMS_"), so a row
// names the key its number goes to (list "editPOV1_", position 17 is editPOV1_17).
std::string_view listCsvName(ListId list);

// Every number list: its filled entries in order, an empty list as one row with position 1 and no
// number (so an import of the file empties it again). `;`-separated, UTF-8 with a byte-order mark
// (the form's Windows-1250 bytes converted), CR LF line ends, each number written ="..." so a
// spreadsheet keeps it text (+421..., 0042...).
std::string listsCsvText(const Settings& settings);

struct ListsCsvProblem {
    int line = 0; // 1-based line of the file the row starts on
    std::string reason;
};

struct ListsCsvImport {
    // The lists the file names, each with its numbers from position 1 on (empty: the list emptied).
    std::vector<std::pair<ListId, std::vector<std::string>>> lists;
    // The line each of those numbers is on, list by list.
    std::vector<std::vector<int>> lines;
    std::vector<ListsCsvProblem> problems; // empty when the whole file is valid
};

// Reads a lists file: header row with the columns list, position and number (any order, letter case
// ignored, other columns ignored), `;`, `,` or tab as the header uses it, fields optionally quoted
// or written ="...", UTF-8 (converted to the form's Windows-1250) with or without a byte-order mark.
// Blank rows are skipped. A problem quotes the file's text, bytes that are no UTF-8 text as \xHH.
ListsCsvImport readListsCsv(std::string_view bytes);

// What a spreadsheet may have done to the numbers of a valid import, against the form they would go
// into: a number that is the form's entry at its place without its leading + or its leading zeros
// (a spreadsheet that took +421905123456 or 0042 for a value), and a list whose numbers are all plain
// digits (none starting with + or 0) where the form's list holds numbers starting with + or 00. One
// warning a row (for a list, at its first row; none when a row of it is warned of), in line order.
std::vector<ListsCsvProblem> listsCsvWarnings(const ListsCsvImport& import, const Settings& form);

// Puts the lists into the form through the one door, each list's entries in ascending order so the
// cascades keep it whole, the entries behind the last given one emptied. Lists the file does not
// name stay as they are.
void applyListsCsv(const ListsCsvImport& import, Settings& settings);

// "line 7: ..." a problem a line, at most `limit` of them and a last line saying how many more.
std::string listsCsvReport(const std::vector<ListsCsvProblem>& problems, std::size_t limit = 20);

} // namespace tarnel
