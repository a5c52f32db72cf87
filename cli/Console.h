// SPDX-License-Identifier: GPL-3.0-or-later
// Text out of the tool and arguments into it, the same on every system: UTF-8 inside. On Windows a
// console takes the text as UTF-16 (WriteConsoleW), so every character shows whatever the console's
// code page; a file or a pipe gets UTF-8; the arguments are read as the UTF-16 the system keeps them
// in, not through the ANSI code page, which would replace what it cannot hold.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace tarnel {

// Writes TEXT to STREAM (stdout or stderr). On a Windows console valid UTF-8 goes out as UTF-16;
// bytes that are not UTF-8 (tarnel show --raw) and every file or pipe get the bytes as they are.
void writeText(std::FILE* stream, std::string_view text);

// The command line's arguments in UTF-8 (on Windows from the system's UTF-16 command line, argv
// elsewhere), argv[0] included.
std::vector<std::string> utf8Arguments(int argc, char** argv);

// On Windows: stdout and stderr in binary mode (lines end in \n, bytes pass unchanged), and the
// consoles the tool writes to get UTF-8 as their output code page, so the lines printed with
// printf (UTF-8 too) show as they are. Does nothing elsewhere.
void prepareConsole();

} // namespace tarnel
