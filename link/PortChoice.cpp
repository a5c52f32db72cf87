// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/PortChoice.h"

namespace tarnel {

// Chooses the entry of the port list to select, from the stored choice or by preferring USB, and
// words an entry for display.
int rememberedPortIndex(const std::vector<std::string>& names, const std::optional<StoredPort>& stored) {
    if (names.empty())
        return -1;
    // Both bounds are tested before COMI is used as an index; with two names, 2 and -1 both select
    // entry 0.
    if (!stored || stored->COM.empty() || stored->COMI < 0 ||
        stored->COMI >= static_cast<std::int64_t>(names.size()))
        return 0;
    return names[static_cast<std::size_t>(stored->COMI)] == stored->COM ? stored->COMI : 0;
}

std::string portEntryText(const PortInfo& port) {
    return port.description.empty() ? port.name : port.name + " - " + port.description;
}

int preferredPortIndex(const std::vector<PortInfo>& ports) {
    for (std::size_t i = 0; i < ports.size(); ++i)
        if (ports[i].usb)
            return static_cast<int>(i);
    return ports.empty() ? -1 : 0;
}

} // namespace tarnel
