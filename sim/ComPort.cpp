// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/ComPort.h"

namespace tarnel {

// Forwards one serial port interface to either of two member ports, picked by name in open(); the
// other calls go to m_active. Both members' callbacks are hooked once, here, and the lambdas look
// up onReceived and onFailure when they run, so handlers set or replaced later still take effect.
ComPort::ComPort() {
    for (SerialPort* inner : {static_cast<SerialPort*>(&m_device), static_cast<SerialPort*>(&m_demo)}) {
        inner->onReceived = [this](const std::uint8_t* data, int n) {
            if (onReceived)
                onReceived(data, n);
        };
        inner->onFailure = [this](const std::string& message) {
            if (onFailure)
                onFailure(message);
        };
    }
}

std::optional<std::string> ComPort::open(const std::string& name) {
    // Closing must come before m_active changes, or the port left behind would stay open.
    m_active->close();
    m_active = name == DemoPortName ? static_cast<SerialPort*>(&m_demo) : static_cast<SerialPort*>(&m_device);
    return m_active->open(name);
}

void ComPort::close() {
    m_active->close();
}

bool ComPort::isOpen() const {
    return m_active->isOpen();
}

int ComPort::write(const std::uint8_t* data, int n) {
    return m_active->write(data, n);
}

std::string ComPort::lastError() const {
    return m_active->lastError();
}

std::unique_ptr<SerialPort> makePortFor(const std::string& name) {
    if (name == DemoPortName)
        return std::make_unique<DemoPort>();
    return std::make_unique<DevicePort>();
}

} // namespace tarnel
