/*
 * Runs a transfer without a window, with timers, a text progress bar and a private event loop in
 * the dialog's place. run() arms the handshake timers, hands itself to the machine through
 * FormShow and stays in the loop until closeDialog stores the outcome and quits it. Timer
 * callbacks feed the machine from that loop, and the machine reports back through the set...
 * calls. m_outcome and m_message carry the result, so both are cleared before FormShow.
 */
#include "cli/CliTransferHost.h"

#include <cstdio>

namespace tarnel {

namespace {
constexpr int BarWidth = 30;
}

CliTransferHost::CliTransferHost(TransferMachine& machine, Options options)
    : m_machine(machine), m_options(std::move(options)) {
    m_poll.setInterval(m_options.pollIntervalMs);
    m_poll.setTimerType(Qt::PreciseTimer);
    m_silence.setSingleShot(true);
    m_quiet.setSingleShot(true);
    m_quiet.setTimerType(Qt::PreciseTimer);
    m_wait.setSingleShot(true);
    m_wait.setInterval(m_options.handshakeWaitMs);
    m_notice.setSingleShot(true);
    m_notice.setInterval(m_options.noticeAfterMs);
    QObject::connect(&m_poll, &QTimer::timeout, [this] { m_machine.timerStartTimer(); });
    QObject::connect(&m_silence, &QTimer::timeout, [this] { m_machine.silenceTimedOut(); });
    QObject::connect(&m_quiet, &QTimer::timeout, [this] { m_machine.quietTimedOut(); });
    QObject::connect(&m_wait, &QTimer::timeout, [this] { handshakeWaitOver(); });
    QObject::connect(&m_notice, &QTimer::timeout, [this] {
        // A drawn bar leaves the cursor on its own line, so the notice needs a line break first.
        if (m_drawn)
            std::fputc('\n', stderr);
        std::fprintf(stderr, "tarnel: %s\n", m_options.noticeText.c_str());
        std::fflush(stderr);
    });
}

TransferOutcome CliTransferHost::run() {
    m_outcome.reset();
    m_message.clear();
    m_wait.start();
    // The notice only makes sense while the wait still runs: with a wait of 15000 ms, 5000 arms
    // it, while 0 or 20000 does not.
    if (m_options.noticeAfterMs > 0 && m_options.noticeAfterMs < m_options.handshakeWaitMs)
        m_notice.start();
    m_machine.FormShow(*this);
    // FormShow may already have closed the dialog. A quit() before exec() has no effect, so
    // entering the loop then would never return.
    if (!m_outcome)
        m_loop.exec();
    if (m_drawn)
        std::fputc('\n', stderr);
    // Keeps a message set earlier by a time-out or a failed writing; the general text only fills a
    // gap.
    if (*m_outcome != TransferOutcome::Completed && m_message.empty())
        m_message = "The transfer was cancelled.";
    return *m_outcome;
}

void CliTransferHost::setStatus(const std::string& text) {
    if (text == m_status)
        return;
    m_status = text;
    draw();
}

void CliTransferHost::setGauge(int value) {
    if (value == m_gauge)
        return;
    m_gauge = value;
    draw();
}

void CliTransferHost::setCancelVisible(bool visible) {
    // Cancel goes when the handshake is answered: from then on the machine's own time-out rules.
    if (!visible) {
        m_wait.stop();
        m_notice.stop();
    }
}

void CliTransferHost::showWritingNotComplete() {
    // The window leaves Cancel to the user; here nobody is there to press it.
    m_message = "Writing not complete!";
    // Posted to the loop so that the cancel runs after the machine's current call has returned,
    // not inside it.
    QTimer::singleShot(0, &m_loop, [this] { m_machine.btnStornoClick(); });
}

void CliTransferHost::closeDialog(TransferOutcome outcome) {
    m_outcome = outcome;
    m_wait.stop();
    m_notice.stop();
    m_machine.FormHide();
    m_loop.quit();
}

void CliTransferHost::handshakeWaitOver() {
    // False means the machine did not take the cancel, so no time-out message is set.
    if (!m_machine.btnStornoClick())
        return;
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%g", m_options.handshakeWaitMs / 1000.0);
    m_message = "No answer from the dialer on " + m_options.portName + " within " + seconds +
                " s. Check the cable, the port, and that the dialer is in programming mode.";
}

void CliTransferHost::draw() {
    if (!m_options.progress || m_options.gaugeMax <= 0)
        return;
    // Integer division rounds down: gauge 125 of 251 gives 3750 / 251 = 14 marks, and the bar is
    // full only at the maximum.
    const int filled = m_gauge * BarWidth / m_options.gaugeMax;
    std::string bar(static_cast<std::size_t>(filled), '#');
    bar.resize(BarWidth, '-');
    std::fprintf(stderr, "\r%-28s [%s] %3d/%d", m_status.c_str(), bar.c_str(), m_gauge, m_options.gaugeMax);
    std::fflush(stderr);
    m_drawn = true;
}

} // namespace tarnel
