// SPDX-License-Identifier: GPL-3.0-or-later
// Applying the frames of a read transfer to the settings, with the text-assembly state kept across
// the pieces of one SMS text.
#pragma once

#include "form/Settings.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace tarnel {

class FrameApplier {
public:
    // Back to idle; the start of every read transfer calls it.
    void reset();

    // Writes what the frame at address A carries into the settings (through Settings::setText and
    // setChecked, so the cascades run) and calls ACK exactly once, at its fixed point, unless A is
    // 0x0FFA or above, when nothing happens at all.
    void apply(Settings& settings, std::uint16_t A, const std::array<std::uint8_t, 16>& D,
               const std::function<void()>& ACK);

    std::string SmsAssembly; // at most 127 characters
    std::int32_t SmsRemaining = 0;
    std::int32_t SmsLastBlock = 0;
};

} // namespace tarnel
