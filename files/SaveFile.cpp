// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/SaveFile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <utility>

#if defined(_WIN32)
#include <QDir>

#include <string>

#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tarnel {

namespace {

SaveFile::Hook& hook() {
    static SaveFile::Hook h;
    return h;
}

bool failAt(SaveFile::Stage stage) {
    return hook() && hook()(stage);
}

#if !defined(_WIN32)
// A pipe or a device takes the bytes as they come; there is nothing to rename, and nothing to
// replace. Opening a FIFO waits for its reader, as any writer does.
std::optional<std::string> writeThrough(const QString& path, std::string_view bytes) {
    QFile file(path);
    if (failAt(SaveFile::Stage::Open) || !file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return SaveFile::failureMessage(path) + ": " + file.errorString().toLocal8Bit().toStdString();
    const char* data = bytes.data();
    auto size = static_cast<qint64>(bytes.size());
    while (size > 0) {
        const qint64 n = file.write(data, size);
        if (n <= 0)
            return SaveFile::failureMessage(path) + ": " + file.errorString().toLocal8Bit().toStdString();
        data += n;
        size -= n;
    }
    file.close();
    if (file.error() != QFileDevice::NoError)
        return SaveFile::failureMessage(path) + ": " + file.errorString().toLocal8Bit().toStdString();
    return std::nullopt;
}
#endif

constexpr int MaxLinkDepth = 40;

// The file a path leads to through symbolic links (the path itself when it is none, or is not there).
// A Windows shortcut (.lnk) is a file of its own, not a link.
QString followLinks(const QString& path) {
    QString p = path;
    for (int depth = 0; depth < MaxLinkDepth; ++depth) {
        const QFileInfo info(p);
        if (!info.isSymbolicLink())
            break;
        p = info.symLinkTarget();
    }
    return p;
}

#if !defined(_WIN32)

// Leftovers of saves of `name` that were killed in the moment of their rename: a temporary of a
// process that is no longer there (or of this one) is removed.
void removeLeftovers(int dir, const std::string& prefix) {
    DIR* listing = ::fdopendir(::dup(dir));
    if (!listing)
        return;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string entryName = entry->d_name;
        if (entryName.size() <= prefix.size() || entryName.compare(0, prefix.size(), prefix) != 0)
            continue;
        const std::string digits = entryName.substr(prefix.size());
        if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9)
            continue;
        const auto pid = static_cast<pid_t>(std::strtol(digits.c_str(), nullptr, 10));
        if (pid == ::getpid() || (::kill(pid, 0) != 0 && errno == ESRCH))
            ::unlinkat(dir, entryName.c_str(), 0);
    }
    ::closedir(listing);
}

