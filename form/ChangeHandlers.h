// SPDX-License-Identifier: GPL-3.0-or-later
// The six change handlers of the number lists, bound to every entry of their lists: each keeps its
// list without gaps (the cascade) and, for the SMS-number and ringing lists, the dependent texts.
#pragma once

#include "form/Settings.h"

namespace tarnel {

// `index` is the entry that changed. Each runs inside Settings::setText, and re-enters it when the
// cascade empties a filled entry.
void editTCV1_1Change(Settings& settings, int index);
void editPZS1_1Change(Settings& settings, int index);
void editTCZSSMS_1Change(Settings& settings, int index);
void editPOV1_1Change(Settings& settings, int index);
void editPOO1_1Change(Settings& settings, int index);
void editPOO2_1Change(Settings& settings, int index);

// The handler of the entry's list: what Settings::setText runs after a number entry's text changed.
void runChangeHandler(Settings& settings, int index);

} // namespace tarnel
