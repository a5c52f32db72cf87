// SPDX-License-Identifier: GPL-3.0-or-later
// The demo dialer: a serial port whose far end is the simulated dialer in this process, paced at
// the real line speed, so Send and Read can be tried without hardware.
#pragma once

#include "link/PortList.h"
#include "link/SerialPort.h"
#include "sim/DialerSimulator.h"

#include <QTimer>

#include <deque>
#include <optional>
#include <string>

namespace tarnel {

class DemoPort : public SerialPort {
public:
    // dialer: the simulator at the far end; by default the one shared by the whole program run, so
    // a Read finds what an earlier Send wrote, whichever port object did it.
    explicit DemoPort(DialerSimulator& dialer = sharedDialer());
    ~DemoPort() override;

    // The program's demo dialer: an empty memory at start, 9600 baud, no faults.
    static DialerSimulator& sharedDialer();

    // Opens only under DemoPortName; any other name is "Specified device not found (%s).".
    std::optional<std::string> open(const std::string& name) override;
    // Answer bytes not yet delivered are dropped; the dialer forgets the transfer, not its memory.
    void close() override;
    bool isOpen() const override { return m_open; }
    // Hands the bytes to the dialer at once and returns n. Its answer arrives later, from the event
    // loop, each byte when the dialer's pacing says it is in, never from inside write().
    int write(const std::uint8_t* data, int n) override;
    std::string lastError() const override { return {}; }

private:
    void deliverDue();
    void schedule();

    DialerSimulator& m_dialer;
    std::deque<WireByte> m_pending;
    QTimer m_timer;
    bool m_open = false;
};

} // namespace tarnel
