// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/CliTransferHost.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace tarnel {

namespace {
// Runs one transfer from a terminal, with the machine deciding and this host lending it timers, an
// event loop and a progress line on stderr. run() shows the machine and then blocks in the loop
// until closeDialog stores the outcome and quits it. A separate one-shot timer limits the wait for
// the handshake and is stopped once Cancel is hidden or the dialog closes. Changes of status or
// gauge redraw the same terminal line.
constexpr std::size_t StatusWidth = 28; // the longest status, "Reading data from dialer...", and a blank
constexpr std::size_t MinBarWidth = 10;
} // namespace

// The lambdas hold this, which is sound because the timers are members and their connections end
// with them. The poll timer is the only one that repeats.
CliTransferHost::CliTransferHost(TransferMachine& machine, Options options)
    : m_machine(machine), m_options(std::move(options)) {
    m_poll.setTimerType(Qt::PreciseTimer);
    m_silence.setSingleShot(true);
    m_quiet.setSingleShot(true);
    m_quiet.setTimerType(Qt::PreciseTimer);
    m_wait.setSingleShot(true);
    // A coarse timer may fire 5 % early: half a second of a 10 s --wait.
    m_wait.setTimerType(Qt::PreciseTimer);
    m_wait.setInterval(m_options.handshakeWaitMs);
    QObject::connect(&m_poll, &QTimer::timeout, [this] { m_machine.timerStartTimer(); });
    QObject::connect(&m_silence, &QTimer::timeout, [this] { m_machine.silenceTimedOut(); });
    QObject::connect(&m_quiet, &QTimer::timeout, [this] { m_machine.quietTimedOut(); });
    QObject::connect(&m_wait, &QTimer::timeout, [this] { handshakeWaitOver(); });
}

TransferOutcome CliTransferHost::run() {
    m_outcome.reset();
    m_message.clear();
    // Started before FormShow, so that a call from inside FormShow that ends the wait finds the
    // timer running and can stop it.
    m_wait.start();
    m_machine.FormShow(*this);
    // The machine may close the dialog within FormShow. quit() has no effect on a loop not yet
    // running, so entering it then would wait for a quit that has already passed.
    if (!m_outcome)
        m_loop.exec();
    // The bar leaves the cursor on its line; this keeps later output off it.
    if (m_drawn)
        std::fputc('\n', stderr);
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
    }
}

// Ends the bar's line first if one was drawn, so the next drawing starts below the notice.
void CliTransferHost::showNotice(const std::string& text) {
    if (m_drawn)
        std::fputc('\n', stderr);
    std::fprintf(stderr, "tarnel: %s\n", text.c_str());
    std::fflush(stderr);
}

void CliTransferHost::showWritingNotComplete() {
    // The window leaves Cancel to the user; here nobody is there to press it.
    m_message = "Writing not complete!";
    // Queued rather than called directly, so the machine finishes its present call before the
    // click reaches it.
    QTimer::singleShot(0, &m_loop, [this] { m_machine.btnStornoClick(); });
}

void CliTransferHost::closeDialog(TransferOutcome outcome) {
    m_outcome = outcome;
    m_wait.stop();
    m_machine.FormHide();
    m_loop.quit();
}

// The message is set after the click, yet in time: even if the click quits the loop, run() goes on
// only when this slot has returned.
void CliTransferHost::handshakeWaitOver() {
    if (!m_machine.btnStornoClick())
        return;
    char seconds[32];
    // %g drops needless zeros: 10000 ms gives "10" and 2500 ms gives "2.5".
    std::snprintf(seconds, sizeof seconds, "%g", m_options.handshakeWaitMs / 1000.0);
    m_message = "No answer from the dialer on " + m_options.portName + " within " + seconds +
                " s. Check the cable, the port, and that the dialer is in programming mode.";
}

void CliTransferHost::draw() {
    if (!m_options.progress || m_gaugeMax <= 0)
        return;
    const std::string line = progressLine(m_status, m_gauge, m_gaugeMax, m_options.columns);
    // The carriage return writes over the previous drawing, which needs no erasing while the line
    // keeps its length.
    std::fprintf(stderr, "\r%s", line.c_str());
    std::fflush(stderr);
    m_drawn = true;
}

// For 80 columns, a short status and 50 of 200, the count " 50/200" makes fixed 11 and room is 79.
// The status takes 28, the bar 40, and 10 of its cells are filled.
std::string CliTransferHost::progressLine(const std::string& status, int gauge, int gaugeMax, int columns) {
    char count[32];
    std::snprintf(count, sizeof count, "%3d/%d", gauge, gaugeMax);
    const std::size_t fixed = 2 + 2 + std::strlen(count); // " [", "] " and the count
    const std::size_t room = columns > 1 ? static_cast<std::size_t>(columns - 1) : 0;
    // The status keeps its column where there is room for it and a bar; a narrow terminal cuts it.
    std::size_t statusWidth = std::max(StatusWidth, status.size());
    if (statusWidth + fixed + MinBarWidth > room)
        statusWidth = room > fixed + MinBarWidth ? room - fixed - MinBarWidth : 0;
    const std::size_t barWidth = room > statusWidth + fixed ? room - statusWidth - fixed : 1;
    // The clamp keeps filled within barWidth; otherwise the unsigned subtraction below could wrap
    // to a huge length.
    const std::size_t filled = gaugeMax > 0
                                   ? barWidth * static_cast<std::size_t>(std::clamp(gauge, 0, gaugeMax)) /
                                         static_cast<std::size_t>(gaugeMax)
                                   : 0;
    std::string line = status.substr(0, statusWidth);
    line.resize(statusWidth, ' ');
    line += " [" + std::string(filled, '#') + std::string(barWidth - filled, '-') + "] " + count;
    return line;
}

} // namespace tarnel
