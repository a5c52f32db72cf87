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
            handshakeAnswered();
            SendB(1);
        }
        return;
    }
    if (rx.size() == EchoSize && step > 0) {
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
        ++m_resends;
        SendB(step);
        return;
    }
    if (rx.size() > EchoSize && step > 0 && step < WriteEndStep)
        fail("The dialer answered " + blockPosition(step) + " with more than " + std::to_string(EchoSize) +
             " bytes.");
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
