// SPDX-License-Identifier: GPL-3.0-or-later
// The receive front end with both transfer machines, fed an arbitrary interleaving of byte chunks,
// poll ticks, silence and quiet ticks, Cancel, hiding and port failures, in either mode. What must hold:
// RxText never above 20 bytes, at most one acknowledgement per receive event, and nothing written
// but a poll byte, an acknowledgement or an 18-byte frame of a real block.
//
// An input whose first byte is 0xC0 or more is a read of a simulated dialer's memory instead, with
// line noise: the input chooses stray bytes and when they arrive, how the dialer's bytes are cut
// into receive events, and when the line goes quiet (only once the dialer has sent all it had to
// send, as a quiet line means). Stray bytes come while the dialer is not sending: its frame goes out
// in one go, and noise then garbles its bytes rather than slipping in between them, which no
// receiver could notice (the protocol has no checksum). What must hold: a read that completes holds
// every frame exactly as the dialer sent it (the form is the one the dialer's memory gives), or the
// read failed.
#include "image/ImageBuilder.h"
#include "image/Verify.h"
#include "link/LinkSession.h"
#include "sim/DialerSimulator.h"
#include "support/RandomForm.h"

#include <deque>

#include <cstdio>
#include <cstdlib>
#include <set>

using namespace tarnel;

namespace {

[[noreturn]] void violated(const char* what) {
    std::fprintf(stderr, "invariant violated: %s\n", what);
    std::abort();
}

class FakePort : public SerialPort {
public:
    std::optional<std::string> open(const std::string&) override {
        m_open = true;
        return std::nullopt;
    }
    void close() override { m_open = false; }
    bool isOpen() const override { return m_open; }
    int write(const std::uint8_t* data, int n) override {
        writes.emplace_back(data, data + n);
        if (writeResult == 1)
            return 0;
        if (writeResult == 2)
            return -1;
        return m_open ? n : 0;
    }
    std::string lastError() const override { return "refused"; }

