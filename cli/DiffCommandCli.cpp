// SPDX-License-Identifier: GPL-3.0-or-later
// tarnel diff: the settings two configuration files, or a file and the dialer, hold differently.
#include "cli/CliCommand.h"
#include "cli/CliDialer.h"
#include "cli/CliFiles.h"
#include "cli/Terminal.h"

#include "files/IniDocument.h"
#include "form/FormCompare.h"

#include <cstdio>

namespace tarnel {

namespace {

// As diff(1): 0 equal, 1 different, 2 trouble.
constexpr int ExitDifferent = 1;
// Kept apart from ExitDifferent so that a script can tell a failed comparison from one that found
// differences.
constexpr int ExitTrouble = 2;

int trouble(const std::string& message) {
    std::fprintf(stderr, "tarnel: %s\n", message.c_str());
    return ExitTrouble;
}

// Fills two forms, left from the first file and right from the second file or the dialer, and
// compares them setting by setting. Failures after the command line is accepted go through
// trouble(), so that status 1 keeps its one meaning.
int runDiff(const CliCommand& command, const CliArgs& args) {
    const std::vector<std::string>& files = args.positional();
    const auto port = args.value("port");
    const bool withDialer = port.has_value();
    // The dialer takes the place of the second file: --port with two files is refused, and so is
    // one file without --port.
    if (files.size() != (withDialer ? 1u : 2u))
        return cliUsageError(command, withDialer ? "expects one FILE with --port" : "expects two FILEs");
    // Backups are not turned on here, unlike in the read and write commands.
    CliDialer::Options options;
    // Checked even when two files are compared, so a bad --wait is a usage error in both forms of
    // the command.
    if (const auto error = cliWaitSeconds(args, options.waitSeconds))
        return cliUsageError(command, *error);
    options.port = port.value_or(std::string());
    options.bar = stderrIsTerminal();

    Settings left;
    Settings right;
    // With --port the loop runs once and fills only left, so right is still a fresh form when it
    // is handed to the dialer link.
    for (std::size_t i = 0; i < files.size(); ++i)
        if (const auto failure = cliOpen(files[i], i == 0 ? left : right))
            return trouble(*failure);
    if (withDialer) {
        CliDialer dialer(right, options);
        // The comparison runs only after a completed read; a partly filled form would show
        // differences that are not there.
        if (const auto failure = dialer.read())
            return trouble(failure->message);
    }
    // The dialer keeps no DTMF codes and the input type as one bit: compare only what it holds.
    const auto differences =
        compareForms(left, right, withDialer ? CompareScope::DialerMemory : CompareScope::EverySetting);
    // On a terminal the values are shown as show shows them: in its encoding, controls written out.
    const bool onTerminal = !args.isSet("raw") && stdoutIsTerminal();
    // Lines are collected and written at the end, so a value that cannot be converted ends the
    // command with status 2 and no partial list on stdout.
    std::string out;
    for (const SettingDifference& d : differences) {
        // The order is fixed: index 0 is the first file, index 1 the other side. The output
        // columns below depend on it.
        std::string values[2] = {IniDocument::encodeValue(d.left), IniDocument::encodeValue(d.right)};
        if (onTerminal)
            for (std::string& value : values) {
                std::string shown;
                // The setting's name goes into the message because the conversion error alone
                // would not tell which line failed.
                if (const auto error = codePageToTerminal(value, shown))
                    return trouble(Settings::info(d.index).name + ": " + *error);
                // Escaping comes after the conversion, so it works on the very text the terminal
                // will get.
                value = escapeControls(shown);
            }
        out += Settings::info(d.index).name + "\t" + values[0] + "\t" + values[1] + "\n";
    }
    cliWrite(out);
    // The status follows the list itself, so 0 goes with empty output and 1 with at least one
    // line.
    return differences.empty() ? ExitOk : ExitDifferent;
}

} // namespace

// A const object at namespace scope is local to its source file by default; this declaration gives
// it external linkage so that other sources can refer to it.
extern const CliCommand diffCommand;
const CliCommand diffCommand{
    .name = "diff",
    .summary = "print the settings two configurations hold differently",
    .usage =
        "Usage: tarnel diff A.tnl B.tnl [--raw]\n"
        "       tarnel diff FILE.tnl --port PORT [--wait SECONDS] [--raw]\n\n"
        "Opens both files as the Open command does (or reads the dialer on PORT into a fresh form, as\n"
        "tarnel read does) and prints each setting whose values differ, in the window's order of settings,\n"
        "one a line: the file key, the value in A, the value in B (or the dialer), tab separated. Values\n"
        "are printed in the file's stored form, so a line break or a tab stays inside its field; radio\n"
        "buttons print 1 or 0. Against the dialer only what its memory holds is compared (not the DTMF\n"
        "codes; the input type by its Normal close button). Either file may be '-', standard input. On a\n"
        "terminal the values print as show prints them: in its encoding, control characters written out.\n\n"
        "Exit status: 0 equal, 1 different, 2 trouble (a file or the dialer could not be read; on stderr).\n",
    .options =
        {
            {PortOption.names, PortOption.valueName, "compare FILE with the dialer on PORT"},
            WaitOption,
            {"raw", nullptr, "print the values' bytes as the files hold them, also on a terminal"},
        },
    .epilogue = nullptr,
    .run = runDiff,
};

} // namespace tarnel
