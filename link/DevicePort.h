// SPDX-License-Identifier: GPL-3.0-or-later
// The serial port over a real device on this system: QSerialPort on Linux, the Win32 API on
// Windows (where QSerialPort's event-driven reads cannot be relied on), one name for both.
#pragma once

#ifdef _WIN32
#include "link/WinSerialPort.h"
#else
#include "link/QtSerialPort.h"
#endif

namespace tarnel {

#ifdef _WIN32
using DevicePort = WinSerialPort;
#else
using DevicePort = QtSerialPort;
#endif

} // namespace tarnel
