// SPDX-License-Identifier: GPL-3.0-or-later
// Files of the first format as this program saves onto them: what a test compares a save with, so
// a setting added to the inventory since that format (whose key such a file lacks) breaks no test.
#pragma once

#include "files/ConfigFile.h"
#include "form/FormCompare.h"

#include <QByteArray>

namespace tarnel::test {

// `file` with the keys of the settings added after the first format written where a save onto it
// puts them, with their values in `settings` (a fresh form gives their start-up values). Today no
// setting is added later, so this is `file` itself.
inline QByteArray withLaterSettings(const QByteArray& file, const Settings& settings = Settings()) {
    IniDocument document(std::string(file.constData(), static_cast<std::size_t>(file.size())));
    for (const ConfigFileSection& section : configFileSections())
        for (int index : section.keys)
            if (Settings::info(index).addedAfterFirstFormat)
                document.writeString(section.name, Settings::info(index).name, settingValue(settings, index));
    const std::string text = document.text();
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

// Lines a save of every setting onto a new file writes: a header a section and a line a key.
inline int newFileLines() {
    return static_cast<int>(configFileSections().size()) + Settings::count();
}

} // namespace tarnel::test
