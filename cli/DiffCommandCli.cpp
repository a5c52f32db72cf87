// tarnel diff: the settings two configuration files, or a file and the dialer, hold differently.
#include "cli/CliCommand.h"
#include "cli/CliDialer.h"

#include "files/FileCommands.h"
#include "files/IniDocument.h"
#include "files/SaveFile.h"
#include "form/FormCompare.h"

#include <QStringList>

#include <cstdio>

#include <unistd.h>

namespace tarnel {

namespace {

// As diff(1): 0 equal, 1 different, 2 trouble.
constexpr int ExitDifferent = 1;
constexpr int ExitTrouble = 2;

int trouble(const std::string& message) {
    std::fprintf(stderr, "tarnel: %s\n", message.c_str());
    return ExitTrouble;
}

int runDiff(const CliCommand& command, const CliArgs& args) {
    QStringList files;
    for (const std::string& a : args.positional())
        files << cliPath(a);
    const auto port = args.value("port");
    const bool withDialer = port.has_value();
    if (files.size() != (withDialer ? 1 : 2))
        return cliUsageError(command, withDialer ? "expects one FILE with --port" : "expects two FILEs");
    CliDialerOptions options;
    if (const auto error = cliWaitSeconds(args, options.waitSeconds))
        return cliUsageError(command, *error);
    options.drawBar = ::isatty(STDERR_FILENO) == 1;

    Settings left;
    Settings right;
    for (int i = 0; i < static_cast<int>(files.size()); ++i) {
        if (readFileBounded(files[i]).status != FileRead::Status::Read)
            return trouble("Unable to read " + files[i].toStdString());
        openSettingsFile(files[i], i == 0 ? left : right);
    }
    if (withDialer)
        if (const auto failure = readDialer(*port, right, options))
            return trouble(*failure);
    // The dialer keeps no DTMF codes and the input type as one bit: compare only what it holds.
    const auto differences =
        compareForms(left, right, withDialer ? CompareScope::DialerMemory : CompareScope::EverySetting);
    std::string out;
    for (const SettingDifference& d : differences)
        out += Settings::info(d.index).name + "\t" + IniDocument::encodeValue(d.left) + "\t" +
               IniDocument::encodeValue(d.right) + "\n";
    cliWrite(out);
    return differences.empty() ? ExitOk : ExitDifferent;
}

} // namespace

extern const CliCommand diffCommand;
const CliCommand diffCommand{
    .name = "diff",
    .summary = "print the settings two configurations hold differently",
    .usage =
        "Usage: tarnel diff A.tnl B.tnl\n"
        "       tarnel diff FILE.tnl --port PORT [--wait SECONDS]\n\n"
        "Opens both files as the Open command does (or reads the dialer on PORT into a fresh form, as\n"
        "tarnel read does) and prints each setting whose values differ, in the window's order of settings,\n"
        "one a line: the file key, the value in A, the value in B (or the dialer), tab separated. Values\n"
        "are printed in the file's stored form, so a line break or a tab stays inside its field; radio\n"
        "buttons print 1 or 0. Against the dialer only what its memory holds is compared (not the DTMF\n"
        "codes; the input type by its Normal close button).\n\n"
        "Exit status: 0 equal, 1 different, 2 trouble (a file or the dialer could not be read; on stderr).\n",
    .options =
        {
            {"port", "PORT", "compare FILE with the dialer on PORT"},
            {"wait", "SECONDS", "how long to poll for the dialer's answer before giving up (10)"},
        },
    .epilogue = nullptr,
    .run = runDiff,
};

} // namespace tarnel
