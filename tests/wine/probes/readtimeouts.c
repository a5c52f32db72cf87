// SPDX-License-Identifier: GPL-3.0-or-later
/* Wine probe: the serial read timeouts that mean "return as soon as any byte is there".
 * COMMTIMEOUTS {ReadIntervalTimeout MAXDWORD, ReadTotalTimeoutMultiplier MAXDWORD,
 * ReadTotalTimeoutConstant 200}: Windows documents that a read then returns at once with the bytes
 * waiting, waits for the first byte if there is none, and returns empty after 200 ms. The far side
 * (run-probes.sh) writes a byte every 200 ms; a 100-byte read should end with 1 byte each time.
 * Under Wine 8.0 such a read waits until all 100 bytes have come (about 20 s) and the 200 ms never
 * end it. The same read with {0, 0, 200} ends with the byte that came. Hence link/WinSerialPort
 * reads one byte with {0, 0, 200} and then what ClearCommError says is waiting.
 * Usage: readtimeouts.exe COM7. Exit 0 when both kinds of read ended within a second. */
#include <stdio.h>
#include <windows.h>

static int readOnce(HANDLE h, DWORD interval, DWORD multiplier, DWORD constant) {
    COMMTIMEOUTS t = {interval, multiplier, constant, 0, 1000};
    SetCommTimeouts(h, &t);
    PurgeComm(h, PURGE_RXCLEAR);
    OVERLAPPED ov = {0};
    ov.hEvent = CreateEventA(NULL, TRUE, FALSE, NULL);
    char buffer[100];
    DWORD got = 0;
    const DWORD start = GetTickCount();
    if (!ReadFile(h, buffer, sizeof buffer, NULL, &ov) && GetLastError() != ERROR_IO_PENDING) {
        printf("ReadFile: error %lu\n", GetLastError());
        return 0;
    }
    const DWORD waited = WaitForSingleObject(ov.hEvent, 1000);
    if (waited != WAIT_OBJECT_0) {
        CancelIoEx(h, &ov);
        GetOverlappedResult(h, &ov, &got, TRUE);
    } else {
        GetOverlappedResult(h, &ov, &got, FALSE);
    }
    printf("timeouts {%lu, %lu, %lu}: a 100-byte read %s after %lu ms with %lu bytes\n", interval, multiplier,
           constant, waited == WAIT_OBJECT_0 ? "ended" : "had not ended (cancelled)", GetTickCount() - start, got);
    CloseHandle(ov.hEvent);
    return waited == WAIT_OBJECT_0;
}

int main(int argc, char** argv) {
    char path[64];
    snprintf(path, sizeof path, "\\\\.\\%s", argc > 1 ? argv[1] : "COM7");
    HANDLE h = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, NULL, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, NULL);
    if (h == INVALID_HANDLE_VALUE) {
        printf("CreateFile %s: error %lu\n", path, GetLastError());
        return 2;
    }
    const int firstByte = readOnce(h, MAXDWORD, MAXDWORD, 200);
    const int plain = readOnce(h, 0, 0, 200);
    CloseHandle(h);
    return firstByte && plain ? 0 : 1;
}
