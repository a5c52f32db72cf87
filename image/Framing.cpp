// SPDX-License-Identifier: GPL-3.0-or-later
#include "image/Framing.h"

#include <algorithm>

namespace tarnel {

namespace {

// Frame byte b (1 ... 18) of the transmit area.
std::uint8_t& frameByte(TransmitArea& frame, int b) {
    return frame[static_cast<std::size_t>(b - 1)];
}

} // namespace

bool frameBlock(const TConfigBlock& block, TransmitArea& TxFrame, EchoRecord& echo) {
    const std::int32_t kind = block.LenKind;
    const BlockText& text = block.Text;
    int echoLength = 0;

    // Decide before touching anything, so a block that cannot be framed leaves both areas whole.
    if (kind == 0 || kind >= 16)
        echoLength = kind > 255 ? 0 : 16;
    else if (kind >= 1)
        echoLength = kind + 1;
    else if (kind == KindRaw || kind == KindEmptyText)
        echoLength = 16;
    else if (kind == KindClock)
        echoLength = 14;
    if (echoLength == 0)
        return false;

    frameByte(TxFrame, 1) = block.AddrHi;
    frameByte(TxFrame, 2) = block.AddrLo;
    if (kind == 0) {
        // An empty entry goes to the dialer as length 15, which it reads back as empty.
        frameByte(TxFrame, 3) = EmptyNumberLength;
        for (int b = 4; b <= 18; ++b)
            frameByte(TxFrame, b) = 0x00;
    } else if (kind >= 1) {
        frameByte(TxFrame, 3) = static_cast<std::uint8_t>(kind);
        for (int b = 4; b <= 18; ++b)
            frameByte(TxFrame, b) = text.at(b - 3);
    } else if (kind == KindRaw) {
        for (int b = 3; b <= 18; ++b)
            frameByte(TxFrame, b) = text.at(b - 2);
    } else if (kind == KindEmptyText) {
        // Only the length byte; bytes 4-18 go out as the previous frame left them.
        frameByte(TxFrame, 3) = 0x00;
    } else { // KindClock: 14 characters; bytes 17 and 18 as the previous frame left them
        for (int b = 3; b <= 16; ++b)
            frameByte(TxFrame, b) = text.at(b - 2);
    }

    // The echo repeats the first EchoLength data bytes; the rest of the record is cleared so it
    // never holds bytes of an older frame.
    echo.EchoLength = echoLength;
    echo.EchoBytes.fill(0);
    std::copy_n(TxFrame.begin() + 2, echoLength, echo.EchoBytes.begin());
    return true;
}

} // namespace tarnel
