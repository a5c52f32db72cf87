// SPDX-License-Identifier: GPL-3.0-or-later
// Where the chosen port is remembered between runs: "COM" (string) and "COMI" (integer) under the
// key "\Software\Quillon" in the Windows registry, elsewhere in a user settings file.
#pragma once

#include "link/PortChoice.h"

#include <QString>

#include <memory>
#include <optional>

class QSettings;

namespace tarnel {

class PortStore {
public:
    // The stored values (empty name and -1 for a value not stored); nullopt when the storage
    // cannot be opened. On Windows the user's key is read when it holds a value, else the machine's.
    static std::optional<StoredPort> read();

    // Stores both values; false when the storage cannot be written (nothing is reported). On Windows
    // the machine key HKEY_LOCAL_MACHINE\Software\Quillon, and where an ordinary user may not write
    // it, the same key under HKEY_CURRENT_USER, so the choice is remembered for every user.
    static bool write(const StoredPort& port);

    // Tests (and runs that must leave the user's settings alone) keep the values in this INI file
    // instead; an empty path goes back to the real storage. The environment variable
    // TARNEL_PORT_SETTINGS names such a file too; the setting made here takes precedence.
    static void setFileForTesting(const QString& path);

    // Where the values are kept: the INI file or the registry key.
    static QString location();

    // The user's own preferences of the programmer, beside the remembered port (the test file when
    // one is set): for choices such as verify after sending.
    static std::unique_ptr<QSettings> userPreferences();
};

} // namespace tarnel
