#include "files/FileCommands.h"

#include "files/ConfigFile.h"
#include "files/IniDocument.h"
#include "files/SaveFile.h"

namespace tarnel {

void openSettingsFile(const QString& path, Settings& settings) {
    FileRead file = readFileBounded(path);
    const IniDocument document(file.status == FileRead::Status::Read ? std::move(file.bytes) : std::string());
    loadConfig(document, settings);
}

std::optional<std::string> saveSettingsFile(const QString& path, const Settings& settings) {
    FileRead file = readFileBounded(path);
    // A file that is there but cannot be read would lose its other sections: leave it alone.
    if (file.status == FileRead::Status::Unreadable)
        return SaveFile::failureMessage(path);
    return SaveFile::write(path, configFileText(settings, std::move(file.bytes)));
}

} // namespace tarnel
