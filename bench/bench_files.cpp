// SPDX-License-Identifier: GPL-3.0-or-later
// Open and Save of configuration files: a full configuration (every list entry and every text filled,
// each at its typing limit) opened, saved onto a new file and saved onto an existing one, and Open of
// hostile files (50 MB, a million short lines, 100,000 sections, random bytes, one over the read
// bound). Prints times and peak memory; asserts nothing.
//
// Every case runs in a process of its own (this program started again with the case's arguments),
// so each peak RSS is that case's own; the first line is the peak of a process that opens nothing.
//
//   bench_files [RUNS]              the table (RUNS for the full configuration, default 200)
//   bench_files --write-full FILE   only writes the full configuration to FILE
#include "files/ConfigFile.h"
#include "files/FileCommands.h"
#include "files/SaveFile.h"
#include "form/Settings.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

using namespace tarnel;
namespace fs = std::filesystem;

namespace {

double since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double peakMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024;
}

QString qpath(const std::string& path) {
    return QString::fromStdString(path);
}

// Every number entry at 14 digits, every text at 127 characters, every code and spin field at its
// limit, both inputs "Normal close". Lists first: a text depends on its list's first entry. Another
// `variant` gives other characters of the same lengths.
void fullForm(Settings& s, int variant = 0) {
    for (const NumberListInfo& list : numberLists())
        for (int k = 1; k <= list.length; ++k) {
            const int index = numberEntryIndex(list.id, k);
            std::string digits;
            for (int i = 0; i < Settings::info(index).maxLength; ++i)
                digits += char('0' + (k + i + variant) % 10);
            s.setText(index, digits);
        }
    for (int i = 0; i < Settings::count(); ++i) {
        const SettingInfo& info = Settings::info(i);
        if (info.kind == SettingKind::TextEntry) {
            std::string text;
            for (int c = 0; c < info.maxLength; ++c)
                text += char('A' + (i + c + variant) % 26);
            s.setText(i, text);
        } else if (info.kind == SettingKind::CodeEntry) {
            s.setText(i, std::string(std::size_t(info.maxLength), char('7' - variant)));
        } else if (info.kind == SettingKind::SpinField) {
            s.setText(i, std::to_string(info.spinMax - variant));
        }
    }
    s.setChecked("rbVST1_2", true);
    s.setChecked("rbVST2_2", true);
}

bool sameForm(const Settings& a, const Settings& b) {
    for (int i = 0; i < Settings::count(); ++i)
        if (a.text(i) != b.text(i) || a.isChecked(i) != b.isChecked(i))
            return false;
    return true;
}

struct Times {
    double median = 0;
    double min = 0;
};

Times summary(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.front()};
}

void printRow(const char* what, const std::string& file, int runs, Times t, const char* note) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    char sizeText[32];
    if (ec)
        std::snprintf(sizeText, sizeof sizeText, "-");
    else if (size >= 1000000)
        std::snprintf(sizeText, sizeof sizeText, "%.1f MB", double(size) / 1e6);
    else
        std::snprintf(sizeText, sizeof sizeText, "%.1f kB", double(size) / 1e3);
    if (runs == 0)
        std::printf("%-34s %10s %5s %11s %10s %9.1f   %s\n", what, "-", "-", "-", "-", peakMiB(), note);
    else
        std::printf("%-34s %10s %5d %11.3f %10.3f %9.1f   %s\n", what, sizeText, runs, t.median, t.min,
                    peakMiB(), note);
}

// ---- the cases, each run in its own process ----

int caseBaseline(const std::string& file) {
    printRow("(process that opens nothing)", file, 0, {}, "");
    return 0;
}

int caseOpen(const char* what, const std::string& file, int runs, bool compareFull) {
    std::vector<double> ms;
    bool same = true;
    Settings full;
    fullForm(full);
    for (int r = 0; r < runs; ++r) {
        Settings settings; // a fresh window each time, as the first Open after start-up finds it
        const auto t = std::chrono::steady_clock::now();
        openSettingsFile(qpath(file), settings);
        ms.push_back(since(t));
        if (compareFull)
            same = same && sameForm(settings, full);
    }
    printRow(what, file, runs, summary(ms),
             compareFull ? (same ? "form read back equal" : "FORM DIFFERS") : "");
    return 0;
}

int caseSave(const char* what, const std::string& file, int runs, bool onExisting) {
    Settings settings;
    fullForm(settings);
    const std::string original = file + ".orig";
    std::vector<double> ms;
    bool failed = false;
    for (int r = 0; r < runs; ++r) {
        if (onExisting)
            fs::copy_file(original, file, fs::copy_options::overwrite_existing);
        else
            fs::remove(file);
        const auto t = std::chrono::steady_clock::now();
        failed = failed || saveSettingsFile(qpath(file), settings).has_value();
        ms.push_back(since(t));
    }
    printRow(what, file, runs, summary(ms), failed ? "SAVE FAILED" : "");
    return 0;
}

