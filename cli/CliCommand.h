// One command of the tarnel tool. Each command lives in its own file, defines its CliCommand there
// and is listed once in the table of main.cpp.
#pragma once

#include <QString>

#include <string>
#include <string_view>
#include <vector>

namespace tarnel {

constexpr int ExitOk = 0;
constexpr int ExitFailure = 1; // the command failed; one line on stderr says why
constexpr int ExitUsage = 2;   // the command line was wrong

struct CliCommand {
    const char* name;    // "show"
    const char* summary; // one line for "tarnel --help"
    const char* usage;   // printed by "tarnel NAME --help": the synopsis line, then the options
    // The arguments after the command's name; "--help" never reaches it.
    int (*run)(const CliCommand& command, const std::vector<std::string>& args);
};

// Prints "tarnel: message" on stderr; returns ExitFailure.
int cliFailure(std::string_view message);
// Prints "tarnel NAME: message" and a pointer to the command's help on stderr; returns ExitUsage.
int cliUsageError(const CliCommand& command, std::string_view message);
// Writes bytes to stdout exactly as they are.
void cliWrite(std::string_view bytes);
// A file name from the command line.
QString cliPath(const std::string& arg);

} // namespace tarnel
