// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/WriteTransfer.h"

namespace tarnel {

namespace {

std::string blockPosition(std::int32_t n) {
    return "block " + std::to_string(n) + " of " + std::to_string(BlockCount);
}
} // namespace

void WriteTransfer::rules() {
    RxBuffer& rx = m_link.RxText;
    std::int32_t& step = m_link.TransferStep;
    if (rx.size() >= HandshakeAnswerSize && step == 0) {
        if (rx.at(15) == WriteHandshakeByte && rx.at(16) == WriteHandshakeByte) {
            step = 1;
            rx.clear();
            m_resends = 0;
            m_droppedTotal = 0;
            m_noiseResends = 0;
            m_dropped = 0;
            handshakeAnswered();
            m_quiet = Quiet::EarlyWindow;
            if (m_host)
                m_host->startQuietTimer(EarliestEchoMs);
            SendB(1);
        }
        return;
    }
    if (m_quiet == Quiet::Dropping && step > 0 && step < WriteEndStep) {
        drop(rx.size());
        return;
    }
    if (rx.size() == EchoSize && step > 0) {
        m_quiet = Quiet::None;
        // Past the last block there is nothing to confirm: only an echo arriving after the
        // transfer ended (a port reopened later) gets here.
        if (step >= WriteEndStep)
            return;
        bool equal = true;
        for (int i = 0; i < m_echo.EchoLength; ++i)
            equal = equal && rx.at(i + 1) == m_echo.EchoBytes[static_cast<std::size_t>(i)];
        rx.clear();
        if (equal) {
            ++step;
            m_resends = 0;
            SendB(step);
            return;
        }
        if (m_resends >= MaxResends && isShown()) {
            fail("The dialer answered " + blockPosition(step) + " wrongly " + std::to_string(m_resends + 1) +
                 " times in a row.");
            return;
        }
        if (m_resends > 0 && isShown()) {
            // Wrong twice in a row: the answers may be out of step with the frames (the rest of a
            // stray-shifted echo still coming, which would shift every answer after it). The block
            // goes again once the line is quiet.
            m_quiet = Quiet::Dropping;
            m_dropped = 0;
            return;
        }
        ++m_resends;
        SendB(step);
        return;
    }
    if (rx.size() > EchoSize && step > 0 && step < WriteEndStep) {
        m_quiet = Quiet::Dropping;
        m_dropped = 0;
        drop(rx.size());
    }
}

void WriteTransfer::drop(int bytes) {
    m_link.RxText.clear();
    m_dropped += bytes;
    m_droppedTotal += bytes;
    if (m_dropped > MaxDroppedBytes && isShown())
        fail("The dialer kept sending bytes that are not an echo at " + blockPosition(m_link.TransferStep) +
             ".");
}

void WriteTransfer::afterRules() {
    if (!m_host || m_link.TransferStep < 1 || m_link.TransferStep >= WriteEndStep)
        return;
    switch (m_quiet) {
    case Quiet::EarlyWindow:
        return; // the window is measured from the handshake, not from the last byte
    case Quiet::Dropping:
        m_host->startQuietTimer(QuietGapMs);
        return;
    case Quiet::None:
    case Quiet::Stalled:
        break;
    }
    const int size = m_link.RxText.size();
    if (size > 0 && size < EchoSize) {
        m_quiet = Quiet::Stalled;
        m_host->startQuietTimer(StalledAnswerMs);
    } else {
        m_quiet = Quiet::None;
        m_host->stopQuietTimer();
    }
}

void WriteTransfer::quietTimedOut() {
    if (phase() != TransferPhase::Transferring || !m_host)
        return;
    const std::int32_t step = m_link.TransferStep;
    if (step < 1 || step >= WriteEndStep)
        return;
    switch (m_quiet) {
    case Quiet::None:
        return;
    case Quiet::EarlyWindow:
        // What came so soon is the rest of a long handshake answer; the echo is still to come.
        m_droppedTotal += m_link.RxText.size();
        m_link.RxText.clear();
        m_quiet = Quiet::None;
        return;
    case Quiet::Stalled:
        m_droppedTotal += m_link.RxText.size();
        m_link.RxText.clear();
        resendAfterNoise();
        return;
    case Quiet::Dropping:
        resendAfterNoise();
        return;
    }
}

void WriteTransfer::resendAfterNoise() {
    m_quiet = Quiet::None;
    m_dropped = 0;
    const std::int32_t step = m_link.TransferStep;
    if (m_resends >= MaxResends) {
        fail("The dialer answered " + blockPosition(step) + " wrongly " + std::to_string(m_resends + 1) +
             " times in a row.");
        return;
    }
    ++m_resends;
    ++m_noiseResends;
    SendB(step);
    if (m_host && phase() == TransferPhase::Transferring)
        m_host->startSilenceTimer(SilenceTimeoutMs);
}

void WriteTransfer::SendB(std::int32_t n) {
    if (n == WriteEndStep) {
        complete(); // the gauge still shows 251
        return;
    }
    if (n < 1 || n > BlockCount)
        return;
    if (m_host) {
        m_host->setStatus("Sending data to dialer...");
        m_host->setCancelVisible(false);
        m_host->setGauge(n);
    }
    if (!frameBlock(m_blocks[n], m_link.TxFrame, m_echo)) {
        // fill never builds such a block, and startWrite checks every block before the dialog.
        fail("Block " + std::to_string(n) + " of " + std::to_string(BlockCount) +
             " cannot be sent: its text of " + std::to_string(m_blocks[n].LenKind) +
             " characters does not fit the length byte.");
        return;
    }
    writePort(m_link.TxFrame.data(), FrameSize); // a short count goes unnoticed; the echo decides
}

std::string WriteTransfer::position() const {
    return blockPosition(m_link.TransferStep);
}

} // namespace tarnel
