// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/StopSignals.h"

#include <csignal>

namespace tarnel {

namespace {

// A signal handler can reach nothing but globals; one StopSignals lives at a time.
void (*volatile stopFunction)() = nullptr;

void onSignal(int) {
    if (const auto stop = stopFunction)
        stop();
}

#if defined(_WIN32)
// No sigaction here; signal() keeps its handler on the C runtimes the tool is built with.
constexpr int Signals[] = {SIGINT, SIGTERM};
void (*previous[2])(int) = {};

void install() {
    for (int i = 0; i < 2; ++i)
        previous[i] = std::signal(Signals[i], onSignal);
}

void restore() {
    for (int i = 0; i < 2; ++i)
        std::signal(Signals[i], previous[i] == SIG_ERR ? SIG_DFL : previous[i]);
}
#else
// sigaction, not signal(): its handler stays installed, and without SA_RESTART a wait the signal
// interrupts returns at once.
constexpr int Signals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction previous[3];

void install() {
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < 3; ++i)
        ::sigaction(Signals[i], &action, &previous[i]);
}

void restore() {
    for (int i = 0; i < 3; ++i)
        ::sigaction(Signals[i], &previous[i], nullptr);
}
#endif

} // namespace

StopSignals::StopSignals(void (*stop)()) {
    stopFunction = stop;
    install();
}

StopSignals::~StopSignals() {
    restore();
    stopFunction = nullptr;
}

} // namespace tarnel
