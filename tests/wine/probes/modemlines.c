// SPDX-License-Identifier: GPL-3.0-or-later
/* Wine probe: the modem-line calls on a COM port that Wine maps to a pseudo-terminal.
 * SetCommState with DTR and RTS disabled, then EscapeCommFunction(CLRDTR) and
 * GetCommModemStatus. On a real COM port all three succeed. Under Wine on a pseudo-terminal they
 * fail, since Wine passes them to the TIOCM* ioctls and a pseudo-terminal has no modem lines (the
 * kernel answers ENOTTY): Wine's, or rather the pseudo-terminal's, not the program's.
 * Usage: modemlines.exe COM7. Prints one line per call; exit 0 when all succeeded. */
#include <stdio.h>
#include <windows.h>

int main(int argc, char** argv) {
    char path[64];
    snprintf(path, sizeof path, "\\\\.\\%s", argc > 1 ? argv[1] : "COM7");
    HANDLE h = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, NULL, OPEN_EXISTING, 0, NULL);
    if (h == INVALID_HANDLE_VALUE) {
        printf("CreateFile %s: error %lu\n", path, GetLastError());
        return 2;
    }
    int failures = 0;
    DCB dcb = {0};
    dcb.DCBlength = sizeof dcb;
    GetCommState(h, &dcb);
    dcb.BaudRate = CBR_9600;
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    dcb.StopBits = ONESTOPBIT;
    dcb.fDtrControl = DTR_CONTROL_DISABLE;
    dcb.fRtsControl = RTS_CONTROL_DISABLE;
    BOOL ok = SetCommState(h, &dcb);
    printf("SetCommState (9600 8N1, DTR and RTS disabled): %s (error %lu)\n", ok ? "ok" : "FAILED",
           ok ? 0 : GetLastError());
    failures += !ok;
    ok = EscapeCommFunction(h, CLRDTR);
    printf("EscapeCommFunction(CLRDTR): %s (error %lu)\n", ok ? "ok" : "FAILED", ok ? 0 : GetLastError());
    failures += !ok;
    DWORD status = 0;
    ok = GetCommModemStatus(h, &status);
    printf("GetCommModemStatus: %s (error %lu)\n", ok ? "ok" : "FAILED", ok ? 0 : GetLastError());
    failures += !ok;
    CloseHandle(h);
    return failures ? 1 : 0;
}
