// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's serial port for the whole run: under the demo dialer's name it is the
// in-process simulated dialer, under any other name the device of that name.
#pragma once

#include "link/DevicePort.h"
#include "sim/DemoPort.h"

#include <memory>

namespace tarnel {

class ComPort : public SerialPort {
public:
    ComPort();

    // Closes whatever is open, then opens the demo dialer (DemoPortName) or the device.
    std::optional<std::string> open(const std::string& name) override;
    void close() override;
    bool isOpen() const override;
    int write(const std::uint8_t* data, int n) override;
    std::string lastError() const override;

    bool isDemo() const { return m_active == &m_demo; }

private:
    DevicePort m_device;
    DemoPort m_demo;
    SerialPort* m_active = &m_device;
};

// A port for one name, not yet opened: a DemoPort for DemoPortName, otherwise a DevicePort.
std::unique_ptr<SerialPort> makePortFor(const std::string& name);

} // namespace tarnel
