// SPDX-License-Identifier: GPL-3.0-or-later
// Memory figures of a process from /proc/PID/status (Linux), for the tests and benchmarks that print
// the resident set.
#pragma once

#include <fstream>
#include <string>

namespace tarnel::test {

// A field of /proc/PROCESS/status in KiB ("VmRSS", "VmHWM"); -1 when it cannot be read.
inline long statusKiB(const char* field, const std::string& process = "self") {
    std::ifstream in("/proc/" + process + "/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0)
            return std::stol(line.substr(key.size()));
    return -1;
}

} // namespace tarnel::test
