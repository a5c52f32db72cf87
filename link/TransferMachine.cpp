// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/TransferMachine.h"

namespace tarnel {

namespace {
const std::string WaitingText = "Waiting for answer...";
}

void TransferMachine::FormShow(TransferHost& host) {
    m_host = &host;
    m_phase = TransferPhase::Polling;
    // The message of a failed transfer outlives FormHide and is dropped only here, when the next
    // one begins.
    m_failure.reset();
    m_pollTicks = 0;
    host.startPollTimer(pollIntervalMs());
    host.setCancelVisible(true);
    host.setGaugeMax(gaugeMax());
    host.setGauge(0);
    host.setStatus(WaitingText);
    m_link.RxText.clear();
    m_link.TransferStep = 0;
}

void TransferMachine::timerStartTimer() {
    // A tick that was already due when the timer stopped must not restart a running transfer.
    if (m_phase != TransferPhase::Polling || !m_host)
        return;
    // Counted before pollingStatus runs, so an override sees 1 at the first tick.
    ++m_pollTicks;
    m_link.TransferStep = 0;
    m_host->setStatus(pollingStatus());
    // Emptied before the write, because the answer may arrive inside it. Bytes of an answer still
    // incomplete at this tick are lost.
    m_link.RxText.clear();
    m_link.TxFrame[0] = m_pollByte;
    // A refused write (-1) has already gone through portFailed and left the Polling phase, so with
    // the dialog shown only an incomplete write (0) goes on to the message box.
    const int written = writePort(m_link.TxFrame.data(), 1);
    // A port may answer from inside the write (the demo dialer without pacing): whatever the
    // rules made of it stands.
    if (written == 1 || m_phase != TransferPhase::Polling)
        return;
    m_phase = TransferPhase::PollFailed;
    m_host->stopPollTimer();
    // Last: the message box may run a nested event loop in which a late handshake arrives.
    m_host->showWritingNotComplete();
}

std::string TransferMachine::pollingStatus() {
    return WaitingText;
}

void TransferMachine::FormHide() {
    // m_host is cleared before the host is called, so a call that comes back into the machine
    // finds no dialog.
    TransferHost* host = m_host;
    m_host = nullptr;
    // Failed is kept, so bytes that arrive after a failed transfer still meet no rules.
    if (m_phase != TransferPhase::Failed)
        m_phase = TransferPhase::Idle;
    if (host) {
        host->stopPollTimer();
        host->stopSilenceTimer();
        host->stopQuietTimer();
    }
    closePort();
}

bool TransferMachine::btnStornoClick() {
    if (!m_host || (m_phase != TransferPhase::Polling && m_phase != TransferPhase::PollFailed))
        return false;
    // Leaving the polling phases first makes a second click, or a tick already due, do nothing
    // while the dialog closes.
    m_phase = TransferPhase::Idle;
    m_host->stopPollTimer();
    m_host->closeDialog(TransferOutcome::Cancelled);
    return true;
}

void TransferMachine::silenceTimedOut() {
    if (m_phase != TransferPhase::Transferring || !m_host)
        return;
    std::string message =
        m_link.ReadMode ? "The dialer stopped sending at " : "The dialer stopped answering at ";
    message += position();
    if (pendingBytes() > 0)
        message += " (" + std::to_string(pendingBytes()) + " bytes of its answer had come)";
    fail(message + ".");
}

void TransferMachine::portFailed(const std::string& message) {
    // With no dialog, or after a failure already reported, there is nothing to tell the user; the
    // port is still closed.
    if (!m_host || halted()) {
        closePort();
        return;
    }
    // Before the handshake there is no block or frame to name, so position() is asked only from
    // Transferring on.
    const bool answered = m_phase == TransferPhase::Transferring || m_phase == TransferPhase::Done;
    std::string text = "The connection to the dialer was lost ";
    text += answered ? "at " + position() : std::string("while waiting for its answer");
    if (!message.empty())
        text += ": " + message;
    fail(text);
    closePort();
}

void TransferMachine::applyRules() {
    if (halted())
        return;
    // The rules may complete or fail the transfer, and the dialog may hide meanwhile, so phase and
    // host are tested again afterwards; otherwise the silence timer would start for a transfer
    // that is over.
    rules();
    if (m_phase == TransferPhase::Transferring && m_host) {
        m_host->startSilenceTimer(SilenceTimeoutMs);
        afterRules();
    }
}

int TransferMachine::writePort(const std::uint8_t* data, int n) {
    if (!m_port)
        return 0;
    const int written = m_port->write(data, n);
    // portFailed may already have hidden the dialog on return, so a caller that gets -1 cannot
    // count on m_host.
    if (written < 0) {
        std::string why = m_port->lastError();
        portFailed(why.empty() ? "the port refused the write" : why);
    }
    return written;
}

void TransferMachine::handshakeAnswered() {
    if (!m_host)
        return; // rules running with no dialog shown: no dialog, no timers
    m_phase = TransferPhase::Transferring;
    m_host->stopPollTimer();
    m_host->startSilenceTimer(SilenceTimeoutMs);
}

void TransferMachine::complete() {
    if (!m_host)
        return;
    // Set before closeDialog, which may run FormHide inside the call and turn Done into Idle.
    m_phase = TransferPhase::Done;
    m_host->stopSilenceTimer();
    m_host->stopQuietTimer();
    m_host->closeDialog(TransferOutcome::Completed);
}

void TransferMachine::fail(const std::string& message) {
    if (!m_host || halted())
        return;
    // The phase changes before any host call, so a failure raised from inside one stops at the
    // test above and is not reported twice.
    m_phase = TransferPhase::Failed;
    m_failure = message;
    // A local copy, because FormHide may run during the calls below and set m_host to null while
    // closeDialog is still to come.
    TransferHost* host = m_host;
    host->stopPollTimer();
    host->stopSilenceTimer();
    host->stopQuietTimer();
    closePort();
    host->reportFailure(message);
    host->closeDialog(TransferOutcome::Failed);
}

void TransferMachine::closePort() {
    if (m_port)
        m_port->close();
}

} // namespace tarnel
