// SPDX-License-Identifier: GPL-3.0-or-later
// The write and the read transfer against the simulated dialer at 9600-baud pacing, over a real
// pseudo-terminal and the real port adapter: whole transfer times against the wire time, the
// programmer's turnaround, and its CPU time. Prints figures; asserts nothing.
//
// The dialer runs on a thread of its own at the master side of the terminal and stamps when the
// last byte of each answer went out and when the first byte of the programmer's next message came
// in; the programmer runs on the main thread exactly as the command line runs it.
#include "form/Clear.h"
#include "image/ImageBuilder.h"
#include "image/Verify.h"
#include "link/CliTransferHost.h"
#include "link/LinkSession.h"
#include "link/QtSerialPort.h"
#include "sim/DialerSimulator.h"
#include "support/PtyPair.h"
#include "support/RandomForm.h"

#include <QCoreApplication>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include <poll.h>
#include <time.h>

using namespace tarnel;

namespace {

constexpr int Baud = 9600;
constexpr double ByteUs = 1e6 * 10 / Baud;

std::int64_t nowUs() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

double threadCpuMs() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The dialer at the master side of the terminal, paced as the simulator says.
class PacedDialer {
public:
    PacedDialer(int master) : m_master(master), m_sim(SimOptions{Baud, {}}) {}

    void start() {
        m_thread = std::thread([this] { serve(); });
    }
    void stop() {
        m_stop = true;
        m_thread.join();
    }
    // Answer end -> next message start, in microseconds, since the last take; a take also forgets
    // the last answer, so the next sample starts with the next transfer's handshake.
    std::vector<double> takeTurnarounds() {
        std::lock_guard lock(m_mutex);
        m_forget = true;
        return std::exchange(m_turnarounds, {});
    }

private:
    void serve() {
        std::deque<WireByte> pending;
        std::int64_t answerEnd = -1;
        std::uint8_t buffer[256];
        while (!m_stop) {
            const std::int64_t now = nowUs();
            std::int64_t waitUs = 20000;
            if (!pending.empty())
                waitUs = std::max<std::int64_t>(0, pending.front().atUs - now);
            timespec timeout{0, long(waitUs * 1000)};
            pollfd p{m_master, POLLIN, 0};
            if (::ppoll(&p, 1, &timeout, nullptr) > 0 && (p.revents & POLLIN)) {
                const ssize_t r = ::read(m_master, buffer, sizeof buffer);
                const std::int64_t at = nowUs();
                if (r > 0) {
                    std::lock_guard lock(m_mutex);
                    if (std::exchange(m_forget, false))
                        answerEnd = -1;
                    if (answerEnd >= 0) {
                        m_turnarounds.push_back(double(at - answerEnd));
                        answerEnd = -1;
                    }
                    for (const WireByte& b : m_sim.receive({buffer, std::size_t(r)}, at))
                        pending.push_back(b);
                }
            }
            // Bytes that are due go out one by one, each when the simulator says it has arrived.
            while (!pending.empty() && pending.front().atUs <= nowUs()) {
                const std::uint8_t b = pending.front().value;
                pending.pop_front();
                if (::write(m_master, &b, 1) != 1)
                    break;
                if (pending.empty())
                    answerEnd = nowUs();
            }
        }
    }

    int m_master;
    DialerSimulator m_sim;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::vector<double> m_turnarounds;
    bool m_forget = false;
};

// The port adapter with the programmer's own share of the turnaround stamped: from the start of
// the receive event that completed an answer to the write it caused.
class TimedPort : public SerialPort {
public:
    TimedPort() {
        m_port.onReceived = [this](const std::uint8_t* data, int n) {
            m_eventStart = nowUs();
            if (onReceived)
                onReceived(data, n);
            m_eventStart = -1;
        };
        m_port.onFailure = [this](const std::string& m) {
            if (onFailure)
                onFailure(m);
        };
    }
    std::optional<std::string> open(const std::string& name) override { return m_port.open(name); }
    void close() override { m_port.close(); }
    bool isOpen() const override { return m_port.isOpen(); }
    int write(const std::uint8_t* data, int n) override {
        if (m_eventStart >= 0)
            inside.push_back(double(nowUs() - m_eventStart));
        return m_port.write(data, n);
    }
    std::string lastError() const override { return m_port.lastError(); }

