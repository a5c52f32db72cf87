// The configuration image: the 251 addressed blocks a write transfer sends, their address table,
// and the dialer's memory map (which area of the 4096-byte memory holds which setting), written once.
#pragma once

#include "app/form/SettingsInventory.h"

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

// Entry n (1 ... 251) is the address of block n; entry 0 is unused.
extern const std::array<BlockAddress, BlockCount + 1> BlockAddresses;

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
constexpr int TextLimit = 127;  // characters an SMS text area holds
constexpr int NumberLimit = 14; // longest number the dialer reads back (a length byte of 15+ is empty)

enum class AreaKind : std::uint8_t { Numbers, Unused, ListCounts, Parameters, Text, Clock };

struct MemoryArea {
    AreaKind kind;
    int firstBlock;             // block of the image written here; 0 for the unused blocks
    int blockCount;             // consecutive 16-byte blocks
    std::uint16_t firstAddress; // blocks and addresses grow together: +1 block = +16 bytes
    ListId list;                // Numbers only
    std::string_view setting;   // Text only: the text control
};

// In address order; covers 0x0000 ... 0x0FFF and the clock.
const std::array<MemoryArea, 22>& memoryMap();

// The area holding an address (an address inside a block counts as the block's own); nullptr when
// the address lies outside the map.
const MemoryArea* areaAt(std::uint16_t address);

} // namespace tarnel
