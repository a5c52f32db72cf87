// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/DialerSimulator.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <utility>

namespace tarnel {

namespace {

// Plays the dialer's end of the cable as a state machine over single bytes with computed arrival
// times. receive() works out when each incoming byte comes off the line and passes it to
// handleByte(), which starts a transfer on a poll, answers an acknowledgement with the next memory
// frame, or collects a block frame to store and echo. Answers are built as pieces, bent by the
// configured faults and stamped by sendAnswer(); nothing here waits or reads a clock. m_rxFreeUs
// and m_txFreeUs carry over between calls, so the caller's times must all come from one clock.
constexpr int ExtraBytes = 2;
constexpr int MaxGarbage = 64;

// Line noise as a dialer powering up might put on the line; none of it is a marker byte.
constexpr std::array<std::uint8_t, 8> Noise{0x00, 0xFF, 0x3C, 0x81, 0x0D, 0x7E, 0x13, 0xC5};

// Call it straight after the failing operation: a later library call may overwrite errno.
std::string errnoText() {
    return std::strerror(errno);
}

// Accepts a plain decimal number that fills the whole text: "3x", "+3", " 3" and an empty text all
// fail, as does a number too large for int. out is written only on success.
bool parseCount(std::string_view text, int minimum, int maximum, int& out) {
    int value = 0;
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end || value < minimum || value > maximum)
        return false;
    out = value;
    return true;
}

} // namespace

// silenceAfter and split count as set even at 0, which is a working value for both. strayBytes is
// left out because it does nothing without strayEvery.
bool SimFaults::any() const {
    return wrongEchoAt > 0 || wrongEchoEvery > 0 || split.has_value() || garbage > 0 || wrongHandshake ||
           silenceAfter >= 0 || extraBytesAt > 0 || straddle || strayEvery > 0 || weakCell > 0 ||
           deafAfterWriteMs > 0 || repeatFrameAt > 0;
}

// Each item is written in the form parseFault() takes, so the list can be fed back item by item. A
// fault left at its default K still shows its number, as in "wrong-echo=1".
std::string SimFaults::describe() const {
    std::string s;
    auto add = [&s](const std::string& item) {
        if (!s.empty())
            s += ' ';
        s += item;
    };
    if (wrongEchoAt > 0)
        add("wrong-echo=" + std::to_string(wrongEchoAt));
    if (wrongEchoEvery > 0)
        add("wrong-echo-every=" + std::to_string(wrongEchoEvery));
    // A stored 0 means the standard cuts and is written as a bare "split", because parseFault()
    // refuses "split=0".
    if (split)
        add(*split > 0 ? "split=" + std::to_string(*split) : std::string("split"));
    if (garbage > 0)
        add("garbage=" + std::to_string(garbage));
    if (wrongHandshake)
        add("wrong-handshake");
    if (silenceAfter >= 0)
        add("silence=" + std::to_string(silenceAfter));
    if (extraBytesAt > 0)
        add("extra-bytes=" + std::to_string(extraBytesAt));
    if (straddle)
        add("straddle");
    if (strayEvery > 0)
        add("stray-every=" + std::to_string(strayEvery));
    if (strayEvery > 0 && strayBytes != 1)
        add("stray-bytes=" + std::to_string(strayBytes));
    if (repeatFrameAt > 0)
        add("repeat-frame=" + std::to_string(repeatFrameAt));
    if (weakCell > 0)
        add("weak-cell=" + std::to_string(weakCell));
    if (deafAfterWriteMs > 0)
        add("deaf-after-write=" + std::to_string(deafAfterWriteMs));
    return s.empty() ? "none" : s;
}

