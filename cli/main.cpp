// SPDX-License-Identifier: GPL-3.0-or-later
// The tarnel command-line tool: the programmer's file, image and link commands for scripts, sharing
// every rule with the window. Links tarnel_io alone: Qt Core and Qt SerialPort (the sheet's painting
// is a helper of its own).
#include "cli/CliCommand.h"
#include "cli/Console.h"

#include <QCoreApplication>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#ifndef TARNEL_VERSION
#error "TARNEL_VERSION comes from the CMake project"
#endif

namespace {

using namespace tarnel;

void printToolHelp(std::FILE* out) {
    std::fprintf(out, "Usage: tarnel COMMAND [ARGUMENTS]\n"
                      "       tarnel COMMAND --help\n"
                      "       tarnel --version\n\n"
                      "Commands:\n");
    for (const CliCommand* c : cliCommands())
        std::fprintf(out, "  %-8s %s\n", c->name, c->summary);
    std::fprintf(out,
                 "\nOptions take their value as the next argument or after '=' (--port=PORT). A FILE '-' is\n"
                 "standard input, an output '-' standard output; an output that is a pipe or a device is\n"
                 "written straight through, a file is replaced only once it is whole.\n"
                 "Exit status: 0 done, 1 failed (the reason on stderr), 2 wrong command line or standard\n"
                 "output not written.\n");
}

} // namespace

int main(int argc, char** argv) {
    const QCoreApplication app(argc, argv);
    // The terminal's encoding, for the texts the commands take and print.
    std::setlocale(LC_CTYPE, "");
    prepareConsole();
    const std::vector<std::string> args = utf8Arguments(argc, argv);
    if (argc < 2) {
        printToolHelp(stderr);
        return ExitUsage;
    }
    const std::string name = argv[1];
    if (name == "--help" || name == "-h") {
        printToolHelp(stdout);
        return cliEnd(ExitOk);
    }
    if (name == "--version" || name == "-v") {
        std::printf("tarnel %s\n", TARNEL_VERSION);
        return cliEnd(ExitOk);
    }
    for (const CliCommand* c : cliCommands())
        if (name == c->name)
            return cliEnd(cliRun(*c, std::vector<std::string>(args.begin() + 2, args.end())));
    std::fprintf(stderr, "tarnel: unknown command '%s' (see 'tarnel --help')\n", name.c_str());
    return ExitUsage;
}
