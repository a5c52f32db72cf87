// The write transfer: poll the dialer with 0xAA every 500 ms until it answers the handshake, then
// send the 251 blocks of ConfigBlocks one by one as 18-byte frames, each confirmed by its echo.
//
// Use: the send dialog (TfOdoslat) owns timerStart (WritePollIntervalMs) and silenceTimer and
// forwards FormShow / timerStartTimer / FormHide / btnStornoClick / silenceTimedOut to this
// machine (TransferMachine.h); LinkSession feeds it the received bytes. Gauge maximum: WriteGaugeMax.
#pragma once

#include "image/ConfigImage.h"
#include "image/Framing.h"
#include "link/TransferMachine.h"

#include <cstdint>
#include <string>

namespace tarnel {

constexpr int WritePollIntervalMs = 500;
constexpr std::uint8_t WritePollByte = 0xAA;
constexpr std::uint8_t WriteHandshakeByte = 0x06;     // bytes 15 and 16 of the handshake answer
constexpr int WriteGaugeMax = BlockCount;             // 251
constexpr std::int32_t WriteEndStep = BlockCount + 1; // SendB(252) ends the transfer
// A block whose echo differs is sent again at once, but at most this many times in a row; the
// next differing echo ends the transfer.
constexpr int MaxResends = 20;

class WriteTransfer : public TransferMachine {
public:
    WriteTransfer(LinkState& link, const ConfigImage& ConfigBlocks)
        : TransferMachine(link, WritePollByte), m_blocks(ConfigBlocks) {}

    // Block n (1 ... 251) into TxFrame and out as one 18-byte write, "Sending data to dialer...",
    // Cancel hidden, gauge n; n = 252 closes the dialog (Completed). Called by the write rules.
    void SendB(std::int32_t n);

    const EchoRecord& echo() const { return m_echo; }
    int resends() const { return m_resends; } // of the block being sent

protected:
    // After every receive event while ReadMode is false:
    // 1. RxText holds 16 bytes or more and TransferStep is 0: bytes 15 and 16 both 0x06 start block 1;
    //    otherwise nothing (the next poll tick empties RxText).
    // 2. RxText holds exactly 16 bytes and TransferStep is above 0: an echo. Bytes 1 ... EchoLength
    //    equal to EchoBytes: next block; otherwise the same block again (bounded by MaxResends).
    // 3. Anything else: the bytes stay. More than 16 after the handshake can never match again, so
    //    a shown transfer ends at once with a message.
    void rules() override;
    std::string position() const override;

private:
    const ConfigImage& m_blocks;
    EchoRecord m_echo;
    int m_resends = 0;
};

} // namespace tarnel