// Checks the name, then the presence of a value, then its range, and changes faults only once all
// three have passed. Calls add up: each sets its own field and leaves the others, so several
// arguments can fill one SimFaults.
std::optional<std::string> parseFault(std::string_view text, SimFaults& faults) {
    const auto eq = text.find('=');
    const std::string_view name = text.substr(0, eq);
    const bool hasValue = eq != std::string_view::npos;
    const std::string_view value = hasValue ? text.substr(eq + 1) : std::string_view();

    // Each fault: its name, whether it takes a number, the default and the allowed range.
    struct Rule {
        std::string_view name;
        bool takesValue;
        bool needsValue;
        int minimum;
        int maximum;
    };
    // The range applies only to a number that was given; defaults for bare names are set in the
    // chain of ifs below. A new fault needs a row here, a branch there, and its place in any(),
    // describe() and faultHelp().
    static constexpr std::array<Rule, 13> Rules{{
        {"wrong-echo", true, false, 1, 1000000},
        {"wrong-echo-every", true, true, 1, 1000000},
        {"split", true, false, 1, 64},
        {"garbage", true, false, 1, MaxGarbage},
        {"wrong-handshake", false, false, 0, 0},
        {"silence", true, false, 0, 1000000},
        {"extra-bytes", true, false, 1, 1000000},
        {"straddle", false, false, 0, 0},
        {"stray-every", true, true, 1, 1000000},
        {"weak-cell", true, false, 1, BlockCount},
        {"deaf-after-write", true, true, 1, 3600000},
        {"stray-bytes", true, true, 1, 16},
        {"repeat-frame", true, false, 1, ReadFrameCount},
    }};
    const auto rule = std::find_if(Rules.begin(), Rules.end(), [&](const Rule& r) { return r.name == name; });
    if (rule == Rules.end())
        return "Unknown fault '" + std::string(text) + "'; known faults:\n" + faultHelp();
    if (hasValue && !rule->takesValue)
        return "Fault '" + std::string(name) + "' takes no value";
    if (!hasValue && rule->needsValue)
        return "Fault '" + std::string(name) + "' needs a number, e.g. " + std::string(name) + "=3";
    int n = 0;
    // "split=" counts as having a value, an empty one, and is refused here instead of falling back
    // to the default.
    if (hasValue && !parseCount(value, rule->minimum, rule->maximum, n))
        return "Fault '" + std::string(name) + "' needs a whole number from " +
               std::to_string(rule->minimum) + " to " + std::to_string(rule->maximum) + ", not '" +
               std::string(value) + "'";

    // Only names found in Rules get this far, so there is no closing else; a row without a branch
    // would be accepted and do nothing.
    if (name == "wrong-echo")
        faults.wrongEchoAt = hasValue ? n : 1;
    else if (name == "wrong-echo-every")
        faults.wrongEchoEvery = n;
    else if (name == "split")
        faults.split = hasValue ? n : 0;
    else if (name == "garbage")
        faults.garbage = hasValue ? n : 5;
    else if (name == "wrong-handshake")
        faults.wrongHandshake = true;
    else if (name == "silence")
        faults.silenceAfter = hasValue ? n : 0;
    else if (name == "extra-bytes")
        faults.extraBytesAt = hasValue ? n : 1;
    else if (name == "straddle")
        faults.straddle = true;
    else if (name == "stray-every")
        faults.strayEvery = n;
    else if (name == "weak-cell")
        faults.weakCell = hasValue ? n : 1;
    else if (name == "deaf-after-write")
        faults.deafAfterWriteMs = n;
    else if (name == "stray-bytes")
        faults.strayBytes = n;
    else if (name == "repeat-frame")
        faults.repeatFrameAt = hasValue ? n : 1;
    return std::nullopt;
}

std::string faultHelp() {
    return "  wrong-echo[=K]       the echo of the K-th block frame of a write is wrong, once (K = 1)\n"
           "  wrong-echo-every=N   the echo of every N-th block frame of a write is wrong\n"
           "  split[=N]            every answer in pieces: handshakes and echoes 10 + 6, frames 16 + 2,\n"
           "                       or pieces of N bytes\n"
           "  garbage[=N]          N bytes of noise before the first handshake answer, once (N = 5)\n"
           "  wrong-handshake      the first handshake answer lacks its marker bytes, once\n"
           "  silence[=K]          silent after K frames of a transfer until the next poll, once (K = 0)\n"
           "  extra-bytes[=K]      the K-th echo or frame of a transfer has 2 extra bytes, once (K = 1)\n"
           "  straddle             the first handshake answer is held up across a poll tick, once\n"
           "  stray-every=N        a stray byte on the line in front of every N-th echo of a write\n"
           "                       and every N-th frame of a read\n"
           "  stray-bytes=K        K stray bytes each time instead of one (with stray-every)\n"
           "  repeat-frame[=K]     the K-th frame of a read is sent twice, once (K = 1)\n"
           "  weak-cell[=K]        the K-th block frame of a write is echoed right but stored with one\n"
           "                       bit wrong, once (K = 1)\n"
           "  deaf-after-write=MS  after a completed write, polls are ignored for MS milliseconds\n";
}

DialerSimulator::DialerSimulator(SimOptions options) : m_options(std::move(options)) {}

