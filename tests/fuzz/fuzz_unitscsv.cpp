// SPDX-License-Identifier: GPL-3.0-or-later
// The batch station's units reader fed any bytes: no crash, no undefined behaviour; a file with
// problems yields no unit; and whatever it accepts means what it says: every unit has a name and a
// line, every value is one its field takes, a unit judged sound over a template holds each of its
// values there, and the units written back as a file read again to the same units.
#include "files/UnitsCsv.h"
#include "form/KeyFilters.h"

#include <cstdio>
#include <cstdlib>

using namespace tarnel;

namespace {

[[noreturn]] void violated(const char* what) {
    std::fprintf(stderr, "invariant violated: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const UnitsCsv file = readUnitsCsv(std::string(reinterpret_cast<const char*>(data), size));
    if (!file.problems.empty() && !file.units.empty())
        violated("units from a file with problems");
    for (const CsvProblem& p : file.problems)
        if (p.line < 1 || p.reason.empty() || p.reason.find('\0') != std::string::npos)
            violated("a problem without a line, or one that cannot be printed");
    Settings templateForm;
    templateForm.setText("editPOV1_1", "0905");
    for (const BatchUnit& unit : file.units) {
        if (unit.name.empty() || unit.line < 2)
            violated("a unit without a name or line");
        for (const char c : unit.name)
            if (static_cast<unsigned char>(c) < 32 || c == 127)
                violated("a unit name with a control character");
        for (const UnitValue& v : unit.overrides) {
            const SettingInfo& info = Settings::info(v.index);
            if (static_cast<int>(v.value.size()) > info.maxLength && info.kind != SettingKind::RadioButton)
                violated("a value longer than its field takes");
            if (info.chars == CharClass::PhoneNumber &&
                firstForeignByte(info.chars, v.value) != std::string::npos)
                violated("a number that is not digits and '+'");
        }
        const UnitJudgement judgement = judgeUnit(templateForm, unit);
        if (judgement.errors.empty()) {
            Settings form = templateForm;
            applyUnit(unit, form);
            for (const UnitValue& v : unit.overrides) {
                const bool radio = Settings::info(v.index).kind == SettingKind::RadioButton;
                if (radio ? form.isChecked(v.index) != (v.value == "1") : form.text(v.index) != v.value)
                    violated("a unit judged sound does not hold its value");
            }
        }
    }
    const UnitsCsv again = readUnitsCsv(unitsCsvText(file.units));
    if (!again.problems.empty())
        violated("the units written back do not read again");
    if (again.units.size() != file.units.size())
        violated("the units written back are not as many");
    for (std::size_t u = 0; u < file.units.size(); ++u) {
        const BatchUnit& a = file.units[u];
        const BatchUnit& b = again.units[u];
        if (a.name != b.name || a.overrides.size() != b.overrides.size())
            violated("a unit written back reads again differently");
        for (std::size_t k = 0; k < a.overrides.size(); ++k)
            if (a.overrides[k].index != b.overrides[k].index || a.overrides[k].value != b.overrides[k].value)
                violated("a value written back reads again differently");
    }
    return 0;
}
