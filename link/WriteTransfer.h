// SPDX-License-Identifier: GPL-3.0-or-later
// The write transfer: poll the dialer with 0xAA every 500 ms until it answers the handshake, then
// send the 251 blocks of ConfigBlocks one by one as 18-byte frames, each confirmed by its echo.
//
// Use: the send dialog (TfOdoslat) runs timerStart and silenceTimer as this machine asks and
// forwards FormShow / timerStartTimer / FormHide / btnStornoClick / silenceTimedOut to it
// (TransferMachine.h); LinkSession feeds it the received bytes.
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
// Bytes that cannot be an echo (more than 16, or what is left of a stalled answer) are dropped once
// the line has been quiet for this long, and the block is sent again (a resend, within MaxResends):
// long enough for the rest of a garbled answer to have come, short beside a block's round trip.
constexpr int QuietGapMs = 30;
// An answer that stops short of 16 bytes for this long is not going to be completed: a dialer
// sends its echo in one go, and a serial adapter holds bytes back for at most a few tens of ms.
constexpr int StalledAnswerMs = 300;
// Block 1's 18-byte frame alone takes 18.75 ms on the 9600-baud wire, so nothing that arrives
// sooner after a complete handshake answer can be its echo: the rest of a long handshake answer.
constexpr int EarliestEchoMs = 18;

class WriteTransfer : public TransferMachine {
public:
    WriteTransfer(LinkState& link, const ConfigImage& ConfigBlocks)
        : TransferMachine(link, WritePollByte), m_blocks(ConfigBlocks) {}

    // Block n (1 ... 251) into TxFrame and out as one 18-byte write, "Sending data to dialer...",
    // Cancel hidden, gauge n; n = 252 closes the dialog (Completed). Called by the write rules.
    void SendB(std::int32_t n);

    int pollIntervalMs() const override { return WritePollIntervalMs; }
    int gaugeMax() const override { return WriteGaugeMax; }

    const EchoRecord& echo() const { return m_echo; }
    int resends() const { return m_resends; } // of the block being sent
    // Bytes dropped as line noise over the whole transfer, and the resends they caused.
    int droppedBytes() const { return m_droppedTotal; }
    int noiseResends() const { return m_noiseResends; }

    // The quiet timer: the end of the window after the handshake (what came is dropped), or a quiet
    // line after bytes that cannot be an echo (dropped, and the block sent again).
    void quietTimedOut() override;

protected:
    // After every receive event while ReadMode is false:
    // 1. RxText holds 16 bytes or more and TransferStep is 0: bytes 15 and 16 both 0x06 start block 1;
    //    otherwise nothing (the next poll tick empties RxText).
    // 2. RxText holds exactly 16 bytes and TransferStep is above 0: an echo. Bytes 1 ... EchoLength
    //    equal to EchoBytes: next block; otherwise the same block again (bounded by MaxResends), at
    //    once the first time, after a quiet line (QuietGapMs) when the one before was wrong too.
    // 3. More than 16 after the handshake can never match: they and whatever follows are dropped
    //    until the line is quiet for QuietGapMs, then the same block goes again (bounded by
    //    MaxResends). Bytes within EarliestEchoMs of the handshake are dropped when it ends; an
    //    answer stalled short of 16 bytes for StalledAnswerMs is dropped and the block sent again.
    // 4. Anything else: the bytes stay.
    void rules() override;
    void afterRules() override;
    std::string position() const override;

private:
    const ConfigImage& m_blocks;
    enum class Quiet : std::uint8_t {
        None,        // an echo is due; nothing timed
        EarlyWindow, // just after the handshake: no echo can have come yet
        Stalled,     // fewer than 16 bytes, waiting for the rest
        Dropping,    // bytes that cannot be an echo: dropping until the line is quiet
    };
    void drop(int bytes);
    void resendAfterNoise();

    EchoRecord m_echo;
    int m_resends = 0;
    Quiet m_quiet = Quiet::None;
    int m_dropped = 0; // in the current run of dropping
    int m_droppedTotal = 0;
    int m_noiseResends = 0;
};

} // namespace tarnel
