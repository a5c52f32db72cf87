// SPDX-License-Identifier: GPL-3.0-or-later
// The remembered port: which entry of comboPort the start-up selects, from the two stored values
// "COM" (the chosen name) and "COMI" (its position in the list then).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarnel {

// A port as the system knows it: the name it is opened and stored under ("ttyUSB0", "COM3"), what
// the system says of it ("USB serial (CH340)"), and whether it sits on USB.
struct PortInfo {
    std::string name;
    std::string description;
    bool usb = false;
    bool operator==(const PortInfo&) const = default;
};

// What the port list shows for a port: "ttyUSB0 - USB serial (CH340)", or the name alone.
std::string portEntryText(const PortInfo& port);

// The entry a first start selects, with nothing remembered: the first USB serial adapter, since a
// built-in legacy port is rarely where the cable is; else the first entry; -1 when the list is empty.
int preferredPortIndex(const std::vector<PortInfo>& ports);

// The two stored values; a value not stored reads as the empty name and position -1.
struct StoredPort {
    std::string COM;
    std::int32_t COMI = -1;
    bool operator==(const StoredPort&) const = default;
};

// The entry to select at start-up: position COMI when it lies within the list, COM is not empty
// and the entry there is exactly COM (letter case counts); in every other case the first entry.
// A name that has moved to another position is not looked for. stored is nullopt when the storage
// could not be opened. -1 when the list is empty.
int rememberedPortIndex(const std::vector<std::string>& names, const std::optional<StoredPort>& stored);

} // namespace tarnel
