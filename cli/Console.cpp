// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Console.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <shellapi.h>
#endif

namespace tarnel {

#ifdef _WIN32

namespace {

// GetConsoleMode succeeds only on a console handle, so a file or a pipe gives null here. writeText
// and prepareConsole both decide by this result.
HANDLE consoleOf(std::FILE* stream) {
    HANDLE h = reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(stream)));
    DWORD mode = 0;
    return h != INVALID_HANDLE_VALUE && ::GetConsoleMode(h, &mode) ? h : nullptr;
}

std::string toUtf8(const wchar_t* text) {
    // Length -1 makes the count include the closing null: "ab" gives 3, an empty text 1 and a
    // failure 0. Both of the last two return an empty string.
    const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (bytes <= 1)
        return {};
    // Sized without the null; the second call writes that null onto the string's own terminator.
    std::string out(static_cast<std::size_t>(bytes - 1), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), bytes, nullptr, nullptr);
    return out;
}

} // namespace

void writeText(std::FILE* stream, std::string_view text) {
    if (text.empty())
        return;
    if (HANDLE console = consoleOf(stream)) {
        const int length = static_cast<int>(text.size());
        // With MB_ERR_INVALID_CHARS malformed UTF-8 gives 0 instead of replacement characters, and
        // the text then falls through to fwrite byte for byte.
        const int wide =
            ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), length, nullptr, 0);
        if (wide > 0) {
            std::wstring utf16(static_cast<std::size_t>(wide), L'\0');
            ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), length, utf16.data(), wide);
            std::fflush(stream); // what printf wrote before comes first
            DWORD written = 0;
            // A failed console write also falls through to fwrite, so the text gets a second way
            // out.
            if (::WriteConsoleW(console, utf16.data(), static_cast<DWORD>(wide), &written, nullptr))
                return;
        }
    }
    std::fwrite(text.data(), 1, text.size(), stream);
}

std::vector<std::string> utf8Arguments(int argc, char** argv) {
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    // The system's split is used only when it agrees with the run-time's argc; otherwise argv is
    // passed on unconverted. The array is one block from the system, freed with LocalFree on both
    // paths.
    if (!wide || count != argc) {
        if (wide)
            ::LocalFree(wide);
        return std::vector<std::string>(argv, argv + argc);
    }
    std::vector<std::string> args;
    for (int i = 0; i < count; ++i)
        args.push_back(toUtf8(wide[i]));
    ::LocalFree(wide);
    return args;
}

void prepareConsole() {
    // Lines end in \n as on every system: the C run-time's text mode would make them \r\n.
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::_setmode(::_fileno(stderr), _O_BINARY);
    // One console among the two streams is enough, since the output code page belongs to the
    // console and not to a stream.
    if (consoleOf(stdout) || consoleOf(stderr))
        ::SetConsoleOutputCP(CP_UTF8);
}

#else

void writeText(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
}

std::vector<std::string> utf8Arguments(int argc, char** argv) {
    return std::vector<std::string>(argv, argv + argc);
}

void prepareConsole() {}

#endif

} // namespace tarnel
