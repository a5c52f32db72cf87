// SPDX-License-Identifier: GPL-3.0-or-later
// The INI document on big files: parse, look up, write and rebuild a file of a million key lines and
// one of 100,000 sections. Prints times and the peak memory of the process.
#include "files/IniDocument.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <string>

using namespace tarnel;

namespace {

double since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The kernel's high-water mark for the whole process, in KiB on Linux. It never falls, so a later
// run's figure also covers the runs before it.
long peakKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// With `sections` 0, every read and the first 205 writes go to `section`; otherwise `section` is
// ignored and entry n is sought in section Sn.
void run(const char* what, const std::string& file, const std::string& section, int sections) {
    auto t = std::chrono::steady_clock::now();
    IniDocument doc(file);
    const double parse = since(t);
    t = std::chrono::steady_clock::now();
    std::size_t found = 0;
    for (int i = 0; i < 205; ++i) {
        // Spreads the reads over the file: 100000 / 205 is 487, so n runs from 0 to 204 * 487 =
        // 99348, still below the section count.
        const int n = sections ? i * (sections / 205) : i;
        // The files spell these keys in lower case, so `found` also shows whether lookup ignores
        // case.
        found +=
            doc.value(sections ? "S" + std::to_string(n) : section, "KEY" + std::to_string(n)).has_value();
    }
    const double read = since(t);
    t = std::chrono::steady_clock::now();
    for (int i = 0; i < 205; ++i)
        doc.writeString(sections ? "S" + std::to_string(i) : section, "key" + std::to_string(i), "v");
    // 205 keys over 18 section names absent from the input: NEW0 to NEW6 get 12 each, the others
    // 11.
    for (int i = 0; i < 205; ++i)
        doc.writeString("NEW" + std::to_string(i % 18), "k" + std::to_string(i), "v");
    const double write = since(t);
    t = std::chrono::steady_clock::now();
    const std::size_t size = doc.text().size();
    const double text = since(t);
    std::printf(
        "%-22s %6.1f MB in: parse %7.1f ms, 205 reads %6.1f ms (%zu found; the first indexes its section), "
        "410 writes %6.1f ms, "
        "text %7.1f ms (%zu bytes); peak %ld MiB\n",
        what, double(file.size()) / 1e6, parse, read, found, write, text, size, peakKiB() / 1024);
}

} // namespace

int main() {
    std::string lines = "[A]\r\n";
    for (int i = 0; i < 1000000; ++i)
        lines += "key" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
    run("1,000,000 key lines", lines, "a", 0);

    std::string sections;
    for (int i = 0; i < 100000; ++i)
        sections +=
            "[S" + std::to_string(i) + "]\r\nkey" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
    run("100,000 sections", sections, "", 100000);

    // No section or key at all, so the reads have nothing to find.
    std::string blank(50u * 1000 * 1000, '\n');
    run("50 MB of line breaks", blank, "A", 0);
    return 0;
}
