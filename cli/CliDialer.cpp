// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliDialer.h"

#include "cli/Terminal.h"
#include "files/Backups.h"
#include "files/SaveFile.h"
#include "link/CliTransferHost.h"
#include "link/PortList.h"

#include <QDateTime>
#include <QFileInfo>

#include <cmath>
#include <cstdio>
#include <utility>

namespace tarnel {

namespace {

// The command line's progress view, telling the dialer whether the handshake was answered and the
// caller the status and gauge as they change.
class DialerHost : public CliTransferHost {
public:
    // Keeps references to the dialer's options and its answered flag, so both must outlive this
    // object; transfer() passes members of the CliDialer.
    DialerHost(TransferMachine& machine, Options options, const CliDialer::Options& dialer, bool& answered)
        : CliTransferHost(machine, std::move(options)), m_dialer(dialer), m_answered(answered) {}
    void setStatus(const std::string& text) override {
        m_status = text;
        CliTransferHost::setStatus(text);
        report();
    }
    // Cancel being hidden is taken as the sign that the handshake was answered. The flag is only
    // set here; transfer() clears it before each run.
    void setCancelVisible(bool visible) override {
        if (!visible)
            m_answered = true;
        CliTransferHost::setCancelVisible(visible);
    }
    // Does not report by itself: the new maximum reaches the callback with the next status or
    // gauge change.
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
        // Calling an empty std::function would throw, and progress is optional.
        if (m_dialer.progress)
            m_dialer.progress(m_status, m_gauge, m_gaugeMax);
    }
    const CliDialer::Options& m_dialer;
    bool& m_answered;
    std::string m_status;
    int m_gauge = 0;
    int m_gaugeMax = 0;
};

} // namespace

// The link is built from the form and m_blocks, so m_blocks must stay declared before m_link. The
// form is held by reference and must outlive the dialer.
CliDialer::CliDialer(Settings& form, Options options)
    : m_options(std::move(options)), m_form(form), m_link(form, m_blocks) {}

// The port is closed while still attached, then detached, before either member is destroyed.
CliDialer::~CliDialer() {
    m_port.close();
    m_link.attachPort(nullptr);
}

// Handed to the link as the callback that opens the port for each transfer; the result is the
// port's error, or none.
std::optional<std::string> CliDialer::reopen() {
    m_link.attachPort(&m_port);
    return m_port.open(m_options.port); // closes first
}

// Both ways out add the link's trace to m_trace and close the port, so a start that failed still
// shows in the trace and the next transfer opens the port afresh.
std::optional<CliDialer::Failure> CliDialer::transfer(const std::optional<std::string>& notStarted,
                                                      TransferMachine& machine) {
    m_answered = false;
    if (notStarted) {
        m_trace += m_link.trace().text();
        m_port.close();
        return Failure{*notStarted, false};
    }
    CliTransferHost::Options host;
    // Rounded to whole milliseconds: 2.5 seconds becomes 2500. The one-day limit of cliWaitSeconds
    // gives 86400000, which fits a 32-bit int.
    host.handshakeWaitMs = static_cast<int>(std::lround(m_options.waitSeconds * 1000));
    host.portName = m_options.port;
    host.progress = m_options.bar;
    host.columns = terminalColumns();
    DialerHost dialog(machine, host, m_options, m_answered);
    const TransferOutcome outcome = dialog.run();
    m_trace += m_link.trace().text();
    m_port.close();
    // Any outcome other than Completed is a failure, with the host's last message as the reason.
    if (outcome != TransferOutcome::Completed)
        return Failure{dialog.message(), true};
    return std::nullopt;
}

void CliDialer::pruneBackups() {
    // The exchange runs only when backups are on, and marks the pruning as done in the same step,
    // so a second transfer skips it.
    if (m_options.backups && !std::exchange(m_pruned, true))
        Backups::prune();
}

