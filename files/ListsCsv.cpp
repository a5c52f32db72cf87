// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/ListsCsv.h"

#include "form/CodePage.h"
#include "form/KeyFilters.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace tarnel {

namespace {

// Turns the number lists of a Settings into CSV text and back. Export walks every list and writes
// its filled entries; an import goes through readListsCsv, which checks the bytes without touching
// any settings, then listsCsvWarnings, which compares the result with the form, and applyListsCsv,
// which stores it. The warnings must be asked for before the import is applied, as afterwards the
// form holds the imported numbers. In a ListsCsvImport, lists and lines run in parallel, and the
// number at index k belongs to position k + 1.
constexpr std::string_view Bom = "\xEF\xBB\xBF";
constexpr char WrittenSeparator = ';';

// The sizes are compared first because std::equal takes b's length from a. Only A to Z are folded,
// so the result does not depend on the locale.
bool equalsFolded(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

const NumberListInfo* listNamed(std::string_view name) {
    for (const NumberListInfo& list : numberLists())
        if (equalsFolded(list.prefix, name))
            return &list;
    return nullptr;
}

// Digits only: a sign, a blank or a decimal point is refused. Six digits at most keep the sum
// within an int, and leading zeros count towards them ("007" gives 7). Zero passes, so the caller
// checks the range; on failure position may hold a partial value and must not be used.
bool parsePosition(std::string_view text, int& position) {
    if (text.empty() || text.size() > 6)
        return false;
    position = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        position = position * 10 + (c - '0');
    }
    return true;
}

std::string knownListNames() {
    std::string names;
    for (const NumberListInfo& list : numberLists())
        names += (names.empty() ? "" : ", ") + std::string(list.prefix);
    return names;
}

} // namespace

std::string_view listCsvName(ListId list) {
    return numberList(list).prefix;
}

std::string listsCsvText(const Settings& settings) {
    std::string out(Bom);
    // The header spells out its own separators, so a change of WrittenSeparator has to be made
    // here too.
    out += "list;position;number\r\n";
    for (const NumberListInfo& list : numberLists()) {
        bool any = false;
        for (int k = 1; k <= list.length; ++k) {
            const std::string number = codePageToUtf8(settings.text(numberEntryIndex(list.id, k)));
            if (number.empty())
                break; // the cascade keeps nothing behind the first empty entry
            any = true;
            // The field is quoted as a whole so a separator or line end inside a number read from a
            // dialer stays in its field: "=""+421..."""
            const std::string field = csvQuoted("=" + csvQuoted(number));
            out += std::string(list.prefix) + WrittenSeparator + std::to_string(k) + WrittenSeparator +
                   field + "\r\n";
        }
        // The row that stands for an empty list, for example "editPOV1_;1;". Without it the list
        // would not be named in the file, and an import would leave it as it is.
        if (!any)
            out += std::string(list.prefix) + WrittenSeparator + "1" + WrittenSeparator + "\r\n";
    }
    return out;
}

