// SPDX-License-Identifier: GPL-3.0-or-later
/* Wine probe: an overlapped WaitCommEvent on a port bound to an I/O completion port, as an
 * event-driven serial library waits for received bytes. The far side (run-probes.sh) writes a
 * byte every 200 ms.
 * 1. OVERLAPPED with a NULL event, completion looked for on the completion port.
 * 2. The same wait with an event handle in the OVERLAPPED.
 * On Windows both complete with EV_RXCHAR once the byte is there. A wait that hung here would hang
 * such a library's reads; Wine 8.0 as packaged by Debian 12 completes both on a pseudo-terminal
 * (run-probes.sh). The programmer's own port needs neither: it reads with ReadFile in a thread of
 * its own. Usage: waitcommevent.exe COM7. Exit 0 when both completed within 3 s. */
#include <stdio.h>
#include <windows.h>

static HANDLE openPort(const char* name) {
    char path[64];
    snprintf(path, sizeof path, "\\\\.\\%s", name);
    HANDLE h = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, NULL, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, NULL);
    if (h == INVALID_HANDLE_VALUE)
        printf("CreateFile %s: error %lu\n", path, GetLastError());
    return h;
}

int main(int argc, char** argv) {
    const char* name = argc > 1 ? argv[1] : "COM7";
    int failures = 0;

    HANDLE h = openPort(name);
    if (h == INVALID_HANDLE_VALUE)
        return 2;
    HANDLE iocp = CreateIoCompletionPort(h, NULL, 1, 0);
    SetCommMask(h, EV_RXCHAR);
    OVERLAPPED ov = {0};
    DWORD mask = 0;
    BOOL started = WaitCommEvent(h, &mask, &ov);
    DWORD error = started ? 0 : GetLastError();
    DWORD bytes = 0;
    ULONG_PTR key = 0;
    OVERLAPPED* done = NULL;
    BOOL completed = started || (error == ERROR_IO_PENDING &&
                                 GetQueuedCompletionStatus(iocp, &bytes, &key, &done, 3000));
    printf("WaitCommEvent, NULL event, completion port: %s (mask 0x%lx)\n",
           completed ? "completed" : "did not complete within 3 s", mask);
    failures += !completed;
    CancelIo(h);
    CloseHandle(h);
    CloseHandle(iocp);

    h = openPort(name);
    if (h == INVALID_HANDLE_VALUE)
        return 2;
    SetCommMask(h, EV_RXCHAR);
    OVERLAPPED ov2 = {0};
    ov2.hEvent = CreateEventA(NULL, TRUE, FALSE, NULL);
    mask = 0;
    started = WaitCommEvent(h, &mask, &ov2);
    error = started ? 0 : GetLastError();
    completed = started || (error == ERROR_IO_PENDING && WaitForSingleObject(ov2.hEvent, 3000) == WAIT_OBJECT_0);
    printf("WaitCommEvent, event handle: %s (mask 0x%lx)\n", completed ? "completed" : "did not complete within 3 s",
           mask);
    failures += !completed;
    CancelIo(h);
    CloseHandle(h);
    return failures ? 1 : 0;
}
