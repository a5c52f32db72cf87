// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/ListsCsv.h"

#include "form/CodePage.h"
#include "form/KeyFilters.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace tarnel {

namespace {

constexpr std::string_view Bom = "\xEF\xBB\xBF";
constexpr char WrittenSeparator = ';';

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

bool equalsFolded(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

// The form's Windows-1250 bytes as UTF-8.
std::string utf8FromCodePage(std::string_view bytes) {
    std::string out;
    for (char b : bytes) {
        const char32_t c = codePageToUnicode(static_cast<std::uint8_t>(b));
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

// The next character of UTF-8 text at `at` (moved past it), or -1 when the bytes there are none.
long nextUtf8(std::string_view text, std::size_t& at) {
    const auto b = static_cast<unsigned char>(text[at]);
    const int length = b < 0x80             ? 1
                       : (b & 0xE0) == 0xC0 ? 2
                       : (b & 0xF0) == 0xE0 ? 3
                       : (b & 0xF8) == 0xF0 ? 4
                                            : 0;
    if (length == 0 || at + length > text.size())
        return -1;
    long c = length == 1 ? b : b & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xC0) != 0x80)
            return -1;
        c = (c << 6) | (next & 0x3F);
    }
    static constexpr long Least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < Least[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return -1;
    at += length;
    return c;
}

// UTF-8 text as the form's Windows-1250 bytes; false (out as it was) when it is no UTF-8 or holds
// a character the code page has none for.
bool codePageFromUtf8(std::string_view text, std::string& out) {
    std::string bytes;
    for (std::size_t at = 0; at < text.size();) {
        const long c = nextUtf8(text, at);
        const int byte = c < 0 ? -1 : unicodeToCodePage(static_cast<char32_t>(c));
        if (byte < 0)
            return false;
        bytes.push_back(static_cast<char>(byte));
    }
    out = std::move(bytes);
    return true;
}

// A text of the file as a message quotes it: UTF-8 as it is, control characters and bytes that are
// no UTF-8 as \xHH, so a message never carries bytes a terminal cannot show or would obey.
std::string shown(std::string_view text) {
    std::string out;
    char hex[8];
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t start = at;
        const long c = nextUtf8(text, at);
        if (c < 0 || c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) {
            if (c < 0)
                at = start + 1;
            for (std::size_t k = start; k < at; ++k) {
                std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned char>(text[k]));
                out += hex;
            }
        } else {
            out.append(text.substr(start, at - start));
        }
    }
    return out;
}

// Splits CSV text into records: fields may be quoted ("" inside stands for one quote) and a quoted
// field may run over line ends; each record keeps the line it starts on.
std::vector<CsvRecord> splitCsvRecords(std::string_view text, char separator) {
    std::vector<CsvRecord> records;
    CsvRecord current;
    std::string field;
    int line = 1;
    current.line = 1;
    bool inQuotes = false;
    bool wasQuoted = false;
    auto endField = [&] {
        current.fields.push_back(wasQuoted ? field : std::string(trimmed(field)));
        field.clear();
        wasQuoted = false;
    };
    auto endCsvRecord = [&] {
        endField();
        records.push_back(std::move(current));
        current = CsvRecord{};
        current.line = line;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inQuotes) {
            if (c == '"') {
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    field.push_back('"');
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else {
                if (c == '\n')
                    ++line;
                field.push_back(c);
            }
            continue;
        }
        if (c == '"' && trimmed(field).empty() && !wasQuoted) {
            field.clear();
            inQuotes = true;
            wasQuoted = true;
        } else if (c == separator) {
            endField();
        } else if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            ++line;
            endCsvRecord();
        } else {
            field.push_back(c); // also text after a closing quote: kept, as spreadsheets keep it
        }
    }
    if (!field.empty() || wasQuoted || !current.fields.empty())
        endCsvRecord();
    return records;
}

// ="0042" is how a spreadsheet is told to keep a field as text; the value is what is inside.
} // namespace

std::string csvFieldText(const std::string& field) {
    const std::string_view f = trimmed(field);
    if (f.size() >= 3 && f[0] == '=' && f[1] == '"' && f.back() == '"') {
        std::string inner(f.substr(2, f.size() - 3));
        std::string out;
        for (std::size_t i = 0; i < inner.size(); ++i) {
            out.push_back(inner[i]);
            if (inner[i] == '"' && i + 1 < inner.size() && inner[i + 1] == '"')
                ++i;
        }
        return out;
    }
    return std::string(f);
}

namespace {

const NumberListInfo* listNamed(std::string_view name) {
    for (const NumberListInfo& list : numberLists())
        if (equalsFolded(list.prefix, name))
            return &list;
    return nullptr;
}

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
    out += "list;position;number\r\n";
    for (const NumberListInfo& list : numberLists()) {
        bool any = false;
        for (int k = 1; k <= list.length; ++k) {
            const std::string number = utf8FromCodePage(settings.text(numberEntryIndex(list.id, k)));
            if (number.empty())
                break; // the cascade keeps nothing behind the first empty entry
            any = true;
            std::string quoted;
            for (char c : number) {
                quoted.push_back(c);
                if (c == '"')
                    quoted.push_back('"');
            }
            // The field is quoted as a whole so a separator or line end inside a number read from a
            // dialer stays in its field: "=""+421..."""
            std::string formula = "=\"" + quoted + "\"";
            std::string field = "\"";
            for (char c : formula) {
                field.push_back(c);
                if (c == '"')
                    field.push_back('"');
            }
            field.push_back('"');
            out += std::string(list.prefix) + WrittenSeparator + std::to_string(k) + WrittenSeparator +
                   field + "\r\n";
        }
        if (!any)
            out += std::string(list.prefix) + WrittenSeparator + "1" + WrittenSeparator + "\r\n";
    }
    return out;
}

