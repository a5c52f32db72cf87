// SPDX-License-Identifier: GPL-3.0-or-later
// The dialer's side of the programming cable, as a machine: fed the bytes the programmer sends, it
// answers as the dialer does (write and read protocols, its 4096-byte memory), with switchable faults.
#pragma once

#include "image/ConfigImage.h"
#include "image/Framing.h"
#include "link/ReadTransfer.h"
#include "link/WriteTransfer.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarnel {

// Faults the simulated dialer can be told to make. "Once" faults fire a single time per simulator
// run; a transfer counts its frames from its own handshake answer.
struct SimFaults {
    int wrongEchoAt = 0;         // > 0: the echo of the K-th block frame of a write is wrong, once
    int wrongEchoEvery = 0;      // > 0: the echo of every N-th block frame of a write is wrong
    std::optional<int> split;    // answers in pieces: 0 = handshakes and echoes 10 + 6, frames 16 + 2;
                                 // N > 0 = pieces of N bytes
    int garbage = 0;             // bytes of line noise in front of the first handshake answer, once
    bool wrongHandshake = false; // the first handshake answer lacks its marker bytes, once
    int silenceAfter = -1;       // >= 0: after K frames (echoed or sent) the dialer falls silent until
                                 // the next poll, once
    int extraBytesAt = 0;        // > 0: the K-th echo (write) or frame (read) carries 2 extra bytes, once
    bool straddle = false;       // the first handshake answer is held up across a poll tick, once
    int strayEvery = 0;          // > 0: every N-th echo of a write or frame of a read has stray
                                 // bytes on the line in front of it, as a receive event of their
                                 // own (line noise)
    int strayBytes = 1;          // how many stray bytes each time (a burst)
    int repeatFrameAt = 0;       // > 0: the K-th frame of a read is sent twice, once (a dialer
                                 // that missed an acknowledgement)
    int deafAfterWriteMs = 0;    // > 0: after a completed write the dialer ignores polls this long
                                 // (a unit that leaves programming mode once it is written)
    int weakCell = 0;            // > 0: the K-th block frame of a write is echoed right but stored
                                 // with one bit wrong (the low bit of its first data byte), once

    bool any() const;
    std::string describe() const; // "none" or the faults as --fault would name them
};

// Parses one --fault argument ("split", "silence=37", ...) into faults. Returns the failure message.
std::optional<std::string> parseFault(std::string_view text, SimFaults& faults);
// One line per fault, for --help.
std::string faultHelp();

struct SimOptions {
    int baud = 9600; // line speed the answers are paced at, 10 bits a byte; 0: no pacing
    SimFaults faults;
};

// One byte of an answer and the time, on the caller's clock, at which it has fully arrived at the
// programmer's end of the cable.
struct WireByte {
    std::int64_t atUs;
    std::uint8_t value;
};

class DialerSimulator {
public:
    // Gap between the pieces of a split answer: long enough for them to arrive as separate receive
    // events, short enough for a split handshake to arrive within one poll interval.
    static constexpr std::int64_t PieceGapUs = 3000;
    // A frame whose bytes stop coming for this long is dropped (the programmer gave up mid-frame).
    static constexpr std::int64_t FrameGapTimeoutUs = 200000;

    using Memory = std::array<std::uint8_t, DialerMemorySize>;
    using Block = std::array<std::uint8_t, 16>;

    enum class Phase : std::uint8_t {
        Idle,    // waiting for a poll
        Writing, // handshake answered with 0x06 0x06: taking block frames, echoing each
        Reading, // handshake answered with 0x60s: sending the next frame after each 0x1F
        Silent,  // a silence fault: ignoring everything but a poll
    };

    explicit DialerSimulator(SimOptions options = {});

    const SimOptions& options() const { return m_options; }
    // New options; a fault that strikes once is armed again.
    void setOptions(const SimOptions& options);

    // Bytes the programmer wrote, handed over at nowUs (any monotonic clock in microseconds). With
    // pacing they reach the dialer one byte time after another, behind any bytes still on the line.
    // Returns the answer bytes in wire order; their times never decrease from one call to the next.
    std::vector<WireByte> receive(std::span<const std::uint8_t> bytes, std::int64_t nowUs);

    // The port was closed or reopened: any transfer in progress is forgotten, the memory stays.
    void resetLink();

    Phase phase() const { return m_phase; }
    const Memory& memory() const { return m_memory; }
    void setMemory(const Memory& memory) { m_memory = memory; }
    const Block& clock() const { return m_clock; } // the clock block (0x8000), written only
    void setClock(const Block& clock) { m_clock = clock; }

    // True once after a write transfer stored its last block, the clock.
    bool takeWriteCompleted();

    // Counters over the whole run.
    int handshakesSent() const { return m_handshakesSent; }
    int framesStored() const { return m_framesStored; }
    int framesSent() const { return m_framesSent; }
    int strayBytesSent() const { return m_strayBytesSent; }

    // The memory file: the 4096 memory bytes followed by the 16 clock bytes. A file of 4096 bytes
    // (no clock) is accepted too. Saving replaces the file whole (temporary file, then rename).
    std::optional<std::string> loadMemory(const std::string& path);
    std::optional<std::string> saveMemory(const std::string& path) const;

private:
    struct Piece {
        std::int64_t gapBeforeUs;
        std::vector<std::uint8_t> bytes;
    };
    enum class AnswerKind : std::uint8_t { Handshake, Echo, Frame };

    void handleByte(std::uint8_t b, std::int64_t atUs, std::vector<WireByte>& out);
    void startTransfer(bool write, std::int64_t atUs, std::vector<WireByte>& out);
    void handleBlockFrame(std::int64_t atUs, std::vector<WireByte>& out);
    void sendNextFrame(std::int64_t atUs, std::vector<WireByte>& out);
    void enterSilenceIfDue();
    void addStrayBytes(std::vector<Piece>& parts);
    std::vector<Piece> pieces(std::vector<std::uint8_t> bytes, AnswerKind kind) const;
    void sendAnswer(const std::vector<Piece>& pieces, std::int64_t atUs, std::vector<WireByte>& out);
    std::int64_t wireTimeUs(std::int64_t bytes) const;

    SimOptions m_options;
    Memory m_memory{};
    Block m_clock{};
    Phase m_phase = Phase::Idle;
    std::vector<std::uint8_t> m_frame; // block frame being collected
    std::int64_t m_frameLastUs = 0;
    int m_transferFrames = 0;       // frames of this transfer: received (write) or sent (read)
    bool m_readDone = false;        // all 256 frames of the read sent
    std::int64_t m_rxFreeUs = 0;    // when the last byte from the programmer has arrived
    std::int64_t m_txFreeUs = 0;    // when the last answer byte is out
    std::int64_t m_busyUntilUs = 0; // polls before this are ignored: a handshake answer is going out
    bool m_writeCompleted = false;

    bool m_wrongEchoDone = false;
    bool m_garbageDone = false;
    bool m_wrongHandshakeDone = false;
    bool m_silenceDone = false;
    bool m_extraDone = false;
    bool m_straddleDone = false;
    bool m_weakCellDone = false;
    bool m_repeatDone = false;
    std::int64_t m_deafUntilUs = 0;

    int m_handshakesSent = 0;
    int m_framesStored = 0;
    int m_framesSent = 0;
    int m_strayBytesSent = 0;
};

} // namespace tarnel
