// SPDX-License-Identifier: GPL-3.0-or-later
// What the write and the read transfer have in common: the dialog's life (FormShow, the poll tick,
// FormHide, Cancel), the silence time-out, and how a transfer ends. Fed ticks and received bytes;
// it never waits on the port itself.
#pragma once

#include "link/LinkState.h"
#include "link/SerialPort.h"
#include "link/TransferHost.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tarnel {

// No byte from the dialer for this long once the handshake is answered ends the transfer. Long
// enough for a dialer that pauses to store its memory; a pulled cable is caught by the port at once.
constexpr int SilenceTimeoutMs = 10000;
// Both handshake answers are 16 bytes or more; the bytes that mark them are at fixed positions.
constexpr int HandshakeAnswerSize = 16;
// A line that keeps delivering bytes that are not an answer for about this many bytes (10 s of a
// busy 9600-baud line) ends the transfer rather than take them for ever. Counted for each answer,
// so a little noise spread over many blocks never adds up to it.
constexpr int MaxDroppedBytes = 9600;

enum class TransferPhase {
    Idle,         // no dialog shown (the rules still run, as the last transfer's mode says)
    Polling,      // dialog shown, timerStart running
    PollFailed,   // a poll byte was not written: "Writing not complete!", Cancel only
    Transferring, // handshake answered: blocks going out, or frames coming in; Cancel hidden
    Done,         // the last step was reached and the dialog is closing
    Failed,       // ended by a failure; the rules stay off until the next FormShow
};

class TransferMachine {
public:
    virtual ~TransferMachine() = default;
    TransferMachine(const TransferMachine&) = delete;
    TransferMachine& operator=(const TransferMachine&) = delete;

    // The port that polls, frames and acknowledgements go to, and that FormHide closes. The machine
    // neither opens nor owns it; nullptr counts as a closed port (every write reports 0).
    void setPort(SerialPort* port) { m_port = port; }

    // The dialog was shown: start timerStart at pollIntervalMs(), show Cancel, gauge 0 of gaugeMax(),
    // "Waiting for answer...", empty RxText, TransferStep 0. The host is used until FormHide.
    void FormShow(TransferHost& host);
    // A tick of timerStart: TransferStep 0, "Waiting for answer..." (pollingStatus()), empty RxText, write
    // the poll byte; a count other than 1 stops the timer and shows "Writing not complete!". Ignored unless
    // polling.
    void timerStartTimer();
    // The dialog hides, whatever closed it: stop both timers, close the port, let go of the host.
    void FormHide();
    // Cancel: closes the dialog with the Cancelled outcome while Cancel is visible (polling, or
    // after "Writing not complete!"). Returns false, doing nothing, at any other time.
    bool btnStornoClick();
    // silenceTimer expired: no byte came for SilenceTimeoutMs in the transfer phase. Ends the
    // transfer with a message saying where it stopped ("The dialer stopped answering at block 37 of
    // 251."). Ignored in any other phase.
    void silenceTimedOut();
    // The port failed (SerialPort::onFailure) or refused a write: ends a shown transfer with the
    // message; closes the port in any case.
    void portFailed(const std::string& message);
    // quietTimer expired (TransferHost::startQuietTimer). Ignored unless the machine asked for it.
    virtual void quietTimedOut() {}

    // Run by the receive front end with each event's bytes, before it appends them to RxText
    // (which holds 20 at most): a machine that must see every byte of an answer keeps them.
    virtual void received(const std::uint8_t* data, int n) {
        (void)data;
        (void)n;
    }
    // Run by the receive front end after it appended one event's bytes to RxText: this mode's rules,
    // then the silence timer restarts if the transfer phase goes on.
    void applyRules();

    // The machine's own timing and scale, which its hosts carry out: the poll tick's interval and
    // the gauge's maximum.
    virtual int pollIntervalMs() const = 0;
    virtual int gaugeMax() const = 0;

    TransferPhase phase() const { return m_phase; }
    bool isShown() const { return m_host != nullptr; }
    // The message of the last failure since FormShow, if the transfer failed.
    const std::optional<std::string>& failure() const { return m_failure; }

protected:
    TransferMachine(LinkState& link, std::uint8_t pollByte) : m_link(link), m_pollByte(pollByte) {}

    virtual void rules() = 0;
    // The status line while polling, at every tick; pollTicks() counts the ticks since FormShow.
    virtual std::string pollingStatus();
    int pollTicks() const { return m_pollTicks; }
    // After the rules of one receive event, in the transfer phase: start or stop the quiet timer.
    virtual void afterRules() {}
    // Where the transfer stands, for messages: "block 37 of 251", "frame 12 of 256".
    virtual std::string position() const = 0;
    // Bytes of the answer under way, for the silence message.
    virtual int pendingBytes() const { return m_link.RxText.size(); }

    // Writes to the port; a refused write (-1) ends the transfer (portFailed) and returns -1.
    int writePort(const std::uint8_t* data, int n);
    // The handshake was answered: polling stops, the transfer phase and the silence timer begin.
    void handshakeAnswered();
    // The last step was reached: the dialog closes with Completed.
    void complete();
    // Ends a shown transfer with a message (not shown: nothing happens, there is nothing to hang).
    void fail(const std::string& message);
    bool halted() const { return m_phase == TransferPhase::Failed; }

    LinkState& m_link;
    SerialPort* m_port = nullptr;
    TransferHost* m_host = nullptr;

private:
    void closePort();

    std::uint8_t m_pollByte;
    int m_pollTicks = 0;
    TransferPhase m_phase = TransferPhase::Idle;
    std::optional<std::string> m_failure;
};

} // namespace tarnel
