// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/SaveFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <utility>

#if !defined(_WIN32)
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

#if defined(_WIN32)
bool writeAll(QSaveFile& file, const char* data, qint64 size) {
    while (size > 0) {
        const qint64 n = file.write(data, size);
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}
#endif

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

#if !defined(_WIN32)

constexpr int MaxLinkDepth = 40;

// The file a path leads to through symbolic links (the path itself when it is none, or is not there).
QString followLinks(const QString& path) {
    QString p = path;
    for (int depth = 0; depth < MaxLinkDepth; ++depth) {
        const QFileInfo info(p);
        if (!info.isSymLink())
            break;
        p = info.symLinkTarget();
    }
    return p;
}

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
    const QFileInfo info(path);
    if (!info.exists() || info.isFile())
        return Target::File;
    return info.isDir() ? Target::Folder : Target::Stream; // NUL, CON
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
        return writeThrough(path, bytes);
    case Target::Folder:
        return failureMessage(path) + ": it is a folder";
    case Target::Other:
        return failureMessage(path) + ": it is not a file, a pipe or a character device";
    }
#if !defined(_WIN32)
    return replaceFile(path, bytes);
#else
    QSaveFile file(path);
    if (failAt(Stage::Open) || !file.open(QIODevice::WriteOnly))
        return failureMessage(path);
    const auto size = static_cast<qint64>(bytes.size());
    if (failAt(Stage::Write)) {
        writeAll(file, bytes.data(), size / 2);
        file.cancelWriting();
        return failureMessage(path);
    }
    // A write the system cuts short after some bytes (a full disk, a file size limit) is not
    // always reported as an error, and commit would then put the truncated text in the file's
    // place: the temporary file must hold every byte before it replaces anything.
    if (!writeAll(file, bytes.data(), size) || !file.flush() || file.size() != size) {
        file.cancelWriting();
        return failureMessage(path);
    }
    if (failAt(Stage::Commit)) {
        file.cancelWriting();
        file.commit(); // discards the temporary file
        return failureMessage(path);
    }
    if (!file.commit())
        return failureMessage(path);
    return std::nullopt;
#endif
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
