// SPDX-License-Identifier: GPL-3.0-or-later
// A separate process that saves the largest form over a configuration file, for the crash-safety
// tests: it can stop inside the save (to be killed there), run as another user, or run with a
// limit on the size of the files it writes.
//
//   save_helper PATH [--stop-at-commit] [--loop] [--as-nobody] [--max-file-size BYTES]
//
// --stop-at-commit: once the new text is wholly in the temporary file, prints "commit" and waits
// for ever. --loop: prints "saving", then saves two forms by turns (fullForm seeds 1 and 2) until
// killed. Otherwise prints the save's failure message, if any; exit status 0 saved, 1 not saved,
// 2 the helper itself could not be set up.
#include "files/FileCommands.h"
#include "files/SaveFile.h"
#include "support/RandomForm.h"

#include <QString>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

using namespace tarnel;

namespace {
constexpr uid_t Nobody = 65534;
}

int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
    bool stopAtCommit = false;
    bool loop = false;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--stop-at-commit") == 0) {
            stopAtCommit = true;
        } else if (std::strcmp(argv[i], "--loop") == 0) {
            loop = true;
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
        } else {
            std::fprintf(stderr, "save_helper: unknown argument %s\n", argv[i]);
            return 2;
        }
    }
    if (stopAtCommit) {
        SaveFile::setHook([](SaveFile::Stage stage) {
            if (stage == SaveFile::Stage::Commit) {
                std::printf("commit\n");
                std::fflush(stdout);
                for (;;)
                    ::pause();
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
    Settings settings;
    test::fullForm(settings, 1);
    const auto failure = saveSettingsFile(path, settings);
    if (failure)
        std::printf("%s\n", failure->c_str());
    return failure ? 1 : 0;
}