    std::vector<std::vector<std::uint8_t>> writes;
    int writeResult = 0; // 0: written, 1: time-out, 2: refused
private:
    bool m_open = false;
};

class FakeHost : public TransferHost {
public:
    explicit FakeHost(TransferMachine*& machine) : m_machine(machine) {}
    void setStatus(const std::string&) override {}
    void setGaugeMax(int) override {}
    void setGauge(int) override {}
    void setCancelVisible(bool) override {}
    void startPollTimer(int) override {}
    void stopPollTimer() override {}
    void startSilenceTimer(int) override {}
    void stopSilenceTimer() override {}
    void showWritingNotComplete() override {}
    void reportFailure(const std::string&) override {}
    void closeDialog(TransferOutcome) override {
        if (m_machine) {
            TransferMachine* m = m_machine;
            m_machine = nullptr;
            m->FormHide();
        }
    }

private:
    TransferMachine*& m_machine;
};

void checkWrite(const std::vector<std::uint8_t>& w, bool readMode) {
    if (w.size() == 1) {
        const std::uint8_t b = w[0];
        if (b != 0xAA && b != 0x60 && b != 0x1F)
            violated("a single byte that is neither a poll nor an acknowledgement");
        return;
    }
    if (w.size() != 18 || readMode)
        violated("a write that is not an 18-byte block frame of a write transfer");
    static const std::set<std::uint16_t> addresses = [] {
        std::set<std::uint16_t> s;
        for (int n = 1; n <= BlockCount; ++n)
            s.insert(BlockAddresses[n].value());
        return s;
    }();
    if (!addresses.count(static_cast<std::uint16_t>(w[0] << 8 | w[1])))
        violated("a frame whose address is not a block's");
}

// The programmer's end of the cable to a simulated dialer: what the dialer answers waits here
// until the harness hands it over.
class DialerLine : public SerialPort {
public:
    explicit DialerLine(DialerSimulator& dialer) : m_dialer(dialer) {}
    std::optional<std::string> open(const std::string&) override {
        m_open = true;
        return std::nullopt;
    }
    void close() override { m_open = false; }
    bool isOpen() const override { return m_open; }
    int write(const std::uint8_t* data, int n) override {
        const auto answer = m_dialer.receive(std::span(data, static_cast<std::size_t>(n)), 0);
        for (const WireByte& w : answer)
            pending.push_back(w.value);
        if (!answer.empty())
            m_answers.push_back(answer.size());
        return n;
    }
    // Whether the dialer is between answers (none of the next one has come yet).
    bool betweenAnswers() const { return m_delivered == 0; }
    std::string lastError() const override { return {}; }
    // Hands the next `n` bytes the dialer sent (fewer when there are fewer), or `noise`, to the program.
    void deliver(std::size_t n) {
        std::vector<std::uint8_t> bytes;
        while (n-- > 0 && !pending.empty()) {
            bytes.push_back(pending.front());
            pending.pop_front();
            if (++m_delivered == m_answers.front()) {
                m_answers.pop_front();
                m_delivered = 0;
            }
        }
        receive(bytes);
    }
    void receive(const std::vector<std::uint8_t>& bytes) {
        if (!bytes.empty() && m_open && onReceived)
            onReceived(bytes.data(), static_cast<int>(bytes.size()));
    }
    std::deque<std::uint8_t> pending;

private:
    DialerSimulator& m_dialer;
    bool m_open = false;
    std::deque<std::size_t> m_answers; // the sizes of the answers not wholly delivered yet
    std::size_t m_delivered = 0;       // bytes of the first of them delivered
};

class ReadHost : public TransferHost {
public:
    explicit ReadHost(TransferMachine& machine) : m_machine(machine) {}
    void setStatus(const std::string&) override {}
    void setGaugeMax(int) override {}
    void setGauge(int) override {}
    void setCancelVisible(bool) override {}
    void startPollTimer(int) override {}
    void stopPollTimer() override {}
    void startSilenceTimer(int) override {}
    void stopSilenceTimer() override {}
    void startQuietTimer(int) override { quiet = true; }
    void stopQuietTimer() override { quiet = false; }
    void showWritingNotComplete() override {}
    void reportFailure(const std::string&) override {}
    void closeDialog(TransferOutcome o) override {
        outcome = o;
        m_machine.FormHide();
    }
    bool quiet = false;
    std::optional<TransferOutcome> outcome;

private:
    TransferMachine& m_machine;
};

int noisyRead(const std::uint8_t* data, std::size_t size) {
    std::size_t i = 0;
    auto next = [&]() -> std::uint8_t { return i < size ? data[i++] : 0; };
    // The dialer holds what a write of a random form leaves in it.
    Settings written;
    test::randomForm(written, static_cast<std::uint32_t>(next() | next() << 8));
    ConfigImage image;
    if (fill(written, image, ClockTime{2026, 12, 21, 9, 30}))
        return 0;
    const DialerMemory memory = memoryAfterWrite(image);
    Settings expected;
    applyMemory(memory, expected);

    DialerSimulator dialer(SimOptions{0, {}});
    dialer.setMemory(memory);
    Settings read;
    ConfigImage blocks;
    DialerLine line(dialer);
    LinkSession link(read, blocks);
    ReadHost host(link.readTransfer());
    if (link.startRead([&]() -> std::optional<std::string> {
            link.attachPort(&line);
            return line.open("fuzz");
        }))
        return 0;
    ReadTransfer& machine = link.readTransfer();
    machine.FormShow(host);
    machine.timerStartTimer();
    for (int steps = 0; !host.outcome && steps < 20000; ++steps) {
        if (i < size) {
            const std::uint8_t op = next();
            switch (op % 4) {
            case 0: // stray bytes, while the dialer is not in the middle of an answer
            {
                std::vector<std::uint8_t> noise;
                for (int n = 1 + next() % 20; n > 0 && i < size; --n)
                    noise.push_back(next());
                if (line.betweenAnswers())
                    line.receive(noise);
                break;
            }
            case 1: // the quiet line, once the dialer has nothing more to send
                if (line.pending.empty() && host.quiet) {
                    host.quiet = false;
                    machine.quietTimedOut();
                }
                break;
            case 2: // a poll tick, while polling
                if (machine.phase() == TransferPhase::Polling)
                    machine.timerStartTimer();
                break;
            default:
                line.deliver(1 + op / 4 % 24);
            }
            continue;
        }
        // The input is spent: the dialer's bytes come as they are, the line goes quiet, and a
        // dialer with nothing more to say ends the transfer by its silence.
        if (!line.pending.empty()) {
            line.deliver(line.pending.size());
        } else if (host.quiet) {
            host.quiet = false;
            machine.quietTimedOut();
        } else if (machine.phase() == TransferPhase::Polling && steps < 100) {
            machine.timerStartTimer();
        } else if (machine.phase() == TransferPhase::Polling) {
            machine.btnStornoClick();
        } else {
            machine.silenceTimedOut();
        }
    }
    if (!host.outcome)
        violated("a read that neither completed nor ended");
    if (*host.outcome == TransferOutcome::Completed) {
        if (machine.framesTaken() != ReadFrameCount)
            violated("a completed read without every block");
        if (!compareForms(expected, read, CompareScope::DialerMemory).empty())
            violated("a completed read holds a frame the dialer did not send");
    }
    return 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    if (data[0] >= 0xC0)
        return noisyRead(data + 1, size - 1);
    Settings settings;
    test::randomForm(settings, data[0]);
    ConfigImage blocks;
    FakePort port; // outlives the session, which lets go of it when destroyed
    LinkSession link(settings, blocks);
    TransferMachine* shown = nullptr;
    FakeHost host(shown);
    auto reopen = [&]() -> std::optional<std::string> {
        port.close();
        port.open("fuzz");
        link.attachPort(&port);
        return std::nullopt;
    };

    std::size_t i = 1;
    auto next = [&]() -> std::uint8_t { return i < size ? data[i++] : 0; };
    while (i < size) {
        const std::size_t before = port.writes.size();
        const std::uint8_t op = next();
        switch (op % 9) {
        case 0: { // a receive event
            const int n = 1 + next() % 24;
            std::vector<std::uint8_t> chunk;
            for (int k = 0; k < n && i < size; ++k)
                chunk.push_back(next());
            if (!chunk.empty())
                link.VaCommRxChar(chunk.data(), static_cast<int>(chunk.size()));
            int acks = 0;
            for (std::size_t w = before; w < port.writes.size(); ++w)
                acks += port.writes[w].size() == 1 && port.writes[w][0] == 0x1F;
            if (acks > 1)
                violated("more than one acknowledgement in one receive event");
            break;
        }
        case 1: // a tick of whichever timer runs: the poll timer while polling, the quiet timer after
            if (shown) {
                shown->timerStartTimer();
                if (shown)
                    shown->quietTimedOut();
            }
            break;
        case 2:
            if (shown)
                shown->silenceTimedOut();
            break;
        case 3: // a new transfer in the mode the next byte chooses
            if (!shown) {
                const bool read = next() & 1;
                const auto error =
                    read ? link.startRead(reopen) : link.startWrite(reopen, ClockTime{2026, 12, 20, 5, 7});
                if (!error) {
                    shown =
                        read ? static_cast<TransferMachine*>(&link.readTransfer()) : &link.writeTransfer();
                    shown->FormShow(host);
                }
            }
            break;
        case 4:
            if (shown)
                shown->btnStornoClick();
            break;
        case 5:
            if (shown) {
                TransferMachine* m = shown;
                shown = nullptr;
                m->FormHide();
            }
            break;
        case 6:
            link.portFailed("cable pulled");
            break;
        case 7:
            port.writeResult = next() % 3;
            break;
        case 8: // the dialer answers a whole handshake for the current mode
        {
            std::uint8_t answer[16] = {};
            for (int k = 9; k < 14; ++k)
                answer[k] = 0x60;
            answer[14] = answer[15] = 0x06;
            link.VaCommRxChar(answer, 16);
            break;
        }
        }
        if (link.state().RxText.size() > RxTextCapacity)
            violated("RxText above 20 bytes");
        for (std::size_t w = before; w < port.writes.size(); ++w)
            checkWrite(port.writes[w], link.state().ReadMode);
    }
    if (shown)
        shown->FormHide();
    return 0;
}
