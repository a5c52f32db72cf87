// SPDX-License-Identifier: GPL-3.0-or-later
// The frame applier fed arbitrary addresses and data on a random form: no crash, every number list
// stays without gaps, texts stay within what an area holds, and the acknowledgement comes exactly
// once below 0x0FFA and never above.
#include "image/FrameApplier.h"
#include "support/RandomForm.h"

#include <cstdio>
#include <cstdlib>

using namespace tarnel;

namespace {

// Reads the fuzzer's input as one setup byte followed by 18-byte frames, and applies them in turn
// to one form through one FrameApplier, so state carries over from frame to frame. The setup byte
// seeds the form, and its low bit decides whether the applier is reset first. The rules are
// checked after each frame; a breach ends in violated, whose abort the fuzzer records as a crash.
[[noreturn]] void violated(const char* what) {
    std::fprintf(stderr, "invariant violated: %s\n", what);
    std::abort();
}

// Entries count from 1. The first empty entry must still be enabled, and those behind it must be
// empty and disabled: with two numbers stored, entries 1 to 3 are enabled and the rest are not.
void checkLists(const Settings& s) {
    for (const NumberListInfo& list : numberLists()) {
        bool gap = false;
        for (int k = 1; k <= list.length; ++k) {
            const int i = numberEntryIndex(list.id, k);
            const ControlState& c = s.state(i);
            if (gap && (!c.text.empty() || c.enabled))
                violated("an entry behind a gap holds text or is enabled");
            if (!gap && !c.enabled)
                violated("an entry before the first gap is disabled");
            if (c.text.size() > 14)
                violated("a number longer than a frame can carry");
            // Updated after the checks, so the first empty entry is itself still judged as
            // standing before the gap.
            gap = gap || c.text.empty();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    Settings settings;
    test::randomForm(settings, data[0]);
    FrameApplier applier;
    if (data[0] & 1)
        applier.reset();
    // Only whole frames are taken: 37 bytes hold two, at 1 and 19, and a shorter tail is ignored.
    for (std::size_t i = 1; i + 18 <= size; i += 18) {
        const auto A = static_cast<std::uint16_t>(data[i] << 8 | data[i + 1]);
        std::array<std::uint8_t, 16> D{};
        for (int k = 0; k < 16; ++k)
            D[static_cast<std::size_t>(k)] = data[i + 2 + static_cast<std::size_t>(k)];
        int acks = 0;
        applier.apply(settings, A, D, [&] { ++acks; });
        // The counter starts at zero for each frame: 0x0FF9 must give one acknowledgement, 0x0FFA
        // none.
        if (acks != (A < 0x0FFA ? 1 : 0))
            violated("not exactly one acknowledgement below 0x0FFA, or one above");
        if (applier.SmsAssembly.size() > 127)
            violated("the text assembly grew past 127 characters");
        for (const char* memo : {"memoSMSV1", "memoSMSV2", "memoSMSNV1", "memoSMSNV2", "memoSMSZAP1",
                                 "memoSMSZAP2", "memoSMSVYP1", "memoSMSVYP2"})
            if (settings.text(memo).size() > 127)
                violated("a text longer than its area");
        checkLists(settings);
    }
    return 0;
}