int runCase(int argc, char** argv) {
    const std::string name = argv[2];
    const std::string file = argv[3];
    const int runs = argc > 4 ? std::atoi(argv[4]) : 1;
    if (name == "baseline")
        return caseBaseline(file);
    if (name == "open-full")
        return caseOpen("Open, full configuration", file, runs, true);
    if (name == "save-new")
        return caseSave("Save, full, onto a new file", file, runs, false);
    if (name == "save-existing")
        return caseSave("Save, full, onto an existing file", file, runs, true);
    const char* what = name == "open-50mb"         ? "Open, 50 MB (every value 250 kB)"
                       : name == "open-lines"      ? "Open, 1,000,000 short lines"
                       : name == "open-sections"   ? "Open, 100,000 sections"
                       : name == "open-random"     ? "Open, 16 MB of random bytes"
                       : name == "open-over-bound" ? "Open, 70 MB (over the read bound)"
                                                   : nullptr;
    if (!what) {
        std::fprintf(stderr, "bench_files: unknown case %s\n", name.c_str());
        return 2;
    }
    return caseOpen(what, file, runs, false);
}

// ---- the parent: writes the files, starts one process per case ----

void spawn(const char* self, const std::vector<std::string>& args) {
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> argv{const_cast<char*>(self), const_cast<char*>("--case")};
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv("/proc/self/exe", argv.data());
        std::perror("bench_files: exec");
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::printf("%-34s   (case process failed, status %d)\n", args[0].c_str(), status);
}

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out.write(text.data(), std::streamsize(text.size()));
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && std::strcmp(argv[1], "--case") == 0)
        return runCase(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--write-full") == 0) {
        // The full configuration for measuring whole commands (bench/run-benchmarks.sh).
        Settings settings;
        fullForm(settings);
        writeFile(argv[2], configFileText(settings, {}));
        return 0;
    }

    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    const int hostileRuns = 3;
    char dirTemplate[] = "/tmp/bench_files.XXXXXX";
    if (!mkdtemp(dirTemplate)) {
        std::perror("bench_files: mkdtemp");
        return 1;
    }
    const std::string dir = dirTemplate;

    // The full configuration as Save writes it.
    Settings settings;
    fullForm(settings);
    const std::string fullText = configFileText(settings, {});
    const std::string full = dir + "/full.tnl";
    writeFile(full, fullText);
    // The file a Save replaces: the same keys, every value another one of the same length.
    Settings other;
    fullForm(other, 1);
    writeFile(dir + "/existing.tnl.orig", configFileText(other, {}));

    // 50 MB: every section and key of the configuration, each value about 250 kB long (cut to the
    // read limit on reading).
    {
        std::ofstream out(dir + "/50mb.tnl", std::ios::binary);
        const std::string value(50'000'000 / static_cast<std::size_t>(Settings::count()), 'Q');
        for (const ConfigFileSection& section : configFileSections()) {
            out << "[" << section.name << "]\r\n";
            for (int index : section.keys)
                out << Settings::info(index).name << "=" << value << "\r\n";
        }
    }
    // A million short key lines in the first section, ahead of its real keys.
    {
        std::ofstream out(dir + "/lines.tnl", std::ios::binary);
        const std::size_t firstSection = fullText.find("\r\n") + 2;
        out.write(fullText.data(), std::streamsize(firstSection));
        for (int i = 0; i < 1'000'000; ++i)
            out << "k" << i << "=" << (i % 10) << "\r\n";
        out.write(fullText.data() + firstSection, std::streamsize(fullText.size() - firstSection));
    }
    // 100,000 foreign sections, then the configuration.
    {
        std::ofstream out(dir + "/sections.tnl", std::ios::binary);
        for (int i = 0; i < 100'000; ++i)
            out << "[S" << i << "]\r\nk=" << i << "\r\n";
        out << fullText;
    }
    // Random bytes: line breaks, "[", "]" and "=" come up by chance.
    {
        std::ofstream out(dir + "/random.bin", std::ios::binary);
        std::mt19937 rng(2026);
        std::vector<char> block(1 << 20);
        for (int b = 0; b < 16; ++b) {
            for (char& c : block)
                c = char(rng() & 0xFF);
            out.write(block.data(), std::streamsize(block.size()));
        }
    }
    // Over the read bound: read as empty without being read.
    {
        std::ofstream out(dir + "/over.tnl", std::ios::binary);
        out << fullText;
        const std::string pad(1 << 20, '\n');
        for (qint64 written = qint64(fullText.size()); written <= MaxReadSize + (6 << 20); written += 1 << 20)
            out.write(pad.data(), std::streamsize(pad.size()));
    }

    std::printf("%-34s %10s %5s %11s %10s %9s\n", "case", "file", "runs", "median ms", "min ms", "peak MiB");
    const char* self = argv[0];
    const std::string n = std::to_string(runs);
    const std::string h = std::to_string(hostileRuns);
    spawn(self, {"baseline", full});
    spawn(self, {"open-full", full, n});
    spawn(self, {"save-new", dir + "/new.tnl", n});
    spawn(self, {"save-existing", dir + "/existing.tnl", n});
    spawn(self, {"open-50mb", dir + "/50mb.tnl", h});
    spawn(self, {"open-lines", dir + "/lines.tnl", h});
    spawn(self, {"open-sections", dir + "/sections.tnl", h});
    spawn(self, {"open-random", dir + "/random.bin", h});
    spawn(self, {"open-over-bound", dir + "/over.tnl", h});

    std::error_code ec;
    fs::remove_all(dir, ec);
    return 0;
}
