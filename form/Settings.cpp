// SPDX-License-Identifier: GPL-3.0-or-later
#include "form/Settings.h"

#include "form/ChangeHandlers.h"

#include <array>
#include <stdexcept>
#include <string>

namespace tarnel {

namespace {

// The unsettled entries of a list are the bits of one word.
constexpr int MostListEntries = 64;

// Each list's length and the indexes of its entries (entry[k] for k = 1 ... length), found once:
// they are looked up on every change of a number entry.
struct ListEntries {
    int length = 0;
    // Slot 0 stays unused so that the 1-based item number can be the index.
    std::array<int, MostListEntries + 1> entry{};
};

// Built on the first call and shared by all forms. List ids count from 1, hence the subtraction
// wherever the table is indexed.
const std::array<ListEntries, NumberListCount>& listEntries() {
    static const std::array<ListEntries, NumberListCount> table = [] {
        std::array<ListEntries, NumberListCount> t{};
        for (const NumberListInfo& list : numberLists()) {
            // A longer list would need a shift beyond the 64 bits of its word in settle, so it is
            // refused before any form can use it.
            if (list.length > MostListEntries)
                throw std::length_error("number list " + std::string(list.prefix) + " has more than " +
                                        std::to_string(MostListEntries) + " entries");
            ListEntries& l = t[static_cast<std::size_t>(list.id) - 1];
            l.length = list.length;
            for (int k = 1; k <= list.length; ++k)
                l.entry[static_cast<std::size_t>(k)] = numberEntryIndex(list.id, k);
        }
        return t;
    }();
    return table;
}

} // namespace

Settings::Settings() : Settings(&runChangeHandler) {}

// Writes the start-up state straight into the controls, so neither the handler nor a listener runs
// during construction.
Settings::Settings(ChangeHandler handler) : m_handler(handler) {
    const auto& inv = settingsInventory();
    m_controls.resize(inv.size());
    for (std::size_t i = 0; i < inv.size(); ++i) {
        const SettingInfo& s = inv[i];
        ControlState& c = m_controls[i];
        c.text = s.initialText;
        c.checked = s.initiallyChecked;
        // spinKREDIT is hidden and disabled; the hidden code entries are only hidden.
        c.enabled = !(s.kind == SettingKind::SpinField && !s.visible);
        if (s.kind == SettingKind::NumberEntry && s.item > 1) {
            c.enabled = false;
            c.grey = true;
        }
    }
    // Needs its own loop after the controls are filled, because settle reads an entry together
    // with the one before it. Entry 1 has none before it and is left out.
    for (const NumberListInfo& list : numberLists())
        for (int k = 2; k <= list.length; ++k)
            settle(list.id, k);
}

// Recomputes one entry's bit from the current state, so it must run after the state was stored.
// Calling it again without a change has no effect.
void Settings::settle(ListId list, int item) {
    const ListEntries& entries = listEntries()[static_cast<std::size_t>(list) - 1];
    // settleAround also asks for the entry after the last one; that request and entry 1 end here.
    if (item < 2 || item > entries.length)
        return;
    const ControlState& before =
        m_controls[static_cast<std::size_t>(entries.entry[static_cast<std::size_t>(item - 1)])];
    const ControlState& entry =
        m_controls[static_cast<std::size_t>(entries.entry[static_cast<std::size_t>(item)])];
    // Behind an empty entry all three conditions must hold: empty, disabled and grey. Behind a
    // filled one the entry must be enabled and white, and its own text does not matter.
    const bool settled = before.text.empty() ? entry.text.empty() && !entry.enabled && entry.grey
                                             : entry.enabled && !entry.grey;
    std::uint64_t& word = m_unsettled[static_cast<std::size_t>(list) - 1];
    // Entry 2 uses bit 1, value 2, whose bit width is 2 again; that is how lastUnsettled turns the
    // highest set bit back into an entry number.
    const std::uint64_t bit = std::uint64_t{1} << (item - 1);
    word = settled ? word & ~bit : word | bit;
}

int Settings::require(std::string_view name) {
    const int i = findSetting(name);
    if (i < 0)
        throw std::out_of_range("no setting named " + std::string(name));
    return i;
}

// The order is fixed: store the text, update the unsettled bits, tell the listener, then run the
// handler. The handler may call back in here, and must find the new text and matching bits. Equal
// text returns at once, so writing the same value again starts no further cascade.
void Settings::setText(int index, std::string_view text) {
    ControlState& c = m_controls[static_cast<std::size_t>(index)];
    if (c.text == text)
        return;
    c.text.assign(text.data(), text.size());
    const SettingInfo& s = info(index);
    const bool number = s.kind == SettingKind::NumberEntry;
    // A text decides over its own entry and the next one, so both bits are renewed.
    if (number)
        settleAround(s);
    notify(index);
    if (!number)
        return;
    // Counted before the handler runs; changes made by a cascade come through here too and are
    // counted one by one.
    ++m_changeEvents;
    m_handler(*this, index);
}

void Settings::setChecked(int index, bool checked) {
    ControlState& c = m_controls[static_cast<std::size_t>(index)];
    if (c.checked != checked) {
        c.checked = checked;
        notify(index);
    }
    // Runs even if the button was already checked, so a partner that is still checked is cleared
    // as well. The listener hears the new button first, at a moment when both can be checked.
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
        // Only this entry's bit can change: the entry behind it depends on this one's text, not on
        // its look.
        if (const SettingInfo& s = info(index); s.kind == SettingKind::NumberEntry)
            settle(s.list, s.item);
        notify(index);
    }
}

void Settings::setGrey(int index, bool grey) {
    ControlState& c = m_controls[static_cast<std::size_t>(index)];
    if (c.grey != grey) {
        c.grey = grey;
        // As in setEnabled, the bit is renewed before the listener is told, so a listener that
        // asks lastUnsettled gets the current answer.
        if (const SettingInfo& s = info(index); s.kind == SettingKind::NumberEntry)
            settle(s.list, s.item);
        notify(index);
    }
}

// Goes through the controls one by one, so a listener called midway sees earlier controls already
// replaced and later ones still old. The count of change events stays as it was.
void Settings::replaceWith(const Settings& other) {
    for (std::size_t i = 0; i < m_controls.size(); ++i) {
        const ControlState& theirs = other.m_controls[i];
        ControlState& mine = m_controls[i];
        if (mine.text == theirs.text && mine.enabled == theirs.enabled && mine.grey == theirs.grey &&
            mine.checked == theirs.checked)
            continue;
        mine = theirs;
        // The next entry may still hold its old state here. If it changes too, its own turn renews
        // the bit; if not, the value found now is already right.
        if (const SettingInfo& s = info(static_cast<int>(i)); s.kind == SettingKind::NumberEntry)
            settleAround(s);
        notify(static_cast<int>(i));
    }
}

} // namespace tarnel
