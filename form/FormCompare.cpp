// SPDX-License-Identifier: GPL-3.0-or-later
#include "form/FormCompare.h"

namespace tarnel {

// A radio button's state lives in its checked flag, not in its text, so the kind decides which of
// the two is read.
std::string settingValue(const Settings& settings, int index) {
    if (Settings::info(index).kind == SettingKind::RadioButton)
        return settings.isChecked(index) ? "1" : "0";
    return settings.text(index);
}

std::vector<SettingDifference> compareForms(const Settings& left, const Settings& right, CompareScope scope) {
    std::vector<SettingDifference> differences;
    for (int i = 0; i < Settings::count(); ++i) {
        // Settings the dialer does not keep are skipped here, since a form filled from its memory
        // could differ in them without meaning anything.
        if (scope == CompareScope::DialerMemory && !Settings::info(i).inDialerMemory)
            continue;
        std::string a = settingValue(left, i);
        std::string b = settingValue(right, i);
        if (a != b)
            differences.push_back({i, std::move(a), std::move(b)});
    }
    return differences;
}

} // namespace tarnel
