#include "cli/CliDialer.h"

#include "link/CliTransferHost.h"
#include "link/LinkSession.h"
#include "sim/ComPort.h"

#include <cmath>

namespace tarnel {

namespace {

// The command line's progress view, reporting the status and gauge to the caller as well.
class ReportingHost : public CliTransferHost {
public:
    ReportingHost(TransferMachine& machine, Options options, const CliDialerOptions& dialer)
        : CliTransferHost(machine, options), m_dialer(dialer) {}
    void setStatus(const std::string& text) override {
        m_status = text;
        CliTransferHost::setStatus(text);
        report();
    }
    void setCancelVisible(bool visible) override {
        if (!visible && m_dialer.answered)
            *m_dialer.answered = true;
        CliTransferHost::setCancelVisible(visible);
    }
    void setGaugeMax(int max) override {
        m_gaugeMax = max;
        CliTransferHost::setGaugeMax(max);
    }
    void setGauge(int value) override {
        m_gauge = value;
        CliTransferHost::setGauge(value);
        report();
    }

private:
    void report() {
        if (m_dialer.progress)
            m_dialer.progress(m_status, m_gauge, m_gaugeMax);
    }
    const CliDialerOptions& m_dialer;
    int m_gaugeMax = 0;
    std::string m_status;
    int m_gauge = 0;
};

std::optional<std::string> run(const std::string& portName, Settings& settings, bool write,
                               const ClockTime& now, const CliDialerOptions& options) {
    if (options.answered)
        *options.answered = false;
    ConfigImage ConfigBlocks;
    LinkSession link(settings, ConfigBlocks);
    ComPort port;
    auto reopen = [&]() -> std::optional<std::string> {
        link.attachPort(&port);
        return port.open(portName);
    };
    if (const auto error = write ? link.startWrite(reopen, now) : link.startRead(reopen)) {
        port.close();
        return error;
    }
    CliTransferHost::Options host;
    host.handshakeWaitMs = static_cast<int>(std::lround(options.waitSeconds * 1000));
    host.portName = portName;
    host.progress = options.drawBar;
    TransferMachine& machine =
        write ? static_cast<TransferMachine&>(link.writeTransfer()) : link.readTransfer();
    ReportingHost reporting(machine, host, options);
    const TransferOutcome outcome = reporting.run();
    port.close();
    link.attachPort(nullptr);
    if (outcome != TransferOutcome::Completed)
        return reporting.message();
    return std::nullopt;
}

} // namespace

std::optional<std::string> readDialer(const std::string& port, Settings& settings,
                                      const CliDialerOptions& options) {
    return run(port, settings, false, ClockTime{}, options);
}

std::optional<std::string> writeDialer(const std::string& port, Settings& settings, const ClockTime& now,
                                       const CliDialerOptions& options) {
    return run(port, settings, true, now, options);
}

} // namespace tarnel
