// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/WinPortList.h"

#include <algorithm>
#include <cctype>

#ifdef _WIN32
#include <windows.h>

#include <setupapi.h>
#endif

namespace tarnel {

namespace {

// Works on its own copy, so callers keep their spelling. The cast to unsigned char is needed
// because toupper is undefined for negative char values, which UTF-8 bytes can be.
std::string upper(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// "COM12" -> 12; names that are not COMn sort after them, by name.
long comNumber(const std::string& name) {
    const std::string u = upper(name);
    // At least one digit must follow the prefix, so a bare "COM" gives -1 like any other
    // unnumbered name.
    if (u.size() < 4 || u.compare(0, 3, "COM") != 0)
        return -1;
    long n = 0;
    for (std::size_t i = 3; i < u.size(); ++i) {
        // The limit is tested before the multiplication, so n never exceeds 100000 * 10 + 9 and
        // cannot overflow a 32-bit long.
        if (!std::isdigit(static_cast<unsigned char>(u[i])) || n > 100000)
            return -1;
        n = n * 10 + (u[i] - '0');
    }
    return n;
}

bool isUsbBus(const std::string& enumerator) {
    const std::string e = upper(enumerator);
    // The prefix test takes in any enumerator beginning with USB; FTDIBUS has to be named because
    // it does not.
    return e == "USB" || e == "FTDIBUS" || e == "USBSER" || e.rfind("USB", 0) == 0;
}

std::string withoutPortSuffix(const std::string& friendlyName, const std::string& port) {
    const std::string suffix = " (" + upper(port) + ")";
    const std::string u = upper(friendlyName);
    // Compared in upper case but cut from the original, which works because upper() keeps the
    // length: "USB-SERIAL CH340 (COM3)" has 23 characters, the suffix 7, so the first 16 remain. A
    // name that is nothing but the suffix stays whole.
    if (u.size() > suffix.size() && u.compare(u.size() - suffix.size(), suffix.size(), suffix) == 0)
        return friendlyName.substr(0, friendlyName.size() - suffix.size());
    return friendlyName;
}

} // namespace

std::vector<PortInfo> comPortsFrom(const std::vector<std::string>& serialComm,
                                   const std::vector<PortDevice>& devices) {
    std::vector<PortInfo> ports;
    for (const std::string& name : serialComm) {
        if (name.empty())
            continue;
        // Duplicates are found without regard to case, and the first spelling is the one listed.
        if (std::any_of(ports.begin(), ports.end(),
                        [&](const PortInfo& p) { return upper(p.name) == upper(name); }))
            continue;
        PortInfo port{name, {}, false};
        // The first device with a matching name wins. Without a match the port is still listed,
        // with an empty description and usb false; a device that serialComm does not name adds no
        // port.
        for (const PortDevice& d : devices) {
            if (upper(d.portName) != upper(name))
                continue;
            port.description = withoutPortSuffix(d.friendlyName, name);
            port.usb = isUsbBus(d.enumerator);
            break;
        }
        ports.push_back(std::move(port));
    }
    std::stable_sort(ports.begin(), ports.end(), [](const PortInfo& a, const PortInfo& b) {
        const long na = comNumber(a.name);
        const long nb = comNumber(b.name);
        // Numbered ports come before the others, whose -1 would otherwise sort them first.
        if ((na < 0) != (nb < 0))
            return na >= 0;
        if (na != nb)
            return na < nb;
        // Reached when both names lack a number or share one, as COM3 and COM03 do.
        return a.name < b.name;
    });
    return ports;
}

#ifdef _WIN32

namespace {

std::string narrow(const wchar_t* text, int length) {
    if (length <= 0)
        return {};
    // The first call only measures, the second fills. With an explicit length no terminator is
    // counted.
    const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(bytes), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text, length, result.data(), bytes, nullptr, nullptr);
    return result;
}

std::string narrow(const std::wstring& text) {
    std::wstring t = text;
    // Registry data may include its terminating null. Left in, it would become part of the string
    // and the name would no longer equal the device's portName.
    while (!t.empty() && t.back() == L'\0')
        t.pop_back();
    return narrow(t.data(), static_cast<int>(t.size()));
}

std::vector<std::string> serialCommNames() {
    std::vector<std::string> names;
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &key) !=
        ERROR_SUCCESS)
        return names;
    for (DWORD i = 0;; ++i) {
        wchar_t valueName[256];
        // Both sizes are reset on each pass because the call overwrites them; this one counts
        // characters, dataBytes counts bytes.
        DWORD nameLength = 256;
        wchar_t data[256] = {};
        DWORD dataBytes = sizeof(data) - sizeof(wchar_t);
        DWORD type = 0;
        const LONG r = ::RegEnumValueW(key, i, valueName, &nameLength, nullptr, &type,
                                       reinterpret_cast<BYTE*>(data), &dataBytes);
        if (r == ERROR_NO_MORE_ITEMS)
            break;
        // A value that cannot be read or is not a string is passed over, and the enumeration goes
        // on with the next index.
        if (r != ERROR_SUCCESS || type != REG_SZ)
            continue;
        names.push_back(narrow(std::wstring(data, dataBytes / sizeof(wchar_t))));
    }
    ::RegCloseKey(key);
    return names;
}

