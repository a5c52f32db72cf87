// tarnel verify: read the dialer back and compare what it stores with a configuration file, setting
// by setting; and the read-back that `tarnel write --verify` runs after its write.
#include "cli/CliCommand.h"
#include "cli/VerifyCli.h"
#include "link/CliTransferHost.h"

#include "files/FileCommands.h"
#include "files/SaveFile.h"
#include "image/ImageBuilder.h"
#include "image/Verify.h"
#include "sim/ComPort.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include <unistd.h>

namespace tarnel {

int verifyDialer(LinkSession& link, const LinkSession::Reopen& reopen, const ConfigImage& sent,
                 const CliVerifyOptions& options) {
    Settings readBack; // the form a verify reads into: never the one sent
    if (const auto error = link.startRead(reopen, &readBack, options.afterWrite))
        return cliFailure(*error);
    CliTransferHost::Options host;
    host.handshakeWaitMs = static_cast<int>(std::lround(options.waitSeconds * 1000));
    host.portName = options.portName;
    host.progress = ::isatty(STDERR_FILENO) == 1;
    CliTransferHost run(link.readTransfer(), host);
    const TransferOutcome outcome = run.run();
    link.endScratchRead();
    if (outcome != TransferOutcome::Completed)
        return cliFailure("Verify: " + run.message());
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

void cliBackup(const Settings& settings, Backups::Kind kind) {
    const Backups::Result result = Backups::save(settings, kind);
    if (result.error)
        std::fprintf(stderr, "tarnel: no backup: %s\n", result.error->c_str());
    else
        std::fprintf(stderr, "tarnel: backup: %s\n", result.path.toLocal8Bit().constData());
}

void cliTrace(const LinkSession& link, std::string& text, const QString& writeTo) {
    text += link.trace().text();
    if (writeTo.isEmpty())
        return;
    if (const auto error = SaveFile::write(writeTo, text))
        std::fprintf(stderr, "tarnel: no trace: %s\n", error->c_str());
    Backups::saveTrace(text, QStringLiteral("trace"));
}

namespace {

int runVerify(const CliCommand& command, const CliArgs& args) {
    CliVerifyOptions options;
    options.portName = args.value("port").value_or(std::string());
    if (const auto error = cliWaitSeconds(args, options.waitSeconds))
        return cliUsageError(command, *error);
    const QString trace = args.value("trace") ? cliPath(*args.value("trace")) : QString();
    const std::vector<std::string>& files = args.positional();
    if (options.portName.empty())
        return cliUsageError(command, "needs --port PORT (see 'tarnel ports')");
    if (files.size() != 1)
        return cliUsageError(command, "expects one FILE");
    if (readFileBounded(cliPath(files[0])).status != FileRead::Status::Read)
        return cliFailure("Unable to read " + files[0]);

    Settings settings;
    openSettingsFile(cliPath(files[0]), settings);
    ConfigImage sent;
    // The clock is not compared: any time builds the same memory.
    if (const auto error = fill(settings, sent, clockTimeNow()))
        return cliFailure(*error);
    ConfigImage unused;
    Settings scratch;
    LinkSession link(scratch, unused);
    ComPort port;
    const LinkSession::Reopen reopen = [&]() -> std::optional<std::string> {
        link.attachPort(&port);
        return port.open(options.portName);
    };
    const int status = verifyDialer(link, reopen, sent, options);
    std::string text;
    cliTrace(link, text, trace);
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
            {"port", "PORT", "the dialer's serial port"},
            {"wait", "SECONDS", "how long to poll for the dialer's answer before giving up (10)"},
            {"trace", "TRACEFILE", "write every byte of the read, timed and marked, into TRACEFILE"},
        },
    .epilogue = nullptr,
    .run = runVerify,
};

} // namespace tarnel