bool writeAllFd(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Why not QSaveFile: it links its unnamed temporary under a random name and then renames that over
// the file, so a kill between the two leaves a whole copy under a name nothing ever removes.
std::optional<std::string> replaceFile(const QString& path, std::string_view bytes) {
    const QString fail = QString::fromStdString(SaveFile::failureMessage(path));
    const QFileInfo target(followLinks(path));
    const QByteArray folder = QFile::encodeName(target.absolutePath());
    const std::string name = QFile::encodeName(target.fileName()).toStdString();
    const std::string temporary =
        QFile::encodeName(SaveFile::temporaryPrefix(target.fileName())).toStdString() +
        std::to_string(::getpid());

    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return fail.toStdString();
    struct stat old {};
    const bool exists = ::fstatat(dir, name.c_str(), &old, 0) == 0;
    // A file its owner made read-only is not replaced behind its back, as a write to it would fail.
    if (exists && ::faccessat(dir, name.c_str(), W_OK, 0) != 0) {
        ::close(dir);
        return fail.toStdString();
    }
    removeLeftovers(dir, QFile::encodeName(SaveFile::temporaryPrefix(target.fileName())).toStdString());

    bool named = false;
    int fd = -1;
    auto cleanUp = [&] {
        if (fd >= 0)
            ::close(fd);
        if (named)
            ::unlinkat(dir, temporary.c_str(), 0);
        ::close(dir);
        return fail.toStdString();
    };
    if (failAt(SaveFile::Stage::Open))
        return cleanUp();
    const mode_t mode = exists ? (old.st_mode & 07777) : 0666;
#if defined(O_TMPFILE)
    // Unnamed until it is whole; linking it needs /proc (the file's own descriptor by name).
    if (::access("/proc/self/fd", X_OK) == 0)
        fd = ::openat(dir, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, exists ? 0600 : mode);
#endif
    if (fd < 0) {
        ::unlinkat(dir, temporary.c_str(), 0); // this process's own, from a save it could not finish
        fd = ::openat(dir, temporary.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, exists ? 0600 : mode);
        if (fd < 0)
            return cleanUp();
        named = true;
    }
    if (exists && ::fchmod(fd, mode) != 0)
        return cleanUp();
    if (failAt(SaveFile::Stage::Write)) {
        writeAllFd(fd, bytes.data(), bytes.size() / 2);
        return cleanUp();
    }
    if (!writeAllFd(fd, bytes.data(), bytes.size()) || ::fsync(fd) != 0)
        return cleanUp();

    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (!named && !exists) {
        // A new file: linked under its name at once, never under another.
        if (failAt(SaveFile::Stage::Commit))
            return cleanUp();
        if (::linkat(AT_FDCWD, self.c_str(), dir, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            ::fsync(dir);
            ::close(fd);
            ::close(dir);
            return std::nullopt;
        }
        if (errno != EEXIST)
            return cleanUp();
        // Someone made the file meanwhile: it is replaced like any existing one.
    }
    if (!named) {
        ::unlinkat(dir, temporary.c_str(), 0);
        if (::linkat(AT_FDCWD, self.c_str(), dir, temporary.c_str(), AT_SYMLINK_FOLLOW) != 0)
            return cleanUp();
        named = true;
    }
    if (exists && failAt(SaveFile::Stage::Commit))
        return cleanUp();
    if (::renameat(dir, temporary.c_str(), dir, name.c_str()) != 0)
        return cleanUp();
    named = false;
    ::fsync(dir);
    ::close(fd);
    ::close(dir);
    return std::nullopt;
}

#else // _WIN32

// The file's full path as the system names it (the Win32 rules applied: "..", separators, trailing
// dots and spaces). A device's name ("NUL", "CON", "COM1" in any folder) comes back as "\\.\NAME".
std::wstring fullPath(const QString& path) {
    const std::wstring given = QDir::toNativeSeparators(path).toStdWString();
    std::wstring full(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n =
            ::GetFullPathNameW(given.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (n == 0)
            return {};
        if (n < full.size()) {
            full.resize(n);
            return full;
        }
        full.resize(n);
    }
}

bool isDevice(const std::wstring& full) {
    return full.starts_with(L"\\\\.\\");
}

// The full path with the prefix that lifts MAX_PATH (the temporary file's name is longer than the
// file's, and a file near the limit must still be saved). Empty for a device, which the prefix
// would turn into a file of that name.
std::wstring systemPath(const QString& path) {
    const std::wstring full = fullPath(path);
    if (full.empty() || isDevice(full))
        return {};
    if (full.starts_with(L"\\\\?\\"))
        return full;
    if (full.starts_with(L"\\\\"))
        return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

// A device takes the bytes as they come, as a redirection to it would give them (NUL swallows
// them); it is opened by its device path, never made into a file of its name.
std::optional<std::string> writeThroughDevice(const QString& path, std::string_view bytes) {
    const std::string fail = SaveFile::failureMessage(path);
    const std::wstring device = fullPath(path);
    if (failAt(SaveFile::Stage::Open) || !isDevice(device))
        return fail;
    const HANDLE handle = ::CreateFileW(device.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                        nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return fail;
    const char* data = bytes.data();
    std::size_t size = bytes.size();
    bool written = true;
    while (size > 0 && written) {
        DWORD n = 0;
        written = ::WriteFile(handle, data, static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30)), &n,
                              nullptr) &&
                  n > 0;
        data += n;
        size -= n;
    }
    ::CloseHandle(handle);
    return written ? std::nullopt : std::optional<std::string>(fail);
}

// ".NAME.tarnel-save-" followed by a process id in decimal, and nothing else; Windows compares names
// without regard to case, and so does this.
bool isOwnTemporary(const std::wstring& entry, const std::wstring& prefix) {
    if (entry.size() <= prefix.size() || entry.size() > prefix.size() + 10)
        return false;
    if (::CompareStringOrdinal(entry.c_str(), static_cast<int>(prefix.size()), prefix.c_str(),
                               static_cast<int>(prefix.size()), TRUE) != CSTR_EQUAL)
        return false;
    for (std::size_t i = prefix.size(); i < entry.size(); ++i)
        if (entry[i] < L'0' || entry[i] > L'9')
            return false;
    return true;
}

// Leftovers of saves of the file that were killed after their temporary file was whole. A save
// holds its temporary file open from the moment it creates it to the moment it is renamed, and
// shares it with no one who would delete it, so opening it for deletion with nothing shared
// succeeds only for a file no running save has: that, not the process id in the name, tells a
// leftover from a save in progress (Windows gives a dead process's id to the next process at once,
// and a process that has it says nothing about the file).
void removeLeftovers(const std::wstring& folder, const std::wstring& prefix) {
    WIN32_FIND_DATAW entry;
    const std::wstring pattern = folder + L'\\' + prefix + L'*';
    const HANDLE listing =
        ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr, 0);
    if (listing == INVALID_HANDLE_VALUE)
        return;
    do {
        if ((entry.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0 ||
            !isOwnTemporary(entry.cFileName, prefix))
            continue;
        const std::wstring leftover = folder + L'\\' + entry.cFileName;
        const HANDLE file = ::CreateFileW(leftover.c_str(), DELETE, 0, nullptr, OPEN_EXISTING,
                                          FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (file != INVALID_HANDLE_VALUE)
            ::CloseHandle(file); // the last handle: the file is gone
    } while (::FindNextFileW(listing, &entry));
    ::FindClose(listing);
}

bool writeAllHandle(HANDLE file, const char* data, std::size_t size) {
    while (size > 0) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
        DWORD written = 0;
        if (!::WriteFile(file, data, chunk, &written, nullptr) || written == 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

bool markForDeletion(HANDLE file, bool deleted) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = deleted ? TRUE : FALSE;
    return ::SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition) != 0;
}

// Why not QSaveFile: its temporary file has a random name nothing ever removes, left whole beside
// the file by a save killed before its rename. Why MoveFileExW and not ReplaceFileW: the rename is
// one step of the file system, the file is the old one or the new one at every moment, and every
// failure leaves the old file under its name; ReplaceFileW is several steps, and some of its
// failures leave the file under another name or none. What it would keep besides the text, this
// keeps itself (the attributes and the time the file was made); an access list given to the file
// itself, not inherited from its folder, is not carried over.
std::optional<std::string> replaceFile(const QString& path, std::string_view bytes) {
    const std::string fail = SaveFile::failureMessage(path);
    const std::wstring file = systemPath(followLinks(path));
    const std::size_t slash = file.rfind(L'\\');
    if (file.empty() || slash == std::wstring::npos || slash + 1 == file.size())
        return fail;
    const std::wstring folder = file.substr(0, slash);
    const std::wstring prefix =
        SaveFile::temporaryPrefix(QString::fromStdWString(file.substr(slash + 1))).toStdWString();
    const std::wstring temporary = folder + L'\\' + prefix + std::to_wstring(::GetCurrentProcessId());

    WIN32_FILE_ATTRIBUTE_DATA old{};
    const bool exists = ::GetFileAttributesExW(file.c_str(), GetFileExInfoStandard, &old) != 0;
    // A file its owner made read-only is not replaced behind its back, as a write to it would fail.
    if (exists && (old.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0)
        return fail;
    removeLeftovers(folder, prefix);

    if (failAt(SaveFile::Stage::Open))
        return fail;
    // Hidden while it is there; readable by others, deletable by no one but this save.
    const HANDLE temp =
        ::CreateFileW(temporary.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                      CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (temp == INVALID_HANDLE_VALUE)
        return fail;
    auto discard = [&] {
        markForDeletion(temp, true);
        ::CloseHandle(temp);
        return fail;
    };
    // Marked for deletion until the rename: the system deletes it when its last handle closes, which
    // a killed process's handles do, so a save killed while it writes leaves nothing. Where the
    // mark is refused, the next save removes what a killed one left.
    const bool marked = markForDeletion(temp, true);
    if (failAt(SaveFile::Stage::Write)) {
        writeAllHandle(temp, bytes.data(), bytes.size() / 2);
        return discard();
    }
    // Every byte must be on the disk before the file is replaced: a short write (a full disk) is
    // a failure, not a shorter file.
    LARGE_INTEGER size{};
    if (!writeAllHandle(temp, bytes.data(), bytes.size()) || !::FlushFileBuffers(temp) ||
        !::GetFileSizeEx(temp, &size) || static_cast<std::size_t>(size.QuadPart) != bytes.size())
        return discard();
    if (marked && !markForDeletion(temp, false))
        return discard();
    if (failAt(SaveFile::Stage::Commit))
        return discard();
    // The file's own attributes (hidden, system, not indexed) and the time it was made are kept; the
    // temporary file's hidden is not passed on to a file that was not.
    FILE_BASIC_INFO basic{};
    constexpr DWORD Kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    basic.FileAttributes = (exists ? old.dwFileAttributes & Kept : 0) | FILE_ATTRIBUTE_ARCHIVE;
    if (exists) {
        basic.CreationTime.LowPart = old.ftCreationTime.dwLowDateTime;
        basic.CreationTime.HighPart = static_cast<LONG>(old.ftCreationTime.dwHighDateTime);
    }
    if (!::SetFileInformationByHandle(temp, FileBasicInfo, &basic, sizeof basic))
        return discard();
    // Refused for a file another program holds open without sharing its deletion, as for one
    // made read-only meanwhile: the file stays as it was.
    if (!::MoveFileExW(temporary.c_str(), file.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return discard();
    ::CloseHandle(temp);
    return std::nullopt;
}

#endif

} // namespace

QString SaveFile::temporaryPrefix(const QString& fileName) {
    return QLatin1Char('.') + fileName + QStringLiteral(".tarnel-save-");
}

void SaveFile::setHook(Hook h) {
    hook() = std::move(h);
}

std::string SaveFile::failureMessage(const QString& path) {
    return "Unable to write to " + path.toLocal8Bit().toStdString();
}

SaveFile::Target SaveFile::target(const QString& path) {
#if defined(_WIN32)
    if (isDevice(fullPath(path)))
        return Target::Stream; // NUL, CON, COM1, wherever the name stands
    const QFileInfo info(path);
    if (!info.exists() || info.isFile())
        return Target::File;
    return info.isDir() ? Target::Folder : Target::Other;
#else
    // stat follows links: /dev/stdout is what standard output is (a pipe, a terminal or a file).
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return Target::File; // not there (or not reachable): the atomic save says why it fails
    if (S_ISREG(st.st_mode))
        return Target::File;
    if (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode))
        return Target::Stream;
    return S_ISDIR(st.st_mode) ? Target::Folder : Target::Other;
#endif
}

std::optional<std::string> SaveFile::write(const QString& path, std::string_view bytes) {
    switch (target(path)) {
    case Target::File:
        break;
    case Target::Stream:
#if defined(_WIN32)
        return writeThroughDevice(path, bytes);
#else
        return writeThrough(path, bytes);
#endif
    case Target::Folder:
        return failureMessage(path) + ": it is a folder";
    case Target::Other:
        return failureMessage(path) + ": it is not a file, a pipe or a character device";
    }
    return replaceFile(path, bytes);
}

FileRead readFileBounded(const QString& path, qint64 maxSize) {
    FileRead result;
    const QFileInfo info(path);
    if (!info.exists())
        return result;
    result.status = FileRead::Status::Unreadable;
    // Only regular files: opening a pipe or a device could block or never end.
    if (!info.isFile() || info.size() > maxSize)
        return result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return result;
    const QByteArray data = file.read(std::min(maxSize, file.size()) + 1); // it may have grown since
    if (data.size() > maxSize || file.error() != QFileDevice::NoError)
        return result;
    result.bytes.assign(data.constData(), static_cast<std::size_t>(data.size()));
    result.status = FileRead::Status::Read;
    return result;
}

} // namespace tarnel
