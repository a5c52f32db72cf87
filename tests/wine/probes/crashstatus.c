// SPDX-License-Identifier: GPL-3.0-or-later
/* Wine probe: a program that crashes (a write to address 0). On Windows, with no debugger
 * registered, it ends with its exception's code, 0xC0000005, and whoever started it sees a failure.
 * run-probes.sh starts it 20 times with `wine` in a prefix as Wine makes it (AeDebug: "winedbg
 * --auto", Auto 1): under Wine 8.0 the debugger writes its backtrace into the program's output and
 * `wine` exits with status 0 in some of the runs (6 of 20 here: a crash reported as success); on a
 * display winedbg's crash dialog can wait for a click and the program never ends (seen under Xvfb:
 * a test ran into ctest's timeout of 600 s). Started by another Windows program, GetExitCodeProcess
 * gives 0xC0000005 each time: the loss is in the status of the `wine` process. wine-run.sh
 * registers no debugger: each run then ends at once with status 5 (of 0xC0000005). */
#include <stdio.h>

int main(void) {
    puts("crashing");
    fflush(stdout);
    volatile int* volatile nowhere = NULL;
    *nowhere = 1;
    return 0;
}
