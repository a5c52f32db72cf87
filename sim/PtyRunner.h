// SPDX-License-Identifier: GPL-3.0-or-later
// Serves the simulated dialer on a new pseudo-terminal, whose other side the programmer opens as its
// serial port; answer bytes go out at the times the simulator gives them (POSIX).
#pragma once

#include "sim/DialerSimulator.h"

#include <atomic>
#include <functional>
#include <optional>
#include <string>

namespace tarnel {

class PtyRunner {
public:
    explicit PtyRunner(DialerSimulator& simulator);
    ~PtyRunner(); // closes the terminal and removes the link made by makeLink
    PtyRunner(const PtyRunner&) = delete;
    PtyRunner& operator=(const PtyRunner&) = delete;

    // Opens a new pseudo-terminal in raw mode. devicePath() is then its device ("/dev/pts/5").
    std::optional<std::string> open();
    const std::string& devicePath() const { return m_devicePath; }

    // Makes a symbolic link at path to the device; an existing symbolic link there is replaced,
    // anything else is left alone and reported.
    std::optional<std::string> makeLink(const std::string& path);

    // Serves until stop(). With a memory path, the memory is saved after every completed write, so
    // a killed simulator loses nothing. Returns the failure message when the terminal fails.
    std::optional<std::string> serve(const std::string& memoryPath = {});

    // Ends serve() soon; async-signal-safe, callable from any thread or a signal handler.
    void stop();

    // One line for each thing that happened (a transfer started or completed, a save failed).
    std::function<void(const std::string& line)> onLog;

private:
    void log(const std::string& line) const;

    DialerSimulator& m_simulator;
    int m_master = -1;
    int m_slave = -1; // held open so the terminal survives the programmer closing its side
    int m_stopPipe[2] = {-1, -1};
    std::atomic<bool> m_stopRequested{false};
    std::string m_devicePath;
    std::string m_linkPath;
};

} // namespace tarnel
