// SPDX-License-Identifier: GPL-3.0-or-later
// The link state both transfers share, one object for the whole run: which rules the received
// bytes follow, the progress counter, the receive buffer and the one transmit area.
#pragma once

#include "image/Framing.h"
#include "link/RxBuffer.h"

#include <cstdint>

namespace tarnel {

struct LinkState {
    // false: received bytes follow the write rules; true: the read rules. Set only when a transfer
    // starts, never reset when one ends.
    bool ReadMode = false;
    // Write: 0 while the handshake is pending, then the block being sent (1 ... 251), 252 done.
    // Read: the acknowledgements sent (0 pending, 1 after the handshake, n + 1 after frame n), 257 done.
    std::int32_t TransferStep = 0;
    RxBuffer RxText;
    // Block frames, or a single poll or acknowledgement byte in byte 1. Never cleared as a whole:
    // the bytes a frame leaves unchanged go out as the previous frame left them.
    TransmitArea TxFrame{};
};

} // namespace tarnel
