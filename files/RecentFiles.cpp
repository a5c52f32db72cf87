// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/RecentFiles.h"

#include <QFileInfo>
#include <QSettings>

#include <memory>

namespace tarnel {

namespace {

// Keeps the list of recent paths under one key of an INI file, opened anew through storage() for
// each call, so a change of the test file takes effect at the next call.
const QString Key = QStringLiteral("RecentFiles");

QString& testFile() {
    static QString path;
    return path;
}

std::unique_ptr<QSettings> storage() {
    QString file = testFile();
    if (file.isEmpty())
        file = qEnvironmentVariable("TARNEL_RECENT_FILES");
    if (!file.isEmpty())
        return std::make_unique<QSettings>(file, QSettings::IniFormat);
    // A file of its own (on Windows too), so the list never mixes with the remembered port.
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Quillon"),
                                       QStringLiteral("tarnel-programmer"));
}

} // namespace

// Cut to MaxCount last, so that empty or repeated entries in the file do not take the place of
// real ones.
QStringList RecentFiles::list() {
    QStringList files = storage()->value(Key).toStringList();
    files.removeAll(QString());
    files.removeDuplicates();
    return files.mid(0, MaxCount);
}

void RecentFiles::add(const QString& path) {
    if (path.isEmpty())
        return;
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QStringList files = list();
    // Compared as text: the same file reached through a link stays a separate entry.
    files.removeAll(absolute);
    files.prepend(absolute);
    auto s = storage();
    s->setValue(Key, files.mid(0, MaxCount));
    // Written out at once rather than left to the destructor.
    s->sync();
}

void RecentFiles::setFileForTesting(const QString& path) {
    testFile() = path;
}

QString RecentFiles::location() {
    return storage()->fileName();
}

} // namespace tarnel
