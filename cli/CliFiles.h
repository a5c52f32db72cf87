// SPDX-License-Identifier: GPL-3.0-or-later
// The files a command names on its command line: opening a configuration FILE into a form, reading
// a whole input file (a CSV), and writing an output. "-" is standard input where a command reads
// one file, and standard output where it writes one. The one place an argument becomes a file.
#pragma once

#include "form/Settings.h"

#include <optional>
#include <string>
#include <string_view>

namespace tarnel {

// The name that stands for standard input or standard output.
constexpr std::string_view StandardStream = "-";

// Opens FILE into the form as the Open command does. A FILE that is missing or cannot be read is a
// failure ("Unable to read FILE"), never an empty form: sending or printing one by a typing slip
// would wipe a dialer or hide the mistake.
std::optional<std::string> cliOpen(const std::string& file, Settings& settings);

// Opens FILE into the form as the Open command does; a FILE that is not there leaves the form as it
// is, which for a fresh Settings is the start-up form (edit, lists import: they make the file).
// "-" must be read, as cliOpen; a FILE that is there but cannot be read is a failure.
std::optional<std::string> cliOpenOrNew(const std::string& file, Settings& settings);

// The whole of FILE ("-": standard input, which can be read once) into bytes; the failure message
// ("Unable to read FILE").
std::optional<std::string> cliRead(const std::string& file, std::string& bytes);

// Writes a command's whole output to OUT: "-" is standard output (checked when the tool ends),
// anything else as SaveFile::write does (a file atomically, a pipe or a device straight through).
std::optional<std::string> cliWriteOutput(const std::string& out, std::string_view bytes);

// Saves the form to OUT as the Save command does; "-" writes the form's file to standard output.
std::optional<std::string> cliSave(const std::string& out, const Settings& settings);

} // namespace tarnel