std::string deviceProperty(HDEVINFO set, SP_DEVINFO_DATA& device, DWORD property) {
    wchar_t buffer[512] = {};
    DWORD type = 0;
    // One wchar_t of the zeroed buffer is held back, so the text is terminated even if the stored
    // value is not.
    if (!::SetupDiGetDeviceRegistryPropertyW(set, &device, property, &type, reinterpret_cast<BYTE*>(buffer),
                                             sizeof(buffer) - sizeof(wchar_t), nullptr) ||
        type != REG_SZ)
        return {};
    return narrow(std::wstring(buffer));
}

std::vector<PortDevice> portDevices() {
    // The "Ports (COM & LPT)" device class.
    static const GUID portsClass = {
        0x4d36e978, 0xe325, 0x11ce, {0xbf, 0xc1, 0x08, 0x00, 0x2b, 0xe1, 0x03, 0x18}};
    std::vector<PortDevice> devices;
    HDEVINFO set = ::SetupDiGetClassDevsW(&portsClass, nullptr, nullptr, DIGCF_PRESENT);
    if (set == INVALID_HANDLE_VALUE)
        return devices;
    SP_DEVINFO_DATA device{};
    // SetupDiEnumDeviceInfo requires the size to be set beforehand.
    device.cbSize = sizeof(device);
    for (DWORD i = 0; ::SetupDiEnumDeviceInfo(set, i, &device); ++i) {
        PortDevice d;
        HKEY key = ::SetupDiOpenDevRegKey(set, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
        if (key != INVALID_HANDLE_VALUE) {
            wchar_t port[64] = {};
            DWORD bytes = sizeof(port) - sizeof(wchar_t);
            DWORD type = 0;
            if (::RegQueryValueExW(key, L"PortName", nullptr, &type, reinterpret_cast<BYTE*>(port), &bytes) ==
                    ERROR_SUCCESS &&
                type == REG_SZ)
                d.portName = narrow(std::wstring(port));
            ::RegCloseKey(key);
        }
        d.friendlyName = deviceProperty(set, device, SPDRP_FRIENDLYNAME);
        d.enumerator = deviceProperty(set, device, SPDRP_ENUMERATOR_NAME);
        // The port name is what comPortsFrom() matches on, so a device whose key or PortName could
        // not be read is left out.
        if (!d.portName.empty())
            devices.push_back(std::move(d));
    }
    ::SetupDiDestroyDeviceInfoList(set);
    return devices;
}

} // namespace

std::vector<PortInfo> windowsSystemPorts() {
    return comPortsFrom(serialCommNames(), portDevices());
}

#endif

} // namespace tarnel
