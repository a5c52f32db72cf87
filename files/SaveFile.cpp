// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/SaveFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <utility>

#if !defined(_WIN32)
#include <sys/stat.h>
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

} // namespace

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
