// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliFiles.h"

#include "cli/CliCommand.h"
#include "files/ConfigFile.h"
#include "files/FileCommands.h"
#include "files/IniDocument.h"
#include "files/SaveFile.h"

#include <cstdio>
#include <utility>

namespace tarnel {

namespace {

bool standardInputRead = false;

// Standard input to its end, with the bound a file has.
std::optional<std::string> readStandardInput(std::string& bytes) {
    if (std::exchange(standardInputRead, true))
        return "Unable to read standard input twice ('-' may stand for one FILE only)";
    bytes.clear();
    char buffer[65536];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) {
        bytes.append(buffer, n);
        if (bytes.size() > static_cast<std::size_t>(MaxReadSize))
            return "Unable to read standard input: more than " + std::to_string(MaxReadSize) + " bytes";
    }
    if (std::ferror(stdin))
        return "Unable to read standard input";
    return std::nullopt;
}

} // namespace

std::optional<std::string> cliOpen(const std::string& file, Settings& settings) {
    std::string bytes;
    if (auto failure = cliRead(file, bytes))
        return failure;
    // What Open does with the bytes it read.
    loadConfig(IniDocument(std::move(bytes)), settings);
    return std::nullopt;
}

std::optional<std::string> cliOpenOrNew(const std::string& file, Settings& settings) {
    if (file == StandardStream)
        return cliOpen(file, settings);
    FileRead read = readFileBounded(cliPath(file));
    // A new file starts from the start-up form, as the window's does (spin fields "0"): Open of a
    // file that is not there would give every field an empty text, which no dialer can take.
    if (read.status == FileRead::Status::Missing)
        return std::nullopt;
    if (read.status != FileRead::Status::Read)
        return "Unable to read " + file;
    loadConfig(IniDocument(std::move(read.bytes)), settings);
    return std::nullopt;
}

std::optional<std::string> cliRead(const std::string& file, std::string& bytes) {
    if (file == StandardStream)
        return readStandardInput(bytes);
    FileRead read = readFileBounded(cliPath(file));
    if (read.status != FileRead::Status::Read)
        return "Unable to read " + file;
    bytes = std::move(read.bytes);
    return std::nullopt;
}

std::optional<std::string> cliWriteOutput(const std::string& out, std::string_view bytes) {
    if (out == StandardStream) {
        cliWrite(bytes);
        return std::nullopt;
    }
    return SaveFile::write(cliPath(out), bytes);
}

std::optional<std::string> cliSave(const std::string& out, const Settings& settings) {
    if (out == StandardStream)
        return cliWriteOutput(out, configFileText(settings, std::string()));
    return saveSettingsFile(cliPath(out), settings);
}

} // namespace tarnel
