// SPDX-License-Identifier: GPL-3.0-or-later
// The tarnel tool's start-up cost as whole processes: `tarnel show FULL.tnl` (and any other command
// line given) against the least Qt programs (minimal_qtcore, minimal_qtserialport), run in turn so
// that the machine's load falls on all alike. Prints the median wall time, the peak resident set
// and the shared libraries each links, and the ratios to the minimal programs.
//
//   bench_startup RUNS TOOL FULL.tnl [OTHER_TOOL]   OTHER_TOOL: an older tarnel to compare with
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

struct Run {
    double ms = 0;
    double peakMiB = 0;
};

double now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

// One run, its output to /dev/null.
Run runOnce(const std::vector<std::string>& args, char** env = environ) {
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const double start = now();
    pid_t pid = 0;
    Run run;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env) != 0) {
        std::fprintf(stderr, "bench_startup: cannot run %s\n", argv[0]);
        std::exit(1);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.ms = now() - start;
    run.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "bench_startup: %s failed\n", argv[0]);
        std::exit(1);
    }
    return run;
}

// The shared libraries the dynamic loader loads for the program.
int libraries(const std::string& program) {
    const std::string command = "LD_TRACE_LOADED_OBJECTS=1 '" + program + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    int count = 0;
    char line[1024];
    while (pipe && std::fgets(line, sizeof line, pipe))
        count += std::string(line).find(".so") != std::string::npos ? 1 : 0;
    if (pipe)
        pclose(pipe);
    return count;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

struct Subject {
    std::string name;
    std::vector<std::string> args;
    std::vector<double> ms;
    std::vector<double> mib;
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: bench_startup RUNS TOOL FULL.tnl [OTHER_TOOL]\n");
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    const std::string tool = argv[2];
    const std::string full = argv[3];
    std::vector<Subject> subjects{
        {"minimal QtCore program", {MINIMAL_QTCORE}, {}, {}},
        {"minimal QtCore + QtSerialPort program", {MINIMAL_QTSERIALPORT}, {}, {}},
        {"tarnel show FULL.tnl", {tool, "show", full}, {}, {}},
        {"tarnel image FULL.tnl", {tool, "image", full, "--clock", "26/12/20,10:00"}, {}, {}},
    };
    if (argc > 4)
        subjects.push_back({"older tarnel show FULL.tnl", {argv[4], "show", full}, {}, {}});
    for (Subject& s : subjects) // warm the page cache once
        runOnce(s.args);
    for (int i = 0; i < runs; ++i)
        for (Subject& s : subjects) {
            const Run r = runOnce(s.args);
            s.ms.push_back(r.ms);
            s.mib.push_back(r.peakMiB);
        }
    const double core = median(subjects[0].ms);
    const double serial = median(subjects[1].ms);
    std::printf("%d runs each, in turn; wall time from spawn to exit\n", runs);
    std::printf("%-40s %9s %9s %8s %10s %12s\n", "program", "median ms", "peak MiB", "libs", "/ QtCore",
                "/ +SerialPort");
    for (const Subject& s : subjects) {
        const double ms = median(s.ms);
        std::printf("%-40s %9.2f %9.1f %8d %9.2fx %11.2fx\n", s.name.c_str(), ms, median(s.mib),
                    libraries(s.args[0]), ms / core, ms / serial);
    }
    return 0;
}
