// SPDX-License-Identifier: GPL-3.0-or-later
// The number lists as a CSV file a spreadsheet opens and writes: one row a filled entry (columns
// list, position, number), read back with every bad row reported and nothing changed unless all is valid.
#pragma once

#include "files/CsvText.h"
#include "form/Settings.h"

#include <string>
#include <string_view>
#include <vector>

namespace tarnel {

// A list's name in the file: its entries' file-key prefix ("editPOV1_", "editTCZSSMS_"), so a row
// names the key its number goes to (list "editPOV1_", position 17 is editPOV1_17).
std::string_view listCsvName(ListId list);

// Every number list: its filled entries in order, an empty list as one row with position 1 and no
// number (so an import of the file empties it again). `;`-separated, UTF-8 with a byte-order mark
// (the form's Windows-1250 bytes converted), CR LF line ends, each number written ="..." so a
// spreadsheet keeps it text (+421..., 0042...).
std::string listsCsvText(const Settings& settings);

// A problem of the file or of one of its rows, with its line (and column, where one field is at fault).
using ListsCsvProblem = CsvProblem;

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
// Blank rows are skipped. A file in another encoding, or with a quote that never closes, is one
// problem of its own; a problem quotes the file's text as shownValue shows it.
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

// "line 7, column 3: ..." a problem a line, at most `limit` of them and a last line saying how many
// more (csvReport).
std::string listsCsvReport(const std::vector<ListsCsvProblem>& problems, std::size_t limit = 20);

} // namespace tarnel
