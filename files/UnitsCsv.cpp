// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/UnitsCsv.h"

#include "files/IniDocument.h"

#include <algorithm>
#include <map>

namespace tarnel {

UnitsCsv readUnitsCsv(std::string_view bytes) {
    UnitsCsv result;
    std::vector<CsvRecord> records = readCsvRecords(bytes);
    auto isEmpty = [](const CsvRecord& r) {
        return std::all_of(r.fields.begin(), r.fields.end(), [](const std::string& f) { return f.empty(); });
    };
    std::erase_if(records, isEmpty);
    if (records.empty()) {
        result.problems.push_back({1, "no header row: the first row names the column unit and the settings"});
        return result;
    }
    const CsvRecord& header = records.front();
    int unitColumn = -1;
    std::vector<int> settingOf(header.fields.size(), -1);
    std::map<int, std::size_t> seen;
    for (std::size_t c = 0; c < header.fields.size(); ++c) {
        const std::string name = csvFieldText(header.fields[c]);
        if (name == "unit" || name == "Unit" || name == "UNIT") {
            if (unitColumn >= 0)
                result.problems.push_back({header.line, "the column unit is given twice"});
            unitColumn = static_cast<int>(c);
            continue;
        }
        const int index = findSetting(name);
        if (index < 0) {
            result.problems.push_back(
                {header.line, "column " + std::to_string(c + 1) + " '" + name +
                                  "' names no setting (the headers are the file's keys)"});
            continue;
        }
        if (!seen.emplace(index, c).second) {
            result.problems.push_back(
                {header.line, "the setting " + Settings::info(index).name + " is given twice"});
            continue;
        }
        settingOf[c] = index;
    }
    if (unitColumn < 0)
        result.problems.push_back({header.line, "no column named unit"});
    std::map<std::string, int> names;
    for (std::size_t r = 1; r < records.size() && unitColumn >= 0; ++r) {
        const CsvRecord& record = records[r];
        BatchUnit unit;
        unit.line = record.line;
        unit.name = static_cast<std::size_t>(unitColumn) < record.fields.size()
                        ? csvFieldText(record.fields[static_cast<std::size_t>(unitColumn)])
                        : std::string();
        if (unit.name.empty()) {
            result.problems.push_back({record.line, "the row names no unit"});
            continue;
        }
        if (const auto [it, inserted] = names.emplace(unit.name, record.line); !inserted) {
            result.problems.push_back({record.line, "unit '" + unit.name + "' is given twice (also on line " +
                                                        std::to_string(it->second) + ")"});
            continue;
        }
        if (record.fields.size() > header.fields.size())
            result.problems.push_back({record.line, "the row has more fields than the header"});
        for (std::size_t c = 0; c < record.fields.size() && c < settingOf.size(); ++c) {
            const std::string value = csvFieldText(record.fields[c]);
            if (settingOf[c] >= 0 && !value.empty())
                unit.overrides.emplace_back(settingOf[c], value);
        }
        std::sort(unit.overrides.begin(), unit.overrides.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        result.units.push_back(std::move(unit));
    }
    if (!result.problems.empty())
        result.units.clear();
    return result;
}

void applyUnit(const BatchUnit& unit, Settings& settings) {
    for (const auto& [index, value] : unit.overrides) {
        if (Settings::info(index).kind == SettingKind::RadioButton)
            settings.setChecked(index, IniDocument::boolValue(value, false));
        else
            settings.setText(index, value);
    }
}

} // namespace tarnel
