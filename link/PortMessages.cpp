// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/PortMessages.h"

namespace tarnel {

std::string deviceNotFoundMessage(const std::string& name) {
    return "Specified device not found (" + name + ").";
}

// The system's error comes first and the plain reason on a line of its own: "ttyUSB0" with 16 and
// "Device busy" gives "Can't open specified device ttyUSB0 (Error 16, Device busy)", then "ttyUSB0
// is in use by another program".
std::string inUseMessage(const std::string& name, int errorNumber, const std::string& systemText) {
    return "Can't open specified device " + name + " (Error " + std::to_string(errorNumber) + ", " +
           systemText + ")\n" + name + " is in use by another program";
}

std::string cannotOpenMessage(const std::string& name, int errorNumber, const std::string& systemText,
                              bool permissionDenied) {
    std::string message = "Can't open specified device " + name + " (Error " + std::to_string(errorNumber) +
                          ", " + systemText + ")";
#ifdef __linux__
    // The caller decides what counts as denied access; errorNumber is only printed, not examined,
    // here.
    if (permissionDenied)
        message += "\nTo use serial ports your user must be in the \"dialout\" group "
                   "(sudo usermod -aG dialout $USER), then log out and log in again.";
#else
    (void)permissionDenied;
#endif
    return message;
}

} // namespace tarnel
