// SPDX-License-Identifier: GPL-3.0-or-later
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
    // A pipe or a device has no text of its own to keep: it gets the form as a new file would; a
    // folder or a socket is refused for what it is.
    if (SaveFile::target(path) != SaveFile::Target::File)
        return SaveFile::write(path, configFileText(settings, std::string()));
    FileRead file = readFileBounded(path);
    // A file that is there but cannot be read would lose its other sections: leave it alone.
    if (file.status == FileRead::Status::Unreadable)
        return SaveFile::failureMessage(path);
    return SaveFile::write(path, configFileText(settings, std::move(file.bytes)));
}

} // namespace tarnel
