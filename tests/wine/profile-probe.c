/* SPDX-License-Identifier: GPL-3.0-or-later */
/* The Windows profile functions on the INI texts of tests/wine/profile-cases.h: for each read case
 * what GetPrivateProfileStringA and GetPrivateProfileStringW give (a buffer of 2048 characters, as
 * our configuration reader's limit of 2047 assumes), for each write case the file's bytes after
 * WritePrivateProfileStringA. The recorded output of a run under Wine is
 * tests/data/ini/profile-probe.txt; our INI layer is held against it by tests/core/tst_profilerules.
 *
 *   profile-probe.exe [FOLDER]       the cases, with their files in FOLDER (default: the temp folder)
 *   profile-probe.exe dump FILE...   every section and key of each FILE as the A functions read it
 *
 * Output lines (bytes outside printable ASCII as \xHH, "\" as \\, UTF-16 beyond ASCII as \uHHHH,
 * and a run of 16 or more of one printable character c as c\*N, N being the run's length):
 *   acp N
 *   read NAME A N =VALUE | read NAME A N default     N: the function's result
 *   read NAME W N =VALUE | read NAME W N default
 *   write NAME R,R,... BYTES                          R: each write's result (1 done, 0 failed)
 *   dump FILE [SECTION] KEY=VALUE */
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "profile-cases.h"

#define BUFFER_CHARS 2048
static const char Default[] = "\x7f(default)";
static const WCHAR DefaultW[] = L"\x7f(default)";

static void printBytes(const char* p, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        const unsigned char c = (unsigned char)p[i];
        size_t run = 1;
        while (i + run < n && p[i + run] == p[i])
            ++run;
        if (run >= 16 && c >= 0x20 && c < 0x7f && c != '\\') {
            printf("%c\\*%u", c, (unsigned)run);
            i += run - 1;
        } else if (c == '\\')
            fputs("\\\\", stdout);
        else if (c >= 0x20 && c < 0x7f)
            putchar(c);
        else
            printf("\\x%02x", c);
    }
}

static void printUnits(const WCHAR* p, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        const unsigned c = p[i];
        size_t run = 1;
        while (i + run < n && p[i + run] == p[i])
            ++run;
        if (run >= 16 && c >= 0x20 && c < 0x7f && c != '\\') {
            printf("%c\\*%u", (int)c, (unsigned)run);
            i += run - 1;
        } else if (c == '\\')
            fputs("\\\\", stdout);
        else if (c >= 0x20 && c < 0x7f)
            putchar((int)c);
        else
            printf("\\u%04x", c);
    }
}

