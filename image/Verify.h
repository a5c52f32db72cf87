// SPDX-License-Identifier: GPL-3.0-or-later
// Verify after a write: what the dialer's memory holds once a write of an image has completed, the
// form a read of that memory gives, and how a form read back from the dialer differs from it.
// Core: the window, the command line and a batch caller share it; the form itself is never touched.
#pragma once

#include "form/FormCompare.h"
#include "form/Settings.h"
#include "image/ConfigImage.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tarnel {

using DialerMemory = std::array<std::uint8_t, DialerMemorySize>;

// The dialer memory a completed write of `sent` leaves: the 16 data bytes of each of the 250 memory
// blocks, framed in order as the write frames them, at the block's address. Bytes no block writes
// (the unused areas) are 0; the clock (block 251) lies outside the memory.
DialerMemory memoryAfterWrite(const ConfigImage& sent);

// The form a complete read of `memory` gives: its 256 frames, in address order, through the frame
// applier into `settings` (normally a fresh Settings).
void applyMemory(const DialerMemory& memory, Settings& settings);

// The settings the dialer stores that differ between what a write of `sent` leaves in it (left) and
// what was read back (right), in inventory order. Empty: the dialer holds exactly this configuration.
std::vector<SettingDifference> verifyDifferences(const ConfigImage& sent, const Settings& readBack);

// One difference as a line for the user: the setting as the window labels it, then the form's value
// and the dialer's value, each quoted ("1st input, SMS number 3: form \"123\", dialer \"122\"").
// Bytes outside 32 ... 126 are written as \xHH.
std::string differenceLine(const SettingDifference& difference);

} // namespace tarnel
