// SPDX-License-Identifier: GPL-3.0-or-later
// tarnel sim: the simulated dialer on a new pseudo-terminal, for trying the programmer and its
// command line without hardware.
#include "cli/CliCommand.h"
#include "cli/StopSignals.h"

#include "sim/PtyRunner.h"

#include <atomic>
#include <charconv>
#include <cstdio>
#include <filesystem>

namespace tarnel {

namespace {

// Read by the signal handler: an atomic pointer is safe there.
std::atomic<PtyRunner*> runningSimulator{nullptr};

// Runs inside the handler that StopSignals installs, so it only loads the pointer and passes the
// stop on. Once runSim has cleared the pointer, a signal still lands here but does nothing.
void stopOnSignal() {
    if (PtyRunner* runner = runningSimulator.load())
        runner->stop();
}

// The whole text must be the number: "9600x" fails because ptr stops before end, and "+9600"
// because from_chars takes no plus sign. "-5" parses but fails the range test. A number such as
// 5000000 is already in baud when this returns false, so baud counts only after true.
bool parseBaud(const std::string& text, int& baud) {
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, baud);
    return !text.empty() && ec == std::errc() && ptr == end && baud >= 0 && baud <= 4000000;
}

int runSim(const CliCommand& command, const CliArgs& args) {
    if (!args.positional().empty())
        return cliUsageError(command, "unexpected argument '" + args.positional()[0] + "'");
    const std::string linkPath = args.value("link").value_or(std::string());
    const std::string memoryPath = args.value("memory").value_or(std::string());
    SimOptions options;
    // Each --baud given is checked, and a later one overwrites an earlier one; with none, options
    // keeps its own default.
    for (const std::string& value : args.values("baud"))
        if (!parseBaud(value, options.baud))
            return cliUsageError(command, "--baud needs a whole number from 0 (no pacing) to 4000000, not '" +
                                              value + "'");
    for (const std::string& value : args.values("fault"))
        if (const auto error = parseFault(value, options.faults))
            return cliUsageError(command, *error);

    DialerSimulator simulator(options);
    std::error_code ec;
    // With ec passed, exists() returns false on an error instead of throwing. A missing file is no
    // failure: the load is skipped and the save at the end writes to that path.
    if (!memoryPath.empty() && std::filesystem::exists(memoryPath, ec)) {
        if (const auto error = simulator.loadMemory(memoryPath))
            return cliFailure(*error);
    }
    PtyRunner runner(simulator);
    if (const auto error = runner.open())
        return cliFailure(*error);
    if (!linkPath.empty()) {
        if (const auto error = runner.makeLink(linkPath))
            return cliFailure(*error);
    }
    runner.onLog = [](const std::string& line) { std::fprintf(stderr, "tarnel sim: %s\n", line.c_str()); };

    // Until the memory is saved: a second signal during the save must not cut it short.
    runningSimulator = &runner;
    // Installed after the pointer is set, so the first signal finds the runner. It is destroyed on
    // return, after the save, so the handlers stay in place until then.
    const StopSignals stopSignals(stopOnSignal);

    // The device path is the one line on stdout, so a script can read it and go.
    std::printf("%s\n", runner.devicePath().c_str());
    // stdout to a pipe is fully buffered: without the flush a script would not see the path while
    // the simulator serves.
    std::fflush(stdout);
    std::fprintf(stderr, "tarnel sim: serving on %s%s%s, %s, faults: %s\n", runner.devicePath().c_str(),
                 linkPath.empty() ? "" : " via ", linkPath.c_str(),
                 options.baud > 0 ? (std::to_string(options.baud) + " baud").c_str() : "no pacing",
                 options.faults.describe().c_str());

    const auto failure = runner.serve(memoryPath);
    runningSimulator = nullptr;
    std::optional<std::string> saveError;
    // The memory is saved even when serve failed; that failure is then reported ahead of a save
    // error.
    if (!memoryPath.empty())
        saveError = simulator.saveMemory(memoryPath);
    if (failure)
        return cliFailure(*failure);
    if (saveError)
        return cliFailure(*saveError);
    return ExitOk;
}

// Must stay above simCommand and unchanged: objects in one source file are initialized in order,
// and simCommand.epilogue points into this string's buffer.
const std::string simEpilogue =
    "\nFaults:\n" + faultHelp() +
    "\nExample: tarnel sim --baud 0 --link /tmp/dialer --fault split --fault silence=37\n";

} // namespace

// A const at namespace scope is local to its file by default; this declaration lets other files
// refer to it.
extern const CliCommand simCommand;
const CliCommand simCommand{
    .name = "sim",
    .summary = "simulate a dialer on a new pseudo-terminal",
    .usage = "Usage: tarnel sim [--link PATH] [--memory FILE] [--baud N] [--fault FAULT]...\n\n"
             "Opens a new pseudo-terminal, prints its device path on stdout and answers on it as a dialer\n"
             "does, until interrupted (SIGINT or SIGTERM).\n",
    .options =
        {
            {"link", "PATH", "also make a symbolic link PATH to the device"},
            {"memory", "FILE",
             "load the dialer's memory from FILE if it exists; save it there after each\n"
             "completed write and on exit"},
            {"baud", "N", "pace the answers at N baud, 10 bits a byte (default 9600; 0: no pacing)"},
            {"fault", "FAULT",
             "make a fault (below); may be given more than once. A transfer counts its\n"
             "frames from its own handshake answer."},
        },
    .epilogue = simEpilogue.c_str(),
    .run = runSim,
};

} // namespace tarnel
