#include "cli/CliFiles.h"

#include "cli/CliCommand.h"
#include "files/ConfigFile.h"
#include "files/FileCommands.h"
#include "files/IniDocument.h"
#include "files/SaveFile.h"

namespace tarnel {

std::optional<std::string> cliOpen(const std::string& file, Settings& settings) {
    std::string bytes;
    if (auto failure = cliRead(file, bytes))
        return failure;
    // What Open does with the bytes it read.
    loadConfig(IniDocument(std::move(bytes)), settings);
    return std::nullopt;
}

void cliOpenOrNew(const std::string& file, Settings& settings) {
    openSettingsFile(cliPath(file), settings);
}

std::optional<std::string> cliRead(const std::string& file, std::string& bytes) {
    FileRead read = readFileBounded(cliPath(file));
    if (read.status != FileRead::Status::Read)
        return "Unable to read " + file;
    bytes = std::move(read.bytes);
    return std::nullopt;
}

} // namespace tarnel
