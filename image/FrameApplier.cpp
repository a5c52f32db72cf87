// SPDX-License-Identifier: GPL-3.0-or-later
#include "image/FrameApplier.h"

#include "image/ConfigImage.h"
#include "image/ImageBuilder.h"

namespace tarnel {

namespace {

constexpr int PieceBytes = 16;

// Data byte i (1 ... 16) of the frame.
std::uint8_t dataByte(const std::array<std::uint8_t, 16>& D, int i) {
    return D[static_cast<std::size_t>(i - 1)];
}

// Data bytes first ... last as characters, one byte to one character.
std::string dataText(const std::array<std::uint8_t, 16>& D, int first, int last) {
    std::string text;
    for (int i = first; i <= last; ++i)
        text += static_cast<char>(dataByte(D, i));
    return text;
}

} // namespace

void FrameApplier::reset() {
    SmsAssembly.clear();
    SmsRemaining = 0;
    SmsLastBlock = 0;
}

void FrameApplier::apply(Settings& settings, std::uint16_t A, const std::array<std::uint8_t, 16>& frameData,
                         const std::function<void()>& ACK) {
    // ACK empties the receive buffer the frame came from, so the frame is held by value from here on.
    const std::array<std::uint8_t, 16> D = frameData;
    if (A >= FirstUnreadableAddress)
        return; // neither applied nor acknowledged: the transfer waits
    const MemoryArea* area = areaAt(A);
    const int offset = area ? (A - area->firstAddress) / PieceBytes : 0;
    const int n = dataByte(D, 1);

    if (!area || area->kind == AreaKind::Unused || area->kind == AreaKind::ListCounts ||
        area->kind == AreaKind::Clock) {
        ACK();
        return;
    }

    if (area->kind == AreaKind::Numbers) {
        const int entry = numberEntryIndex(area->list, offset + 1);
        // An empty entry is stored as length 15; any length of 15 or more reads as empty.
        const std::string text = n >= EmptyNumberLength ? std::string() : dataText(D, 2, n + 1);
        ACK();
        settings.setText(entry, text);
        return;
    }

    if (area->kind == AreaKind::Parameters) {
        // Only the block's own address carries the parameters; the rest of the block is ignored.
        if (A != ParametersAddress) {
            ACK();
            return;
        }
        // The numbers first, in byte order; then the input types, when the byte holds one of the
        // four pairs, in the order rbVST1_1, rbVST2_1, rbVST1_2, rbVST2_2.
        int typesByte = 0;
        for (int index : parameterSettings()) {
            const SettingInfo& info = Settings::info(index);
            const std::uint8_t byte = dataByte(D, info.parameterByte);
            if (info.kind == SettingKind::RadioButton)
                typesByte = info.parameterByte;
            else
                settings.setText(index, std::to_string(info.spinKind == SpinKind::PackedDecimal
                                                           ? hourFromPackedDecimal(byte)
                                                           : byte));
        }
        const int types = typesByte > 0 ? dataByte(D, typesByte) : 0xFF;
        if (types <= 3) {
            settings.setChecked("rbVST1_1", (types & 1) == 0);
            settings.setChecked("rbVST2_1", (types & 2) == 0);
            settings.setChecked("rbVST1_2", (types & 1) != 0);
            settings.setChecked("rbVST2_2", (types & 2) != 0);
        }
        ACK(); // the one area acknowledged after its settings are written
        return;
    }

    // A text piece: c is the piece number within its area, 0 to 7.
    const int c = offset;
    const std::string memo(area->setting);
    auto append = [this, &D](int first, int last) {
        for (int i = first; i <= last; ++i)
            if (SmsAssembly.size() < static_cast<std::size_t>(TextAreaCapacity))
                SmsAssembly += static_cast<char>(dataByte(D, i));
    };
    auto complete = [this, &settings, &memo]() {
        const std::string text = SmsAssembly;
        reset();
        settings.setText(memo, text);
    };

    if (c == 0) {
        // Piece 0 always starts afresh, so a text whose last piece never came cannot leak its
        // characters into the next one.
        reset();
        if (n == 0) {
            ACK();
            settings.setText(memo, "");
        } else if (n <= 15) {
            append(2, n + 1);
            ACK();
            complete();
        } else {
            SmsLastBlock = n / 16;
            SmsRemaining = n - 15;
            append(2, 16);
            ACK();
        }
    } else if (c < SmsLastBlock && SmsRemaining > PieceBytes) {
        append(1, 16);
        SmsRemaining -= PieceBytes;
        ACK();
        // A length byte above 127 (another writer's, or a damaged memory) announces more than the
        // area holds: its last piece sets what the area holds rather than leave a stale text shown.
        if (c == TextPieces - 1)
            complete();
    } else if (c < SmsLastBlock && SmsRemaining == PieceBytes) {
        append(1, 16);
        ACK();
        complete();
    } else if (c == SmsLastBlock && SmsRemaining > 0) {
        append(1, SmsRemaining < PieceBytes ? SmsRemaining : PieceBytes);
        ACK();
        complete();
    } else {
        ACK();
    }
}

} // namespace tarnel
