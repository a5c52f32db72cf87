// tarnel ports, write and read: the window's port list, Send and Read for scripts, driving the same
// transfer machines with the same messages, and giving up where a window would wait for Cancel.
#include "cli/CliCommand.h"
#include "cli/CliTransferHost.h"
#include "cli/VerifyCli.h"

#include "files/FileCommands.h"
#include "files/SaveFile.h"
#include "image/ImageBuilder.h"
#include "image/WriteChecks.h"
#include "link/ComPort.h"
#include "link/LinkSession.h"
#include "link/PortList.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include <unistd.h>

namespace tarnel {

namespace {

constexpr double DefaultHandshakeWaitSeconds = 10;
constexpr double MaxHandshakeWaitSeconds = 24 * 3600;

struct LinkArgs {
    std::vector<std::string> files;
    std::string port;
    std::string output;
    std::string clock;
    bool clockGiven = false;
    double waitSeconds = DefaultHandshakeWaitSeconds;
    std::string trace;   // --trace FILE
    bool verify = false; // write --verify
    bool strict = false; // write --strict: warnings stop it too
    std::string error;
};

bool parseSeconds(const std::string& text, double& seconds) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, seconds);
    return !text.empty() && ec == std::errc() && ptr == end && std::isfinite(seconds) && seconds > 0 &&
           seconds <= MaxHandshakeWaitSeconds;
}

LinkArgs parseLinkArgs(const std::vector<std::string>& args, bool takesClock, bool takesOutput) {
    LinkArgs parsed;
    bool optionsEnd = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (optionsEnd || a.size() < 2 || a[0] != '-') {
            parsed.files.push_back(a);
            continue;
        }
        if (a == "--") {
            optionsEnd = true;
            continue;
        }
        if (takesClock && (a == "--verify" || a == "--strict")) {
            (a == "--verify" ? parsed.verify : parsed.strict) = true;
            continue;
        }
        const bool known = a == "--port" || a == "--wait" || a == "--trace" ||
                           (takesClock && a == "--clock") || (takesOutput && (a == "-o" || a == "--output"));
        if (!known) {
            parsed.error = "unknown option '" + a + "'";
            return parsed;
        }
        if (i + 1 == args.size()) {
            parsed.error = "option '" + a + "' needs a value";
            return parsed;
        }
        const std::string& value = args[++i];
        if (a == "--port") {
            parsed.port = value;
        } else if (a == "--wait") {
            if (!parseSeconds(value, parsed.waitSeconds)) {
                parsed.error = "--wait expects a number of seconds above 0, not '" + value + "'";
                return parsed;
            }
        } else if (a == "--trace") {
            parsed.trace = value;
        } else if (a == "--clock") {
            parsed.clock = value;
            parsed.clockGiven = true;
        } else {
            parsed.output = value;
        }
    }
    if (parsed.port.empty())
        parsed.error = "needs --port PORT (see 'tarnel ports')";
    return parsed;
}

// The port and the session over it, as the window's Initialize reopens it.
struct CliLink {
    CliLink(Settings& settings, std::string portName)
        : link(settings, ConfigBlocks), name(std::move(portName)) {}

    std::optional<std::string> reopen() {
        link.attachPort(&port);
        return port.open(name); // closes first
    }

