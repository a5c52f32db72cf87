// SPDX-License-Identifier: GPL-3.0-or-later
// The COM ports Windows knows: the names from the registry's HARDWARE\DEVICEMAP\SERIALCOMM (every
// serial driver enters its ports there) and, where the device manager has one, its friendly name.
#pragma once

#include "link/PortChoice.h"

#include <string>
#include <vector>

namespace tarnel {

// A device of the "Ports (COM & LPT)" class as the device manager shows it.
struct PortDevice {
    std::string portName;     // the device's "PortName" value: "COM3"
    std::string friendlyName; // "USB-SERIAL CH340 (COM3)"
    std::string enumerator;   // the bus: "USB", "FTDIBUS", "ACPI", ...
};

// The ports named in SERIALCOMM's values, each once, in the order of their numbers (COM2 before
// COM10), described by the device of that name: its friendly name less the trailing " (COMn)", and
// on USB when the device sits on a USB bus.
std::vector<PortInfo> comPortsFrom(const std::vector<std::string>& serialComm,
                                   const std::vector<PortDevice>& devices);

#ifdef _WIN32
// The system's list: comPortsFrom() of the registry and the device manager, read now.
std::vector<PortInfo> windowsSystemPorts();
#endif

} // namespace tarnel
