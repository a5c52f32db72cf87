// SPDX-License-Identifier: GPL-3.0-or-later
#include "form/Settings.h"

#include "form/ChangeHandlers.h"

#include <stdexcept>

namespace tarnel {

Settings::Settings() : Settings(&runChangeHandler) {}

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
}

int Settings::require(std::string_view name) {
    const int i = findSetting(name);
    if (i < 0)
        throw std::out_of_range("no setting named " + std::string(name));
    return i;
}

void Settings::setText(int index, std::string_view text) {
    ControlState& c = m_controls[static_cast<std::size_t>(index)];
    if (c.text == text)
        return;
    c.text.assign(text.data(), text.size());
    notify(index);
    const SettingInfo& s = info(index);
    if (s.kind != SettingKind::NumberEntry)
        return;
    ++m_changeEvents;
    m_handler(*this, index);
}

void Settings::setChecked(int index, bool checked) {
    ControlState& c = m_controls[static_cast<std::size_t>(index)];
    if (c.checked != checked) {
        c.checked = checked;
        notify(index);
    }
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

void Settings::replaceWith(const Settings& other) {
    for (std::size_t i = 0; i < m_controls.size(); ++i) {
        const ControlState& theirs = other.m_controls[i];
        ControlState& mine = m_controls[i];
        if (mine.text == theirs.text && mine.enabled == theirs.enabled && mine.grey == theirs.grey &&
            mine.checked == theirs.checked)
            continue;
        mine = theirs;
        notify(static_cast<int>(i));
    }
}

} // namespace tarnel