void DialerSimulator::setOptions(const SimOptions& options) {
    m_options = options;
    // The faults that strike once strike once more under the options set now.
    m_wrongEchoDone = m_garbageDone = m_wrongHandshakeDone = m_silenceDone = false;
    m_extraDone = m_straddleDone = m_weakCellDone = false;
}

// Ten bits a byte, in whole microseconds rounded down. Callers pass the byte count from the start
// of a run instead of adding up single byte times, which would add up the rounding too: at 9600
// baud 18 bytes take 18750 us, but 18 times the 1041 us of one byte is only 18738.
std::int64_t DialerSimulator::wireTimeUs(std::int64_t bytes) const {
    if (m_options.baud <= 0)
        return 0;
    return bytes * 10 * 1000000 / m_options.baud;
}

std::vector<WireByte> DialerSimulator::receive(std::span<const std::uint8_t> bytes, std::int64_t nowUs) {
    std::vector<WireByte> out;
    // The programmer's bytes travel the line one after another, behind those still on it.
    const std::int64_t start = std::max(nowUs, m_rxFreeUs);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // A byte counts as received when its last bit is in, hence the + 1: at 9600 baud the first
        // byte handed over on a free line at time 0 arrives at 1041 us.
        const std::int64_t at = start + wireTimeUs(static_cast<std::int64_t>(i) + 1);
        m_rxFreeUs = at;
        handleByte(bytes[i], at, out);
    }
    return out;
}

// Zeroing the line times lets the next receive() start from its own nowUs instead of queuing
// behind bytes of the closed link. Memory, clock block, counters and the record of faults already
// fired stay, and so does the deaf time after a write, which reopening the port does not cut
// short.
void DialerSimulator::resetLink() {
    m_phase = Phase::Idle;
    m_frame.clear();
    m_transferFrames = 0;
    m_readDone = false;
    m_rxFreeUs = 0;
    m_txFreeUs = 0;
    m_busyUntilUs = 0;
}

bool DialerSimulator::takeWriteCompleted() {
    const bool completed = m_writeCompleted;
    m_writeCompleted = false;
    return completed;
}

void DialerSimulator::handleByte(std::uint8_t b, std::int64_t atUs, std::vector<WireByte>& out) {
    // This has to come before the poll test: a poll after an abandoned half frame would otherwise
    // be taken as one more data byte of it.
    if (!m_frame.empty() && atUs - m_frameLastUs > FrameGapTimeoutUs)
        m_frame.clear();

    // A poll can only come between frames. No block address starts with either poll byte (the
    // addresses run 0x0000 to 0x0FF0 and 0x8000), so a poll there is never the start of a frame.
    if (m_frame.empty() && (b == WritePollByte || b == ReadPollByte)) {
        if (atUs < m_busyUntilUs)
            return; // still sending a handshake answer: a half-duplex dialer does not hear it
        if (atUs < m_deafUntilUs)
            return; // out of programming mode after the write
        m_deafUntilUs = 0;
        // A poll is obeyed in every phase, so it also ends an unfinished transfer or a silence and
        // starts afresh.
        startTransfer(b == WritePollByte, atUs, out);
        return;
    }

    switch (m_phase) {
    case Phase::Idle:
    case Phase::Silent:
        return;
    case Phase::Reading:
        if (b == AckByte)
            sendNextFrame(atUs, out);
        return;
    case Phase::Writing:
        m_frame.push_back(b);
        m_frameLastUs = atUs;
        // Bytes come in one at a time, so the size meets FrameSize exactly, and handleBlockFrame()
        // empties the buffer for the next frame.
        if (static_cast<int>(m_frame.size()) == FrameSize)
            handleBlockFrame(atUs, out);
        return;
    }
}

