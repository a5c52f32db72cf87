// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/SheetContent.h"

#include <algorithm>

namespace tarnel {

namespace {

// A caption split over lines in the window ("Text SMS\nwhen input\nactivated") reads as one line.
std::string oneLine(std::string text) {
    // A line break becomes exactly one space, so a caption keeps its length.
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

} // namespace

// The parts are gathered first, then the whole inventory is walked once for each part. A part's
// settings therefore need not stand together in the inventory to land under one heading.
std::vector<SheetItem> sheetContent(const Settings& settings) {
    const auto& inventory = settingsInventory();
    std::vector<std::string_view> parts;
    for (const SettingInfo& s : inventory) {
        const std::string_view part = placeInfo(s.place).part;
        if (std::find(parts.begin(), parts.end(), part) == parts.end())
            parts.push_back(part);
    }

    std::vector<SheetItem> items;
    for (const std::string_view part : parts) {
        // The heading goes in before any setting is looked at, so a part whose settings are all
        // hidden or empty still has its section.
        items.push_back({SheetItem::Kind::Heading, -1, std::string(part), {}, {}, false, {}});
        for (int i = 0; i < Settings::count(); ++i) {
            const SettingInfo& s = Settings::info(i);
            if (placeInfo(s.place).part != part || !s.visible)
                continue;
            switch (s.kind) {
            case SettingKind::NumberEntry: {
                // Entry 1 stands for the whole list and the later entries add nothing here.
                // Whether the list is shown thus depends on the visibility of entry 1 alone.
                if (s.item != 1)
                    break;
                SheetItem list{
                    SheetItem::Kind::Numbers, i, std::string(numberList(s.list).title), {}, {}, false, {}};
                // Entries count from 1. With entries 1, 2 and 4 filled, the walk stops at 3 and
                // lists two numbers.
                for (int k = 1; k <= numberList(s.list).length; ++k) {
                    const std::string& number = settings.text(numberEntryIndex(s.list, k));
                    if (number.empty())
                        break;
                    list.numbers.push_back(number);
                }
                if (!list.numbers.empty())
                    items.push_back(std::move(list));
                break;
            }
            case SettingKind::TextEntry:
            case SettingKind::CodeEntry:
                // The dialer's text keeps its line breaks; only the caption is joined into one
                // line.
                if (!settings.text(i).empty())
                    items.push_back(
                        {SheetItem::Kind::Text, i, oneLine(s.caption), settings.text(i), {}, false, {}});
                break;
            case SettingKind::SpinField:
                items.push_back(
                    {SheetItem::Kind::Line, i, oneLine(s.caption), settings.text(i), s.unit, false, {}});
                break;
            case SettingKind::RadioButton: {
                // The pair once, at its first button, under the heading the pair stands under.
                const int partner = radioPartner(i);
                // With a pair at 10 and 11, button 10 makes the line and 11 is passed over. A
                // button without a partner gets a line of its own.
                if (partner >= 0 && partner < i)
                    break;
                std::string chosen = "not set";
                if (settings.isChecked(i))
                    chosen = s.label;
                else if (partner >= 0 && settings.isChecked(partner))
                    chosen = Settings::info(partner).label;
                items.push_back({SheetItem::Kind::Line, i, s.heading, chosen, {}, true, {}});
                break;
            }
            }
        }
    }
    return items;
}

} // namespace tarnel
