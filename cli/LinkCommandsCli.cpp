// tarnel ports, write and read: the window's port list, Send and Read for scripts, driving the same
// transfer machines with the same messages, and giving up where a window would wait for Cancel.
#include "cli/CliCommand.h"
#include "cli/Terminal.h"
#include "cli/VerifyCli.h"
#include "link/CliTransferHost.h"

#include "files/FileCommands.h"
#include "files/SaveFile.h"
#include "image/ImageBuilder.h"
#include "image/WriteChecks.h"
#include "link/LinkSession.h"
#include "link/PortList.h"
#include "sim/ComPort.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace tarnel {

namespace {

// What write and read share: the port and how long to wait for the dialer. An option both take goes
// into sharedLinkOptions below; one of them alone goes into its command's table.
struct LinkArgs {
    std::string port;
    double waitSeconds = DefaultWaitSeconds;
    QString trace; // --trace FILE: every byte each way, timed and marked
};

std::optional<std::string> parseLinkArgs(const CliArgs& args, LinkArgs& link) {
    if (auto error = cliWaitSeconds(args, link.waitSeconds))
        return error;
    if (const auto trace = args.value("trace"))
        link.trace = cliPath(*trace);
    link.port = args.value("port").value_or(std::string());
    if (link.port.empty())
        return "needs --port PORT (see 'tarnel ports')";
    return std::nullopt;
}

// The port and the session over it, as the window's Initialize reopens it.
struct CliLink {
    CliLink(Settings& settings, std::string portName)
        : link(settings, ConfigBlocks), name(std::move(portName)) {}

    std::optional<std::string> reopen() {
        link.attachPort(&port);
        return port.open(name); // closes first
    }

    TransferOutcome run(TransferMachine& machine, double waitSeconds, std::string& message) {
        CliTransferHost::Options options;
        options.handshakeWaitMs = static_cast<int>(std::lround(waitSeconds * 1000));
        options.portName = name;
        options.progress = stderrIsTerminal();
        options.columns = terminalColumns();
        CliTransferHost host(machine, options);
        const TransferOutcome outcome = host.run();
        message = host.message();
        return outcome;
    }

