// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/SerialTrace.h"

#include <chrono>
#include <cstdio>

namespace tarnel {

namespace {

// Microseconds on the steady clock, whose zero point is arbitrary: a single reading means nothing,
// and elapsedMs uses only the difference of two.
std::int64_t steadyUs() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

const char* traceKindName(SerialTrace::Kind kind) {
    switch (kind) {
    case SerialTrace::Kind::Poll:
        return "poll";
    case SerialTrace::Kind::Handshake:
        return "handshake";
    case SerialTrace::Kind::Frame:
        return "frame";
    case SerialTrace::Kind::Echo:
        return "echo";
    case SerialTrace::Kind::Acknowledgement:
        return "acknowledgement";
    case SerialTrace::Kind::Other:
        break;
    }
    return "other";
}

// An empty std::function tests false, so the default argument ends up as steadyUs.
SerialTrace::SerialTrace(Clock clock) : m_clock(clock ? std::move(clock) : Clock(steadyUs)) {}

// m_firstUs keeps its old value here; with m_started false, the next elapsedMs overwrites it
// before using it.
void SerialTrace::start(std::string title) {
    m_title = std::move(title);
    m_events.clear();
    m_notes.clear();
    m_noteTimes.clear();
    m_started = false;
}

double SerialTrace::elapsedMs() {
    // The first call after start sets the zero: readings of 5000000 and then 5019800 give 0.0 and
    // 19.8 ms.
    const std::int64_t now = m_clock();
    if (!m_started) {
        m_started = true;
        m_firstUs = now;
    }
    return static_cast<double>(now - m_firstUs) / 1000.0;
}

void SerialTrace::record(Direction direction, Kind kind, const std::uint8_t* data, int n) {
    // Returns before elapsedMs, so an event without bytes cannot set the zero of the time scale.
    if (n <= 0)
        return;
    Event event;
    event.ms = elapsedMs();
    event.direction = direction;
    event.kind = kind;
    event.bytes.assign(data, data + n);
    m_events.push_back(std::move(event));
}

void SerialTrace::note(const std::string& text) {
    // A note made before the first byte gets 0.0 without asking elapsedMs, which would make the
    // note the zero point instead of that byte.
    m_noteTimes.push_back(m_started ? elapsedMs() : 0.0);
    // The event count now is the index of the event this note goes in front of.
    m_notes.emplace_back(m_events.size(), text);
}

std::string SerialTrace::text() const {
    std::string out = "# serial trace: " + m_title + "\n# ms from the first byte, direction, what, bytes\n";
    char head[64];
    std::size_t note = 0;
    // Writes the notes due before event `before`. The position in `note` carries over between
    // calls, so each note comes out once. A note made after two events has index 2: it precedes
    // event 2, or comes from the last flush when there are only two.
    auto flushNotes = [&](std::size_t before) {
        for (; note < m_notes.size() && m_notes[note].first <= before; ++note) {
            std::snprintf(head, sizeof head, "%9.1f ms  -- ", m_noteTimes[note]);
            out += head + m_notes[note].second + "\n";
        }
    };
    for (std::size_t i = 0; i < m_events.size(); ++i) {
        flushNotes(i);
        const Event& e = m_events[i];
        std::snprintf(head, sizeof head, "%9.1f ms  %-3s %-16s", e.ms,
                      e.direction == Direction::Out ? "out" : "in", traceKindName(e.kind));
        out += head;
        for (const std::uint8_t b : e.bytes) {
            // Exactly a space, two hex digits and the terminating zero.
            char hex[4];
            std::snprintf(hex, sizeof hex, " %02X", unsigned{b});
            out += hex;
        }
        out += "\n";
    }
    flushNotes(m_events.size());
    return out;
}

} // namespace tarnel
