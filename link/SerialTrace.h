// SPDX-License-Identifier: GPL-3.0-or-later
// A record of one transfer on the serial line: every byte each way with its time (ms from the first
// byte) and what it was (poll, handshake, frame, echo, acknowledgement), as text one event a line.
// LinkSession records into it; the io layer writes it to a file.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tarnel {

class SerialTrace {
public:
    enum class Direction : std::uint8_t { Out, In };
    enum class Kind : std::uint8_t { Poll, Handshake, Frame, Echo, Acknowledgement, Other };

    struct Event {
        double ms = 0; // since the first byte of the transfer
        Direction direction = Direction::Out;
        Kind kind = Kind::Other;
        std::vector<std::uint8_t> bytes;
    };

    // The clock, in microseconds on any monotonic scale; the steady clock by default.
    using Clock = std::function<std::int64_t()>;
    explicit SerialTrace(Clock clock = {});

    // A new transfer: the events so far are dropped; `title` opens the text ("write to ttyUSB0").
    void start(std::string title);
    void record(Direction direction, Kind kind, const std::uint8_t* data, int n);
    // A line of its own where the transfer ended ("failed: ...", "completed").
    void note(const std::string& text);

    const std::vector<Event>& events() const { return m_events; }
    bool empty() const { return m_events.empty(); }
    // The whole record as text: a heading line, then per event
    // "   19.8 ms  in  echo             0F 00 00 ...", notes as "   20.1 ms  -- text".
    std::string text() const;

private:
    double elapsedMs();

    Clock m_clock;
    std::string m_title;
    std::vector<Event> m_events;
    std::vector<std::pair<std::size_t, std::string>> m_notes; // before event index
    std::vector<double> m_noteTimes;
    std::int64_t m_firstUs = 0;
    bool m_started = false;
};

const char* traceKindName(SerialTrace::Kind kind);

} // namespace tarnel
