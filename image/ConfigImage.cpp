#include "image/ConfigImage.h"

#include <algorithm>

namespace tarnel {

void BlockText::assign(std::string_view text) {
    const std::size_t n = std::min<std::size_t>(text.size(), BlockTextCapacity);
    std::copy_n(reinterpret_cast<const std::uint8_t*>(text.data()), n, m_storage.begin());
    m_length = static_cast<std::uint8_t>(n);
}

void BlockText::assignRaw(const std::array<std::uint8_t, BlockTextCapacity>& bytes) {
    m_storage = bytes;
    m_length = BlockTextCapacity;
}

namespace {

constexpr std::array<BlockAddress, BlockCount + 1> makeAddresses() {
    std::array<BlockAddress, BlockCount + 1> a{};
    auto set = [&a](int n, int address) {
        a[static_cast<std::size_t>(n)] =
            BlockAddress{static_cast<std::uint8_t>(address >> 8), static_cast<std::uint8_t>(address & 0xFF)};
    };
    for (int n = 1; n <= 184; ++n)
        set(n, 16 * (n - 1));
    set(ListCountsBlock, ListCountsAddress);
    set(ParametersBlock, ParametersAddress);
    for (int n = 187; n <= 250; ++n)
        set(n, 0x0C00 + 16 * (n - 187));
    set(ClockBlock, ClockAddress);
    return a;
}

} // namespace

const std::array<BlockAddress, BlockCount + 1> BlockAddresses = makeAddresses();

const std::array<MemoryArea, 22>& memoryMap() {
    // clang-format off
    // kind, first block, blocks, first address, list, text
    static const std::array<MemoryArea, 22> map = {{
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
    return map;
}

const MemoryArea* areaAt(std::uint16_t address) {
    for (const MemoryArea& area : memoryMap()) {
        const int end = area.firstAddress + 16 * area.blockCount;
        if (address >= area.firstAddress && address < end)
            return &area;
    }
    return nullptr;
}

} // namespace tarnel
