// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/ConfigFile.h"

#include <optional>
#include <stdexcept>

namespace tarnel {

namespace {

// Each section's keys are the settings that name it, in inventory order.
std::vector<ConfigFileSection> buildSections() {
    // Runs once, through the static in configFileSections(). Each section scans the whole
    // inventory, so keys keep inventory order within a section while the sections follow
    // fileSectionOrder().
    std::vector<ConfigFileSection> sections;
    for (std::string_view name : fileSectionOrder()) {
        if (name.empty())
            throw std::logic_error("a setting names no section of the configuration file");
        ConfigFileSection section{std::string(name), {}};
        for (int i = 0; i < Settings::count(); ++i)
            if (Settings::info(i).fileSection == name)
                section.keys.push_back(i);
        sections.push_back(std::move(section));
    }
    return sections;
}

// Goes by the start of the name, so whatever follows the prefix does not matter. loadConfig uses
// it to pick the texts it has to set twice.
bool isRelayText(int index) {
    const std::string& name = Settings::info(index).name;
    return name.starts_with("memoSMSZAP") || name.starts_with("memoSMSVYP");
}

} // namespace

// Built on the first call and shared afterwards, so the reference stays good for the rest of the
// run. If buildSections() throws, the static stays unset and the next call tries again.
const std::vector<ConfigFileSection>& configFileSections() {
    static const std::vector<ConfigFileSection> sections = buildSections();
    return sections;
}

void writeConfig(const Settings& settings, IniDocument& document) {
    for (const ConfigFileSection& section : configFileSections())
        for (int index : section.keys) {
            const std::string& key = Settings::info(index).name;
            if (Settings::info(index).kind == SettingKind::RadioButton)
                document.writeBool(section.name, key, settings.isChecked(index));
            else
                document.writeString(section.name, key, settings.text(index));
        }
}

std::string configFileText(const Settings& settings, std::string existing) {
    IniDocument document(std::move(existing));
    writeConfig(settings, document);
    return document.text();
}

void loadConfig(const IniDocument& document, Settings& settings) {
    // The relay texts are read before the ringing lists, whose change handlers empty them whenever
    // an output's first ringing number is empty; they are put back once the lists stand.
    std::vector<std::pair<int, std::string>> relayTexts;
    for (const ConfigFileSection& section : configFileSections()) {
        for (int index : section.keys) {
            const SettingInfo& info = Settings::info(index);
            std::optional<std::string> stored = document.value(section.name, info.name);
            switch (info.kind) {
            case SettingKind::RadioButton:
                // Set even when the key is absent, so a button left checked by an earlier file
                // does not stay checked.
                settings.setChecked(index, stored ? IniDocument::boolValue(*stored, false)
                                                  : missingKeyChecked(info));
                break;
            case SettingKind::TextEntry:
            case SettingKind::CodeEntry: {
                std::string text = normaliseLineBreaks(stored ? *stored : missingKeyText(info));
                settings.setText(index, text);
                // The text may be moved away only here, after setText() has used it.
                if (isRelayText(index))
                    relayTexts.emplace_back(index, std::move(text));
                break;
            }
            case SettingKind::NumberEntry:
            case SettingKind::SpinField:
                settings.setText(index, stored ? *stored : missingKeyText(info));
                break;
            }
        }
        // Puts back just the relay texts collected so far, so their sections have to come before
        // this one in fileSectionOrder().
        if (section.name == "POV")
            for (const auto& [index, text] : relayTexts)
                settings.setText(index, text);
    }
}

// With initialText "5", a setting of the first format gives "" and one added later gives "5".
std::string missingKeyText(const SettingInfo& info) {
    return info.addedAfterFirstFormat ? info.initialText : std::string();
}

bool missingKeyChecked(const SettingInfo& info) {
    return info.addedAfterFirstFormat && info.initiallyChecked;
}

// Each break is rewritten on its own: "a\nb\r\nc\rd" becomes "a\r\nb\r\nc\r\nd". Text already in
// CR LF comes out unchanged, so running it twice does no harm. LF followed by CR counts as two
// breaks.
std::string normaliseLineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            out += "\r\n";
            // Steps over the LF of a CR LF pair, which would otherwise be written as a second
            // break.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

} // namespace tarnel
