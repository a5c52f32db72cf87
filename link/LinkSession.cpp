#include "link/LinkSession.h"

namespace tarnel {

LinkSession::LinkSession(Settings& settings, ConfigImage& ConfigBlocks)
    : m_settings(settings), m_blocks(ConfigBlocks), m_write(m_state, ConfigBlocks),
      m_read(m_state, settings, m_applier) {}

LinkSession::~LinkSession() {
    attachPort(nullptr);
}

void LinkSession::attachPort(SerialPort* port) {
    if (m_port && m_port != port) {
        m_port->onReceived = nullptr;
        m_port->onFailure = nullptr;
    }
    m_port = port;
    m_write.setPort(port);
    m_read.setPort(port);
    if (!port)
        return;
    port->onReceived = [this](const std::uint8_t* data, int n) { VaCommRxChar(data, n); };
    port->onFailure = [this](const std::string& message) { portFailed(message); };
}

std::optional<std::string> LinkSession::startWrite(const Reopen& reopen, const ClockTime& now) {
    m_state.ReadMode = false;
    if (auto error = reopen())
        return error;
    if (auto error = fill(m_settings, m_blocks, now))
        return error;
    // fill refuses texts the dialer cannot hold, so every block frames; check before the dialog
    // rather than stop half-way through the dialer's memory.
    TransmitArea scratch{};
    EchoRecord echo;
    for (int n = 1; n <= BlockCount; ++n) {
        if (!frameBlock(m_blocks[n], scratch, echo))
            return "Block " + std::to_string(n) + " of " + std::to_string(BlockCount) +
                   " cannot be sent: its text of " + std::to_string(m_blocks[n].LenKind) +
                   " characters does not fit the length byte.";
    }
    return std::nullopt;
}

std::optional<std::string> LinkSession::startRead(const Reopen& reopen, Settings* into) {
    m_state.ReadMode = true;
    m_read.setSettings(into ? *into : m_settings);
    if (auto error = reopen())
        return error;
    m_applier.reset();
    return std::nullopt;
}

void LinkSession::VaCommRxChar(const std::uint8_t* data, int n) {
    m_state.RxText.append(data, n);
    current().applyRules();
}

void LinkSession::portFailed(const std::string& message) {
    current().portFailed(message);
}

} // namespace tarnel
