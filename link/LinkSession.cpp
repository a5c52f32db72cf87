// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/LinkSession.h"

namespace tarnel {

// Joins one serial port to the write and read machines and records the traffic both ways. The
// machines are handed m_tracePort, which notes each write and passes it to m_port; incoming bytes
// arrive through the port's callbacks in VaCommRxChar. m_state.ReadMode decides which machine gets
// them, so startWrite and startRead set it before they reopen the port.
LinkSession::LinkSession(Settings& settings, ConfigImage& ConfigBlocks)
    : m_settings(settings), m_blocks(ConfigBlocks), m_write(m_state, ConfigBlocks),
      m_read(m_state, settings, m_applier) {}

// Clears the port's callbacks, which hold this and would otherwise outlive the session. An
// attached port must therefore still exist here.
LinkSession::~LinkSession() {
    attachPort(nullptr);
}

void LinkSession::attachPort(SerialPort* port) {
    // The old port is written to, so it must not be destroyed before its replacement is attached
    // or nullptr is passed.
    if (m_port && m_port != port) {
        m_port->onReceived = nullptr;
        m_port->onFailure = nullptr;
    }
    m_port = port;
    m_write.setPort(port ? &m_tracePort : nullptr);
    m_read.setPort(port ? &m_tracePort : nullptr);
    if (!port)
        return;
    port->onReceived = [this](const std::uint8_t* data, int n) { VaCommRxChar(data, n); };
    port->onFailure = [this](const std::string& message) { portFailed(message); };
}

std::optional<std::string> LinkSession::startWrite(const Reopen& reopen, const ClockTime& now) {
    // Mode and trace are set before the reopen, since bytes may arrive as soon as the port is
    // attached.
    m_state.ReadMode = false;
    m_trace.start("write");
    if (auto error = reopen())
        return error;
    if (auto error = fill(m_settings, m_blocks, now))
        return error;
    // fill refuses texts the dialer cannot hold, so every block frames; check before the dialog
    // rather than stop half-way through the dialer's memory.
    TransmitArea scratch{};
    // The trial frames go into a scratch area, because TxFrame carries bytes over from one frame
    // to the next and must not be disturbed.
    EchoRecord echo;
    for (int n = 1; n <= BlockCount; ++n) {
        if (!frameBlock(m_blocks[n], scratch, echo))
            return "Block " + std::to_string(n) + " of " + std::to_string(BlockCount) +
                   " cannot be sent: its text of " + std::to_string(m_blocks[n].LenKind) +
                   " characters does not fit the length byte.";
    }
    return std::nullopt;
}

std::optional<std::string> LinkSession::startRead(const Reopen& reopen, Settings* into, bool afterWrite) {
    m_state.ReadMode = true;
    m_read.setAfterWrite(afterWrite);
    // Set on every start, so a read without a scratch form returns to the session's own.
    m_read.setSettings(into ? *into : m_settings);
    m_trace.start(into ? "read into a scratch form" : "read");
    if (auto error = reopen())
        return error;
    // Done after the reopen, so no text half assembled from earlier bytes runs into this read.
    m_applier.reset();
    return std::nullopt;
}

void LinkSession::VaCommRxChar(const std::uint8_t* data, int n) {
    // Judged before the machine sees the bytes, as handling them may advance TransferStep.
    const bool answered = m_state.TransferStep > 0;
    m_trace.record(SerialTrace::Direction::In,
                   !answered          ? SerialTrace::Kind::Handshake
                   : m_state.ReadMode ? SerialTrace::Kind::Frame
                                      : SerialTrace::Kind::Echo,
                   data, n);
    current().received(data, n);
    m_state.RxText.append(data, n);
    current().applyRules();
}

void LinkSession::portFailed(const std::string& message) {
    current().portFailed(message);
}

// The port is looked up on each call, so the machines follow a replaced port without holding a
// pointer to it.
std::optional<std::string> LinkSession::TracePort::open(const std::string& name) {
    return m_session.m_port ? m_session.m_port->open(name) : std::optional<std::string>("no port");
}

void LinkSession::TracePort::close() {
    if (m_session.m_port)
        m_session.m_port->close();
}

bool LinkSession::TracePort::isOpen() const {
    return m_session.m_port && m_session.m_port->isOpen();
}

int LinkSession::TracePort::write(const std::uint8_t* data, int n) {
    SerialPort* port = m_session.m_port;
    if (!port)
        return 0;
    const LinkState& state = m_session.m_state;
    SerialTrace::Kind kind = SerialTrace::Kind::Other;
    // Size decides first. In read mode a lone AckByte counts as an acknowledgement even at step 0;
    // another single byte is a poll only at step 0.
    if (n == FrameSize)
        kind = SerialTrace::Kind::Frame;
    else if (n == 1 && state.ReadMode && data[0] == AckByte)
        kind = SerialTrace::Kind::Acknowledgement;
    else if (n == 1 && state.TransferStep == 0)
        kind = SerialTrace::Kind::Poll;
    // Recorded before the write, so a reply cannot precede its cause in the trace, and a failed
    // write is still listed.
    m_session.m_trace.record(SerialTrace::Direction::Out, kind, data, n);
    return port->write(data, n);
}

std::string LinkSession::TracePort::lastError() const {
    return m_session.m_port ? m_session.m_port->lastError() : std::string();
}

} // namespace tarnel