// Resets the per-transfer state, then sends the handshake answer: zeros except for the markers,
// which are the last two bytes for a write and bytes 9 to 13 for a read. No frame goes out yet; a
// read waits for the first acknowledgement.
void DialerSimulator::startTransfer(bool write, std::int64_t atUs, std::vector<WireByte>& out) {
    m_phase = write ? Phase::Writing : Phase::Reading;
    m_frame.clear();
    m_transferFrames = 0;
    m_readDone = false;

    std::vector<std::uint8_t> answer(HandshakeAnswerSize, 0x00);
    if (write) {
        answer[14] = WriteHandshakeByte;
        answer[15] = WriteHandshakeByte;
    } else {
        std::fill(answer.begin() + 9, answer.begin() + 14, ReadHandshakeByte);
    }
    const SimFaults& f = m_options.faults;
    // One spoiled marker is enough: the last of the two for a write, the last of the five for a
    // read. The flag lasts beyond this transfer, so the next poll gets a proper answer.
    if (f.wrongHandshake && !m_wrongHandshakeDone) {
        m_wrongHandshakeDone = true;
        if (write)
            answer[15] = 0x15;
        else
            answer[13] = 0x00;
    }

    std::vector<Piece> parts;
    if (f.garbage > 0 && !m_garbageDone) {
        m_garbageDone = true;
        std::vector<std::uint8_t> noise;
        for (int i = 0; i < f.garbage; ++i)
            noise.push_back(Noise[static_cast<std::size_t>(i) % Noise.size()]);
        // The noise and the first part of the answer both have a gap of 0, so they follow each
        // other on the line without a pause.
        parts.push_back({0, std::move(noise)});
    }
    if (f.straddle && !m_straddleDone) {
        m_straddleDone = true;
        // The second half comes 1.5 poll intervals after the first: after the programmer's next tick
        // has emptied its buffer, before the tick after that.
        // The programmer's poll interval, which the straddling answer has to span.
        const std::int64_t interval = 1000 * std::int64_t{write ? WritePollIntervalMs : ReadPollIntervalMs};
        const std::int64_t firstHalfUs = wireTimeUs(HandshakeAnswerSize / 2);
        parts.push_back(
            {0, std::vector<std::uint8_t>(answer.begin(), answer.begin() + HandshakeAnswerSize / 2)});
        // sendAnswer() counts a gap from the end of the previous piece, so the time the first half
        // takes is subtracted to start the second one 1.5 intervals after the first started. With
        // an interval of 100 ms at 9600 baud that is 150000 - 8333 = 141667 us.
        parts.push_back({interval + interval / 2 - firstHalfUs,
                         std::vector<std::uint8_t>(answer.begin() + HandshakeAnswerSize / 2, answer.end())});
    } else {
        for (auto& p : pieces(answer, AnswerKind::Handshake))
            parts.push_back(std::move(p));
    }
    sendAnswer(parts, atUs, out);
    // Taken after sendAnswer(), when m_txFreeUs is the end of this answer, held-up parts included.
    m_busyUntilUs = m_txFreeUs;
    ++m_handshakesSent;
    enterSilenceIfDue();
}

void DialerSimulator::handleBlockFrame(std::int64_t atUs, std::vector<WireByte>& out) {
    // High byte first: 0x02 0x50 is address 0x0250.
    const int address = m_frame[0] << 8 | m_frame[1];
    Block data{};
    std::copy(m_frame.begin() + 2, m_frame.end(), data.begin());
    m_frame.clear();

    if (address == ClockAddress) {
        m_clock = data;
        m_writeCompleted = true; // the clock is the last block of every write
        // Widened before multiplying: the longest setting, 3600000 ms, is 3.6 thousand million
        // microseconds and would overflow a 32-bit int.
        if (m_options.faults.deafAfterWriteMs > 0)
            m_deafUntilUs = atUs + 1000 * std::int64_t{m_options.faults.deafAfterWriteMs};
    }
    ++m_framesStored;
    // Raised before the fault checks below, so they count frames from 1.
    ++m_transferFrames;
    const SimFaults& f = m_options.faults;
    if (address != ClockAddress && address < DialerMemorySize) {
        Block stored = data;
        if (f.weakCell > 0 && !m_weakCellDone && m_transferFrames == f.weakCell) {
            m_weakCellDone = true;
            stored[0] = static_cast<std::uint8_t>(stored[0] ^ 0x01); // the echo below still repeats data
        }
        // Cuts off a block that would run past the end of memory: at 0x0FF8 only 8 of its 16 bytes
        // are stored.
        const int n = std::min(16, DialerMemorySize - address);
        std::copy_n(stored.begin(), n, m_memory.begin() + address);
    }

    // The echo is built from the bytes received, not from memory, so a weak cell shows up only
    // when the memory is read back. In the same way a wrong echo leaves the stored block right.
    std::vector<std::uint8_t> echo(data.begin(), data.end());
    bool wrong = f.wrongEchoEvery > 0 && m_transferFrames % f.wrongEchoEvery == 0;
    if (f.wrongEchoAt > 0 && !m_wrongEchoDone && m_transferFrames == f.wrongEchoAt) {
        m_wrongEchoDone = true;
        wrong = true;
    }
    // Flipping all eight bits makes the byte differ whatever its value: 0x12 becomes 0xED.
    if (wrong)
        echo[0] = static_cast<std::uint8_t>(echo[0] ^ 0xFF); // byte 1 is compared for every kind of block
    auto parts = pieces(std::move(echo), AnswerKind::Echo);
    // The extra bytes join the last piece, so they follow the answer without a pause, even a split
    // one.
    if (f.extraBytesAt > 0 && !m_extraDone && m_transferFrames == f.extraBytesAt) {
        m_extraDone = true;
        parts.back().bytes.insert(parts.back().bytes.end(), ExtraBytes, 0x00);
    }
    addStrayBytes(parts);
    sendAnswer(parts, atUs, out);
    enterSilenceIfDue();
}

