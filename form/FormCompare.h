// SPDX-License-Identifier: GPL-3.0-or-later
// Comparing two forms setting by setting: what verify, diff and compare show the user. The values
// are the settings' own (the text, or "1"/"0" for a radio button).
#pragma once

#include "form/Settings.h"

#include <string>
#include <vector>

namespace tarnel {

enum class CompareScope {
    EverySetting, // every setting of the form, as the configuration file keeps them
    DialerMemory, // only what the dialer's memory holds: no DTMF codes, the input type as one bit
};

struct SettingDifference {
    int index = -1; // into settingsInventory()
    std::string left;
    std::string right;
    bool operator==(const SettingDifference&) const = default;
};

// A setting's value as the file keeps it: its text, or "1"/"0" for a radio button.
std::string settingValue(const Settings& settings, int index);

// The settings whose values differ, in inventory order.
std::vector<SettingDifference> compareForms(const Settings& left, const Settings& right, CompareScope scope);

} // namespace tarnel
