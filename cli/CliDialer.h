// Reading and writing a dialer from a command other than read and write (diff, batch): the port and
// the link session over it, as tarnel read and write set them up, in one call each.
#pragma once

#include "cli/CliCommand.h"
#include "form/Settings.h"
#include "image/ImageBuilder.h"

#include <functional>
#include <optional>
#include <string>

namespace tarnel {

struct CliDialerOptions {
    double waitSeconds = DefaultWaitSeconds; // how long to poll for the handshake
    // Called with the transfer's status line and gauge (0 ... maximum) as they change.
    std::function<void(const std::string& status, int gauge, int gaugeMax)> progress;
    bool drawBar = false; // the tool's own progress bar on stderr
    // Set to whether the dialer answered the handshake: a transfer that failed before it left the
    // dialer untouched.
    bool* answered = nullptr;
};

// Reads the dialer on `port` into `settings` (a fresh form). The failure message, the form then
// holding whatever arrived.
std::optional<std::string> readDialer(const std::string& port, Settings& settings,
                                      const CliDialerOptions& options);

// Writes the form into the dialer on `port`, its clock set to `now`. The failure message.
std::optional<std::string> writeDialer(const std::string& port, Settings& settings, const ClockTime& now,
                                       const CliDialerOptions& options);

} // namespace tarnel
