// The tarnel command-line tool: the programmer's file, image and link commands for scripts, sharing
// every rule with the window. Links tarnel_io, never Widgets.
#include "cli/CliCommand.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace tarnel {

// Every command is defined in its own file; add it here once, in the order --help lists it.
extern const CliCommand showCommand;
extern const CliCommand editCommand;
extern const CliCommand imageCommand;
extern const CliCommand simCommand;
extern const CliCommand portsCommand;
extern const CliCommand writeCommand;
extern const CliCommand readCommand;
extern const CliCommand verifyCommand;

} // namespace tarnel

namespace {

using namespace tarnel;

const CliCommand* const commands[] = {
    &showCommand,  &editCommand,  &imageCommand, &simCommand,
    &portsCommand, &writeCommand, &readCommand,  &verifyCommand,
};

void printToolHelp(std::FILE* out) {
    std::fprintf(out, "Usage: tarnel COMMAND [ARGUMENTS]\n"
                      "       tarnel COMMAND --help\n\n"
                      "Commands:\n");
    for (const CliCommand* c : commands)
        std::fprintf(out, "  %-8s %s\n", c->name, c->summary);
    std::fprintf(out, "\nExit status: 0 done, 1 failed (the reason on stderr), 2 wrong command line.\n");
}

bool isHelp(const std::string& arg) {
    return arg == "--help" || arg == "-h";
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        printToolHelp(stderr);
        return ExitUsage;
    }
    const std::string name = argv[1];
    if (isHelp(name)) {
        printToolHelp(stdout);
        return ExitOk;
    }
    const CliCommand* command = nullptr;
    for (const CliCommand* c : commands)
        if (name == c->name)
            command = c;
    if (!command) {
        std::fprintf(stderr, "tarnel: unknown command '%s' (see 'tarnel --help')\n", name.c_str());
        return ExitUsage;
    }
    std::vector<std::string> args(argv + 2, argv + argc);
    for (const std::string& arg : args) {
        if (arg == "--")
            break;
        if (isHelp(arg)) {
            std::fputs(command->usage, stdout);
            return ExitOk;
        }
    }
    return command->run(*command, args);
}
