// SPDX-License-Identifier: GPL-3.0-or-later
/* A test aid preloaded (LD_PRELOAD) into Wine while the Windows programs talk to a pseudo-terminal
 * mapped as a COM port:
 * - A pseudo-terminal has no modem lines: the kernel refuses TIOCMGET/TIOCMSET/TIOCMBIS/TIOCMBIC
 *   on it, Wine hands that refusal to SetCommState and EscapeCommFunction, and the port could not
 *   be opened at all (wine-probes/modemlines.c shows it). Here those calls are answered for
 *   pseudo-terminals from a remembered set of lines, as a cable with no modem lines wired would.
 * - Wine offers every /dev/ttyS* as a COM port, and on the test machines /dev/ttyS0 is the
 *   console: hidden here from Wine's port detection, so no test can open it by accident.
 * Every other call goes to the C library untouched. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdarg.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

static int modemLines = 0;

static int isPseudoTerminal(int fd) {
    struct stat st;
    /* Unix 98 pseudo-terminal slaves: character devices with majors 136 to 143. */
    return fstat(fd, &st) == 0 && S_ISCHR(st.st_mode) && major(st.st_rdev) >= 136 && major(st.st_rdev) <= 143;
}

int ioctl(int fd, unsigned long request, ...) {
    static int (*real)(int, unsigned long, ...) = NULL;
    va_list ap;
    va_start(ap, request);
    void* arg = va_arg(ap, void*);
    va_end(ap);
    if (!real)
        real = (int (*)(int, unsigned long, ...))dlsym(RTLD_NEXT, "ioctl");
    const int result = real(fd, request, arg);
    if (result == 0 || !isPseudoTerminal(fd))
        return result;
    const int saved = errno;
    switch (request) {
    case TIOCMGET:
        *(int*)arg = modemLines;
        return 0;
    case TIOCMSET:
        modemLines = *(const int*)arg;
        return 0;
    case TIOCMBIS:
        modemLines |= *(const int*)arg;
        return 0;
    case TIOCMBIC:
        modemLines &= ~*(const int*)arg;
        return 0;
    default:
        errno = saved;
        return result;
    }
}

static int hiddenPort(const char* path) {
    return path && strncmp(path, "/dev/ttyS", 9) == 0;
}

int access(const char* path, int mode) {
    static int (*real)(const char*, int) = NULL;
    if (hiddenPort(path)) {
        errno = ENOENT;
        return -1;
    }
    if (!real)
        real = (int (*)(const char*, int))dlsym(RTLD_NEXT, "access");
    return real(path, mode);
}
