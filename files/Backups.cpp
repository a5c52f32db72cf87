// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/Backups.h"

#include "files/FileCommands.h"
#include "files/SaveFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace tarnel {

namespace {

const QString StampFormat = QStringLiteral("yyyy-MM-dd_HHmm-ss");

// A free name "STAMP_SUFFIX.EXT", "STAMP_SUFFIX-2.EXT", ... in dir.
QString freeName(const QDir& dir, const QDateTime& now, const QString& suffix, const QString& ext) {
    const QString base = now.toString(StampFormat) + QLatin1Char('_') + suffix;
    QString name = base + ext;
    for (int n = 2; QFileInfo::exists(dir.filePath(name)); ++n)
        name = base + QLatin1Char('-') + QString::number(n) + ext;
    return dir.filePath(name);
}

std::optional<QDir> makeFolder(std::string& error) {
    const QString path = Backups::folder();
    if (path.isEmpty() || !QDir().mkpath(path)) {
        error = "Unable to create the backup folder " + path.toStdString();
        return std::nullopt;
    }
    return QDir(path);
}

} // namespace

QString Backups::folder() {
    const QString overridden = qEnvironmentVariable("TARNEL_BACKUP_DIR");
    if (!overridden.isEmpty())
        return overridden;
    // The application's data folder under one name for the window and the command line alike (the
    // two programs' own names differ, and so would their AppDataLocation).
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return data.isEmpty() ? QString() : data + QStringLiteral("/tarnel/backups");
}

Backups::Result Backups::save(const Settings& settings, Kind kind, const QDateTime& now,
                              const QString& formFile) {
    Result result;
    std::string error;
    const auto dir = makeFolder(error);
    if (!dir) {
        result.error = error;
        return result;
    }
    QString suffix = kind == Kind::Read ? QStringLiteral("read") : QStringLiteral("sent");
    if (const QString base = QFileInfo(formFile).completeBaseName(); !base.isEmpty())
        suffix += QLatin1Char('_') + base;
    result.path = freeName(*dir, now, suffix, QStringLiteral(".tnl"));
    result.error = saveSettingsFile(result.path, settings);
    return result;
}

Backups::Result Backups::saveTrace(const std::string& text, const QString& title, const QDateTime& now,
                                   const QString& spare) {
    Result result;
    std::string error;
    const auto dir = makeFolder(error);
    if (!dir) {
        result.error = error;
        return result;
    }
    result.path = freeName(*dir, now, title, QStringLiteral(".trace"));
    result.error = SaveFile::write(result.path, text);
    if (result.error)
        return result;
    // Only the traces this call writes, by their own name: a trace the user saved or named (the
    // folder is where "Save trace..." starts) is never removed. Names begin with the time, so the
    // name order is the age order.
    const QRegularExpression own(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}_\\d{4}-\\d{2}_") +
                                 QRegularExpression::escape(title) + QStringLiteral("(-\\d+)?\\.trace$"));
    QStringList traces;
    for (const QString& name : dir->entryList({QStringLiteral("*.trace")}, QDir::Files, QDir::Name))
        if (own.match(name).hasMatch() &&
            (spare.isEmpty() ||
             QFileInfo(dir->filePath(name)).absoluteFilePath() != QFileInfo(spare).absoluteFilePath()))
            traces << name;
    while (traces.size() > TraceKeepCount)
        QFile::remove(dir->filePath(traces.takeFirst()));
    return result;
}

int Backups::prune(const QDateTime& now) {
    const QString path = folder();
    if (path.isEmpty())
        return 0;
    const QDir dir(path);
    static const QRegularExpression name(
        QStringLiteral("^(\\d{4}-\\d{2}-\\d{2}_\\d{4}-\\d{2})_(read|sent)(_.+?)?(-\\d+)?\\.tnl$"));
    const QDateTime limit = now.addDays(-BackupKeepDays);
    int removed = 0;
    for (const QString& file : dir.entryList({QStringLiteral("*.tnl")}, QDir::Files)) {
        const auto match = name.match(file);
        if (!match.hasMatch())
            continue;
        const QDateTime stamp = QDateTime::fromString(match.captured(1), StampFormat);
        if (stamp.isValid() && stamp < limit && QFile::remove(dir.filePath(file)))
            ++removed;
    }
    return removed;
}

} // namespace tarnel
