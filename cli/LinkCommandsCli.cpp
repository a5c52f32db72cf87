// SPDX-License-Identifier: GPL-3.0-or-later
// tarnel ports, write and read: the window's port list, Send and Read for scripts, driving the same
// transfer machines with the same messages, and giving up where a window would wait for Cancel.
#include "cli/CliCommand.h"
#include "cli/CliDialer.h"
#include "cli/CliFiles.h"
#include "cli/Terminal.h"
#include "cli/VerifyCli.h"

#include "files/FileCommands.h"
#include "image/WriteChecks.h"
#include "link/PortList.h"

#include <cstdio>

namespace tarnel {

namespace {

// Prints the same choices portChoices() gives the rest of the program; an empty list prints
// nothing and is still a success.
int runPorts(const CliCommand& command, const CliArgs& args) {
    if (!args.positional().empty())
        return cliUsageError(command, "takes no arguments");
    for (const std::string& name : portChoices())
        std::printf("%s\n", name.c_str());
    return ExitOk;
}

// Everything that can be refused without the dialer is refused first: the options, the file, the
// clock and the form's checks. The link is created only after these have passed. Each later way
// out saves the trace before it returns.
int runWrite(const CliCommand& command, const CliArgs& args) {
    CliDialer::Options dialer;
    // Fills dialer as it parses; the fields set by hand further down come on top of what the
    // command line gave.
    if (const auto error = CliDialer::parseOptions(args, dialer))
        return cliUsageError(command, *error);
    if (args.positional().size() != 1)
        return cliUsageError(command, "expects one FILE");
    // The current time is the starting value that --clock replaces.
    ClockTime now = clockTimeNow();
    if (const auto error = cliClock(args, now))
        return cliUsageError(command, *error);
    // Open empties the form for a missing file; sending an empty form by a typing slip would
    // wipe the dialer.
    Settings settings;
    if (const auto failure = cliOpen(args.positional()[0], settings))
        return cliFailure(*failure);
    // The form is checked first: errors stop the write, warnings only with --strict.
    const auto checks = checkBeforeWrite(settings);
    // Every finding is printed before the decision, so the user sees the whole list and not just
    // the first entry. Warnings appear even when the write goes on.
    for (const WriteCheck& check : checks)
        std::fprintf(stderr, "tarnel: %s\n", checkLine(check).c_str());
    const bool strict = args.isSet("strict");
    // One warning and no error writes without --strict and stops with it. When an error is present
    // the message leaves --strict out, since the write would have stopped anyway.
    if (hasErrors(checks) || (strict && !checks.empty()))
        return cliFailure(hasErrors(checks) ? "Nothing was written." : "Nothing was written (--strict).");
    // Set in the options before the link is constructed from them.
    dialer.backups = true;
    dialer.bar = stderrIsTerminal();
    CliDialer link(settings, dialer);
    // A failed write saves its trace too, since that is when the trace is needed most. No verify
    // follows a failed write.
    if (const auto failure = link.write(now)) {
        link.saveTrace();
        return cliFailure(failure->message);
    }
    // Held as a separate object because cliVerify uses the same link again while it compares
    // against this image.
    const ConfigImage sent = link.sent();
    // The result is kept and not returned at once, so that the trace is saved after the read back
    // as well. Without --verify a completed write is ExitOk.
    const int status = args.isSet("verify") ? cliVerify(link, sent, true) : ExitOk;
    link.saveTrace();
    return status;
}

// Reads into a fresh form and saves it only after the whole read succeeded. The output name is
// required before the link is created, so a forgotten -o does not cost a full read.
int runRead(const CliCommand& command, const CliArgs& args) {
    CliDialer::Options dialer;
    if (const auto error = CliDialer::parseOptions(args, dialer))
        return cliUsageError(command, *error);
    // A stray name is refused and not taken for the output, as in "tarnel read FILE" without -o.
    if (!args.positional().empty())
        return cliUsageError(command, "unexpected argument '" + args.positional()[0] + "'");
    // A missing -o and an empty name become the same empty string, so one test below covers both.
    const std::string output = args.value("output").value_or(std::string());
    if (output.empty())
        return cliUsageError(command, "needs -o FILE");

    dialer.backups = true;
    dialer.bar = stderrIsTerminal();
    // Starts empty, so what is saved comes from the dialer and the form's defaults, not from an
    // existing FILE.
    Settings settings;
    CliDialer link(settings, dialer);
    const auto failure = link.read();
    // Comes before the failure is looked at, so completed and failed reads both leave a trace.
    link.saveTrace();
    // A read that did not complete saves nothing: half a dialer is not a configuration.
    if (failure)
        return cliFailure(failure->message);
    // A save that fails is reported as a failure of the command even though the read itself
    // completed.
    if (const auto error = cliSave(output, settings))
        return cliFailure(*error);
    return ExitOk;
}

// write and read take the port first, then their own options, then these.
std::vector<CliOption> linkOptions(std::vector<CliOption> own) {
    // For write this gives port, clock, verify, strict, wait, trace. The list is taken by value,
    // so changing it here leaves the caller's own untouched.
    own.insert(own.begin(), PortOption);
    own.push_back(WaitOption);
    own.push_back(TraceOption);
    return own;
}

} // namespace

// Declared extern first because a const object would otherwise be visible in this source only.
extern const CliCommand portsCommand;
const CliCommand portsCommand{
    .name = "ports",
    .summary = "list the serial ports the programmer offers",
    .usage = "Usage: tarnel ports\n\n"
             "Prints the names of the serial ports the programmer's port list shows, one a line, in the\n"
             "system's order. Any of them, or a device path, is a PORT for write and read.\n\n"
             "On Linux a serial port belongs to the group 'dialout': a port that says permission denied\n"
             "needs you in that group (sudo usermod -aG dialout $USER, then log out and in again).\n"
             "ModemManager may open a USB serial adapter when it is plugged in, and keep it busy; the\n"
             "package's documents hold a udev rule that tells it to leave the usual adapters alone.\n",
    .options = {},
    .epilogue = nullptr,
    .run = runPorts,
};

// The options are built by a function call, so this object is initialised when the program starts
// and not at compile time; code that runs during static initialisation elsewhere must not count on
// it being filled.
extern const CliCommand writeCommand;
const CliCommand writeCommand{
    .name = "write",
    .summary = "send a configuration file to the dialer",
    .usage =
        "Usage: tarnel write FILE --port PORT [--clock \"yy/mm/dd,hh:nn\"] [--wait SECONDS] [--verify]\n"
        "                    [--strict] [--trace TRACEFILE]\n\n"
        "Opens FILE as the Open command does, builds the configuration image as the Send command does\n"
        "and writes it into the dialer on PORT (a name from 'tarnel ports' or a device path), with a\n"
        "progress bar on stderr when it is a terminal. Exit status 0 when every block was confirmed.\n"
        "The form is checked first: errors (\"error: ...\") stop the write, warnings (\"warning: ...\")\n"
        "are printed and do not. The configuration sent is kept among the backups; stderr says where.\n",
    .options = linkOptions({
        ClockOption,
        {"verify", nullptr,
         "then read the dialer back and compare, as 'tarnel verify' does:\nexit 1 and the differing "
         "settings on stderr when they differ"},
        {"strict", nullptr, "warnings stop the write too"},
    }),
    .epilogue = nullptr,
    .run = runWrite,
};

// Output keeps the shared names and value name but has its own help text, as it is required here.
extern const CliCommand readCommand;
const CliCommand readCommand{
    .name = "read",
    .summary = "read the dialer's configuration into a file",
    .usage = "Usage: tarnel read --port PORT -o FILE [--wait SECONDS] [--trace TRACEFILE]\n\n"
             "Reads the configuration from the dialer on PORT (a name from 'tarnel ports' or a device path)\n"
             "into a fresh form, as the Read command does, and saves it to FILE as the Save command does.\n"
             "FILE is written only when the whole read completed. Progress on stderr when it is a terminal.\n"
             "What was read is kept among the backups too; stderr says where. FILE '-' is standard output.\n",
    .options = linkOptions({
        {OutputOption.names, OutputOption.valueName, "the configuration file to save"},
    }),
    .epilogue = nullptr,
    .run = runRead,
};

} // namespace tarnel
