// SPDX-License-Identifier: GPL-3.0-or-later
// The read transfer: poll the dialer with 0x60 every 250 ms until it answers the handshake,
// acknowledge it, then take its 256 frames of 18 bytes, each applied to the settings by the frame
// applier and acknowledged with 0x1F (`ACK`). 257 acknowledgements end it.
//
// The read knows where it is: it completes only when each of the 256 blocks of the memory map came
// exactly once (an address inside a block counts for its block), and a frame of a block that is
// not still to come is never applied. The protocol cannot ask for a frame again, so an answer that
// is more than one frame (line noise around it) is taken apart once the line is quiet: the frame
// is the one 18-byte window that starts with the address of a block still to come (the next in
// ascending order first, as the dialer sends them), and the rest is dropped; when no single window
// is that, the read fails, saying how many frames it took and which address it expected next.
//
// Use: the read dialog (TfNacitat) runs timerStart, silenceTimer and quietTimer as this machine
// asks and forwards FormShow / timerStartTimer / FormHide / btnStornoClick / silenceTimedOut /
// quietTimedOut to it (TransferMachine.h); LinkSession feeds it the received bytes.
#pragma once

#include "form/Settings.h"
#include "image/ConfigImage.h"
#include "image/FrameApplier.h"
#include "link/TransferMachine.h"

#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

namespace tarnel {

constexpr int ReadPollIntervalMs = 250;
constexpr std::uint8_t ReadPollByte = 0x60;
constexpr std::uint8_t ReadHandshakeByte = 0x60; // bytes 10 to 14 of the handshake answer
constexpr std::uint8_t AckByte = 0x1F;
constexpr int ReadFrameCount = DialerMemorySize / 16;    // one frame for every block of the memory
constexpr std::int32_t ReadEndStep = ReadFrameCount + 1; // the handshake and 256 frames
constexpr int ReadGaugeMax = ReadEndStep;                // 257
// An answer of more than one frame is taken apart once the line has been quiet this long: the
// dialer sends a frame in one go and then waits for the acknowledgement, so a quiet line means
// the answer is whole (a serial adapter holds bytes back for a few tens of ms at most).
constexpr int ReadQuietGapMs = 30;
// A frame whose last byte could begin the next block's address (hi byte) might be noise in front
// of the real frame, whose rest is still coming; it is taken once no byte has followed for this
// long (more than a byte's time at 1200 baud).
constexpr int FrameContinuationMs = 12;

// A dialer that has just taken a write may need putting into programming mode again before it
// answers a read; a read after a write says so after this long without an answer, and goes on
// polling.
constexpr int ProgrammingModeNoticeMs = 3000;
inline constexpr const char* ProgrammingModeNotice =
    "Put the dialer into programming mode again to check what it holds";

class ReadTransfer : public TransferMachine {
public:
    ReadTransfer(LinkState& link, Settings& settings, FrameApplier& applier)
        : TransferMachine(link, ReadPollByte), m_settings(&settings), m_applier(applier) {}

    int pollIntervalMs() const override { return ReadPollIntervalMs; }
    int gaugeMax() const override { return ReadGaugeMax; }

    // true: the read follows a write (a verify), so a dialer that does not answer within
    // ProgrammingModeNoticeMs gets the programming-mode notice (TransferHost::showNotice) and the
    // status line says it while the polling goes on. Set until changed (LinkSession::startRead).
    void setAfterWrite(bool afterWrite) { m_afterWrite = afterWrite; }

    // The form the frames go into from the next frame on (LinkSession::startRead sets it).
    void setSettings(Settings& settings) { m_settings = &settings; }

    // Writes 0x1F, counts the step, empties RxText, "Reading data from dialer...", Cancel hidden,
    // gauge = TransferStep; at 257 the dialog closes (Completed). Called for the handshake answer
    // and, by the frame applier, once for every frame below address 0x0FFA.
    void ACK();

    void received(const std::uint8_t* data, int n) override;
    // The quiet timer: the line went quiet after an answer of more than one frame (or one that may
    // be noise in front of the frame): it is taken apart.
    void quietTimedOut() override;

    // Frames taken so far, and bytes dropped as line noise, in this transfer.
    int framesTaken() const { return static_cast<int>(m_taken.count()); }
    int droppedBytes() const { return m_droppedTotal; }

protected:
    // After every receive event while ReadMode is true:
    // 1. RxText holds 16 bytes or more and TransferStep is 0: bytes 10 to 14 all 0x60 are
    //    acknowledged; otherwise RxText is emptied at once.
    // 2. After the handshake, the answer (every byte since the last acknowledgement) is exactly 18
    //    bytes that start with the next block's own address, and no later byte could start that
    //    address: the frame, applied and acknowledged at once.
    // 3. Any other answer of 18 bytes or more waits for a quiet line (ReadQuietGapMs, or
    //    FrameContinuationMs for a frame that may be followed by its real self), then is taken apart.
    // 4. Anything shorter waits for its rest; the silence timer ends a frame that never completes.
    void rules() override;
    void afterRules() override;
    std::string position() const override;
    int pendingBytes() const override { return static_cast<int>(m_answer.size()); }
    std::string pollingStatus() override;

private:
    enum class Wait : std::uint8_t { None, Continuation, Quiet };

    int nextBlock() const; // the lowest block still to come; -1 when none
    std::uint16_t addressAt(std::size_t at) const;
    bool takesAtOnce() const;          // rule 2
    void judge();                      // rule 3, on a quiet line
    void take(std::size_t at);         // applies the window at `at`, drops the rest of the answer
    void stop(const std::string& why); // fails, naming where the read stopped

    Settings* m_settings;
    FrameApplier& m_applier;
    bool m_afterWrite = false;
    std::bitset<ReadFrameCount> m_taken;
    std::vector<std::uint8_t> m_answer;
    Wait m_wait = Wait::None;
    int m_droppedTotal = 0;
};

} // namespace tarnel
