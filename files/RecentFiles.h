// SPDX-License-Identifier: GPL-3.0-or-later
// The configuration files opened or saved last, offered again from the Open button: kept between
// runs in a settings file of the programmer's own, apart from the remembered port.
#pragma once

#include <QString>
#include <QStringList>

namespace tarnel {

class RecentFiles {
public:
    static constexpr int MaxCount = 8;

    // The files, the most recent first, at most MaxCount, each once.
    static QStringList list();
    // Puts path (made absolute) at the front; an earlier place of the same file is dropped.
    static void add(const QString& path);

    // Tests keep the list in this INI file instead; an empty path goes back to the real one. The
    // environment variable TARNEL_RECENT_FILES names such a file too; this setting takes precedence.
    static void setFileForTesting(const QString& path);
    static QString location();
};

} // namespace tarnel
