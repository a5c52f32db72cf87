// SPDX-License-Identifier: GPL-3.0-or-later
// The port names the programmer offers: the serial ports the system knows, then the demo dialer.
// Listing never opens a device.
#pragma once

#include "link/PortChoice.h"

#include <QString>

#include <functional>
#include <string>
#include <vector>

namespace tarnel {

// The last entry of the list: the in-process simulated dialer (DemoPort).
inline constexpr const char* DemoPortName = "Demo dialer (simulated)";

// The serial ports the system knows, as names ("COM3" on Windows, "ttyUSB0" on Linux), in the
// system's order, each once.
std::vector<std::string> systemPortNames();

// The same ports with what the system knows of each: on Linux from sysfs ("USB serial (CH340)",
// "built-in serial port"), on Windows from the registry and the device manager (WinPortList.h),
// elsewhere QSerialPortInfo's description.
std::vector<PortInfo> systemPorts();

// Test seam: while set, systemPorts() (and so systemPortNames() and portChoices()) give what this
// returns. Pass {} to go back to the system's list.
using PortSource = std::function<std::vector<PortInfo>()>;
void setPortSourceForTesting(PortSource source);

// The ports under a sysfs tty class folder ("/sys/class/tty" on Linux): the terminals backed by a
// device, less the unused placeholder UARTs (type 0), sorted by name with numbers in order.
// QSerialPortInfo tells those placeholders apart by opening every ttyS device, the console too;
// their sysfs "type" says the same without opening anything.
std::vector<std::string> portNamesFromSysfs(const QString& ttyClassFolder);
std::vector<PortInfo> portsFromSysfs(const QString& ttyClassFolder);

// What comboPort and `tarnel ports` list: systemPortNames(), then DemoPortName.
std::vector<std::string> portChoices();

} // namespace tarnel
