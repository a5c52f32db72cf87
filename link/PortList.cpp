#include "link/PortList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSerialPortInfo>

#include <algorithm>
#include <string_view>

namespace tarnel {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// "ttyS2" before "ttyS10": names compared with their digit runs as numbers.
bool naturalLess(const std::string& a, const std::string& b) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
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
    return a.size() - i < b.size() - j;
}

void addOnce(std::vector<std::string>& names, const std::string& name) {
    if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end())
        names.push_back(name);
}

} // namespace

std::vector<std::string> portNamesFromSysfs(const QString& ttyClassFolder) {
    std::vector<std::string> names;
    const QDir folder(ttyClassFolder);
    for (const QString& entry : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System)) {
        const QString path = folder.filePath(entry);
        const bool bluetooth = entry.startsWith(QLatin1String("rfcomm"));
        // Virtual consoles and pseudo-terminals have no device behind them.
        if (!bluetooth && !QFileInfo::exists(path + QLatin1String("/device")))
            continue;
        QFile type(path + QLatin1String("/type"));
        if (type.open(QIODevice::ReadOnly) && type.readAll().trimmed() == "0")
            continue; // a UART slot with no UART
        addOnce(names, entry.toStdString());
    }
    std::sort(names.begin(), names.end(), naturalLess);
    return names;
}

std::vector<std::string> systemPortNames() {
#ifdef Q_OS_LINUX
    return portNamesFromSysfs(QStringLiteral("/sys/class/tty"));
#else
    std::vector<std::string> names;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        addOnce(names, info.portName().toStdString());
    return names;
#endif
}

std::vector<std::string> portChoices() {
    std::vector<std::string> names = systemPortNames();
    names.emplace_back(DemoPortName);
    return names;
}

} // namespace tarnel
