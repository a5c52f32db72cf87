// SPDX-License-Identifier: GPL-3.0-or-later
// Open and Save of the settings form to and from a configuration file: the one implementation the
// main window and the tarnel tool share.
#pragma once

#include "form/Settings.h"

#include <QString>

#include <optional>
#include <string>

namespace tarnel {

// Open: reads the file into the settings through the form's one door. Never fails: a file that is
// missing, unreadable or too big reads as empty, which empties the form.
void openSettingsFile(const QString& path, Settings& settings);

// Save: every setting written onto the file's present text (its other sections, keys, comments and
// spacing stay), then the whole text replaced at once. The failure message, and the file as it was.
// A pipe or a character device gets the form's text straight through (SaveFile::write).
std::optional<std::string> saveSettingsFile(const QString& path, const Settings& settings);

} // namespace tarnel
