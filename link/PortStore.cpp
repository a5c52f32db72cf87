// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/PortStore.h"

#include <QSettings>

#include <memory>

namespace tarnel {

namespace {

// Handed out by reference so that setFileForTesting() can assign through it; as a function-local
// static it is built on first use.
QString& testFile() {
    static QString path;
    return path;
}

// Looked up afresh on every call, so a changed override takes effect at the next read or write. An
// empty result means the real storage.
QString overrideFile() {
    if (!testFile().isEmpty())
        return testFile();
    return qEnvironmentVariable("TARNEL_PORT_SETTINGS");
}

#ifdef Q_OS_WIN
// The 32-bit view of the registry, where the earlier 32-bit programmer kept these values.
constexpr QSettings::Format RegistryFormat = QSettings::Registry32Format;
const QString MachineKey = QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\Quillon");
const QString UserKey = QStringLiteral("HKEY_CURRENT_USER\\Software\\Quillon");
#endif

std::unique_ptr<QSettings> userSettings() {
    const QString file = overrideFile();
    if (!file.isEmpty())
        return std::make_unique<QSettings>(file, QSettings::IniFormat);
#ifdef Q_OS_WIN
    return std::make_unique<QSettings>(UserKey, RegistryFormat);
#else
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Quillon"));
#endif
}

#ifdef Q_OS_WIN
bool holdsValues(const QSettings& s) {
    return s.contains(QStringLiteral("COM")) || s.contains(QStringLiteral("COMI"));
}
#endif

// A missing COM reads as an empty name. A COMI that is missing or not a number becomes -1: "3"
// gives 3, "abc" gives -1.
std::optional<StoredPort> readFrom(const QSettings& s) {
    if (s.status() != QSettings::NoError)
        return std::nullopt;
    StoredPort port;
    port.COM = s.value(QStringLiteral("COM")).toString().toStdString();
    bool ok = false;
    const int position = s.value(QStringLiteral("COMI")).toInt(&ok);
    port.COMI = ok ? position : -1;
    return port;
}

bool writeTo(QSettings& s, const StoredPort& port) {
    if (!s.isWritable())
        return false;
    s.setValue(QStringLiteral("COM"), QString::fromStdString(port.COM));
    s.setValue(QStringLiteral("COMI"), static_cast<int>(port.COMI));
    // setValue() only changes the settings in memory; without the sync, the status below could not
    // show a failed write.
    s.sync();
    return s.status() == QSettings::NoError;
}

} // namespace

void PortStore::setFileForTesting(const QString& path) {
    testFile() = path;
}

std::unique_ptr<QSettings> PortStore::userPreferences() {
    return userSettings();
}

QString PortStore::location() {
    const QString file = overrideFile();
    if (!file.isEmpty())
        return file;
#ifdef Q_OS_WIN
    return MachineKey;
#else
    return userSettings()->fileName();
#endif
}

std::optional<StoredPort> PortStore::read() {
    auto user = userSettings();
#ifdef Q_OS_WIN
    // Both values come from one key and are never mixed: a user key holding only COM gives COMI
    // -1, even if the machine key has a position.
    if (overrideFile().isEmpty() && !holdsValues(*user)) {
        const QSettings machine(MachineKey, RegistryFormat);
        return readFrom(machine);
    }
#endif
    return readFrom(*user);
}

bool PortStore::write(const StoredPort& port) {
#ifdef Q_OS_WIN
    // With an override file set, the machine key must stay untouched, so control goes straight to
    // the fallback below, where userSettings() opens that file.
    if (overrideFile().isEmpty()) {
        QSettings machine(MachineKey, RegistryFormat);
        if (writeTo(machine, port)) {
            // The user's key is read first: values left there by an earlier run would hide these.
            QSettings user(UserKey, RegistryFormat);
            if (holdsValues(user)) {
                user.remove(QStringLiteral("COM"));
                user.remove(QStringLiteral("COMI"));
            }
            return true;
        }
    }
#endif
    // Reached with an override file, or on Windows when the machine key refused the values;
    // elsewhere this is the only path.
    auto user = userSettings();
    return writeTo(*user, port);
}

} // namespace tarnel