    std::vector<double> inside;

private:
    QtSerialPort m_port;
    std::int64_t m_eventStart = -1;
};

struct Figures {
    double totalMs = 0;
    double cpuMs = 0;
    std::vector<double> turnarounds;
    std::vector<double> inside;
    bool completed = false;
    std::string message;
};

double percentile(std::vector<double> v, double p) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const auto i = std::size_t(p * double(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

Figures runTransfer(LinkSession& link, TimedPort& port, PacedDialer& dialer, const std::string& device,
                    bool write, Settings* into = nullptr) {
    auto reopen = [&]() -> std::optional<std::string> {
        port.close();
        link.attachPort(&port);
        return port.open(device);
    };
    Figures f;
    const auto error = write ? link.startWrite(reopen, clockTimeNow()) : link.startRead(reopen, into);
    if (error) {
        f.message = *error;
        return f;
    }
    CliTransferHost::Options options;
    options.handshakeWaitMs = 10000;
    options.portName = device;
    TransferMachine& machine =
        write ? static_cast<TransferMachine&>(link.writeTransfer()) : link.readTransfer();
    CliTransferHost host(machine, options);
    dialer.takeTurnarounds();
    port.inside.clear();
    const double cpu0 = threadCpuMs();
    const std::int64_t t0 = nowUs();
    f.completed = host.run() == TransferOutcome::Completed;
    f.totalMs = double(nowUs() - t0) / 1000;
    f.cpuMs = threadCpuMs() - cpu0;
    f.message = host.message();
    f.turnarounds = dialer.takeTurnarounds();
    f.inside = port.inside;
    return f;
}

void print(const char* name, const Figures& f, int wireBytes, int firstTickMs, const char* turn) {
    const double wireMs = wireBytes * ByteUs / 1000;
    const double budget = wireMs + firstTickMs;
    std::printf("%s transfer: %s\n", name, f.completed ? "completed" : ("FAILED: " + f.message).c_str());
    std::printf("  total            %8.1f ms   (wire %.1f ms + first tick %d ms = %.1f ms; %+.2f %%)\n",
                f.totalMs, wireMs, firstTickMs, budget, 100 * (f.totalMs - budget) / budget);
    const std::vector<double>& t = f.turnarounds;
    std::printf("  turnaround (%s, at the wire, %zu samples): median %.3f ms, p99 %.3f ms, max %.3f ms\n",
                turn, t.size(), percentile(t, 0.5) / 1000, percentile(t, 0.99) / 1000,
                t.empty() ? 0 : *std::max_element(t.begin(), t.end()) / 1000);
    std::printf(
        "  turnaround inside the programmer (event -> write, %zu samples): median %.3f ms, p99 %.3f ms\n",
        f.inside.size(), percentile(f.inside, 0.5) / 1000, percentile(f.inside, 0.99) / 1000);
    std::printf("  programmer CPU   %8.1f ms   (%.2f %% of the transfer)\n", f.cpuMs,
                100 * f.cpuMs / f.totalMs);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    test::PtyPair pty;
    if (!pty.isValid()) {
        std::fprintf(stderr, "bench_transfer: no pseudo-terminal\n");
        return 1;
    }
    PacedDialer dialer(pty.master());
    dialer.start();

    Settings settings;
    test::randomForm(settings, 2026);
    ConfigImage blocks;
    LinkSession link(settings, blocks);
    TimedPort port;

    // poll, handshake, 251 x (frame + echo)
    const Figures w = runTransfer(link, port, dialer, pty.slavePath(), true);
    print("write", w, 1 + 16 + BlockCount * (FrameSize + EchoSize), WritePollIntervalMs,
          "echo in -> frame out");
    // poll, handshake, 257 acknowledgements, 256 frames
    clearSettings(settings);
    const Figures r = runTransfer(link, port, dialer, pty.slavePath(), false);
    print("read", r, 1 + 16 + ReadEndStep + ReadFrameCount * FrameSize, ReadPollIntervalMs,
          "frame in -> acknowledgement out");

    // Write, then verify: the same write and a read-back into a form of its own, compared.
    const Figures vw = runTransfer(link, port, dialer, pty.slavePath(), true);
    Settings readBack;
    const Figures vr = runTransfer(link, port, dialer, pty.slavePath(), false, &readBack);
    link.endScratchRead();
    const std::int64_t c0 = nowUs();
    const auto differences = verifyDifferences(blocks, readBack);
    const double compareMs = double(nowUs() - c0) / 1000;
    std::printf("write + verify: %s, %zu settings differ\n",
                vw.completed && vr.completed ? "completed" : ("FAILED: " + vw.message + vr.message).c_str(),
                differences.size());
    std::printf("  write %8.1f ms + verify read %8.1f ms + compare %.2f ms = %8.1f ms (verify adds %.1f s)\n",
                vw.totalMs, vr.totalMs, compareMs, vw.totalMs + vr.totalMs + compareMs,
                (vr.totalMs + compareMs) / 1000);

    link.attachPort(nullptr);
    dialer.stop();
    return w.completed && r.completed && vw.completed && vr.completed && differences.empty() ? 0 : 1;
}
