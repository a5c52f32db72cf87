// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/RecentFiles.h"

#include "link/PortStore.h"

#include <QFileInfo>
#include <QSettings>

#include <memory>

namespace tarnel {

namespace {

const QString ListKey = QStringLiteral("RecentFiles");
const QString FolderKey = QStringLiteral("LastFolder");

} // namespace

QStringList RecentFiles::list() {
    // The stored list is cleaned on each read, so blank or repeated entries, or more than MaxCount
    // of them, never reach the caller.
    QStringList files = PortStore::userPreferences()->value(ListKey).toStringList();
    files.removeAll(QString());
    files.removeDuplicates();
    return files.mid(0, MaxCount);
}

void RecentFiles::add(const QString& path) {
    if (path.isEmpty())
        return;
    const QFileInfo file(path);
    const QString absolute = file.absoluteFilePath();
    QStringList files = list();
    // Removing before prepending moves a known file to the front: adding C to A, B, C gives C, A,
    // B. Paths are compared as text.
    files.removeAll(absolute);
    files.prepend(absolute);
    auto s = PortStore::userPreferences();
    // Prepending to a full list makes nine entries; the cut drops the oldest.
    s->setValue(ListKey, files.mid(0, MaxCount));
    s->setValue(FolderKey, file.absolutePath());
    s->sync();
}

QString RecentFiles::lastFolder() {
    return PortStore::userPreferences()->value(FolderKey).toString();
}

} // namespace tarnel