    ConfigImage ConfigBlocks;
    LinkSession link;
    ComPort port; // the device, or the demo dialer under its name
    std::string name;
};

int runPorts(const CliCommand& command, const CliArgs& args) {
    if (!args.positional().empty())
        return cliUsageError(command, "takes no arguments");
    for (const std::string& name : portChoices())
        std::printf("%s\n", name.c_str());
    return ExitOk;
}

int runWrite(const CliCommand& command, const CliArgs& args) {
    LinkArgs parsed;
    if (const auto error = parseLinkArgs(args, parsed))
        return cliUsageError(command, *error);
    if (args.positional().size() != 1)
        return cliUsageError(command, "expects one FILE");
    const std::string& file = args.positional()[0];
    ClockTime now = clockTimeNow();
    for (const std::string& clock : args.values("clock"))
        if (!parseClockText(clock, now))
            return cliUsageError(command, "--clock expects \"yy/mm/dd,hh:nn\", not '" + clock + "'");
    // Open empties the form for a missing file; sending an empty form by a typing slip would
    // wipe the dialer.
    if (readFileBounded(cliPath(file)).status != FileRead::Status::Read)
        return cliFailure("Unable to read " + file);

    Settings settings;
    openSettingsFile(cliPath(file), settings);
    // The form is checked first: errors stop the write, warnings only with --strict.
    const auto checks = checkBeforeWrite(settings);
    for (const WriteCheck& check : checks)
        std::fprintf(stderr, "tarnel: %s\n", checkLine(check).c_str());
    const bool strict = args.isSet("strict");
    if (hasErrors(checks) || (strict && !checks.empty()))
        return cliFailure(hasErrors(checks) ? "Nothing was written." : "Nothing was written (--strict).");
    Backups::prune();
    CliLink cli(settings, parsed.port);
    std::string trace;
    if (const auto error = cli.link.startWrite([&cli] { return cli.reopen(); }, now))
        return cliFailure(*error);
    std::string message;
    const TransferOutcome outcome = cli.run(cli.link.writeTransfer(), parsed.waitSeconds, message);
    const bool verify = args.isSet("verify");
    cliTrace(cli.link, trace, verify && outcome == TransferOutcome::Completed ? QString() : parsed.trace);
    if (outcome != TransferOutcome::Completed)
        return cliFailure(message);
    cliBackup(settings, Backups::Kind::Sent);
    if (!verify)
        return ExitOk;
    const ConfigImage sent = cli.ConfigBlocks;
    const CliVerifyOptions options{cli.name, parsed.waitSeconds, true};
    const int verified = verifyDialer(
        cli.link, [&cli] { return cli.reopen(); }, sent, options);
    cliTrace(cli.link, trace, parsed.trace);
    return verified;
}

int runRead(const CliCommand& command, const CliArgs& args) {
    LinkArgs parsed;
    if (const auto error = parseLinkArgs(args, parsed))
        return cliUsageError(command, *error);
    if (!args.positional().empty())
        return cliUsageError(command, "unexpected argument '" + args.positional()[0] + "'");
    const std::string output = args.value("output").value_or(std::string());
    if (output.empty())
        return cliUsageError(command, "needs -o FILE");

    Backups::prune();
    Settings settings;
    CliLink cli(settings, parsed.port);
    if (const auto error = cli.link.startRead([&cli] { return cli.reopen(); }))
        return cliFailure(*error);
    std::string message;
    const TransferOutcome outcome = cli.run(cli.link.readTransfer(), parsed.waitSeconds, message);
    std::string trace;
    cliTrace(cli.link, trace, parsed.trace);
    // A read that did not complete saves nothing: half a dialer is not a configuration.
    if (outcome != TransferOutcome::Completed)
        return cliFailure(message);
    cliBackup(settings, Backups::Kind::Read);
    if (const auto failure = saveSettingsFile(cliPath(output), settings))
        return cliFailure(*failure);
    return ExitOk;
}

// The options write and read both take: the port first, then each command's own, then these. An
// option for both is a row here, read in parseLinkArgs; one for a single command is a row of its table.
const CliOption portOption{"port", "PORT", "the dialer's serial port"};
const std::vector<CliOption> sharedLinkOptions{
    {"wait", "SECONDS", "how long to poll for the dialer's answer before giving up (10)"},
    {"trace", "TRACEFILE", "write every byte each way, timed and marked, into TRACEFILE"},
};

std::vector<CliOption> linkOptions(std::vector<CliOption> own) {
    own.insert(own.begin(), portOption);
    own.insert(own.end(), sharedLinkOptions.begin(), sharedLinkOptions.end());
    return own;
}

} // namespace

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
        {"clock", "\"yy/mm/dd,hh:nn\"",
         "the time the dialer's clock is set to; the local time now by default"},
        {"verify", nullptr,
         "then read the dialer back and compare, as 'tarnel verify' does:\nexit 1 and the differing "
         "settings on stderr when they differ"},
        {"strict", nullptr, "warnings stop the write too"},
    }),
    .epilogue = nullptr,
    .run = runWrite,
};

extern const CliCommand readCommand;
const CliCommand readCommand{
    .name = "read",
    .summary = "read the dialer's configuration into a file",
    .usage = "Usage: tarnel read --port PORT -o FILE [--wait SECONDS] [--trace TRACEFILE]\n\n"
             "Reads the configuration from the dialer on PORT (a name from 'tarnel ports' or a device path)\n"
             "into a fresh form, as the Read command does, and saves it to FILE as the Save command does.\n"
             "FILE is written only when the whole read completed. Progress on stderr when it is a terminal.\n"
             "What was read is kept among the backups too; stderr says where.\n",
    .options = linkOptions({
        {"o,output", "FILE", "the configuration file to save"},
    }),
    .epilogue = nullptr,
    .run = runRead,
};

} // namespace tarnel
