// SPDX-License-Identifier: GPL-3.0-or-later
// Ending a long-running command cleanly when it is interrupted (Ctrl+C, kill, a closed terminal):
// the one place the tool installs signal handlers, so the system's signal calls stay behind it.
#pragma once

namespace tarnel {

// While it lives, SIGINT and SIGTERM (and SIGHUP where there is one) call stop instead of ending
// the process; the handlers before it come back when it goes. stop runs inside a signal handler:
// it may only do what is safe there (set an atomic flag, write a byte to a pipe).
class StopSignals {
public:
    explicit StopSignals(void (*stop)());
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;
};

} // namespace tarnel
