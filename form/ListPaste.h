// SPDX-License-Identifier: GPL-3.0-or-later
// Pasting several numbers into a number entry: the entry and the ones after it in its list are
// filled through the one door, as typing them would, and whatever does not fit is reported.
#pragma once

#include "form/Settings.h"

#include <string>
#include <string_view>
#include <vector>

namespace tarnel {

struct PasteReport {
    int firstItem = 0;                 // the entry the paste went into (1-based in its list)
    int written = 0;                   // numbers put into entries firstItem, firstItem + 1, ...
    std::vector<std::string> problems; // one line each: what was not put in and why
};

// True when the text holds more than one number: a line end, a tab, ';' or ','.
bool holdsListSeparator(std::string_view text);

// Splits the text at line ends, tabs, ';' and ','; blanks inside a number are dropped as the key
// filter drops them while typing; empty pieces are skipped. Pieces holding other characters than
// digits and '+' or longer than the typing limit are reported and left out; the rest go into the
// entry at `index` and the following entries of its list, in ascending order; those past the
// list's end are reported. `index` must be a number entry.
PasteReport pasteNumbers(Settings& settings, int index, std::string_view text);

} // namespace tarnel
