// SPDX-License-Identifier: GPL-3.0-or-later
// The window's preferences beside the remembered port, in the same one store (PortStore's user
// preferences: a settings file, the registry on Windows; TARNEL_PORT_SETTINGS names a file of its
// own for tests): the configuration files opened or saved last, which the Open button offers again,
// and the folder the file dialogs start in when no file is open.
#pragma once

#include <QString>
#include <QStringList>

namespace tarnel {

class RecentFiles {
public:
    static constexpr int MaxCount = 8;

    // The files, the most recent first, at most MaxCount, each once.
    static QStringList list();
    // Puts path (made absolute) at the front; an earlier place of the same file is dropped. Its
    // folder becomes the last folder.
    static void add(const QString& path);

    // The folder of the configuration file last opened or saved; empty before any.
    static QString lastFolder();
};

} // namespace tarnel
