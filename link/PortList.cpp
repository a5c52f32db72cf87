// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/PortList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#ifdef Q_OS_WIN
#include "link/WinPortList.h"
#elif !defined(Q_OS_LINUX)
#include <QSerialPortInfo>
#endif

#include <algorithm>
#include <string_view>

namespace tarnel {

namespace {

// Builds the list of serial ports to choose from. On Linux each suitable entry of the tty class
// folder becomes a PortInfo, described from its sysfs links and then sorted; other systems use
// their own listing. systemPorts picks the way, asking a source set for testing first, and
// systemPortNames and portChoices reduce its result to names.
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// "ttyS2" before "ttyS10": names compared with their digit runs as numbers.
bool naturalLess(const std::string& a, const std::string& b) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            // Leading zeros are skipped but the last digit stays, so "0" is still a number and
            // "007" equals "7".
            while (i + 1 < a.size() && a[i] == '0' && isDigit(a[i + 1]))
                ++i;
            while (j + 1 < b.size() && b[j] == '0' && isDigit(b[j + 1]))
                ++j;
            std::size_t ei = i;
            std::size_t ej = j;
            while (ei < a.size() && isDigit(a[ei]))
                ++ei;
            while (ej < b.size() && isDigit(b[ej]))
                ++ej;
            const std::string_view na(a.data() + i, ei - i);
            const std::string_view nb(b.data() + j, ej - j);
            // Without leading zeros the longer run is the larger number, and runs of equal length
            // compare as text. For "ttyS2" and "ttyS10" the sizes are 1 and 2, so the first is
            // less. Nothing is converted, so long runs cannot overflow.
            if (na.size() != nb.size())
                return na.size() < nb.size();
            if (na != nb)
                return na < nb;
            i = ei;
            j = ej;
            continue;
        }
        if (a[i] != b[j])
            return a[i] < b[j];
        ++i;
        ++j;
    }
    // At least one name is used up here, and the one with less left comes first: "ttyS" before
    // "ttyS0". Equal names give false, as std::sort requires.
    return a.size() - i < b.size() - j;
}

// Drops nameless ports and keeps the first port of a given name, with its description.
void addOnce(std::vector<PortInfo>& ports, PortInfo port) {
    if (port.name.empty())
        return;
    for (const PortInfo& p : ports)
        if (p.name == port.name)
            return;
    ports.push_back(std::move(port));
}

std::vector<std::string> namesOf(const std::vector<PortInfo>& ports) {
    std::vector<std::string> names;
    for (const PortInfo& p : ports)
        names.push_back(p.name);
    return names;
}

// One shared source, empty until a test sets it; systemPorts takes empty to mean the real system.
PortSource& portSource() {
    static PortSource source;
    return source;
}

// Gives an empty string when the file cannot be opened, which lets the caller try its next choice.
QString firstLine(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.read(256)).section(QLatin1Char('\n'), 0, 0).trimmed();
}

// The chips of the usual USB serial adapters, by the kernel driver that serves them.
QString chipOfDriver(const QString& driver) {
    static const std::pair<const char*, const char*> chips[] = {
        {"ch341-uart", "CH340"}, {"ftdi_sio", "FTDI"}, {"cp210x", "CP210x"},
        {"pl2303", "PL2303"},    {"ch343", "CH343"},   {"ark3116", "ARK3116"},
    };
    for (const auto& [name, chip] : chips)
        if (driver == QLatin1String(name))
            return QString::fromUtf8(chip);
    return {};
}

