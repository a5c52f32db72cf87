/*
 * Keeps the text and the checked, enabled and grey state of the form's controls in one array,
 * indexed like settingsInventory(). A changed text in a number entry runs its list's handler at
 * once, which opens or closes the later entries and may call setText() again; that recursion ends
 * because an unchanged text returns early. The free functions at the end filter typed keys, empty
 * the whole form, and read, limit and step numbers kept as text.
 */
#include "app/Settings.h"

#include <algorithm>
#include <stdexcept>

namespace tarnel {

Settings::Settings() {
    const auto& inv = settingsInventory();
    m_controls.resize(inv.size());
    for (std::size_t i = 0; i < inv.size(); ++i) {
        const SettingInfo& s = inv[i];
        ControlState& c = m_controls[i];
        c.text = s.initialText;
        c.checked = s.initiallyChecked;
        // spinKREDIT is hidden and disabled; the hidden code entries are only hidden.
        c.enabled = !(s.kind == SettingKind::SpinField && !s.visible);
        // Number lists start with only their first entry open, the state cascade() gives an empty
        // list. The fields are written directly, so no handler or notification runs during
        // construction.
        if (s.kind == SettingKind::NumberEntry && s.item > 1) {
            c.enabled = false;
            c.grey = true;
        }
    }
}

// Throws for an unknown name, so callers can use the result as an index without checking it.
int Settings::require(std::string_view name) {
    const int i = findSetting(name);
    if (i < 0)
        throw std::out_of_range("no setting named " + std::string(name));
    return i;
}

void Settings::setText(int index, std::string_view text) {
    ControlState& c = m_controls[static_cast<std::size_t>(index)];
    // This return is what stops the handlers' recursion: emptying an entry that is already empty
    // does nothing.
    if (c.text == text)
        return;
    // Stored before the handler runs, because the handler reads the entry back through text().
    c.text.assign(text.data(), text.size());
    notify(index);
    const SettingInfo& s = info(index);
    if (s.kind != SettingKind::NumberEntry)
        return;
    // Counts nested changes too: an entry emptied by cascade() adds one of its own.
    ++m_changeEvents;
    switch (s.list) {
    case ListId::TCV1:
    case ListId::TCV2:
        editTCV1_1Change(*this, index);
        break;
    case ListId::PZS1:
    case ListId::PZS2:
        editPZS1_1Change(*this, index);
        break;
    case ListId::TCZSSMS:
        editTCZSSMS_1Change(*this, index);
        break;
    case ListId::POV1:
    case ListId::POV2:
        editPOV1_1Change(*this, index);
        break;
    case ListId::POO1:
        editPOO1_1Change(*this, index);
        break;
    case ListId::POO2:
        editPOO2_1Change(*this, index);
        break;
    case ListId::None:
        break;
    }
}

void Settings::setChecked(int index, bool checked) {
    ControlState& c = m_controls[static_cast<std::size_t>(index)];
    if (c.checked != checked) {
        c.checked = checked;
        notify(index);
    }
    // Runs even if the button was already checked, so a partner that is still checked is cleared.
    // Unchecking a button leaves its partner alone, so both can be off.
    if (checked) {
        const int partner = radioPartner(index);
        if (partner >= 0 && m_controls[static_cast<std::size_t>(partner)].checked) {
            m_controls[static_cast<std::size_t>(partner)].checked = false;
            notify(partner);
        }
    }
}

void Settings::setEnabled(int index, bool enabled) {
    ControlState& c = m_controls[static_cast<std::size_t>(index)];
    if (c.enabled != enabled) {
        c.enabled = enabled;
        notify(index);
    }
}

void Settings::setGrey(int index, bool grey) {
    ControlState& c = m_controls[static_cast<std::size_t>(index)];
    if (c.grey != grey) {
        c.grey = grey;
        notify(index);
    }
}

namespace {

// The walk shared by all six handlers: from the second-last entry down to the first, open the
// successor of every filled entry and close (and empty) the successor of every empty one. Emptying
// a filled successor re-enters the handler through setText before the walk goes on.
void cascade(Settings& settings, ListId list) {
    // With four filled entries, emptying the second closes and empties the third, whose own
    // handler does the same to the fourth; the first stays filled and the second open. An entry
    // filled while its predecessor is empty is emptied again at once, so a list must be filled
    // from entry 1 upwards. Entry 1 itself is never closed here.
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
    // Any tag other than 2 selects the first list.
    return tag == 2 ? second : first;
}

} // namespace

void editTCV1_1Change(Settings& settings, int index) {
    const int n = Settings::info(index).tag;
    const ListId list = listOfGroup(ListId::TCV1, ListId::TCV2, n);
    cascade(settings, list);
    // The memos depend on the first entry alone, whichever entry changed. They stay enabled even
    // when grey; an empty first entry greys and empties them.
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
        // Unlike the TCV memos, these are never greyed; without a first number they only lose
        // their text.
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

// Returns the key to accept it, or 0 to drop it. Control codes below 32 pass, so Backspace and
// Enter still work; a plus is accepted without regard to its position.
unsigned char onlyNumbers(unsigned char key) {
    if (key < 32 || key == '+' || (key >= '0' && key <= '9'))
        return key;
    return 0;
}

// Backspace is the one control code let through: Enter (13) gives 0 here, though onlyNumbers()
// passes it. Codes above 127 are dropped.
unsigned char onlyText(unsigned char key) {
    if (key == 8 || (key >= 32 && key <= 127))
        return key;
    return 0;
}

void clearSettings(Settings& settings) {
    auto clearList = [&](ListId list) {
        // Emptying entry 1 already cascades through a filled list, so the later calls usually find
        // nothing to change.
        for (int k = 1; k <= numberList(list).length; ++k)
            settings.setText(numberEntryIndex(list, k), "");
    };
    clearList(ListId::TCV1);
    clearList(ListId::TCV2);
    clearList(ListId::POO1);
    clearList(ListId::POO2);
    for (const char* name :
         {"memoSMSV1", "memoSMSV2", "memoSMSNV1", "memoSMSNV2", "memoSMSZAP1", "memoSMSZAP2", "memoSMSVYP1",
          "memoSMSVYP2", "MemoDTMFZAP1", "MemoDTMFZAP2", "MemoDTMFVYP1", "MemoDTMFVYP2"})
        settings.setText(name, "");
    clearList(ListId::TCZSSMS);
    clearList(ListId::POV1);
    clearList(ListId::POV2);
    clearList(ListId::PZS1);
    clearList(ListId::PZS2);
    for (const char* name : {"spinINTERVAL", "spinCas", "SpinCASRELE1", "SpinCASRELE2", "spinKREDIT"})
        settings.setText(name, "0");
    settings.setChecked("rbVST1_1", true);
    settings.setChecked("rbVST2_1", true);
    settings.setChecked("rbVST1_2", false);
    settings.setChecked("rbVST2_2", false);
}

// Accepts an optional sign followed by digits only; an empty text, a lone sign or a space fails.
// On failure value is left untouched, which the callers below rely on.
bool parseWholeNumber(std::string_view text, long long& value) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.size())
        return false;
    long long v = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return false;
        // Tested before the multiplication, so v stays below about 1.1e13 and cannot overflow.
        if (v > (1LL << 40)) // far beyond any field; keeps the arithmetic defined
            return false;
        v = v * 10 + (c - '0');
    }
    value = negative ? -v : v;
    return true;
}

// Limits only upwards: with max 60, "75" becomes "60", while "-5", "007" and an empty text come
// back unchanged.
std::string clampSpinText(std::string_view text, int max) {
    long long v = 0;
    if (parseWholeNumber(text, v) && v > max)
        return std::to_string(max);
    return std::string(text);
}

std::string stepSpinText(std::string_view text, int delta, int max) {
    long long v = 0;
    if (!parseWholeNumber(text, v))
        v = 0;
    // A text that is no number steps from 0, so an empty text with delta 1 gives "1". The limit
    // applies after the step: "250" with delta -1 and max 99 gives "99". max must not be negative,
    // as std::clamp needs ordered bounds.
    v = std::clamp<long long>(v + delta, 0, max);
    return std::to_string(v);
}

} // namespace tarnel