static int writeFile(const char* path, const char* bytes, size_t size) {
    HANDLE h = CreateFileA(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (h == INVALID_HANDLE_VALUE)
        return 0;
    DWORD done = 0;
    const BOOL ok = size == 0 || WriteFile(h, bytes, (DWORD)size, &done, NULL);
    CloseHandle(h);
    return ok && done == size;
}

static char* readFile(const char* path, size_t* size) {
    HANDLE h =
        CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (h == INVALID_HANDLE_VALUE)
        return NULL;
    const DWORD n = GetFileSize(h, NULL);
    char* bytes = malloc(n + 1);
    DWORD done = 0;
    if (!bytes || (n && !ReadFile(h, bytes, n, &done, NULL)))
        done = 0;
    CloseHandle(h);
    *size = done;
    return bytes;
}

static WCHAR* wide(const char* s) {
    if (!s)
        return NULL;
    const int n = MultiByteToWideChar(CP_ACP, 0, s, -1, NULL, 0);
    WCHAR* w = malloc(sizeof(WCHAR) * (size_t)n);
    MultiByteToWideChar(CP_ACP, 0, s, -1, w, n);
    return w;
}

static void readCase(const struct ProfileReadCase* c, const char* folder, int index) {
    char path[MAX_PATH];
    snprintf(path, sizeof path, "%s\\read%03d.ini", folder, index);
    const size_t size = c->headSize + c->pad + c->tailSize;
    char* file = malloc(size + 1);
    memcpy(file, c->head, c->headSize);
    memset(file + c->headSize, 'x', c->pad);
    memcpy(file + c->headSize + c->pad, c->tail, c->tailSize);
    if (!writeFile(path, file, size)) {
        printf("read %s cannot write %s\n", c->name, path);
        free(file);
        return;
    }
    free(file);

    char buffer[BUFFER_CHARS];
    memset(buffer, 0, sizeof buffer);
    const DWORD n = GetPrivateProfileStringA(c->section, c->key, Default, buffer, BUFFER_CHARS, path);
    printf("read %s A %lu ", c->name, (unsigned long)n);
    if (strcmp(buffer, Default) == 0) {
        fputs("default", stdout);
    } else {
        putchar('=');
        printBytes(buffer, n);
    }
    putchar('\n');

    WCHAR wbuffer[BUFFER_CHARS];
    memset(wbuffer, 0, sizeof wbuffer);
    WCHAR* wpath = wide(path);
    WCHAR* wsection = wide(c->section);
    WCHAR* wkey = wide(c->key);
    const DWORD wn = GetPrivateProfileStringW(wsection, wkey, DefaultW, wbuffer, BUFFER_CHARS, wpath);
    printf("read %s W %lu ", c->name, (unsigned long)wn);
    if (wcscmp(wbuffer, DefaultW) == 0) {
        fputs("default", stdout);
    } else {
        putchar('=');
        printUnits(wbuffer, wn);
    }
    putchar('\n');
    free(wpath);
    free(wsection);
    free(wkey);
}

static void writeCase(const struct ProfileWriteCase* c, const char* folder, int index) {
    char path[MAX_PATH];
    snprintf(path, sizeof path, "%s\\write%03d.ini", folder, index);
    if (!writeFile(path, c->head, c->headSize)) {
        printf("write %s cannot write %s\n", c->name, path);
        return;
    }
    printf("write %s ", c->name);
    for (int i = 0; i < 4 && c->writes[i].section; ++i) {
        const BOOL ok =
            WritePrivateProfileStringA(c->writes[i].section, c->writes[i].key, c->writes[i].value, path);
        printf(i ? ",%d" : "%d", ok ? 1 : 0);
    }
    WritePrivateProfileStringA(NULL, NULL, NULL, path); /* flush a cached file */
    size_t size = 0;
    char* bytes = readFile(path, &size);
    putchar(' ');
    if (bytes)
        printBytes(bytes, size);
    else
        fputs("(unreadable)", stdout);
    putchar('\n');
    free(bytes);
}

/* Every section and key as the reader finds them, in the file's order. */
static void dump(const char* file) {
    char path[MAX_PATH];
    if (!GetFullPathNameA(file, MAX_PATH, path, NULL))
        return;
    static char sections[65536];
    static char keys[65536];
    static char value[BUFFER_CHARS];
    GetPrivateProfileStringA(NULL, NULL, "", sections, sizeof sections, path);
    for (const char* s = sections; *s; s += strlen(s) + 1) {
        GetPrivateProfileStringA(s, NULL, "", keys, sizeof keys, path);
        for (const char* k = keys; *k; k += strlen(k) + 1) {
            const DWORD n = GetPrivateProfileStringA(s, k, Default, value, BUFFER_CHARS, path);
            printf("dump %s [", file);
            printBytes(s, strlen(s));
            putchar(']');
            printBytes(k, strlen(k));
            putchar('=');
            printBytes(value, n);
            putchar('\n');
        }
    }
}

int main(int argc, char** argv) {
    _setmode(_fileno(stdout), _O_BINARY); /* "\n" line ends, as on Linux */
    if (argc >= 2 && strcmp(argv[1], "dump") == 0) {
        for (int i = 2; i < argc; ++i)
            dump(argv[i]);
        return 0;
    }
    char folder[MAX_PATH];
    if (argc >= 2) {
        if (!GetFullPathNameA(argv[1], MAX_PATH, folder, NULL))
            return 2;
    } else {
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        snprintf(folder, sizeof folder, "%starnel-profile-probe-%lu", temp,
                 (unsigned long)GetCurrentProcessId());
    }
    CreateDirectoryA(folder, NULL);
    printf("acp %u\n", GetACP());
    const int reads = (int)(sizeof profileReadCases / sizeof profileReadCases[0]);
    const int writes = (int)(sizeof profileWriteCases / sizeof profileWriteCases[0]);
    for (int i = 0; i < reads; ++i)
        readCase(&profileReadCases[i], folder, i);
    for (int i = 0; i < writes; ++i)
        writeCase(&profileWriteCases[i], folder, i);
    return 0;
}
