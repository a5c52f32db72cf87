// SPDX-License-Identifier: GPL-3.0-or-later
/* Wine probe: another program deletes a file while a save holds it open to rename it.
 * The save's temporary file is open with its deletion shared (MoveFileExW opens it again for the
 * rename, which needs that); a second handle deletes it (DeleteFileW), then the first renames it
 * over the file with MoveFileExW. On Windows the deleted file is gone or delete-pending, and the
 * rename fails: the file keeps its old text. Under Wine 8.0 the delete waits for the last handle,
 * the rename succeeds and the delete is lost: the file has the new text and nothing is deleted.
 * Neither leaves a half-written file; what follows is only that a test that makes the rename fail
 * this way cannot do so under Wine (tst_fileopensave holds the file open without sharing its
 * deletion instead). Usage: deleteheld.exe (any argument is ignored). Exit 0 as on Windows. */
#include <stdio.h>
#include <windows.h>

int main(void) {
    wchar_t folder[MAX_PATH], file[MAX_PATH], temporary[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    swprintf(file, MAX_PATH, L"%lsdeleteheld-%lu.txt", folder, GetCurrentProcessId());
    swprintf(temporary, MAX_PATH, L"%ls.deleteheld-%lu.tmp", folder, GetCurrentProcessId());
    DWORD n = 0;
    HANDLE old = CreateFileW(file, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    WriteFile(old, "old", 3, &n, NULL);
    CloseHandle(old);
    HANDLE h = CreateFileW(temporary, GENERIC_WRITE | DELETE, FILE_SHARE_READ | FILE_SHARE_DELETE, NULL, CREATE_NEW,
                           FILE_ATTRIBUTE_HIDDEN, NULL);
    if (h == INVALID_HANDLE_VALUE) {
        printf("CreateFile: error %lu\n", GetLastError());
        return 2;
    }
    WriteFile(h, "new", 3, &n, NULL);
    BOOL deleted = DeleteFileW(temporary);
    printf("DeleteFileW of the open temporary file: %s (error %lu)\n", deleted ? "ok" : "refused", GetLastError());
    BOOL moved = MoveFileExW(temporary, file, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    printf("MoveFileExW over the file: %s (error %lu)\n", moved ? "ok" : "refused", GetLastError());
    CloseHandle(h);
    char text[8] = {0};
    HANDLE r = CreateFileW(file, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (r != INVALID_HANDLE_VALUE) {
        ReadFile(r, text, sizeof text - 1, &n, NULL);
        CloseHandle(r);
    }
    printf("the file holds \"%s\"; the temporary file %s\n", text,
           GetFileAttributesW(temporary) == INVALID_FILE_ATTRIBUTES ? "is gone" : "is still there");
    DeleteFileW(file);
    DeleteFileW(temporary);
    return deleted && moved ? 1 : 0;
}
