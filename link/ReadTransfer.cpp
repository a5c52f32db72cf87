// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/ReadTransfer.h"

#include <array>
#include <cstdio>

namespace tarnel {

namespace {

constexpr int FrameDataSize = FrameSize - 2;
constexpr int BlockBytes = 16;

// The memory block an address lies in, -1 outside the memory.
int blockOf(std::uint16_t address) {
    return address < DialerMemorySize ? address / BlockBytes : -1;
}

std::string hexAddress(unsigned address) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%04X", address);
    return text;
}

} // namespace

void ReadTransfer::received(const std::uint8_t* data, int n) {
    const std::int32_t step = m_link.TransferStep;
    if (step < 1 || step >= ReadEndStep || halted())
        return;
    m_answer.insert(m_answer.end(), data, data + n);
}

void ReadTransfer::rules() {
    RxBuffer& rx = m_link.RxText;
    const std::int32_t step = m_link.TransferStep;
    if (rx.size() >= HandshakeAnswerSize && step == 0) {
        bool answer = true;
        for (int i = 10; i <= 14; ++i)
            answer = answer && rx.at(i) == ReadHandshakeByte;
        if (!answer) {
            rx.clear();
            return;
        }
        m_taken.reset();
        m_answer.clear();
        m_wait = Wait::None;
        m_droppedTotal = 0;
        handshakeAnswered();
        ACK();
        return;
    }
    if (step < 1 || step >= ReadEndStep)
        return;
    if (m_answer.size() > static_cast<std::size_t>(FrameSize + MaxDroppedBytes)) {
        stop("the dialer kept sending bytes that are not one frame (" + std::to_string(m_answer.size()) +
             " without a pause)");
        return;
    }
    if (m_answer.size() < static_cast<std::size_t>(FrameSize)) {
        m_wait = Wait::None;
        return;
    }
    if (m_answer.size() == static_cast<std::size_t>(FrameSize) && takesAtOnce()) {
        take(0);
        return;
    }
    const bool maybeFollowed = m_answer.size() == static_cast<std::size_t>(FrameSize) && nextBlock() >= 0 &&
                               addressAt(0) == nextBlock() * BlockBytes;
    m_wait = maybeFollowed ? Wait::Continuation : Wait::Quiet;
}

void ReadTransfer::afterRules() {
    if (!m_host)
        return;
    switch (m_wait) {
    case Wait::None:
        m_host->stopQuietTimer();
        return;
    case Wait::Continuation:
        m_host->startQuietTimer(FrameContinuationMs);
        return;
    case Wait::Quiet:
        m_host->startQuietTimer(ReadQuietGapMs);
        return;
    }
}

void ReadTransfer::quietTimedOut() {
    if (phase() != TransferPhase::Transferring || m_wait == Wait::None)
        return;
    m_wait = Wait::None;
    judge();
}

int ReadTransfer::nextBlock() const {
    for (int b = 0; b < ReadFrameCount; ++b)
        if (!m_taken[static_cast<std::size_t>(b)])
            return b;
    return -1;
}

std::uint16_t ReadTransfer::addressAt(std::size_t at) const {
    return static_cast<std::uint16_t>(m_answer[at] << 8 | m_answer[at + 1]);
}

bool ReadTransfer::takesAtOnce() const {
    // The dialer sends each block from its own address, in ascending order. Noise that happens to
    // begin with that address, in front of the real frame, would show the address again further
    // on (or its high byte last), so then the answer waits for the line to tell.
    const int next = nextBlock();
    if (next < 0 || addressAt(0) != next * BlockBytes)
        return false;
    for (std::size_t j = 1; j + 1 < m_answer.size(); ++j)
        if (addressAt(j) == next * BlockBytes)
            return false;
    return m_answer.back() != static_cast<std::uint8_t>(next * BlockBytes >> 8);
}