// Expects m_transferFrames to count the current frame already and parts to hold at least one
// piece, which pieces() ensures. With strayEvery = 3 the frames 3, 6, 9 and so on are hit.
void DialerSimulator::addStrayBytes(std::vector<Piece>& parts) {
    const SimFaults& f = m_options.faults;
    if (f.strayEvery <= 0 || m_transferFrames % f.strayEvery != 0)
        return;
    // Noise picked up by the line: the stray bytes, a pause, then the answer as usual.
    std::vector<std::uint8_t> stray;
    // The running total picks the noise byte, so each burst goes on in the table where the last
    // one stopped, across transfers too.
    for (int k = 0; k < f.strayBytes; ++k)
        stray.push_back(Noise[static_cast<std::size_t>(m_strayBytesSent++) % Noise.size()]);
    // The first piece has a gap of 0 until now; without this one the stray bytes would run
    // straight into the answer and not be a receive event of their own.
    parts.front().gapBeforeUs = PieceGapUs;
    parts.insert(parts.begin(), Piece{0, std::move(stray)});
}

// Called for each acknowledgement: the first one, after the handshake, fetches frame 1, and the
// one after the last frame only ends the transfer.
void DialerSimulator::sendNextFrame(std::int64_t atUs, std::vector<WireByte>& out) {
    // This test also keeps the slice below inside memory: the last frame covers 0x0FF0 to 0x0FFF,
    // and a further one would start past the end.
    if (m_readDone) {
        m_phase = Phase::Idle; // the acknowledgement of the last frame
        return;
    }
    // The count of frames already sent gives the address: after 37 frames it is 592, sent as 0x02
    // 0x50.
    const int address = m_transferFrames * 16;
    std::vector<std::uint8_t> frame;
    frame.reserve(FrameSize + ExtraBytes);
    frame.push_back(static_cast<std::uint8_t>(address >> 8));
    frame.push_back(static_cast<std::uint8_t>(address & 0xFF));
    frame.insert(frame.end(), m_memory.begin() + address, m_memory.begin() + address + 16);
    ++m_transferFrames;
    ++m_framesSent;
    m_readDone = m_transferFrames == ReadFrameCount;

    const SimFaults& f = m_options.faults;
    if (f.repeatFrameAt > 0 && !m_repeatDone && m_transferFrames == f.repeatFrameAt) {
        m_repeatDone = true;
        // A copy is needed because vector::insert must not be given a range of the vector it
        // inserts into. The doubled frame counts as one, so the next acknowledgement moves on to
        // the next address.
        const std::vector<std::uint8_t> once = frame;
        frame.insert(frame.end(), once.begin(), once.end());
    }
    auto parts = pieces(std::move(frame), AnswerKind::Frame);
    if (f.extraBytesAt > 0 && !m_extraDone && m_transferFrames == f.extraBytesAt) {
        m_extraDone = true;
        parts.back().bytes.insert(parts.back().bytes.end(), ExtraBytes, 0x00);
    }
    addStrayBytes(parts);
    sendAnswer(parts, atUs, out);
    enterSilenceIfDue();
}

// Called after an answer has been queued, so the K-th frame or echo still goes out and only what
// follows is ignored. With K = 0 the handshake answer is sent and the transfer stops there.
void DialerSimulator::enterSilenceIfDue() {
    const SimFaults& f = m_options.faults;
    if (f.silenceAfter >= 0 && !m_silenceDone && m_transferFrames == f.silenceAfter) {
        m_silenceDone = true;
        m_phase = Phase::Silent;
        m_frame.clear();
    }
}

