// SPDX-License-Identifier: GPL-3.0-or-later
// The read transfer: poll the dialer with 0x60 every 250 ms until it answers the handshake,
// acknowledge it, then take its 256 frames of 18 bytes, each applied to the settings by the frame
// applier and acknowledged with 0x1F (`ACK`). 257 acknowledgements end it.
//
// Use: the read dialog (TfNacitat) runs timerStart and silenceTimer as this machine asks and
// forwards FormShow / timerStartTimer / FormHide / btnStornoClick / silenceTimedOut to it
// (TransferMachine.h); LinkSession feeds it the received bytes.
#pragma once

#include "form/Settings.h"
#include "image/ConfigImage.h"
#include "image/FrameApplier.h"
#include "link/TransferMachine.h"

#include <cstdint>
#include <string>

namespace tarnel {

constexpr int ReadPollIntervalMs = 250;
constexpr std::uint8_t ReadPollByte = 0x60;
constexpr std::uint8_t ReadHandshakeByte = 0x60; // bytes 10 to 14 of the handshake answer
constexpr std::uint8_t AckByte = 0x1F;
constexpr int ReadFrameCount = DialerMemorySize / 16;    // one frame for every block of the memory
constexpr std::int32_t ReadEndStep = ReadFrameCount + 1; // the handshake and 256 frames
constexpr int ReadGaugeMax = ReadEndStep;                // 257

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

protected:
    // After every receive event while ReadMode is true:
    // 1. RxText holds 16 bytes or more and TransferStep is 0: bytes 10 to 14 all 0x60 are
    //    acknowledged; otherwise RxText is emptied at once.
    // 2. RxText holds exactly 18 bytes and TransferStep is above 0: a frame, handed to the frame
    //    applier, which acknowledges it. A frame it does not acknowledge (0x0FFA and above) would
    //    stay in RxText for ever: a shown transfer ends at once with a message.
    // 3. Anything else: the bytes stay. More than 18 after the handshake can never be taken, so a
    //    shown transfer ends at once with a message.
    void rules() override;
    std::string position() const override;
    std::string pollingStatus() override;

private:
    Settings* m_settings;
    FrameApplier& m_applier;
    bool m_afterWrite = false;
};

} // namespace tarnel