void ReadTransfer::judge() {
    const std::size_t size = m_answer.size();
    if (size < static_cast<std::size_t>(FrameSize))
        return; // the rest of a frame still to come; the silence timer ends a frame that never does
    const std::size_t windows = size - FrameSize + 1;
    if (windows == 1) {
        // One frame and nothing else: its block must be one still to come.
        const std::uint16_t address = addressAt(0);
        const int block = blockOf(address);
        if (block < 0) {
            take(0); // the applier neither applies nor acknowledges it: the read stops there
            return;
        }
        if (m_taken[static_cast<std::size_t>(block)]) {
            stop("the dialer sent the block of address " + hexAddress(address) + " again");
            return;
        }
        take(0);
        return;
    }
    // More than one frame's worth: the window that starts at the next block's own address, else
    // the one that starts at the own address of any block still to come (the dialer sends each
    // block from its own address; a window starting inside a block is too likely noise to be
    // taken where there is a choice). More than one at the first tier that has any: no telling.
    const int next = nextBlock();
    auto expectedAt = [this](std::size_t w) {
        const int block = blockOf(addressAt(w));
        return block >= 0 && !m_taken[static_cast<std::size_t>(block)];
    };
    std::vector<std::size_t> found;
    for (int tier = 0; tier < 2 && found.empty(); ++tier)
        for (std::size_t w = 0; w < windows; ++w) {
            const std::uint16_t address = addressAt(w);
            const bool own = address % BlockBytes == 0;
            if ((tier == 0 && next >= 0 && address == next * BlockBytes) ||
                (tier == 1 && own && expectedAt(w)))
                found.push_back(w);
        }
    const std::string bytes = std::to_string(size) + " bytes came";
    if (found.size() != 1) {
        stop(bytes + (found.empty() ? ", none of them a frame of a block still to come"
                                    : ", holding " + std::to_string(found.size()) +
                                          " frames that could each be the one expected"));
        return;
    }
    // A second whole frame beside it would mean two answers in one: one of them, or a frame taken
    // before, was line noise, and nothing tells which.
    const std::size_t chosen = found.front();
    for (std::size_t w = 0; w < windows; ++w) {
        const bool apart = w + FrameSize <= chosen || chosen + FrameSize <= w;
        const std::uint16_t address = addressAt(w);
        if (apart && blockOf(address) >= 0 && address % BlockBytes == 0) {
            stop(bytes + ", holding a second frame (from address " + hexAddress(address) + ")");
            return;
        }
    }
    take(chosen);
}

void ReadTransfer::take(std::size_t at) {
    // By value: ACK ends the answer, and the dialer's next frame may come from inside its write.
    const auto A = static_cast<std::uint16_t>(m_answer[at] << 8 | m_answer[at + 1]);
    std::array<std::uint8_t, FrameDataSize> D{};
    for (int i = 0; i < FrameDataSize; ++i)
        D[static_cast<std::size_t>(i)] = m_answer[at + 2 + static_cast<std::size_t>(i)];
    m_droppedTotal += static_cast<int>(m_answer.size()) - FrameSize;
    m_answer.clear();
    m_wait = Wait::None;
    const std::int32_t step = m_link.TransferStep;
    const int block = blockOf(A);
    if (block >= 0)
        m_taken[static_cast<std::size_t>(block)] = true;
    m_applier.apply(*m_settings, A, D, [this] { ACK(); });
    if (m_link.TransferStep == step && step < ReadEndStep && !halted()) {
        if (block >= 0)
            m_taken[static_cast<std::size_t>(block)] = false;
        stop("the dialer sent address " + std::to_string(A) + " (" + hexAddress(A) +
             "), which the programmer cannot take");
    }
}

void ReadTransfer::stop(const std::string& why) {
    const int next = nextBlock();
    fail("The read stopped at " + position() + " (" + std::to_string(framesTaken()) + " taken" +
         (next >= 0
              ? ", the next expected from address " + hexAddress(static_cast<unsigned>(next * BlockBytes))
              : std::string()) +
         "): " + why + "; the transfer was stopped.");
}

void ReadTransfer::ACK() {
    m_link.TxFrame[0] = AckByte;
    if (writePort(m_link.TxFrame.data(), 1) < 0)
        return; // the port failed: the transfer has ended
    ++m_link.TransferStep;
    m_link.RxText.clear();
    if (m_host) {
        m_host->setStatus("Reading data from dialer...");
        m_host->setCancelVisible(false);
        m_host->setGauge(m_link.TransferStep);
    }
    if (m_link.TransferStep == ReadEndStep)
        complete();
}

std::string ReadTransfer::pollingStatus() {
    if (!m_afterWrite || pollTicks() * ReadPollIntervalMs < ProgrammingModeNoticeMs)
        return TransferMachine::pollingStatus();
    if (pollTicks() * ReadPollIntervalMs - ProgrammingModeNoticeMs < ReadPollIntervalMs && m_host)
        m_host->showNotice(ProgrammingModeNotice); // the tick the notice became due
    return ProgrammingModeNotice;
}

std::string ReadTransfer::position() const {
    return "frame " + std::to_string(m_link.TransferStep) + " of " + std::to_string(ReadFrameCount);
}

} // namespace tarnel
