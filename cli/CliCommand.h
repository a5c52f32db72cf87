// SPDX-License-Identifier: GPL-3.0-or-later
// One command of the tarnel tool and its options. Each command lives in its own file, defines its
// CliCommand there and is listed once in cli/CMakeLists.txt (tarnel_command), which builds the table
// of commands; the options are parsed for it here, and the rows several commands share are here too.
#pragma once

#include "image/ImageBuilder.h"

#include <QString>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarnel {

constexpr int ExitOk = 0;
constexpr int ExitFailure = 1; // the command failed; one line on stderr says why
constexpr int ExitUsage = 2;   // the command line was wrong
constexpr int ExitOutput = 2;  // standard output could not be written (a full disk, a closed pipe)

// An option a command takes: "--name VALUE", "--name=VALUE", or a switch "--name"; one-letter
// names are spelled "-o VALUE", "-oVALUE" or "-o=VALUE".
struct CliOption {
    const char* names;     // "o,output": its spellings, the one-letter one first
    const char* valueName; // what the help calls its value ("OUT"); nullptr for a switch
    const char* help;      // its line in the command's help; "\n" starts a continuation line
};

// The rows more than one command declares, spelled once; a command whose help says it in its own
// words keeps the names and changes the help: {PortOption.names, PortOption.valueName, "..."}.
constexpr CliOption PortOption{"port", "PORT", "the dialer's serial port"};
constexpr CliOption WaitOption{"wait", "SECONDS",
                               "how long to poll for the dialer's answer before giving up (10)"};
constexpr CliOption TraceOption{"trace", "TRACEFILE",
                                "write every byte each way, timed and marked, into TRACEFILE"};
constexpr CliOption OutputOption{"o,output", "FILE", "the file written"};
constexpr CliOption ClockOption{"clock", "\"yy/mm/dd,hh:nn\"",
                                "the time the dialer's clock is set to; the local time now by default"};

struct CliCommand;

// A command's arguments after parsing: the options by any of their names, the rest in order.
class CliArgs {
public:
    bool isSet(std::string_view name) const;
    // Whether the command declares the option (a helper shared by commands that take it or not).
    bool isDeclared(std::string_view name) const;
    // The value given last, or none.
    std::optional<std::string> value(std::string_view name) const;
    // Every value, in the order given.
    const std::vector<std::string>& values(std::string_view name) const;
    const std::vector<std::string>& positional() const { return m_positional; }

private:
    friend int cliRun(const CliCommand& command, const std::vector<std::string>& args);
    struct Given {
        std::vector<std::string> names;
        std::vector<std::string> values;
        bool set = false;
    };
    const Given& given(std::string_view name) const;

    std::vector<Given> m_options;
    std::vector<std::string> m_positional;
};

struct CliCommand {
    const char* name;    // "show"
    const char* summary; // one line for "tarnel --help"
    // "tarnel NAME --help" prints usage (the synopsis line, a blank line, what the command does),
    // then a line for each option, then epilogue.
    const char* usage;
    std::vector<CliOption> options;
    const char* epilogue;
    // The arguments after the command's name, parsed; "--help" never reaches it.
    int (*run)(const CliCommand& command, const CliArgs& args);
};

// Every command, in the order "tarnel --help" lists them: the table cli/CMakeLists.txt builds.
std::span<const CliCommand* const> cliCommands();

// Parses args (the arguments after the command's name) for command and runs it: prints the help
// for -h/--help, a usage error for an unknown option or a missing value.
int cliRun(const CliCommand& command, const std::vector<std::string>& args);
// The text "tarnel NAME --help" prints.
std::string cliHelp(const CliCommand& command);

// How long a command that talks to the dialer polls for its answer: --wait SECONDS, a number above 0
// and at most a day (the last one given counts), DefaultWaitSeconds when none is given.
constexpr double DefaultWaitSeconds = 10;
// The failure message for a --wait that is not such a number.
std::optional<std::string> cliWaitSeconds(const CliArgs& args, double& seconds);
// --clock "yy/mm/dd,hh:nn" (the last one given counts) into now, which keeps its value when none is
// given. The failure message for one that is not such a time.
std::optional<std::string> cliClock(const CliArgs& args, ClockTime& now);

// Prints "tarnel: message" on stderr; returns ExitFailure.
int cliFailure(std::string_view message);
// Prints "tarnel NAME: message" and a pointer to the command's help on stderr; returns ExitUsage.
int cliUsageError(const CliCommand& command, std::string_view message);
// Writes bytes to stdout exactly as they are.
void cliWrite(std::string_view bytes);
// Flushes standard output and checks that everything written reached it: status, or ExitOutput
// with a message on stderr when it did not. Every way out of the tool after output passes here.
int cliEnd(int status);
// A file name from the command line.
QString cliPath(const std::string& arg);

} // namespace tarnel
