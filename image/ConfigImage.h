// SPDX-License-Identifier: GPL-3.0-or-later
// The configuration image: the 251 addressed blocks a write transfer sends, their address table,
// and the dialer's memory map (which area of the 4096-byte memory holds which setting), written once.
#pragma once

#include "form/SettingsInventory.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tarnel {

constexpr int BlockCount = 251;
constexpr int BlockTextCapacity = 20;

// A block's characters: a length and 20 storage positions. Storing a shorter string leaves the
// positions past its length as they were, and the frames send those positions as they stand.
class BlockText {
public:
    void assign(std::string_view text);                                       // keeps the first 20 characters
    void assignRaw(const std::array<std::uint8_t, BlockTextCapacity>& bytes); // all 20 positions, length 20
    int length() const { return m_length; }
    // Storage position 1 ... 20, whatever the current length.
    std::uint8_t at(int position) const { return m_storage[static_cast<std::size_t>(position - 1)]; }
    std::string str() const { return std::string(reinterpret_cast<const char*>(m_storage.data()), m_length); }
    const std::array<std::uint8_t, BlockTextCapacity>& storage() const { return m_storage; }

private:
    std::uint8_t m_length = 0;
    std::array<std::uint8_t, BlockTextCapacity> m_storage{};
};

// Length/kind codes other than a text length.
constexpr std::int32_t KindClock = -2;
constexpr std::int32_t KindRaw = -5;
constexpr std::int32_t KindEmptyText = -6;

struct TConfigBlock {
    std::uint8_t AddrHi = 0;
    std::uint8_t AddrLo = 0;
    std::int32_t LenKind = 0; // 0 or more: a text length; negative: a kind code
    BlockText Text;
};

struct BlockAddress {
    std::uint8_t hi;
    std::uint8_t lo;
    constexpr std::uint16_t value() const { return static_cast<std::uint16_t>(hi << 8 | lo); }
};

// The table of blocks, indexed 1 ... 251 as the dialer's image counts them. All zero at start.
class ConfigImage {
public:
    TConfigBlock& operator[](int n) { return m_blocks[static_cast<std::size_t>(n - 1)]; }
    const TConfigBlock& operator[](int n) const { return m_blocks[static_cast<std::size_t>(n - 1)]; }

private:
    std::array<TConfigBlock, BlockCount> m_blocks{};
};

constexpr int DialerMemorySize = 4096;
constexpr std::uint16_t ListCountsAddress = 0x0BC0;
constexpr std::uint16_t ParametersAddress = 0x0BD0;
constexpr std::uint16_t ClockAddress = 0x8000;
constexpr std::uint16_t FirstUnreadableAddress = 0x0FFA; // frames here are neither applied nor acknowledged
constexpr int ListCountsBlock = 185;
constexpr int ParametersBlock = 186;
constexpr int ClockBlock = 251;
constexpr int TextPieces = 8;
// What the areas hold. A setting's own limit is its inventory row's (SettingInfo::maxLength), which
// must not exceed its area's: a text area is a length byte and 127 characters; a number block's
// length byte of 15 or more reads back as an empty entry (and 15 is how an empty one is written).
constexpr int TextAreaCapacity = TextPieces * 16 - 1;
constexpr int EmptyNumberLength = 15;
constexpr int NumberAreaCapacity = EmptyNumberLength - 1;
// The byte of the parameters block that flags the deactivation texts; the settings' own bytes are
// named by their inventory rows (SettingInfo::parameterByte).
constexpr int DeactivationTextsByte = 16;

enum class AreaKind : std::uint8_t { Numbers, Unused, ListCounts, Parameters, Text, Clock };

struct MemoryArea {
    AreaKind kind;
    int firstBlock;             // block of the image written here; 0 for the unused blocks
    int blockCount;             // consecutive 16-byte blocks
    std::uint16_t firstAddress; // blocks and addresses grow together: +1 block = +16 bytes
    ListId list;                // Numbers only
    std::string_view setting;   // Text only: the text control
};

