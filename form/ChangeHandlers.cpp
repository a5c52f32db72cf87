// SPDX-License-Identifier: GPL-3.0-or-later
#include "form/ChangeHandlers.h"

#include <array>
#include <string>

namespace tarnel {

namespace {

// The walk shared by all six handlers: from the second-last entry down to the first, open the
// successor of every filled entry and close (and empty) the successor of every empty one. Emptying
// a filled successor re-enters the handler through setText before the walk goes on. The walk goes
// only to the successors it changes (the form keeps them marked, Settings::lastUnsettled), in the
// same order; those between are as the walk would leave them, so it would write nothing there.
void cascade(Settings& settings, ListId list) {
    for (int next = settings.lastUnsettled(list, numberList(list).length); next >= 2;
         next = settings.lastUnsettled(list, next - 1)) {
        const int entry = numberEntryIndex(list, next - 1);
        const int successor = numberEntryIndex(list, next);
        if (!settings.text(entry).empty()) {
            settings.setEnabled(successor, true);
            settings.setGrey(successor, false);
        } else {
            settings.setEnabled(successor, false);
            settings.setGrey(successor, true);
            settings.setText(successor, "");
        }
    }
}

// The two texts that follow entry 1 of group n's list (1 or 2), found by name once.
struct DependentTexts {
    int first;
    int second;
};

DependentTexts dependentTexts(const char* firstFamily, const char* secondFamily, int n) {
    const std::string group = std::to_string(n);
    return {Settings::require(firstFamily + group), Settings::require(secondFamily + group)};
}

const DependentTexts& smsTexts(int n) {
    static const std::array<DependentTexts, 2> texts = {dependentTexts("memoSMSV", "memoSMSNV", 1),
                                                        dependentTexts("memoSMSV", "memoSMSNV", 2)};
    return texts[n == 2 ? 1 : 0];
}

const DependentTexts& relayTexts(int m) {
    static const std::array<DependentTexts, 2> texts = {dependentTexts("memoSMSZAP", "memoSMSVYP", 1),
                                                        dependentTexts("memoSMSZAP", "memoSMSVYP", 2)};
    return texts[m == 2 ? 1 : 0];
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
    const DependentTexts& texts = smsTexts(n);
    for (const int memo : {texts.first, texts.second}) {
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
    const DependentTexts& texts = relayTexts(m);
    for (const int memo : {texts.first, texts.second}) {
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
