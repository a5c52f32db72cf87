// SPDX-License-Identifier: GPL-3.0-or-later
// The INI reader fed any bytes: no crash, no undefined behaviour, memory bounded by the input (the
// fuzzer's memory limit), and what it read survives being written out and read again. Writing every
// key back with the value it reads leaves the file byte for byte as it was. And as a configuration
// file: the form it opens to, saved (onto a new file, and onto the file itself) and opened again, is
// the same form (every value, and the look of every list).
#include "files/ConfigFile.h"
#include "files/IniDocument.h"

#include <cstdio>
#include <cstdlib>

using namespace tarnel;

namespace {

[[noreturn]] void violated(const char* what, const std::string& section, const std::string& key) {
    std::fprintf(stderr, "invariant violated: %s [%s] %s\n", what, section.c_str(), key.c_str());
    std::abort();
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