    TransferOutcome run(TransferMachine& machine, int pollMs, int gaugeMax, double waitSeconds,
                        std::string& message) {
        CliTransferHost::Options options;
        options.pollIntervalMs = pollMs;
        options.gaugeMax = gaugeMax;
        options.handshakeWaitMs = static_cast<int>(std::lround(waitSeconds * 1000));
        options.portName = name;
        options.progress = ::isatty(STDERR_FILENO) == 1;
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

int runPorts(const CliCommand& command, const std::vector<std::string>& args) {
    if (!args.empty())
        return cliUsageError(command, "takes no arguments");
    for (const std::string& name : portChoices())
        std::printf("%s\n", name.c_str());
    return ExitOk;
}

int runWrite(const CliCommand& command, const std::vector<std::string>& args) {
    const LinkArgs parsed = parseLinkArgs(args, true, false);
    if (!parsed.error.empty())
        return cliUsageError(command, parsed.error);
    if (parsed.files.size() != 1)
        return cliUsageError(command, "expects one FILE");
    ClockTime now = clockTimeNow();
    if (parsed.clockGiven && !parseClockText(parsed.clock, now))
        return cliUsageError(command, "--clock expects \"yy/mm/dd,hh:nn\", not '" + parsed.clock + "'");
    // Open empties the form for a missing file; sending an empty form by a typing slip would
    // wipe the dialer.
    if (readFileBounded(cliPath(parsed.files[0])).status != FileRead::Status::Read)
        return cliFailure("Unable to read " + parsed.files[0]);

    Settings settings;
    openSettingsFile(cliPath(parsed.files[0]), settings);
    const auto checks = checkBeforeWrite(settings);
    for (const WriteCheck& check : checks)
        std::fprintf(stderr, "tarnel: %s\n", checkLine(check).c_str());
    if (hasErrors(checks) || (parsed.strict && !checks.empty()))
        return cliFailure(hasErrors(checks) ? "Nothing was written." : "Nothing was written (--strict).");
    Backups::prune();
    CliLink cli(settings, parsed.port);
    const QString tracePath = parsed.trace.empty() ? QString() : cliPath(parsed.trace);
    std::string trace;
    if (const auto error = cli.link.startWrite([&cli] { return cli.reopen(); }, now))
        return cliFailure(*error);
    std::string message;
    const TransferOutcome outcome =
        cli.run(cli.link.writeTransfer(), WritePollIntervalMs, WriteGaugeMax, parsed.waitSeconds, message);
    cliTrace(cli.link, trace, parsed.verify && outcome == TransferOutcome::Completed ? QString() : tracePath);
    if (outcome != TransferOutcome::Completed)
        return cliFailure(message);
    cliBackup(settings, Backups::Kind::Sent);
    if (!parsed.verify)
        return ExitOk;
    const ConfigImage sent = cli.ConfigBlocks;
    CliVerifyOptions options{cli.name, parsed.waitSeconds, true};
    const int verified = verifyDialer(
        cli.link, [&cli] { return cli.reopen(); }, sent, options);
    cliTrace(cli.link, trace, tracePath);
    return verified;
}

int runRead(const CliCommand& command, const std::vector<std::string>& args) {
    const LinkArgs parsed = parseLinkArgs(args, false, true);
    if (!parsed.error.empty())
        return cliUsageError(command, parsed.error);
    if (!parsed.files.empty())
        return cliUsageError(command, "unexpected argument '" + parsed.files[0] + "'");
    if (parsed.output.empty())
        return cliUsageError(command, "needs -o FILE");

    Backups::prune();
    Settings settings;
    CliLink cli(settings, parsed.port);
    if (const auto error = cli.link.startRead([&cli] { return cli.reopen(); }))
        return cliFailure(*error);
    std::string message;
    const TransferOutcome outcome =
        cli.run(cli.link.readTransfer(), ReadPollIntervalMs, ReadGaugeMax, parsed.waitSeconds, message);
    std::string trace;
    cliTrace(cli.link, trace, parsed.trace.empty() ? QString() : cliPath(parsed.trace));
    // A read that did not complete saves nothing: half a dialer is not a configuration.
    if (outcome != TransferOutcome::Completed)
        return cliFailure(message);
    cliBackup(settings, Backups::Kind::Read);
    if (const auto failure = saveSettingsFile(cliPath(parsed.output), settings))
        return cliFailure(*failure);
    return ExitOk;
}

} // namespace

extern const CliCommand portsCommand;
const CliCommand portsCommand{
    "ports", "list the serial ports the programmer offers",
    "Usage: tarnel ports\n\n"
    "Prints the names of the serial ports the programmer's port list shows, one a line, in the\n"
    "system's order. Any of them, or a device path, is a PORT for write and read.\n",
    runPorts};

extern const CliCommand writeCommand;
const CliCommand writeCommand{
    "write", "send a configuration file to the dialer",
    "Usage: tarnel write FILE --port PORT [--clock \"yy/mm/dd,hh:nn\"] [--wait SECONDS] [--verify]\n"
    "                    [--strict] [--trace TRACEFILE]\n\n"
    "Opens FILE as the Open command does, builds the configuration image as the Send command does\n"
    "and writes it into the dialer on PORT (a name from 'tarnel ports' or a device path), with a\n"
    "progress bar on stderr when it is a terminal. Exit status 0 when every block was confirmed.\n"
    "The form is checked first: errors (\"error: ...\") stop the write, warnings (\"warning: ...\")\n"
    "are printed and do not. The configuration sent is kept among the backups; stderr says where.\n\n"
    "  --port PORT                the dialer's serial port\n"
    "  --clock \"yy/mm/dd,hh:nn\"   the time the dialer's clock is set to; the local time now by default\n"
    "  --wait SECONDS             how long to poll for the dialer's answer before giving up (10)\n"
    "  --verify                   then read the dialer back and compare, as 'tarnel verify' does:\n"
    "                             exit 1 and the differing settings on stderr when they differ\n"
    "  --strict                   warnings stop the write too\n"
    "  --trace TRACEFILE          write every byte each way, timed and marked, into TRACEFILE\n",
    runWrite};

extern const CliCommand readCommand;
const CliCommand readCommand{
    "read", "read the dialer's configuration into a file",
    "Usage: tarnel read --port PORT -o FILE [--wait SECONDS] [--trace TRACEFILE]\n\n"
    "Reads the configuration from the dialer on PORT (a name from 'tarnel ports' or a device path)\n"
    "into a fresh form, as the Read command does, and saves it to FILE as the Save command does.\n"
    "FILE is written only when the whole read completed. Progress on stderr when it is a terminal.\n"
    "What was read is kept among the backups too; stderr says where.\n\n"
    "  --port PORT                the dialer's serial port\n"
    "  -o, --output FILE          the configuration file to save\n"
    "  --wait SECONDS             how long to poll for the dialer's answer before giving up (10)\n"
    "  --trace TRACEFILE          write every byte each way, timed and marked, into TRACEFILE\n",
    runRead};

} // namespace tarnel
