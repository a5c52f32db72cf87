// SPDX-License-Identifier: GPL-3.0-or-later
#include "form/Clear.h"

namespace tarnel {

void clearSettings(Settings& settings) {
    // Every text back to its start-up value in the order of the configuration file (each list's
    // entries in ascending order, so a cascade empties the rest of a list at once), taking the
    // settings by their rows, so a setting added to the inventory is cleared too.
    for (const std::string_view section : fileSectionOrder())
        for (int i = 0; i < Settings::count(); ++i) {
            const SettingInfo& info = Settings::info(i);
            if (info.fileSection == section && info.kind != SettingKind::RadioButton)
                settings.setText(i, info.initialText);
        }
    // Then the buttons: those checked at start-up first, then the others unchecked.
    for (const bool checked : {true, false})
        for (int i = 0; i < Settings::count(); ++i) {
            const SettingInfo& info = Settings::info(i);
            if (info.kind == SettingKind::RadioButton && info.initiallyChecked == checked)
                settings.setChecked(i, checked);
        }
}

} // namespace tarnel
