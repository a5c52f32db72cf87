// SPDX-License-Identifier: GPL-3.0-or-later
#include "image/ConfigImage.h"

#include "image/ImageBuilder.h"

#include <algorithm>

namespace tarnel {

// Stores block characters, finds the memory area of an address and converts the packed hour, using
// the layout in MemoryMap.
void BlockText::assign(std::string_view text) {
    const std::size_t n = std::min<std::size_t>(text.size(), BlockTextCapacity);
    std::copy_n(reinterpret_cast<const std::uint8_t*>(text.data()), n, m_storage.begin());
    m_length = static_cast<std::uint8_t>(n);
}

void BlockText::assignRaw(const std::array<std::uint8_t, BlockTextCapacity>& bytes) {
    m_storage = bytes;
    m_length = BlockTextCapacity;
}

// Unused areas are returned too, so callers must look at the kind.
const MemoryArea* areaAt(std::uint16_t address) {
    for (const MemoryArea& area : memoryMap()) {
        const int end = area.firstAddress + 16 * area.blockCount;
        if (address >= area.firstAddress && address < end)
            return &area;
    }
    return nullptr;
}

// Text "17" becomes 0x17, which is 23 as a plain number.
std::uint8_t packedDecimalHour(std::string_view text) {
    return static_cast<std::uint8_t>(HexTextToInt(text.substr(0, 2)) & 0xFF);
}

int hourFromPackedDecimal(std::uint8_t byte) {
    // 0x23 is 35: 35 / 16 * 10 + 35 % 16 gives 23.
    return byte / 16 * 10 + byte % 16;
}

} // namespace tarnel