// Cuts an answer into runs of bytes with PieceGapUs between them; joined up, the pieces are the
// same bytes in the same order. There is at least one piece, so callers may use front() and
// back().
std::vector<DialerSimulator::Piece> DialerSimulator::pieces(std::vector<std::uint8_t> bytes,
                                                            AnswerKind kind) const {
    const auto& split = m_options.faults.split;
    std::vector<Piece> result;
    if (!split) {
        result.push_back({0, std::move(bytes)});
        return result;
    }
    std::vector<std::size_t> cuts; // piece boundaries
    if (*split == 0) {
        cuts.push_back(kind == AnswerKind::Frame ? 16 : 10);
    } else {
        // Stops short of the end so that no empty piece is made: N = 5 cuts 16 bytes at 5, 10 and
        // 15 into 5 + 5 + 5 + 1, and N = 16 leaves them whole.
        for (std::size_t at = static_cast<std::size_t>(*split); at < bytes.size();
             at += static_cast<std::size_t>(*split))
            cuts.push_back(at);
    }
    std::size_t from = 0;
    for (std::size_t cut : cuts) {
        if (cut <= from || cut >= bytes.size())
            continue;
        result.push_back({from == 0 ? 0 : PieceGapUs,
                          std::vector<std::uint8_t>(bytes.begin() + from, bytes.begin() + cut)});
        from = cut;
    }
    result.push_back(
        {from == 0 ? 0 : PieceGapUs, std::vector<std::uint8_t>(bytes.begin() + from, bytes.end())});
    return result;
}

// Stamps each byte with its arrival time and moves m_txFreeUs to the last one. A split frame on a
// free 9600 baud line has its 16th byte at 16666 us; after the gap the last two start at 19666,
// and the final byte is in at 21749.
void DialerSimulator::sendAnswer(const std::vector<Piece>& parts, std::int64_t atUs,
                                 std::vector<WireByte>& out) {
    // The dialer answers once it has the whole message, behind anything it is still sending.
    std::int64_t cursor = std::max(atUs, m_txFreeUs);
    for (const Piece& piece : parts) {
        cursor += piece.gapBeforeUs;
        const std::int64_t start = cursor;
        for (std::size_t i = 0; i < piece.bytes.size(); ++i) {
            // Counted from the start of the piece, so rounding does not build up within it.
            cursor = start + wireTimeUs(static_cast<std::int64_t>(i) + 1);
            out.push_back({cursor, piece.bytes[i]});
        }
    }
    m_txFreeUs = cursor;
}

// The whole file is read and its size checked before anything is changed, so a failed load leaves
// memory and clock block as they were.
std::optional<std::string> DialerSimulator::loadMemory(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "Cannot open the dialer memory file " + path + ": " + errnoText();
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return "Cannot read the dialer memory file " + path + ": " + errnoText();
    const std::size_t withClock = DialerMemorySize + 16;
    if (bytes.size() != static_cast<std::size_t>(DialerMemorySize) && bytes.size() != withClock)
        return path + " is not a dialer memory file (" + std::to_string(bytes.size()) + " bytes, expected " +
               std::to_string(DialerMemorySize) + " or " + std::to_string(withClock) + ")";
    std::copy_n(bytes.begin(), DialerMemorySize, reinterpret_cast<char*>(m_memory.data()));
    // A file without the clock gives a zero clock block, not the one from before the load.
    m_clock.fill(0);
    if (bytes.size() == withClock)
        std::copy_n(bytes.begin() + DialerMemorySize, 16, reinterpret_cast<char*>(m_clock.data()));
    return std::nullopt;
}

// The data goes to a temporary file beside the target first, so a failed write leaves the old
// memory file untouched. The inner block closes the stream before the rename.
std::optional<std::string> DialerSimulator::saveMemory(const std::string& path) const {
    const std::string temporary = path + ".tmp";
    {
        std::ofstream outFile(temporary, std::ios::binary | std::ios::trunc);
        if (!outFile)
            return "Cannot write the dialer memory file " + temporary + ": " + errnoText();
        outFile.write(reinterpret_cast<const char*>(m_memory.data()), DialerMemorySize);
        outFile.write(reinterpret_cast<const char*>(m_clock.data()), 16);
        // Forces buffered bytes out now, so a write error such as a full disk shows in the check
        // below; the stream's destructor would not report it.
        outFile.flush();
        if (!outFile) {
            // The message is put together before std::remove, which may change errno.
            const std::string message =
                "Cannot write the dialer memory file " + temporary + ": " + errnoText();
            std::remove(temporary.c_str());
            return message;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        const std::string message = "Cannot replace the dialer memory file " + path + ": " + errnoText();
        std::remove(temporary.c_str());
        return message;
    }
    return std::nullopt;
}

} // namespace tarnel