// What sysfs tells of a terminal's device: the USB device above it (its idVendor file marks it) with
// its product name and the driver's chip, or the kind of a built-in or Bluetooth port.
void describeFromSysfs(PortInfo& port, const QString& entryPath) {
    // Resolving the links leads to the real device folder, whose parents can then be climbed. The
    // path is empty when there is no device.
    const QString device = QFileInfo(entryPath + QLatin1String("/device")).canonicalFilePath();
    const QString driver =
        QFileInfo(QFileInfo(entryPath + QLatin1String("/device/driver")).symLinkTarget()).fileName();
    QString usbDevice;
    QDir up(device);
    // Looks at the device folder and at most three parents. For a ttyUSB0 under 1-2/1-2:1.0 the
    // idVendor file turns up at level 2, in 1-2. The test for an empty path matters because an
    // empty QDir means the current folder.
    for (int level = 0; !device.isEmpty() && level < 4; ++level) {
        if (QFileInfo::exists(up.filePath(QStringLiteral("idVendor")))) {
            usbDevice = up.path();
            break;
        }
        if (!up.cdUp())
            break;
    }
    const QString name = QString::fromStdString(port.name);
    if (!usbDevice.isEmpty()) {
        port.usb = true;
        // The chip name is preferred, then the product text, then the bare driver name; with none
        // of them the description is just "USB serial".
        QString what = chipOfDriver(driver);
        if (what.isEmpty())
            what = firstLine(usbDevice + QLatin1String("/product"));
        if (what.isEmpty())
            what = driver;
        port.description =
            what.isEmpty() ? std::string("USB serial") : "USB serial (" + what.toStdString() + ")";
    } else if (name.startsWith(QLatin1String("rfcomm"))) {
        port.description = "Bluetooth serial";
    } else if (name.startsWith(QLatin1String("ttyS"))) {
        port.description = "built-in serial port";
    }
}

} // namespace

std::vector<std::string> portNamesFromSysfs(const QString& ttyClassFolder) {
    return namesOf(portsFromSysfs(ttyClassFolder));
}

std::vector<PortInfo> portsFromSysfs(const QString& ttyClassFolder) {
    std::vector<PortInfo> ports;
    const QDir folder(ttyClassFolder);
    for (const QString& entry : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System)) {
        const QString path = folder.filePath(entry);
        // Bluetooth ports are let through even without a device link.
        const bool bluetooth = entry.startsWith(QLatin1String("rfcomm"));
        // Virtual consoles and pseudo-terminals have no device behind them.
        if (!bluetooth && !QFileInfo::exists(path + QLatin1String("/device")))
            continue;
        QFile type(path + QLatin1String("/type"));
        // Only a type file that reads 0 excludes a port; one without such a file stays.
        if (type.open(QIODevice::ReadOnly) && type.readAll().trimmed() == "0")
            continue; // a UART slot with no UART
        PortInfo port{entry.toStdString(), {}, false};
        describeFromSysfs(port, path);
        addOnce(ports, std::move(port));
    }
    // The order also matters to preferredPortIndex, which takes the first USB port of the list it
    // is given.
    std::sort(ports.begin(), ports.end(),
              [](const PortInfo& a, const PortInfo& b) { return naturalLess(a.name, b.name); });
    return ports;
}

// Passing an empty source brings back the system's own list.
void setPortSourceForTesting(PortSource source) {
    portSource() = std::move(source);
}

std::vector<PortInfo> systemPorts() {
    if (portSource())
        return portSource()();
#ifdef Q_OS_LINUX
    return portsFromSysfs(QStringLiteral("/sys/class/tty"));
#elif defined(Q_OS_WIN)
    return windowsSystemPorts();
#else
    std::vector<PortInfo> ports;
    // A vendor identifier is taken as the sign of a USB port.
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        addOnce(ports, PortInfo{info.portName().toStdString(), info.description().toStdString(),
                                info.hasVendorIdentifier()});
    return ports;
#endif
}

std::vector<std::string> systemPortNames() {
    return namesOf(systemPorts());
}

std::vector<std::string> portChoices() {
    std::vector<std::string> names = systemPortNames();
    // Added last, so the real ports keep their positions and the list is never empty.
    names.emplace_back(DemoPortName);
    return names;
}

} // namespace tarnel
