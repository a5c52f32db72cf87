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
    // What is wrong, for a caller that words it itself (the window, in the user's language).
    enum class Kind {
        TooLong,          // error: longer than the dialer holds
        NotANumber,       // error: a spin field that holds no whole number (empty, a word)
        OutOfRange,       // error: a spin field's whole number outside 0 ... its maximum
        SameNumber,       // warning: the number of an earlier entry of the list (`other`)
        NoRecipients,     // warning: an input's SMS text while that input has no SMS number
        ForeignCharacter, // warning: `byte`, which the field's typing would not let through
    };
    Severity severity = Severity::Warning;
    int index = -1;      // the setting in question (into settingsInventory())
    std::string message; // says what is wrong, without the setting's label
    Kind kind = Kind::TooLong;
    int other = -1;         // SameNumber: the earlier entry
    unsigned char byte = 0; // ForeignCharacter: the first such byte
};

// Errors: a number longer than the dialer holds, a text longer than its area, a spin field that holds
// no whole number or one outside 0 ... its maximum (the image build's own refusals, with its message).
// Warnings: a number list holding the same number twice; an input's SMS text while that input has no SMS
// number (the dialer never sends it); a number with characters other than digits and '+'; an SMS text with
// bytes its field's typing would not let through (outside 32 ... 127; line breaks are allowed). In inventory
// order, errors and warnings mixed.
std::vector<WriteCheck> checkBeforeWrite(const Settings& settings);

bool hasErrors(const std::vector<WriteCheck>& checks);

// "error: <message>" for an error (the message names the setting as the image build does),
// "warning: <label>: <message>" for a warning.
std::string checkLine(const WriteCheck& check);

} // namespace tarnel
