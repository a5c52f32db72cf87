// SPDX-License-Identifier: GPL-3.0-or-later
// The receive front end with both transfer machines, fed an arbitrary interleaving of byte chunks,
// poll ticks, silence and quiet ticks, Cancel, hiding and port failures, in either mode. What must hold:
// RxText never above 20 bytes, at most one acknowledgement per receive event, and nothing written
// but a poll byte, an acknowledgement or an 18-byte frame of a real block.
#include "link/LinkSession.h"
#include "support/RandomForm.h"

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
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