std::vector<CsvRecord> readCsvRecords(std::string_view bytes) {
    if (bytes.substr(0, Bom.size()) == Bom)
        bytes.remove_prefix(Bom.size());
    const std::string_view firstLine = bytes.substr(0, bytes.find_first_of("\r\n"));
    char separator = ',';
    if (firstLine.find(';') != std::string_view::npos)
        separator = ';';
    else if (firstLine.find(',') == std::string_view::npos && firstLine.find('\t') != std::string_view::npos)
        separator = '\t';
    return splitCsvRecords(bytes, separator);
}

ListsCsvImport readListsCsv(std::string_view bytes) {
    ListsCsvImport result;
    const std::vector<CsvRecord> records = readCsvRecords(bytes);
    auto problem = [&result](int line, std::string reason) {
        result.problems.push_back({line, std::move(reason)});
    };
    std::size_t first = 0;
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
        const std::string_view name = trimmed(header.fields[c]);
        int* column = equalsFolded(name, "list")       ? &listColumn
                      : equalsFolded(name, "position") ? &positionColumn
                      : equalsFolded(name, "number")   ? &numberColumn
                                                       : nullptr;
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
    std::map<ListId, std::map<int, Entry>> lists;
    for (std::size_t r = first + 1; r < records.size(); ++r) {
        const CsvRecord& record = records[r];
        if (isEmptyCsvRecord(record))
            continue;
        auto field = [&record](int column) {
            return static_cast<std::size_t>(column) < record.fields.size() ? record.fields[column]
                                                                           : std::string();
        };
        const std::string name(trimmed(field(listColumn)));
        const NumberListInfo* list = listNamed(name);
        if (!list) {
            problem(record.line,
                    "unknown list '" + shown(name) + "' (the lists are " + knownListNames() + ")");
            continue;
        }
        int position = 0;
        const std::string positionText = csvFieldText(field(positionColumn));
        if (!parsePosition(positionText, position) || position < 1 || position > list->length) {
            problem(record.line, "position '" + shown(positionText) + "' is not a whole number from 1 to " +
                                     std::to_string(list->length) + " (" + std::string(list->prefix) + ")");
            continue;
        }
        // The entry's own rules: its characters and its typing limit.
        const SettingInfo& entry = Settings::info(numberEntryIndex(list->id, position));
        const std::string text = csvFieldText(field(numberColumn));
        std::string number = text; // the form's bytes; a text the code page cannot hold fails below
        codePageFromUtf8(text, number);
        if (firstForeignByte(entry.chars, number) != std::string::npos) {
            problem(record.line, "number '" + shown(text) + "' holds characters other than " +
                                     std::string(classWords(entry.chars)));
            continue;
        }
        if (static_cast<int>(number.size()) > entry.maxLength) {
            problem(record.line, "number '" + shown(text) + "' is longer than " +
                                     std::to_string(entry.maxLength) + " characters");
            continue;
        }
        auto& entries = lists[list->id];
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
        int expected = 1;
        for (const auto& [position, entry] : entries) {
            if (position != expected) {
                problem(entry.line, prefix + " position " + std::to_string(position) +
                                        " follows a gap: position " + std::to_string(expected) +
                                        " is missing");
                break;
            }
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
    std::stable_sort(result.problems.begin(), result.problems.end(),
                     [](const ListsCsvProblem& a, const ListsCsvProblem& b) { return a.line < b.line; });
    if (!result.problems.empty()) {
        result.lists.clear();
        result.lines.clear();
    }
    return result;
}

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
            if (number.empty() || current.size() <= number.size() || !current.ends_with(number))
                continue;
            // What the form's entry has in front: only a + and zeros are what a spreadsheet drops.
            const std::string lost = current.substr(0, current.size() - number.size());
            if (lost.find_first_not_of("+0") != std::string::npos || lost.find('+', 1) != std::string::npos ||
                number[0] == '+' || (lost.back() == '0' && number[0] == '0'))
                continue;
            warnings.push_back({lines[k], prefix + " position " + std::to_string(k + 1) + ": " + number +
                                              " is the form's " + current + " without its leading " + lost +
                                              " (a spreadsheet that took the number for a value?)"});
            warned = true;
        }
        if (warned || numbers.empty() || !std::all_of(numbers.begin(), numbers.end(), plainDigits))
            continue;
        const NumberListInfo& list = numberList(id);
        for (int k = 1; k <= list.length; ++k) {
            const std::string& current = form.text(numberEntryIndex(id, k));
            if (current.starts_with('+') || current.starts_with("00")) {
                warnings.push_back(
                    {lines[0], prefix + ": every number is plain digits, where the form's list has " +
                                   current + " (a spreadsheet that dropped a leading + or 00?)"});
                break;
            }
        }
    }
    std::stable_sort(warnings.begin(), warnings.end(),
                     [](const ListsCsvProblem& a, const ListsCsvProblem& b) { return a.line < b.line; });
    return warnings;
}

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
    std::string out;
    for (std::size_t i = 0; i < problems.size() && i < limit; ++i)
        out += "line " + std::to_string(problems[i].line) + ": " + problems[i].reason + "\n";
    if (problems.size() > limit)
        out += "... and " + std::to_string(problems.size() - limit) + " more\n";
    return out;
}

} // namespace tarnel
