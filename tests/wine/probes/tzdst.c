// SPDX-License-Identifier: GPL-3.0-or-later
/* Wine probe: summer time from the TZ variable in the C run-time (msvcrt, which MinGW programs use)
 * after TZ was removed once. Microsoft's run-time reads TZ "XST8XDT" (a name, the offset west of
 * UTC, a summer-time name) and, with a summer-time name given, applies summer time by the United
 * States' rules. 1782000000 is 2026-06-21 00:00 UTC: 17:00 summer time (UTC-7) on 2026-06-20.
 * Under Wine 8.0 that holds for a first TZ; but once TZ was removed and _tzset() read the system's
 * zone, a later TZ "XST8XDT" no longer turns summer time on: 16:00, tm_isdst 0.
 * tst_localclock's cleanup removes TZ after every row, so its summer-time row is skipped under
 * Wine. Exit 0 when summer time is given both times. */
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static int summerTime(const char* when) {
    _putenv_s("TZ", "XST8XDT,M3.2.0,M11.1.0");
    _tzset();
    const time_t moment = 1782000000;
    struct tm t;
    localtime_s(&t, &moment);
    printf("%s: TZ=XST8XDT,M3.2.0,M11.1.0 gives %04d-%02d-%02d %02d:%02d, tm_isdst %d (summer time: 17:00, 1)\n",
           when, t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_isdst);
    return t.tm_isdst > 0 && t.tm_hour == 17;
}

int main(void) {
    const int first = summerTime("first zone of the process");
    _putenv("TZ="); /* removed: the system's zone */
    _tzset();
    const int again = summerTime("after TZ was removed once");
    return first && again ? 0 : 1;
}
