// SPDX-License-Identifier: GPL-3.0-or-later
// The INI reader fed any bytes: no crash, no undefined behaviour, memory bounded by the input (the
// fuzzer's memory limit), and what it read survives being written out and read again. Writing every
// key back with the value it reads leaves the file byte for byte as it was.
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
