// SPDX-License-Identifier: GPL-3.0-or-later
// Preloaded into a tool under test (LD_PRELOAD) to make the system's rename fail as a full or
// broken disk makes it fail, while TARNEL_TEST_RENAME_FAILS is set: the final step of a save then
// fails for real, with nothing of the program's own changed.
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include <dlfcn.h>
#include <fcntl.h>

namespace {

template <typename F>
F next(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

bool failing() {
    return std::getenv("TARNEL_TEST_RENAME_FAILS") != nullptr;
}

} // namespace

extern "C" int rename(const char* from, const char* to) {
    if (failing()) {
        errno = EIO;
        return -1;
    }
    static const auto real = next<int (*)(const char*, const char*)>("rename");
    return real(from, to);
}

extern "C" int renameat(int fromDir, const char* from, int toDir, const char* to) {
    if (failing()) {
        errno = EIO;
        return -1;
    }
    static const auto real = next<int (*)(int, const char*, int, const char*)>("renameat");
    return real(fromDir, from, toDir, to);
}
