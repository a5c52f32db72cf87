// SPDX-License-Identifier: GPL-3.0-or-later
// What the configuration sheet says, taken from the settings inventory: a section for each part of
// the dialer (an input, the status SMS, an output) and in it the part's shown settings in the
// window's order. A setting added to the inventory appears on the sheet by itself.
#pragma once

#include "form/Settings.h"

#include <string>
#include <vector>

namespace tarnel {

struct SheetItem {
    enum class Kind {
        Heading, // a part's section: label only
        Line,    // label, value and unit: a spin field or an input type
        Text,    // label and a text: a filled SMS text
        Numbers, // label and a list's numbers, from entry 1 up to the first empty one
    };
    Kind kind = Kind::Heading;
    int index = -1;    // the setting (into settingsInventory()); a list's entry 1; -1 for a heading
    std::string label; // UTF-8, an inventory text
    std::string value; // the dialer's bytes (Line, Text); for an input type the chosen button's caption
    std::string unit;  // UTF-8, an inventory text ("(days)"); may be empty
    bool valueIsCaption = false;      // value is an inventory text (UTF-8), not the dialer's bytes
    std::vector<std::string> numbers; // the dialer's bytes
};

// Sections in the order the parts first appear in the inventory; in each, its settings in inventory
// order: a list once, at its first entry, when it holds a number; a text when it is not empty; a
// spin field with its caption and unit; an input type as its pair's heading and the checked
// button's caption ("not set" when neither is). Hidden settings are left out, as the window hides them.
std::vector<SheetItem> sheetContent(const Settings& settings);

} // namespace tarnel