// The dialer's memory map, in address order; covers 0x0000 ... 0x0FFF and the clock.
// clang-format off
inline constexpr std::array<MemoryArea, 22> MemoryMap = {{
    {AreaKind::Numbers,    1,               64, 0x0000,            ListId::POV1,    {}},
    {AreaKind::Numbers,    65,              64, 0x0400,            ListId::POV2,    {}},
    {AreaKind::Numbers,    129,             8,  0x0800,            ListId::POO1,    {}},
    {AreaKind::Numbers,    137,             8,  0x0880,            ListId::POO2,    {}},
    {AreaKind::Numbers,    145,             8,  0x0900,            ListId::PZS1,    {}},
    {AreaKind::Numbers,    153,             8,  0x0980,            ListId::PZS2,    {}},
    {AreaKind::Numbers,    161,             8,  0x0A00,            ListId::TCV1,    {}},
    {AreaKind::Numbers,    169,             8,  0x0A80,            ListId::TCV2,    {}},
    {AreaKind::Numbers,    177,             8,  0x0B00,            ListId::TCZSSMS, {}},
    {AreaKind::Unused,     0,               4,  0x0B80,            ListId::None,    {}},
    {AreaKind::ListCounts, ListCountsBlock, 1,  ListCountsAddress, ListId::None,    {}},
    {AreaKind::Parameters, ParametersBlock, 1,  ParametersAddress, ListId::None,    {}},
    {AreaKind::Unused,     0,               2,  0x0BE0,            ListId::None,    {}},
    {AreaKind::Text,       187,             8,  0x0C00,            ListId::None,    "memoSMSV1"},
    {AreaKind::Text,       195,             8,  0x0C80,            ListId::None,    "memoSMSV2"},
    {AreaKind::Text,       203,             8,  0x0D00,            ListId::None,    "memoSMSNV1"},
    {AreaKind::Text,       211,             8,  0x0D80,            ListId::None,    "memoSMSNV2"},
    {AreaKind::Text,       219,             8,  0x0E00,            ListId::None,    "memoSMSZAP1"},
    {AreaKind::Text,       227,             8,  0x0E80,            ListId::None,    "memoSMSZAP2"},
    {AreaKind::Text,       235,             8,  0x0F00,            ListId::None,    "memoSMSVYP1"},
    {AreaKind::Text,       243,             8,  0x0F80,            ListId::None,    "memoSMSVYP2"},
    {AreaKind::Clock,      ClockBlock,      1,  ClockAddress,      ListId::None,    {}},
}};
// clang-format on

inline const std::array<MemoryArea, 22>& memoryMap() {
    return MemoryMap;
}

// Entry n (1 ... 251) is the address of block n; entry 0 is unused. Derived from the memory map:
// block n of an area lies at the area's first address + 16 for every block before it.
inline constexpr std::array<BlockAddress, BlockCount + 1> BlockAddresses = [] {
    std::array<BlockAddress, BlockCount + 1> table{};
    for (const MemoryArea& area : MemoryMap)
        for (int k = 0; area.firstBlock > 0 && k < area.blockCount; ++k) {
            const int address = area.firstAddress + 16 * k;
            table[static_cast<std::size_t>(area.firstBlock + k)] = BlockAddress{
                static_cast<std::uint8_t>(address >> 8), static_cast<std::uint8_t>(address & 0xFF)};
        }
    return table;
}();

// The area holding an address (an address inside a block counts as the block's own); nullptr when
// the address lies outside the map.
const MemoryArea* areaAt(std::uint16_t address);

// The hour of the status SMS goes to the dialer in packed decimal: the decimal digits of the field's
// first two characters read as hexadecimal ("23" gives 0x23, "7" 0x07; what is not such a number 0).
std::uint8_t packedDecimalHour(std::string_view text);
// And back: 0x23 gives 23, 0x07 gives 7 (each half taken as a digit, whatever its value).
int hourFromPackedDecimal(std::uint8_t byte);

} // namespace tarnel
