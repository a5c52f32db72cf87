// SPDX-License-Identifier: GPL-3.0-or-later
// What the form holds, as far as a file can tell: every setting's text and every radio button's
// checked state, captured to decide whether the form differs from the file it came from.
#pragma once

#include "form/Settings.h"

#include <string>
#include <vector>

namespace tarnel {

class FormSnapshot {
public:
    FormSnapshot() = default; // holds nothing; matches no form
    static FormSnapshot of(const Settings& settings);
    // A form after Clear (the same as at start-up).
    static const FormSnapshot& cleared();

    // True when every text and checked state of the form equals the captured one. Enabled and grey
    // follow from the texts, so they are not compared.
    bool matches(const Settings& settings) const;
    bool operator==(const FormSnapshot&) const = default;

private:
    std::vector<std::string> m_texts;
    std::vector<bool> m_checked;
};

} // namespace tarnel
