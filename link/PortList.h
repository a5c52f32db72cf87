// The port names the programmer offers: the serial ports the system knows, then the demo dialer.
// Listing never opens a device.
#pragma once

#include <QString>

#include <string>
#include <vector>

namespace tarnel {

// The last entry of the list: the in-process simulated dialer (DemoPort).
inline constexpr const char* DemoPortName = "Demo dialer (simulated)";

// The serial ports the system knows, as names ("COM3" on Windows, "ttyUSB0" on Linux), in the
// system's order, each once.
std::vector<std::string> systemPortNames();

// The ports under a sysfs tty class folder ("/sys/class/tty" on Linux): the terminals backed by a
// device, less the unused placeholder UARTs (type 0), sorted by name with numbers in order.
// QSerialPortInfo tells those placeholders apart by opening every ttyS device, the console too;
// their sysfs "type" says the same without opening anything.
std::vector<std::string> portNamesFromSysfs(const QString& ttyClassFolder);

// What comboPort and `tarnel ports` list: systemPortNames(), then DemoPortName.
std::vector<std::string> portChoices();

} // namespace tarnel
