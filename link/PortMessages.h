// SPDX-License-Identifier: GPL-3.0-or-later
// The texts of a port that cannot be opened, one set for every device adapter (QSerialPort on
// Linux, the Win32 port on Windows), so the window and the tool say the same on both systems.
#pragma once

#include <string>

namespace tarnel {

// Open failures, as the link reports them. errorNumber and systemText are the system's (errno and
// its text on Linux, GetLastError() and its text on Windows). On Linux a permission failure adds
// a line on how to get access.
std::string deviceNotFoundMessage(const std::string& name);
std::string cannotOpenMessage(const std::string& name, int errorNumber, const std::string& systemText,
                              bool permissionDenied);
// A device that another program holds (a lock, TIOCEXCL, or on Windows an open handle) says so,
// with no hint about access rights, which would send the user the wrong way.
std::string inUseMessage(const std::string& name, int errorNumber, const std::string& systemText);

} // namespace tarnel
