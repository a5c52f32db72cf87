// SPDX-License-Identifier: GPL-3.0-or-later
#include "form/FormSnapshot.h"

#include "form/Clear.h"

namespace tarnel {

// Both vectors get one element for every setting, in inventory order, so an inventory index serves
// either of them. A setting that is not a radio button contributes its checked flag too.
FormSnapshot FormSnapshot::of(const Settings& settings) {
    FormSnapshot s;
    s.m_texts.reserve(static_cast<std::size_t>(Settings::count()));
    s.m_checked.reserve(static_cast<std::size_t>(Settings::count()));
    for (int i = 0; i < Settings::count(); ++i) {
        s.m_texts.push_back(settings.text(i));
        s.m_checked.push_back(settings.isChecked(i));
    }
    return s;
}

// Built on the first call from a scratch form and then shared; later calls return the same object.
const FormSnapshot& FormSnapshot::cleared() {
    static const FormSnapshot clear = [] {
        Settings s;
        clearSettings(s);
        return of(s);
    }();
    return clear;
}

bool FormSnapshot::matches(const Settings& settings) const {
    // A default-constructed snapshot is refused here, which also keeps the indexing below within
    // both vectors, as they are filled together.
    if (m_texts.size() != static_cast<std::size_t>(Settings::count()))
        return false;
    for (int i = 0; i < Settings::count(); ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (m_checked[k] != settings.isChecked(i) || m_texts[k] != settings.text(i))
            return false;
    }
    return true;
}

} // namespace tarnel
