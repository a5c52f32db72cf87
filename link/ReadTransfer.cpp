// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/ReadTransfer.h"

#include <array>
#include <cstdio>

namespace tarnel {

namespace {
constexpr int FrameDataSize = FrameSize - 2;
} // namespace

void ReadTransfer::rules() {
    RxBuffer& rx = m_link.RxText;
    const std::int32_t step = m_link.TransferStep;
    if (rx.size() >= HandshakeAnswerSize && step == 0) {
        bool answer = true;
        for (int i = 10; i <= 14; ++i)
            answer = answer && rx.at(i) == ReadHandshakeByte;
        if (!answer) {
            rx.clear();
            return;
        }
        handshakeAnswered();
        ACK();
        return;
    }
    if (rx.size() == FrameSize && step > 0) {
        // By value: ACK empties RxText before the applier is done with the frame.
        const auto A = static_cast<std::uint16_t>(rx.at(1) << 8 | rx.at(2));
        std::array<std::uint8_t, FrameDataSize> D{};
        for (int i = 0; i < FrameDataSize; ++i)
            D[static_cast<std::size_t>(i)] = rx.at(i + 3);
        m_applier.apply(*m_settings, A, D, [this] { ACK(); });
        if (m_link.TransferStep == step && step < ReadEndStep) {
            char address[32];
            std::snprintf(address, sizeof address, "%u (0x%04X)", unsigned{A}, unsigned{A});
            fail("The dialer sent " + position() + " from address " + address +
                 ", which the programmer cannot take; the transfer was stopped.");
        }
        return;
    }
    if (rx.size() > FrameSize && step > 0 && step < ReadEndStep)
        fail("The dialer sent " + position() + " with more than " + std::to_string(FrameSize) + " bytes.");
}

void ReadTransfer::ACK() {
    m_link.TxFrame[0] = AckByte;
    if (writePort(m_link.TxFrame.data(), 1) < 0)
        return; // the port failed: the transfer has ended
    ++m_link.TransferStep;
    m_link.RxText.clear();
    if (m_host) {
        m_host->setStatus("Reading data from dialer...");
        m_host->setCancelVisible(false);
        m_host->setGauge(m_link.TransferStep);
    }
    if (m_link.TransferStep == ReadEndStep)
        complete();
}

std::string ReadTransfer::pollingStatus() {
    if (!m_afterWrite || pollTicks() * ReadPollIntervalMs < ProgrammingModeNoticeMs)
        return TransferMachine::pollingStatus();
    if (pollTicks() * ReadPollIntervalMs - ProgrammingModeNoticeMs < ReadPollIntervalMs && m_host)
        m_host->showNotice(ProgrammingModeNotice); // the tick the notice became due
    return ProgrammingModeNotice;
}

std::string ReadTransfer::position() const {
    return "frame " + std::to_string(m_link.TransferStep) + " of " + std::to_string(ReadFrameCount);
}

} // namespace tarnel