// Faults of the file or its header end the reading at once, as no row can be understood without
// them. Faults of rows are collected instead: first each row is checked by itself, then each list
// as a whole for gaps and empty entries.
ListsCsvImport readListsCsv(std::string_view bytes) {
    ListsCsvImport result;
    CsvFile file = readCsvFile(bytes);
    if (!file.problems.empty()) {
        result.problems = std::move(file.problems);
        return result;
    }
    const std::vector<CsvRecord>& records = file.records;
    // Column 0 stands for a problem that belongs to no single field.
    auto problem = [&result](int line, std::string reason, int column = 0) {
        result.problems.push_back({line, column, std::move(reason)});
    };
    std::size_t first = 0;
    // A record of separators alone (";;") counts as blank, and so does one without fields, since
    // all_of holds for an empty range. A field of spaces does not.
    auto isEmptyCsvRecord = [](const CsvRecord& r) {
        return std::all_of(r.fields.begin(), r.fields.end(), [](const std::string& f) { return f.empty(); });
    };
    while (first < records.size() && isEmptyCsvRecord(records[first]))
        ++first;
    if (first == records.size()) {
        problem(1, "no header row: the first row names the columns list, position and number");
        return result;
    }
    int listColumn = -1;
    int positionColumn = -1;
    int numberColumn = -1;
    const CsvRecord& header = records[first];
    for (std::size_t c = 0; c < header.fields.size(); ++c) {
        const std::string_view name = csvTrimmed(header.fields[c]);
        int* column = equalsFolded(name, "list")       ? &listColumn
                      : equalsFolded(name, "position") ? &positionColumn
                      : equalsFolded(name, "number")   ? &numberColumn
                                                       : nullptr;
        // The first column of a name wins when the header repeats it; a name that is none of the
        // three leaves column null and is passed over.
        if (column && *column < 0)
            *column = static_cast<int>(c);
    }
    if (listColumn < 0 || positionColumn < 0 || numberColumn < 0) {
        problem(header.line, "the header row must name the columns list, position and number");
        return result;
    }

    struct Entry {
        std::string number;
        int line;
    };
    // Ordered by position, so rows may come in any order in the file and the gap check below still
    // meets them ascending. A list gets its place here only with its first valid row.
    std::map<ListId, std::map<int, Entry>> lists;
    for (std::size_t r = first + 1; r < records.size(); ++r) {
        const CsvRecord& record = records[r];
        if (isEmptyCsvRecord(record))
            continue;
        // A row may be shorter than the header: a field it lacks reads as empty. The header check
        // has ruled out negative columns, so the cast is sound.
        auto field = [&record](int column) {
            return static_cast<std::size_t>(column) < record.fields.size() ? record.fields[column]
                                                                           : std::string();
        };
        auto at = [&record](int column) {
            return static_cast<std::size_t>(column) < record.positions.size()
                       ? record.positions[column].column
                       : 0;
        };
        const std::string name(csvTrimmed(field(listColumn)));
        const NumberListInfo* list = listNamed(name);
        if (!list) {
            problem(record.line,
                    "unknown list " + shownValue(name) + " (the lists are " + knownListNames() + ")",
                    at(listColumn));
            continue;
        }
        int position = 0;
        const std::string positionText = csvFieldText(field(positionColumn));
        // The range is tested only after parsing succeeded, and must hold before numberEntryIndex
        // is asked for the entry.
        if (!parsePosition(positionText, position) || position < 1 || position > list->length) {
            problem(record.line,
                    "position " + shownValue(positionText) + " is not a whole number from 1 to " +
                        std::to_string(list->length) + " (" + std::string(list->prefix) + ")",
                    at(positionColumn));
            continue;
        }
        // The entry's own rules: its characters and its typing limit.
        const SettingInfo& entry = Settings::info(numberEntryIndex(list->id, position));
        const std::string text = csvFieldText(field(numberColumn));
        std::string number; // the form's bytes; a text the code page cannot hold fails below as it is
        if (utf8ToCodePage(text, number))
            number = text;
        if (firstForeignByte(entry.chars, number) != std::string::npos) {
            problem(record.line,
                    "number " + shownValue(text) + " holds characters other than " +
                        std::string(classWords(entry.chars)),
                    at(numberColumn));
            continue;
        }
        // Counted in the form's bytes, not in UTF-8: a letter such as "č" takes two bytes in the
        // file but one in Windows-1250.
        if (static_cast<int>(number.size()) > entry.maxLength) {
            problem(record.line,
                    "number " + shownValue(text) + " is longer than " + std::to_string(entry.maxLength) +
                        " characters",
                    at(numberColumn));
            continue;
        }
        auto& entries = lists[list->id];
        // On a repeated position emplace keeps the earlier row, so it->second.line is the line of
        // the first one.
        const auto [it, inserted] = entries.emplace(position, Entry{number, record.line});
        if (!inserted)
            problem(record.line, std::string(list->prefix) + " position " + std::to_string(position) +
                                     " is given twice (also on line " + std::to_string(it->second.line) +
                                     ")");
    }

    for (const auto& [id, entries] : lists) {
        const std::string prefix(numberList(id).prefix);
        std::vector<std::string> numbers;
        std::vector<int> lines;
        // The position the next entry must have. With positions 1, 2 and 4, the entry at 4 meets
        // expected 3 and is reported; the walk stops there, so one gap does not bring a problem
        // for every entry behind it.
        int expected = 1;
        for (const auto& [position, entry] : entries) {
            if (position != expected) {
                problem(entry.line, prefix + " position " + std::to_string(position) +
                                        " follows a gap: position " + std::to_string(expected) +
                                        " is missing");
                break;
            }
            // An entry without a number is accepted only as position 1 standing alone; it adds
            // nothing to numbers, and the empty vector then tells applyListsCsv to empty the list.
            if (entry.number.empty() && !(position == 1 && entries.size() == 1)) {
                problem(entry.line, prefix + " position " + std::to_string(position) +
                                        " has no number (only an empty list is written as position 1 alone)");
                break;
            }
            if (!entry.number.empty()) {
                numbers.push_back(entry.number);
                lines.push_back(entry.line);
            }
            ++expected;
        }
        result.lists.emplace_back(id, std::move(numbers));
        result.lines.push_back(std::move(lines));
    }
    // The gap problems were added after all row problems, so sorting brings them into file order;
    // stable, so problems of one line keep the order they were found in.
    std::stable_sort(result.problems.begin(), result.problems.end(),
                     [](const ListsCsvProblem& a, const ListsCsvProblem& b) { return a.line < b.line; });
    // All or nothing: one problem anywhere withdraws every list, including those that were read
    // whole.
    if (!result.problems.empty()) {
        result.lists.clear();
        result.lines.clear();
    }
    return result;
}

