// SPDX-License-Identifier: GPL-3.0-or-later
// The configuration file: its sections with their keys in order (every setting once), and how the
// settings of the form go into an INI document (Save) and come back out of one (Open).
#pragma once

#include "files/IniDocument.h"
#include "form/Settings.h"

#include <string>
#include <string_view>
#include <vector>

namespace tarnel {

struct ConfigFileSection {
    std::string name;
    std::vector<int> keys; // indexes into settingsInventory(), in the order they are written and read
};

// The sections in the order they are written and read (fileSectionOrder()): every setting once.
const std::vector<ConfigFileSection>& configFileSections();

// Save: every key of every section, in order, written into the document.
void writeConfig(const Settings& settings, IniDocument& document);
// The whole file text of a Save onto a file that holds `existing` (empty for a new file).
std::string configFileText(const Settings& settings, std::string existing);

// Open: every key in order through the form's one door, so the cascading lists run as they do
// for typing. Missing keys read as empty texts and unchecked buttons, except that a setting added
// after the first file format takes its start-up value. The relay texts of "SMSZAP"
// and "SMSVYP" from the file stand, also when a ringing list read later empties them.
void loadConfig(const IniDocument& document, Settings& settings);

// What Open gives a setting whose key the file does not have: an empty text and an unchecked
// button, as the first file format always read them; a setting added after it, its start-up value.
std::string missingKeyText(const SettingInfo& info);
bool missingKeyChecked(const SettingInfo& info);

// Line breaks of a text or code entry as the text field holds them: CR LF, lone CR and lone LF all
// become CR LF.
std::string normaliseLineBreaks(std::string_view text);

} // namespace tarnel
