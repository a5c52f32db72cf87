// SPDX-License-Identifier: GPL-3.0-or-later
// tarnel verify: read the dialer back and compare what it stores with a configuration file, setting
// by setting; and the read-back that `tarnel write --verify` runs after its write.
#include "cli/CliCommand.h"
#include "cli/CliFiles.h"
#include "cli/Terminal.h"
#include "cli/VerifyCli.h"

#include "image/ImageBuilder.h"
#include "image/Verify.h"

#include <cstdio>

namespace tarnel {

int cliVerify(CliDialer& dialer, const ConfigImage& sent, bool afterWrite) {
    Settings readBack; // the form a verify reads into: never the one sent
    if (const auto failure = dialer.readInto(readBack, afterWrite))
        return cliFailure((failure->started ? "Verify: " : "") + failure->message);
    const auto differences = verifyDifferences(sent, readBack);
    if (differences.empty()) {
        std::printf("The dialer holds exactly this configuration.\n");
        return ExitOk;
    }
    for (const SettingDifference& d : differences)
        std::fprintf(stderr, "%s\n", differenceLine(d).c_str());
    return cliFailure("The dialer does not hold this configuration: " + std::to_string(differences.size()) +
                      (differences.size() == 1 ? " setting differs." : " settings differ."));
}

namespace {

int runVerify(const CliCommand& command, const CliArgs& args) {
    CliDialer::Options options;
    if (const auto error = CliDialer::parseOptions(args, options))
        return cliUsageError(command, *error);
    if (args.positional().size() != 1)
        return cliUsageError(command, "expects one FILE");
    Settings settings;
    if (const auto failure = cliOpen(args.positional()[0], settings))
        return cliFailure(*failure);
    ConfigImage sent;
    // The clock is not compared: any time builds the same memory.
    if (const auto error = fill(settings, sent, clockTimeNow()))
        return cliFailure(*error);
    options.bar = stderrIsTerminal();
    Settings unused; // a verify never writes, and reads into a form of its own
    CliDialer dialer(unused, options);
    const int status = cliVerify(dialer, sent, false);
    dialer.saveTrace();
    return status;
}

} // namespace

extern const CliCommand verifyCommand;
const CliCommand verifyCommand{
    .name = "verify",
    .summary = "compare what the dialer holds with a configuration file",
    .usage =
        "Usage: tarnel verify FILE --port PORT [--wait SECONDS] [--trace TRACEFILE]\n\n"
        "Reads the dialer on PORT back, as the Read command does but into a form of its own, and compares\n"
        "what it stores with what writing FILE leaves in it, setting by setting (the clock and the DTMF\n"
        "codes, which the dialer's memory does not keep, are left out). Prints \"The dialer holds exactly\n"
        "this configuration.\" and exits 0, or prints each setting that differs on stderr, one a line:\n"
        "its name as the window labels it, the form's value and the dialer's value, and exits 1.\n",
    .options =
        {
            PortOption,
            WaitOption,
            {TraceOption.names, TraceOption.valueName,
             "write every byte of the read, timed and marked, into TRACEFILE"},
        },
    .epilogue = nullptr,
    .run = runVerify,
};

} // namespace tarnel
