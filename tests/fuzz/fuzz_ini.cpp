// SPDX-License-Identifier: GPL-3.0-or-later
// The INI reader fed any bytes: no crash, no undefined behaviour, memory bounded by the input (the
// fuzzer's memory limit), and what it read survives being written out and read again. Writing every
// key back with the value it reads leaves the file byte for byte as it was. And as a configuration
// file: the form it opens to, saved (onto a new file, and onto the file itself) and opened again, is
// the same form (every value, and the look of every list).
#include "files/ConfigFile.h"
#include "files/IniDocument.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

using namespace tarnel;

namespace {

[[noreturn]] void violated(const char* what, const std::string& section, const std::string& key) {
    std::fprintf(stderr, "invariant violated: %s [%s] %s\n", what, section.c_str(), key.c_str());
    std::abort();
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\x1a';
}

std::string folded(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    IniDocument read(bytes);
    const auto outline = read.sectionsAndKeys();

    IniDocument written;
    for (const auto& [section, keys] : outline)
        for (const std::string& key : keys)
            written.writeString(section, key, *read.value(section, key));
    IniDocument reread(written.text());
    bool cut = false;
    for (const auto& [section, keys] : outline)
        for (const std::string& key : keys) {
            const std::string value = *read.value(section, key);
            cut = cut || value.size() >= IniDocument::MaxValueLength;
            const std::optional<std::string> again = reread.value(section, key);
            if (!again)
                violated("a key written out is missing when read again", section, key);
            // A value at the read limit was cut on the first read; the rewrite holds what was read.
            if (*again != value)
                violated("a value written out reads back differently", section, key);
        }

    // The configuration in it: saved and opened again, setting by setting the same.
    Settings opened;
    loadConfig(read, opened);
    for (const bool ontoItself : {false, true}) {
        const std::string saved = configFileText(opened, ontoItself ? bytes : std::string());
        Settings reopened;
        loadConfig(IniDocument(saved), reopened);
        for (int n = 0; n < Settings::count(); ++n) {
            const ControlState& a = opened.state(n);
            const ControlState& b = reopened.state(n);
            // The look of an SMS text depends on its list's history (a text greyed when its list was
            // emptied stays grey), not on what is stored; a list's look follows its entries.
            const bool entry = Settings::info(n).kind == SettingKind::NumberEntry;
            if (a.text != b.text || a.checked != b.checked ||
                (entry && (a.enabled != b.enabled || a.grey != b.grey)))
                violated(ontoItself ? "a form saved onto its file opens differently"
                                    : "a form saved onto a new file opens differently",
                         "", Settings::info(n).name);
        }
    }

    // Writes onto the file itself land where a reader finds them. In every section: new values for
    // the keys that stand, for the name of each of the file's first lines (up to its "=": a key that
    // stands, a line without "=" whose key has no value yet, or a new key) and a new key; and a key
    // of a new section. Each reads back from the document and from its text read again, and every
    // key not written keeps its value. (Names starting with "[" or ";" are left out: such a line
    // reads as a header or a comment, for the Windows functions too.)
    {
        std::vector<std::string> lineNames;
        for (std::size_t pos = 0; pos < bytes.size() && lineNames.size() < 32;) {
            std::size_t end = bytes.find_first_of("\r\n", pos);
            if (end == std::string::npos)
                end = bytes.size();
            std::string_view name = std::string_view(bytes).substr(pos, end - pos);
            name = name.substr(0, std::min(name.find('='), name.find('\0')));
            while (!name.empty() && isBlank(name.front()))
                name.remove_prefix(1);
            while (!name.empty() && isBlank(name.back()))
                name.remove_suffix(1);
            lineNames.emplace_back(name);
            pos = end + 1;
        }
        std::vector<std::string> values{"v"};
        for (const auto& [section, keys] : outline)
            for (const std::string& key : keys)
                values.push_back(*read.value(section, key));
        std::vector<std::pair<std::string, std::string>> targets;
        for (const auto& [section, keys] : outline) {
            for (const std::string& key : keys)
                targets.emplace_back(section, key);
            for (const std::string& name : lineNames)
                targets.emplace_back(section, name);
            targets.emplace_back(section, "fuzz new key");
        }
        targets.emplace_back("fuzz new section", "k");

        IniDocument onto(bytes);
        std::map<std::pair<std::string, std::string>, std::string> expected; // by names in lower case
        for (std::size_t i = 0; i < targets.size(); ++i) {
            const auto& [section, key] = targets[i];
            if (key.starts_with('[') || key.starts_with(';'))
                continue;
            const std::string value = values[i % values.size()] + (i % 3 ? "" : std::to_string(i));
            onto.writeString(section, key, value);
            expected[{folded(section), folded(key)}] = value.substr(0, IniDocument::MaxValueLength);
        }
        const IniDocument again(onto.text());
        for (std::size_t i = 0; i < targets.size(); ++i) {
            const auto& [section, key] = targets[i];
            const auto it = expected.find({folded(section), folded(key)});
            if (it == expected.end())
                continue;
            if (onto.value(section, key) != it->second)
                violated("a value written onto the file reads back differently", section, key);
            if (again.value(section, key) != it->second)
                violated("a value written onto the file reads back differently from its text", section, key);
        }
        for (const auto& [section, keys] : outline)
            for (const std::string& key : keys)
                if (!expected.count({folded(section), folded(key)}) &&
                    again.value(section, key) != read.value(section, key))
                    violated("a key not written changed its value", section, key);
    }

    // Values equal to what stands leave their lines alone. (A value cut at the read limit differs
    // from its line, and UTF-16 text holding code points a byte cannot carry is read as "?".)
    if (!cut && !read.isUtf16()) {
        for (const auto& [section, keys] : outline)
            for (const std::string& key : keys)
                read.writeString(section, key, *read.value(section, key));
        if (read.text() != bytes)
            violated("rewriting every key with its own value changed the file", "", "");
    }
    return 0;
}
