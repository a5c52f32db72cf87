// SPDX-License-Identifier: GPL-3.0-or-later
#include "form/ChangeHandlers.h"

#include <string>

namespace tarnel {

namespace {

// The walk shared by all six handlers: from the second-last entry down to the first, open the
// successor of every filled entry and close (and empty) the successor of every empty one. Emptying
// a filled successor re-enters the handler through setText before the walk goes on.
void cascade(Settings& settings, ListId list) {
    const int length = numberList(list).length;
    for (int j = length - 1; j >= 1; --j) {
        const int entry = numberEntryIndex(list, j);
        const int next = numberEntryIndex(list, j + 1);
        if (!settings.text(entry).empty()) {
            settings.setEnabled(next, true);
            settings.setGrey(next, false);
        } else {
            settings.setEnabled(next, false);
            settings.setGrey(next, true);
            settings.setText(next, "");
        }
    }
}

ListId listOfGroup(ListId first, ListId second, int tag) {
    return tag == 2 ? second : first;
}

} // namespace

void editTCV1_1Change(Settings& settings, int index) {
    const int n = Settings::info(index).tag;
    const ListId list = listOfGroup(ListId::TCV1, ListId::TCV2, n);
    cascade(settings, list);
    const bool hasFirst = !settings.text(numberEntryIndex(list, 1)).empty();
    for (const char* family : {"memoSMSV", "memoSMSNV"}) {
        const int memo = Settings::require(std::string(family) + std::to_string(n));
        settings.setEnabled(memo, true);
        settings.setGrey(memo, !hasFirst);
        if (!hasFirst)
            settings.setText(memo, "");
    }
}

void editPZS1_1Change(Settings& settings, int index) {
    cascade(settings, listOfGroup(ListId::PZS1, ListId::PZS2, Settings::info(index).tag));
}

void editTCZSSMS_1Change(Settings& settings, int /*index*/) {
    cascade(settings, ListId::TCZSSMS);
}

void editPOV1_1Change(Settings& settings, int index) {
    const int m = Settings::info(index).tag;
    const ListId list = listOfGroup(ListId::POV1, ListId::POV2, m);
    cascade(settings, list);
    const bool hasFirst = !settings.text(numberEntryIndex(list, 1)).empty();
    for (const char* family : {"memoSMSZAP", "memoSMSVYP"}) {
        const int memo = Settings::require(std::string(family) + std::to_string(m));
        settings.setEnabled(memo, true);
        settings.setGrey(memo, false);
        if (!hasFirst)
            settings.setText(memo, "");
    }
}

void editPOO1_1Change(Settings& settings, int /*index*/) {
    cascade(settings, ListId::POO1);
}

void editPOO2_1Change(Settings& settings, int /*index*/) {
    cascade(settings, ListId::POO2);
}

void runChangeHandler(Settings& settings, int index) {
    switch (Settings::info(index).list) {
    case ListId::TCV1:
    case ListId::TCV2:
        editTCV1_1Change(settings, index);
        break;
    case ListId::PZS1:
    case ListId::PZS2:
        editPZS1_1Change(settings, index);
        break;
    case ListId::TCZSSMS:
        editTCZSSMS_1Change(settings, index);
        break;
    case ListId::POV1:
    case ListId::POV2:
        editPOV1_1Change(settings, index);
        break;
    case ListId::POO1:
        editPOO1_1Change(settings, index);
        break;
    case ListId::POO2:
        editPOO2_1Change(settings, index);
        break;
    case ListId::None:
        break;
    }
}

} // namespace tarnel
