// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/DemoPort.h"

#include "link/PortMessages.h"

#include <chrono>
#include <vector>

namespace tarnel {

namespace {

// Plays the far end of a serial line by passing written bytes to a dialer simulator and replaying
// its timed answer from a Qt timer. write() queues the answer in m_pending, schedule() arms the
// one-shot timer for the front byte, and deliverDue() hands over what is due and arms it again.
// Both sides share this steady clock, so wall-clock changes cannot move a due time.
std::int64_t nowUs() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

DemoPort::DemoPort(DialerSimulator& dialer) : m_dialer(dialer) {
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { deliverDue(); });
}

DemoPort::~DemoPort() {
    close();
}

DialerSimulator& DemoPort::sharedDialer() {
    static DialerSimulator dialer(SimOptions{9600, {}});
    return dialer;
}

std::optional<std::string> DemoPort::open(const std::string& name) {
    close();
    if (name != DemoPortName)
        return deviceNotFoundMessage(name);
    m_open = true;
    m_dialer.resetLink();
    return std::nullopt;
}

void DemoPort::close() {
    if (!m_open)
        return;
    m_open = false;
    m_timer.stop();
    m_pending.clear();
    m_dialer.resetLink();
}

int DemoPort::write(const std::uint8_t* data, int n) {
    if (!m_open || n <= 0)
        return 0;
    const auto answer = m_dialer.receive(std::span(data, static_cast<std::size_t>(n)), nowUs());
    m_pending.insert(m_pending.end(), answer.begin(), answer.end());
    // A running timer already waits for an earlier byte; the new ones queue behind it.
    if (!m_timer.isActive())
        schedule();
    return n;
}

void DemoPort::schedule() {
    if (m_pending.empty() || !m_open)
        return;
    const std::int64_t waitUs = m_pending.front().atUs - nowUs();
    // Rounded up to whole milliseconds: 1200 us waits 2 ms, since firing after 1 ms would find
    // nothing due.
    m_timer.start(waitUs <= 0 ? 0 : static_cast<int>((waitUs + 999) / 1000));
}

void DemoPort::deliverDue() {
    // One receive event with everything that is in by now, as a serial driver would report it.
    const std::int64_t now = nowUs();
    std::vector<std::uint8_t> bytes;
    while (!m_pending.empty() && m_pending.front().atUs <= now) {
        bytes.push_back(m_pending.front().value);
        m_pending.pop_front();
    }
    // The handler gets a local copy, as it may call close(), which clears m_pending.
    if (!bytes.empty() && onReceived)
        onReceived(bytes.data(), static_cast<int>(bytes.size()));
    // The receive handler may have closed the port or written again (which schedules on its own).
    if (!m_timer.isActive())
        schedule();
}

} // namespace tarnel
