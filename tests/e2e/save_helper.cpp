// SPDX-License-Identifier: GPL-3.0-or-later
// A separate process that saves the largest form over a configuration file, for the crash-safety
// tests: it can stop inside the save (to be killed there), run as another user, or run with a
// limit on the size of the files it writes. Built for Windows too, where the tests kill it with
// TerminateProcess.
//
//   save_helper PATH [--stop-at-commit | --pause-at-commit] [--loop] [--time N] [--seed N]
//               [--as-nobody] [--max-file-size BYTES]
//
// --stop-at-commit: once the new text is wholly in the temporary file, prints "commit" and waits
// for ever. --pause-at-commit: prints "commit" there and goes on when a line arrives on standard
// input. --seed: the form saved (fullForm's seed, 1 by default). --loop: prints "saving", then saves two
// forms by turns (fullForm seeds 1 and 2) until killed. --time N: saves N times by turns and prints how many
// microseconds one save took. Otherwise prints the save's failure message, if any; exit status 0 saved, 1 not
// saved, 2 the helper itself could not be set up. --as-nobody and --max-file-size are POSIX only.
#include "files/FileCommands.h"
#include "files/SaveFile.h"
#include "support/RandomForm.h"

#include <QElapsedTimer>
#include <QString>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/resource.h>
#include <unistd.h>
#endif

using namespace tarnel;

namespace {
#if !defined(_WIN32)
constexpr uid_t Nobody = 65534;
#endif

[[noreturn]] void waitForEver() {
    for (;;) {
#if defined(_WIN32)
        ::Sleep(INFINITE);
#else
        ::pause();
#endif
    }
}
} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
    bool stopAtCommit = false;
    bool pauseAtCommit = false;
    int seed = 1;
    bool loop = false;
    long timed = 0;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--stop-at-commit") == 0) {
            stopAtCommit = true;
        } else if (std::strcmp(argv[i], "--pause-at-commit") == 0) {
            pauseAtCommit = true;
        } else if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc) {
            seed = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--loop") == 0) {
            loop = true;
        } else if (std::strcmp(argv[i], "--time") == 0 && i + 1 < argc) {
            timed = std::strtol(argv[++i], nullptr, 10);
#if !defined(_WIN32)
        } else if (std::strcmp(argv[i], "--as-nobody") == 0) {
            if (::setgid(Nobody) != 0 || ::setuid(Nobody) != 0) {
                std::perror("save_helper: setuid");
                return 2;
            }
        } else if (std::strcmp(argv[i], "--max-file-size") == 0 && i + 1 < argc) {
            // A write past the limit fails with EFBIG, as a full disk fails it with ENOSPC.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlim_t limit = std::strtoull(argv[++i], nullptr, 10);
            const rlimit r{limit, limit};
            if (::setrlimit(RLIMIT_FSIZE, &r) != 0) {
                std::perror("save_helper: setrlimit");
                return 2;
            }
#endif
        } else {
            std::fprintf(stderr, "save_helper: unknown argument %s\n", argv[i]);
            return 2;
        }
    }
    if (stopAtCommit || pauseAtCommit) {
        SaveFile::setHook([stopAtCommit](SaveFile::Stage stage) {
            if (stage == SaveFile::Stage::Commit) {
                std::printf("commit\n");
                std::fflush(stdout);
                if (stopAtCommit)
                    waitForEver();
                char line[16];
                if (!std::fgets(line, sizeof line, stdin))
                    return true;
            }
            return false;
        });
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    if (loop) {
        Settings forms[2];
        test::fullForm(forms[0], 1);
        test::fullForm(forms[1], 2);
        std::printf("saving\n");
        std::fflush(stdout);
        for (unsigned n = 0;; ++n)
            if (const auto failure = saveSettingsFile(path, forms[n % 2])) {
                std::printf("%s\n", failure->c_str());
                return 1;
            }
    }
    if (timed > 0) {
        Settings forms[2];
        test::fullForm(forms[0], 1);
        test::fullForm(forms[1], 2);
        QElapsedTimer clock;
        clock.start();
        for (long n = 0; n < timed; ++n)
            if (const auto failure = saveSettingsFile(path, forms[n % 2])) {
                std::printf("%s\n", failure->c_str());
                return 1;
            }
        std::printf("%lld\n", static_cast<long long>(clock.nsecsElapsed() / 1000 / timed));
        return 0;
    }
    Settings settings;
    test::fullForm(settings, seed);
    const auto failure = saveSettingsFile(path, settings);
    if (failure)
        std::printf("%s\n", failure->c_str());
    return failure ? 1 : 0;
}
