#include "files/ConfigFile.h"

#include <array>
#include <stdexcept>

namespace tarnel {

namespace {

std::vector<ConfigFileSection> buildSections() {
    std::vector<ConfigFileSection> sections;
    const auto lists = [](std::initializer_list<ListId> ids) {
        std::vector<int> keys;
        for (ListId id : ids)
            for (int k = 1; k <= numberList(id).length; ++k)
                keys.push_back(numberEntryIndex(id, k));
        return keys;
    };
    // Controls named by family and group number; the inventory holds the exact spelling.
    const auto controls = [](std::initializer_list<std::string_view> names) {
        std::vector<int> keys;
        for (std::string_view name : names) {
            const int index = findSetting(name);
            if (index < 0)
                throw std::logic_error("no setting " + std::string(name));
            keys.push_back(index);
        }
        return keys;
    };
    const auto pair = [&](std::string_view family) {
        const std::string f(family);
        return controls({f + "1", f + "2"});
    };
    sections.push_back({"TCV", lists({ListId::TCV1, ListId::TCV2})});
    sections.push_back({"POO1_", lists({ListId::POO1})});
    sections.push_back({"POO2_", lists({ListId::POO2})});
    sections.push_back({"SMSV", pair("memoSMSV")});
    sections.push_back({"SMSNV", pair("memoSMSNV")});
    sections.push_back({"SMSZAP", pair("memoSMSZAP")});
    sections.push_back({"SMSVYP", pair("memoSMSVYP")});
    sections.push_back({"DTMFZAP", pair("MemoDTMFZAP")});
    sections.push_back({"DTMFVYP", pair("MemoDTMFVYP")});
    sections.push_back({"TCZSSMS", lists({ListId::TCZSSMS})});
    sections.push_back({"POV", lists({ListId::POV1, ListId::POV2})});
    sections.push_back({"PZS", lists({ListId::PZS1, ListId::PZS2})});
    sections.push_back({"INTERVAL", controls({"spinINTERVAL"})});
    sections.push_back({"CAS", controls({"spinCas"})});
    sections.push_back({"CASRELE1", controls({"SpinCASRELE1"})});
    sections.push_back({"CASRELE2", controls({"SpinCASRELE2"})});
    sections.push_back({"KREDIT", controls({"spinKREDIT"})});
    sections.push_back({"AKT-DEAKT", controls({"rbVST1_1", "rbVST1_2", "rbVST2_1", "rbVST2_2"})});
    return sections;
}

bool isRelayText(int index) {
    const std::string& name = Settings::info(index).name;
    return name.starts_with("memoSMSZAP") || name.starts_with("memoSMSVYP");
}

} // namespace

const std::vector<ConfigFileSection>& configFileSections() {
    static const std::vector<ConfigFileSection> sections = buildSections();
    return sections;
}

std::string configValue(const Settings& settings, int index) {
    if (Settings::info(index).kind == SettingKind::RadioButton)
        return settings.isChecked(index) ? "1" : "0";
    return settings.text(index);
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
            switch (info.kind) {
            case SettingKind::RadioButton:
                settings.setChecked(index, document.readBool(section.name, info.name, false));
                break;
            case SettingKind::TextEntry:
            case SettingKind::CodeEntry: {
                std::string text = normaliseLineBreaks(document.readString(section.name, info.name, ""));
                settings.setText(index, text);
                if (isRelayText(index))
                    relayTexts.emplace_back(index, std::move(text));
                break;
            }
            case SettingKind::NumberEntry:
            case SettingKind::SpinField:
                settings.setText(index, document.readString(section.name, info.name, ""));
                break;
            }
        }
        if (section.name == "POV")
            for (const auto& [index, text] : relayTexts)
                settings.setText(index, text);
    }
}

std::string normaliseLineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            out += "\r\n";
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

} // namespace tarnel