// Two passes a list: first each number against the form's entry at the same position, then, if
// that found nothing, the list as a whole. The second catches lists whose numbers also moved or
// changed, where no entry matches its place.
std::vector<ListsCsvProblem> listsCsvWarnings(const ListsCsvImport& import, const Settings& form) {
    std::vector<ListsCsvProblem> warnings;
    auto plainDigits = [](const std::string& n) {
        return !n.empty() && n[0] != '0' &&
               std::all_of(n.begin(), n.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    for (std::size_t l = 0; l < import.lists.size(); ++l) {
        const auto& [id, numbers] = import.lists[l];
        const std::string prefix(numberList(id).prefix);
        const std::vector<int>& lines = import.lines[l];
        bool warned = false;
        for (std::size_t k = 0; k < numbers.size(); ++k) {
            const std::string& number = numbers[k];
            const std::string& current = form.text(numberEntryIndex(id, static_cast<int>(k) + 1));
            // Only a form entry that is longer and ends with the imported number can have lost its
            // front, which also leaves lost with at least one character for back() below.
            if (number.empty() || current.size() <= number.size() || !current.ends_with(number))
                continue;
            // What the form's entry has in front: only a + and zeros are what a spreadsheet drops.
            const std::string lost = current.substr(0, current.size() - number.size());
            // For +421905123456 read as 421905123456 lost is "+", for 0042 read as 42 it is "00".
            // With 0042 read as 042 there is no warning: a conversion to a value would have
            // dropped both zeros.
            if (lost.find_first_not_of("+0") != std::string::npos || lost.find('+', 1) != std::string::npos ||
                number[0] == '+' || (lost.back() == '0' && number[0] == '0'))
                continue;
            warnings.push_back({lines[k], 0,
                                prefix + " position " + std::to_string(k + 1) + ": " + number +
                                    " is the form's " + current + " without its leading " + lost +
                                    " (a spreadsheet that took the number for a value?)"});
            warned = true;
        }
        // The test for an empty list is needed: all_of would hold for it, and lines[0] below needs
        // a first row.
        if (warned || numbers.empty() || !std::all_of(numbers.begin(), numbers.end(), plainDigits))
            continue;
        const NumberListInfo& list = numberList(id);
        for (int k = 1; k <= list.length; ++k) {
            const std::string& current = form.text(numberEntryIndex(id, k));
            if (current.starts_with('+') || current.starts_with("00")) {
                warnings.push_back({lines[0], 0,
                                    prefix + ": every number is plain digits, where the form's list has " +
                                        current + " (a spreadsheet that dropped a leading + or 00?)"});
                break;
            }
        }
    }
    // The lists come in the order of their ListId, which need not be that of their rows in the
    // file.
    std::stable_sort(warnings.begin(), warnings.end(),
                     [](const ListsCsvProblem& a, const ListsCsvProblem& b) { return a.line < b.line; });
    return warnings;
}

// For a list of length 5 and three numbers, entries 1 to 3 are set and entry 4 is emptied. With no
// numbers the loop does nothing and entry 1 is emptied; with five there is no entry behind to
// empty.
void applyListsCsv(const ListsCsvImport& import, Settings& settings) {
    if (!import.problems.empty())
        return;
    for (const auto& [id, numbers] : import.lists) {
        const NumberListInfo& list = numberList(id);
        for (std::size_t k = 0; k < numbers.size(); ++k)
            settings.setText(numberEntryIndex(id, static_cast<int>(k) + 1), numbers[k]);
        // Emptying the entry behind the last one empties the rest through the cascade.
        if (static_cast<int>(numbers.size()) < list.length)
            settings.setText(numberEntryIndex(id, static_cast<int>(numbers.size()) + 1), "");
    }
}

std::string listsCsvReport(const std::vector<ListsCsvProblem>& problems, std::size_t limit) {
    return csvReport(problems, limit);
}

} // namespace tarnel
