// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/UnitsCsv.h"

#include "files/ConfigFile.h"
#include "form/CodePage.h"
#include "form/KeyFilters.h"
#include "form/WholeNumber.h"
#include "image/ImageBuilder.h"
#include "image/WriteChecks.h"

#include <algorithm>
#include <map>

namespace tarnel {

namespace {

// Reads a units file into one set of overrides for each unit, lays such a set over a template
// form, judges the outcome, and writes units back out as a file. The reader resolves the header to
// setting indexes first, then converts and checks each cell against its setting, and gathers
// problems as it goes. Judging applies the overrides to a copy of the template and compares what
// stayed with what was given. The queue shares the units between threads under one lock.
bool isUnitHeader(const std::string& name) {
    return name == "unit" || name == "Unit" || name == "UNIT";
}

// Why the field would not take the value (the dialer's bytes), or "" when it would.
std::string refusal(const SettingInfo& info, std::string& value, const std::string& given) {
    const std::string limit = std::to_string(info.maxLength);
    switch (info.kind) {
    case SettingKind::RadioButton:
        return value == "1" || value == "0" ? std::string() : "takes 1 or 0, not " + shownValue(given);
    case SettingKind::SpinField: {
        long long number = 0;
        // The length is tested beside the range because zeros in front add digits without raising
        // the number: where two digits fit, 007 is too long although 7 may be in range.
        if (firstForeignByte(info.chars, value) != std::string::npos || !parseWholeNumber(value, number) ||
            number > info.spinMax || static_cast<int>(value.size()) > info.maxLength)
            return "takes a whole number from 0 to " + std::to_string(info.spinMax) + " (at most " + limit +
                   " digits), not " + shownValue(given);
        return {};
    }
    case SettingKind::NumberEntry:
    case SettingKind::CodeEntry:
        if (firstForeignByte(info.chars, value) != std::string::npos)
            return "a number is " + std::string(classWords(info.chars)) + " only, not " + shownValue(given);
        break;
    case SettingKind::TextEntry: {
        // Line breaks are text the field holds (as CR LF); any other control character is not.
        value = normaliseLineBreaks(value);
        const auto control = std::find_if(value.begin(), value.end(), [](char c) {
            // Plain char may be signed, and then a code page letter such as 0xE1 would be negative
            // and pass for a control character.
            const auto b = static_cast<unsigned char>(c);
            return b < 32 && b != '\r' && b != '\n';
        });
        if (control != value.end())
            return "an SMS text holds no control character, and " + shownValue(given) + " has " +
                   shownValue(std::string(1, *control));
        break;
    }
    }
    // Numbers, codes and texts come here; the other kinds have returned above. The length is that
    // of the converted bytes, so a letter of two bytes in UTF-8 counts once, while a line break
    // counts as CR and LF.
    if (static_cast<int>(value.size()) > info.maxLength)
        return shownValue(given) + " is longer than the " + limit + " characters the field takes";
    return {};
}

} // namespace

// A problem does not end the reading: the header is checked in full, then each row, so one run can
// report faults from all over the file. A row of the wrong shape or without a usable name is left
// before its values are looked at.
UnitsCsv readUnitsCsv(std::string_view bytes) {
    UnitsCsv result;
    CsvFile file = readCsvFile(bytes);
    auto problem = [&result](int line, int column, std::string reason) {
        result.problems.push_back({line, column, std::move(reason)});
    };
    // This replaces the whole vector, so it has to come before the first call of problem, whose
    // entries it would otherwise discard.
    result.problems = std::move(file.problems);
    std::vector<CsvRecord>& records = file.records;
    // Rows with nothing in them, separators alone included, go before the header is taken, so an
    // empty row above it is not read as the header. The other records keep their own line numbers
    // for the messages.
    std::erase_if(records, [](const CsvRecord& r) {
        return std::all_of(r.fields.begin(), r.fields.end(), [](const std::string& f) { return f.empty(); });
    });
    if (records.empty()) {
        // When the reader has already said why it got no records, a missing header would only be a
        // misleading second message.
        if (result.problems.empty())
            problem(1, 0, "no header row: the first row names the column unit and the settings");
        return result;
    }
    const CsvRecord& header = records.front();
    int unitColumn = -1;
    // Runs parallel to the header's columns. The unit column, unknown names and repeated settings
    // stay at -1, and their cells are skipped in the rows.
    std::vector<int> settingOf(header.fields.size(), -1);
    std::map<int, std::size_t> seen;
    for (std::size_t c = 0; c < header.fields.size(); ++c) {
        const std::string name = csvFieldText(header.fields[c]);
        const int column = header.positions[c].column;
        if (isUnitHeader(name)) {
            if (unitColumn >= 0)
                problem(header.line, column, "the column unit is given twice");
            unitColumn = static_cast<int>(c);
            continue;
        }
        const int index = findSetting(name);
        if (index < 0) {
            problem(header.line, column,
                    "column " + std::to_string(c + 1) + " " + shownValue(name) +
                        " names no setting (the headers are the file's keys)");
            continue;
        }
        // The repeated column keeps -1, so a unit holds at most one override for a setting.
        if (!seen.emplace(index, c).second) {
            problem(header.line, column, "the setting " + Settings::info(index).name + " is given twice");
            continue;
        }
        settingOf[c] = index;
    }
    if (unitColumn < 0)
        problem(header.line, 0, "no column named unit");
    std::map<std::string, int> names;
    // Without a unit column no row is read, since each would fail for the same reason. An unknown
    // setting in the header does not stop the rows from being checked.
    for (std::size_t r = 1; r < records.size() && unitColumn >= 0; ++r) {
        const CsvRecord& record = records[r];
        if (record.fields.size() != header.fields.size()) {
            // A field too many or too few: most likely the wrong separator or a quote left open,
            // which would put values under the wrong settings.
            const std::size_t at = std::min(record.fields.size(), header.fields.size());
            // Under a header of 5 fields, a row of 7 is reported at its sixth field, the first one
            // too many. A row of 3 has no field to point at, so its column is 0.
            problem(record.line, at < record.positions.size() ? record.positions[at].column : 0,
                    "the row has " + std::to_string(record.fields.size()) + " fields, the header " +
                        std::to_string(header.fields.size()));
            continue;
        }
        BatchUnit unit;
        unit.line = record.line;
        unit.name = csvFieldText(record.fields[static_cast<std::size_t>(unitColumn)]);
        if (unit.name.empty()) {
            problem(record.line, record.positions[static_cast<std::size_t>(unitColumn)].column,
                    "the row names no unit");
            continue;
        }
        if (const auto control =
                std::find_if(unit.name.begin(), unit.name.end(),
                             [](char c) { return static_cast<unsigned char>(c) < 32 || c == 127; });
            control != unit.name.end()) {
            // The name goes to the terminal and the log as it stands.
            problem(record.line, record.positions[static_cast<std::size_t>(unitColumn)].column,
                    "the unit name " + shownValue(unit.name) + " holds the control character " +
                        shownValue(std::string(1, *control)));
            continue;
        }
        // The name is recorded before the values are checked, so a repeat is reported even when
        // the first row has a bad value. Names are compared byte for byte: A1 and a1 are two
        // units.
        if (const auto [it, inserted] = names.emplace(unit.name, record.line); !inserted) {
            problem(record.line, record.positions[static_cast<std::size_t>(unitColumn)].column,
                    "unit " + shownValue(unit.name) + " is given twice (also on line " +
                        std::to_string(it->second) + ")");
            continue;
        }
        bool valid = true;
        for (std::size_t c = 0; c < record.fields.size(); ++c) {
            const std::string given = csvFieldText(record.fields[c]);
            // The field count has been matched with the header's, so c is a valid index into
            // settingOf.
            if (settingOf[c] < 0 || given.empty())
                continue;
            const SettingInfo& info = Settings::info(settingOf[c]);
            const int column = record.positions[c].column;
            std::string value;
            // Conversion comes before the field's checks because those work on the dialer's bytes.
            // The UTF-8 spelling is kept for the messages.
            if (const auto why = utf8ToCodePage(given, value)) {
                problem(record.line, column, info.name + ": " + *why);
                valid = false;
                continue;
            }
            // An SMS text may have its line breaks rewritten in value here, so the override has to
            // be stored after this call.
            if (const std::string why = refusal(info, value, given); !why.empty()) {
                problem(record.line, column, info.name + ": " + why);
                valid = false;
                continue;
            }
            unit.overrides.push_back({settingOf[c], std::move(value), column});
        }
        // The file may have its columns in any order, but applying needs inventory order: a list
        // entry set while the one before it is still empty would be emptied again by the change
        // handlers.
        std::sort(unit.overrides.begin(), unit.overrides.end(),
                  [](const UnitValue& a, const UnitValue& b) { return a.index < b.index; });
        if (valid)
            result.units.push_back(std::move(unit));
    }
    // Problems found on the same line keep the order they were found in, the reader's own first.
    std::stable_sort(result.problems.begin(), result.problems.end(),
                     [](const CsvProblem& a, const CsvProblem& b) { return a.line < b.line; });
    if (!result.problems.empty())
        result.units.clear();
    return result;
}

// Setting one value can change others through the form's change handlers, so what a unit gives is
// certain to have stayed only once the result is compared, as judgeUnit does.
void applyUnit(const BatchUnit& unit, Settings& settings) {
    for (const UnitValue& v : unit.overrides) {
        if (Settings::info(v.index).kind == SettingKind::RadioButton)
            settings.setChecked(v.index, v.value == "1");
        else
            settings.setText(v.index, v.value);
    }
}

// Works on a copy, so the template can serve for the next unit. All three sources of findings are
// gone through even when an earlier one has found errors.
UnitJudgement judgeUnit(const Settings& templateForm, const BatchUnit& unit) {
    UnitJudgement judgement;
    const std::string who = "unit " + shownValue(unit.name) + ": ";
    Settings form = templateForm;
    applyUnit(unit, form);
    for (const UnitValue& v : unit.overrides) {
        const SettingInfo& info = Settings::info(v.index);
        // Compared only after all overrides are in, because a later one can undo an earlier one.
        const bool stays = info.kind == SettingKind::RadioButton ? form.isChecked(v.index) == (v.value == "1")
                                                                 : form.text(v.index) == v.value;
        if (stays)
            continue;
        std::string why = "it would not stay in the form";
        // Entry 1 has no entry before it to blame. If entry 3 is given while 2 is empty, the
        // message names entry 2.
        if (info.kind == SettingKind::NumberEntry && info.item > 1)
            why = "the entry before it, " + Settings::info(numberEntryIndex(info.list, info.item - 1)).name +
                  ", is empty, so the list would drop it";
        else if (info.kind == SettingKind::RadioButton)
            why = "the row checks the other button of the input too";
        judgement.errors.push_back({unit.line, v.column, who + info.name + ": " + why});
    }
    ConfigImage image;
    // The image is built only to learn whether the form is refused, and is then dropped. The
    // refusal is not tied to a cell, so its column is 0.
    if (const auto failure = fill(form, image, ClockTime{}))
        judgement.errors.push_back({unit.line, 0, who + *failure});
    for (const WriteCheck& check : checkBeforeWrite(form)) {
        // Stays 0 when the finding concerns a setting the row does not give, such as one from the
        // template.
        int column = 0;
        for (const UnitValue& v : unit.overrides)
            if (v.index == check.index)
                column = v.column;
        auto& into = check.severity == WriteCheck::Severity::Error ? judgement.errors : judgement.warnings;
        into.push_back({unit.line, column, who + checkLine(check)});
    }
    return judgement;
}

// The test and the removal share one lock, so two threads cannot get the same unit. Callers should
// go by the empty result here, not by an earlier call of empty().
std::optional<BatchUnit> UnitQueue::take() {
    const std::lock_guard lock(m_mutex);
    if (m_units.empty())
        return std::nullopt;
    BatchUnit unit = std::move(m_units.front());
    m_units.pop_front();
    return unit;
}

void UnitQueue::giveBack(BatchUnit unit) {
    const std::lock_guard lock(m_mutex);
    m_units.push_front(std::move(unit));
}

// Holds only for the moment of the call: a unit another thread has taken may still be given back.
bool UnitQueue::empty() {
    const std::lock_guard lock(m_mutex);
    return m_units.empty();
}

// Units handed out and not given back are not counted.
std::size_t UnitQueue::left() {
    const std::lock_guard lock(m_mutex);
    return m_units.size();
}

std::string unitsCsvText(const std::vector<BatchUnit>& units) {
    std::vector<int> columns;
    for (const BatchUnit& unit : units)
        for (const UnitValue& v : unit.overrides)
            if (std::find(columns.begin(), columns.end(), v.index) == columns.end())
                columns.push_back(v.index);
    // Inventory order makes the columns independent of which unit gave a setting first: settings
    // met as 12, then 7, are written as 7, 12.
    std::sort(columns.begin(), columns.end());
    // A text that itself reads as a spreadsheet's ="..." goes inside one, or the reader would take
    // its wrapping off.
    auto field = [](const std::string& text) {
        return csvQuoted(csvFieldText(text) == text ? text : "=" + csvQuoted(text));
    };
    std::string out = "\xEF\xBB\xBFunit";
    for (int index : columns)
        out += ";" + Settings::info(index).name;
    out += "\r\n";
    for (const BatchUnit& unit : units) {
        out += field(unit.name);
        for (int index : columns) {
            // The separator is written even when the unit has no value for the column, so the row
            // has as many fields as the header, which the reader insists on. A unit lacking the
            // second of three settings gets two separators in a row there.
            out += ';';
            for (const UnitValue& v : unit.overrides)
                if (v.index == index)
                    out += field(codePageToUtf8(v.value));
        }
        out += "\r\n";
    }
    return out;
}

} // namespace tarnel
