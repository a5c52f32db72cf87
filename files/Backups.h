// SPDX-License-Identifier: GPL-3.0-or-later
// Backups of what went to and came from the dialer: every completed read and every configuration
// sent is kept as a .tnl file in the user's data folder, with the serial traces beside them.
#pragma once

#include "form/Settings.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <string>

namespace tarnel {

constexpr int BackupKeepDays = 365;
constexpr int TraceKeepCount = 10;

class Backups {
public:
    enum class Kind { Read, Sent };

    // The folder: the user's data folder + "/tarnel/backups" (the command line's AppDataLocation, shared
    // with the window), or the folder the environment
    // variable TARNEL_BACKUP_DIR names (tests, and runs that must leave the user's folders alone).
    static QString folder();

    // Saves the form as "yyyy-MM-dd_HHmm-ss_read.tnl" (or _sent) in the folder, made when missing;
    // a second one in the same second gets "-2", "-3" ... With the name of the file the form comes
    // from, that name follows ("..._sent_site.tnl"). Returns the path, or the failure message.
    struct Result {
        QString path;
        std::optional<std::string> error;
    };
    static Result save(const Settings& settings, Kind kind,
                       const QDateTime& now = QDateTime::currentDateTime(), const QString& formFile = {});

    // Writes a serial trace as "yyyy-MM-dd_HHmm-ss_TITLE.trace" in the folder and keeps only the
    // newest TraceKeepCount of the traces so named (with this TITLE) there. Any other file, and
    // `spare` (the trace the user named, which may lie in the folder), is never removed.
    static Result saveTrace(const std::string& text, const QString& title,
                            const QDateTime& now = QDateTime::currentDateTime(), const QString& spare = {});

    // Removes the backups whose name says they are older than BackupKeepDays. Files of other names
    // are never touched. Returns how many were removed.
    static int prune(const QDateTime& now = QDateTime::currentDateTime());
};

} // namespace tarnel
