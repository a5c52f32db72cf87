// SPDX-License-Identifier: GPL-3.0-or-later
// Framing one image block into the 18-byte transmit area, and what the dialer's echo must repeat.
#pragma once

#include "image/ConfigImage.h"

#include <array>
#include <cstdint>

namespace tarnel {

constexpr int FrameSize = 18;
constexpr int EchoSize = 16;

using TransmitArea = std::array<std::uint8_t, FrameSize>;

struct EchoRecord {
    std::array<std::uint8_t, EchoSize> EchoBytes{};
    int EchoLength = 0; // 2 ... 16
};

// Puts block into TxFrame (address bytes, then the data bytes of its LenKind; bytes the kind leaves
// "unchanged" keep what the previous frame left) and rewrites the echo record. A LenKind above 255
// cannot be framed: returns false and leaves TxFrame and echo untouched (fill never produces one).
bool frameBlock(const TConfigBlock& block, TransmitArea& TxFrame, EchoRecord& echo);

} // namespace tarnel
