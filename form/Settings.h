// SPDX-License-Identifier: GPL-3.0-or-later
// The settings form model: the state of every setting control of the main window, and the one door
// through which every writer (typing, Clear, Open, read frames) changes a text, so the cascading
// number lists of the window stay without gaps.
#pragma once

#include "form/SettingsInventory.h"

#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnel {

struct ControlState {
    std::string text; // bytes exactly as held; spin fields keep text too
    bool enabled = true;
    bool grey = false;    // clBtnFace instead of clWindow; independent of `enabled`
    bool checked = false; // radio buttons only
};

class Settings {
public:
    // Called after any part of a control's state changed (text, enabled, grey, checked).
    using Listener = std::function<void(int index)>;

    // What runs when a number entry's text has changed: the change handlers of its list.
    using ChangeHandler = void (*)(Settings& settings, int index);

    Settings(); // every control in its start-up state, with the form's change handlers
    // The same with other change handlers in place of the form's own (a test compares two
    // implementations of them).
    explicit Settings(ChangeHandler handler);

    static int count() { return static_cast<int>(settingsInventory().size()); }
    static const SettingInfo& info(int index) { return settingsInventory()[static_cast<std::size_t>(index)]; }

    const ControlState& state(int index) const { return m_controls[static_cast<std::size_t>(index)]; }
    const std::string& text(int index) const { return state(index).text; }
    // Lookup by name ignores letter case; an unknown name is a programming error (throws std::out_of_range).
    const std::string& text(std::string_view name) const { return text(require(name)); }
    bool isChecked(int index) const { return state(index).checked; }
    bool isChecked(std::string_view name) const { return isChecked(require(name)); }
    bool isEnabled(int index) const { return state(index).enabled; }
    bool isGrey(int index) const { return state(index).grey; }

    // The one door for texts. Equal text fires nothing; other text is stored and then, for a number
    // entry, its list's change handler runs before this returns (and may re-enter here).
    void setText(int index, std::string_view text);
    void setText(std::string_view name, std::string_view text) { setText(require(name), text); }

    // Checking a radio button unchecks its partner; unchecking changes nothing else.
    void setChecked(int index, bool checked);
    void setChecked(std::string_view name, bool checked) { setChecked(require(name), checked); }

    // Look of entries, written by the change handlers.
    void setEnabled(int index, bool enabled);
    void setGrey(int index, bool grey);

    // The last entry of the list, `item` or one before it, that the cascade would change: one not
    // enabled and white behind a filled entry, or not empty, disabled and grey behind an empty one
    // (entry 1 never is); 0 when there is none. Kept up to date with every change of state, so the
    // cascade visits only these entries instead of walking the whole list on every write.
    int lastUnsettled(ListId list, int item) const {
        if (item <= 0)
            return 0;
        const std::uint64_t below = item >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << item) - 1;
        return static_cast<int>(std::bit_width(m_unsettled[static_cast<std::size_t>(list) - 1] & below));
    }

    void setListener(Listener listener) { m_listener = std::move(listener); }

    // Every control's state becomes other's, exactly, without running the change handlers (other's
    // lists are already without gaps); the listener hears each control that changed. A read taken
    // into a scratch copy of the form enters it this way once it is complete.
    void replaceWith(const Settings& other);

    // How many change events the number entries have raised so far (for tests and diagnostics).
    long changeEvents() const { return m_changeEvents; }

    static int require(std::string_view name);

private:
    void notify(int index) {
        if (m_listener)
            m_listener(index);
    }

    // Bit k - 1 of a list's word set while entry k (2 ... length) is unsettled (lastUnsettled); so a
    // list has at most 64 entries.
    void settle(ListId list, int item);
    // After the text of a number entry changed: it and the entry after it.
    void settleAround(const SettingInfo& entry) {
        settle(entry.list, entry.item);
        settle(entry.list, entry.item + 1);
    }

    std::vector<ControlState> m_controls;
    std::array<std::uint64_t, NumberListCount> m_unsettled{};
    ChangeHandler m_handler;
    Listener m_listener;
    long m_changeEvents = 0;
};

} // namespace tarnel
