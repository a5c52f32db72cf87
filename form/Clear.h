// SPDX-License-Identifier: GPL-3.0-or-later
// Clear: every setting of the form back to its start-up value.
#pragma once

#include "form/Settings.h"

namespace tarnel {

// In the configuration file's order of sections and keys, the radio buttons last, through the one
// door, so the change handlers run as for typing.
void clearSettings(Settings& settings);

} // namespace tarnel
