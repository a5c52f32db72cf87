// SPDX-License-Identifier: GPL-3.0-or-later
// Checks of a form before it is written into the dialer: what would be refused (errors, which block
// the write) and what the dialer would store but not use as meant (warnings, which the user may
// send anyway). The window marks the field each one names; the command line prints the lines.
#pragma once

#include "form/Settings.h"

#include <string>
#include <vector>

namespace tarnel {

struct WriteCheck {
    enum class Severity { Warning, Error };
    Severity severity = Severity::Warning;
    int index = -1;      // the setting in question (into settingsInventory())
    std::string message; // says what is wrong, without the setting's label
};

// Errors: a number longer than the dialer holds, a text longer than its area (the image build's own
// refusals, with its message). Warnings: a number list holding the same number twice; an input's SMS
// text while that input has no SMS number (the dialer never sends it); a number with characters
// other than digits and '+'; an SMS text with bytes its field's typing would not let through (outside
// 32 ... 127; line breaks are allowed). In inventory order, errors and warnings mixed.
std::vector<WriteCheck> checkBeforeWrite(const Settings& settings);

bool hasErrors(const std::vector<WriteCheck>& checks);

// "error: <message>" for an error (the message names the setting as the image build does),
// "warning: <label>: <message>" for a warning.
std::string checkLine(const WriteCheck& check);

} // namespace tarnel