// The backup is saved only after the transfer completed, so a failed write leaves none under Sent.
std::optional<CliDialer::Failure> CliDialer::write(const ClockTime& now) {
    pruneBackups();
    const auto notStarted = m_link.startWrite([this] { return reopen(); }, now);
    if (auto failure = transfer(notStarted, m_link.writeTransfer()))
        return failure;
    if (m_options.backups)
        cliBackup(m_form, Backups::Kind::Sent);
    return std::nullopt;
}

std::optional<CliDialer::Failure> CliDialer::read() {
    pruneBackups();
    const auto notStarted = m_link.startRead([this] { return reopen(); });
    // A read that did not complete keeps no backup: half a dialer is not a configuration.
    if (auto failure = transfer(notStarted, m_link.readTransfer()))
        return failure;
    if (m_options.backups)
        cliBackup(m_form, Backups::Kind::Read);
    return std::nullopt;
}

// Neither prunes nor saves backups. The failure is held in a local so that endScratchRead() runs
// on every outcome, even when the read never started, before the caller's form may go away.
std::optional<CliDialer::Failure> CliDialer::readInto(Settings& into, bool afterWrite) {
    const auto notStarted = m_link.startRead([this] { return reopen(); }, &into, afterWrite);
    auto failure = transfer(notStarted, m_link.readTransfer());
    m_link.endScratchRead();
    return failure;
}

void CliDialer::saveTrace() {
    if (m_options.trace.isEmpty())
        return;
    if (const auto error = SaveFile::write(m_options.trace, m_trace))
        std::fprintf(stderr, "tarnel: no trace: %s\n", error->c_str());
    // Runs even when writing the named file failed, so the copy may still keep the trace. It does
    // not depend on the backups option.
    Backups::saveTrace(m_trace, QStringLiteral("trace"), QDateTime::currentDateTime(),
                       QFileInfo(m_options.trace).absoluteFilePath());
}

std::optional<std::string> CliDialer::parseOptions(const CliArgs& args, Options& options) {
    if (auto error = cliWaitSeconds(args, options.waitSeconds))
        return error;
    // Asking value() for an undeclared option would print an internal error, so commands without
    // --trace are skipped.
    if (args.isDeclared("trace"))
        if (const auto trace = args.value("trace"))
            options.trace = cliPath(*trace);
    // An empty --port "" is treated the same as a missing one.
    options.port = args.value("port").value_or(std::string());
    if (options.port.empty())
        return "needs --port PORT (see 'tarnel ports')";
    options.port = portPath(options.port);
    return std::nullopt;
}

std::string CliDialer::portPath(const std::string& name) {
#if defined(_WIN32)
    return name;
#else
    // Empty, demo and absolute names need no lookup.
    if (name.empty() || name == DemoPortName || name.front() == '/')
        return name;
    const QString given = QString::fromLocal8Bit(name.data(), static_cast<qsizetype>(name.size()));
    const bool bare = name.find('/') == std::string::npos;
    // "ttyUSB0" stays as it is when /dev/ttyUSB0 exists, even if the current folder has a file of
    // that name. With no /dev/sim but a file "sim" in /work, "sim" becomes "/work/sim". A bare
    // name found in neither place is returned as typed.
    if (bare && (QFileInfo::exists(QStringLiteral("/dev/") + given) || !QFileInfo::exists(given)))
        return name;
    return QFileInfo(given).absoluteFilePath().toLocal8Bit().toStdString();
#endif
}

// Both messages go to stderr, so they do not mix with output a command sends to stdout.
void cliBackup(const Settings& settings, Backups::Kind kind) {
    const Backups::Result result = Backups::save(settings, kind);
    if (result.error)
        std::fprintf(stderr, "tarnel: no backup: %s\n", result.error->c_str());
    else
        std::fprintf(stderr, "tarnel: backup: %s\n", result.path.toLocal8Bit().constData());
}

} // namespace tarnel
