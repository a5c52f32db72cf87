// SPDX-License-Identifier: GPL-3.0-or-later
#include "image/Verify.h"

#include "image/FrameApplier.h"
#include "image/Framing.h"

#include <algorithm>
#include <cstdio>

namespace tarnel {

DialerMemory memoryAfterWrite(const ConfigImage& sent) {
    DialerMemory memory{};
    // Framed in sequence from a cleared area, as a write sends them: the bytes a kind leaves
    // unchanged are the previous block's, and no memory block is the first one framed.
    TransmitArea frame{};
    EchoRecord echo;
    for (int n = 1; n <= BlockCount; ++n) {
        if (!frameBlock(sent[n], frame, echo))
            continue; // cannot be sent at all; the write refuses such an image before it starts
        const int address = BlockAddresses[static_cast<std::size_t>(n)].value();
        if (address + 16 > DialerMemorySize)
            continue; // the clock
        std::copy(frame.begin() + 2, frame.end(), memory.begin() + address);
    }
    return memory;
}

void applyMemory(const DialerMemory& memory, Settings& settings) {
    FrameApplier applier;
    applier.reset();
    for (int address = 0; address < DialerMemorySize; address += 16) {
        std::array<std::uint8_t, 16> D{};
        std::copy_n(memory.begin() + address, 16, D.begin());
        applier.apply(settings, static_cast<std::uint16_t>(address), D, [] {});
    }
}

std::vector<SettingDifference> verifyDifferences(const ConfigImage& sent, const Settings& readBack) {
    Settings expected;
    applyMemory(memoryAfterWrite(sent), expected);
    return compareForms(expected, readBack, CompareScope::DialerMemory);
}

namespace {

std::string quoted(const std::string& value) {
    std::string out = "\"";
    for (const char c : value) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 32 || b > 126 || c == '"' || c == '\\') {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", unsigned{b});
            out += hex;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

} // namespace

std::string differenceLine(const SettingDifference& difference) {
    return Settings::info(difference.index).accessibleName + ": form " + quoted(difference.left) +
           ", dialer " + quoted(difference.right);
}

} // namespace tarnel
