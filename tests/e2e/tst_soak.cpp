// SPDX-License-Identifier: GPL-3.0-or-later
// Soak: hundreds of write-then-read cycles of random configurations against the simulated dialer,
// each transfer with none, one or two of the dialer's faults, through the real link session, the
// real transfer machines and the command line's progress host. Odd cycles run over a
// pseudo-terminal and the real port adapter, with the dialer on a thread at the master side; even
// cycles run in-process through the demo port. Nothing is paced at the line speed.
//
// Every completed transfer must have moved the configuration whole: a completed write leaves the
// dialer storing the form; a completed read leaves the form holding what the dialer stores. Every
// transfer that did not complete ended as Failed or Cancelled with a message. The process's memory
// must not grow once warmed up.
//
// TARNEL_SOAK_CYCLES sets the number of cycles (default 30), TARNEL_SOAK_SEED the seed (printed).
// Example of a longer run: TARNEL_SOAK_CYCLES=500 build/tests/e2e/tst_soak
#include "image/FrameApplier.h"
#include "image/ImageBuilder.h"
#include "link/CliTransferHost.h"
#include "link/LinkSession.h"
#include "link/QtSerialPort.h"
#include "sim/DemoPort.h"
#include "sim/DialerSimulator.h"
#include "support/ProcessStatus.h"
#include "support/PtyPair.h"
#include "support/RandomForm.h"

#include <QtTest>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <deque>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <thread>

#include <poll.h>
#include <time.h>

using namespace tarnel;
using namespace tarnel::test;

namespace {

constexpr int DefaultCycles = 30;
constexpr std::uint32_t DefaultSeed = 20260517;
// Growth of the resident set after warm-up that counts as a leak.
constexpr long MaxGrowthKiB = 30 * 1024;
// AddressSanitizer keeps freed memory in quarantine (256 MB by default), so the resident set grows
// whatever the code does; there the leak checker at exit takes the bound's place.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool AddressSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool AddressSanitized = true;
#else
constexpr bool AddressSanitized = false;
#endif
#else
constexpr bool AddressSanitized = false;
#endif
// Longer than any transfer can take when the machines' own time-outs work: a hang guard only.
constexpr int WatchdogMs = 60000;

std::int64_t nowUs() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

int envInt(const char* name, int fallback) {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

// What a read in address order makes of the dialer's memory, applied to `settings`.
void applyMemory(const DialerSimulator::Memory& memory, Settings& settings) {
    FrameApplier applier;
    for (int address = 0; address < DialerMemorySize; address += 16) {
        std::array<std::uint8_t, 16> D;
        std::copy_n(memory.begin() + address, 16, D.begin());
        applier.apply(settings, static_cast<std::uint16_t>(address), D, [] {});
    }
}

// One fault drawn with its parameter, as --fault names it.
std::string randomFault(std::mt19937& rng) {
    auto in = [&rng](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
    // Silence costs a full silence time-out, so it comes up rarely.
    switch (in(0, 40)) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
        return in(0, 1) ? "wrong-echo" : "wrong-echo=" + std::to_string(in(1, 260));
    case 5:
    case 6:
    case 7:
        // Every echo wrong (1) can never complete; any other period recovers.
        return "wrong-echo-every=" + std::to_string(in(0, 3) == 0 ? 1 : in(2, 300));
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
        // Pieces of a few bytes each cost the gap between pieces many times over: not below 6.
        return in(0, 1) ? "split" : "split=" + std::to_string(in(6, 64));
    case 13:
    case 14:
    case 15:
    case 16:
    case 17:
        return "garbage=" + std::to_string(in(1, 64));
    case 18:
    case 19:
    case 20:
    case 21:
    case 22:
        return "wrong-handshake";
    case 23:
    case 24:
        return "silence=" + std::to_string(in(0, 260));
    case 25:
    case 26:
    case 27:
    case 28:
    case 29:
    case 30:
        return "extra-bytes=" + std::to_string(in(1, 260));
    case 31:
    case 32:
    case 33:
        // A stray byte on the line in front of every N-th echo; every echo (1) can never complete.
        return "stray-every=" + std::to_string(in(2, 40));
    default:
        return "straddle";
    }
}

std::string kindOf(const std::string& fault) {
    return fault.substr(0, fault.find('='));
}

// Faults after which the dialer always answers correctly again: a transfer with only these (or
// none) must complete.
bool recovers(const std::string& fault) {
    const std::string kind = kindOf(fault);
    if (kind == "wrong-echo-every")
        return fault != "wrong-echo-every=1";
    return kind == "wrong-echo" || kind == "split" || kind == "garbage" || kind == "wrong-handshake" ||
           kind == "straddle" || kind == "stray-every";
}

// The dialer at the master side of a pseudo-terminal, on a thread of its own, unpaced. Between
// transfers the test gives it a fresh simulator run (so the once-only faults fire again).
class PtyDialer {
public:
    explicit PtyDialer(int master) : m_master(master) {}
    ~PtyDialer() { stop(); }

    void start() {
        m_thread = std::thread([this] { serve(); });
    }
    void stop() {
        if (!m_thread.joinable())
            return;
        m_stop = true;
        m_thread.join();
    }
    // Only while the programmer's port is closed: whatever was still on the line is dropped.
    void load(const DialerSimulator& dialer) {
        std::lock_guard lock(m_mutex);
        m_sim = dialer;
        m_pending.clear();
        std::uint8_t buffer[256];
        pollfd p{m_master, POLLIN, 0};
        while (::poll(&p, 1, 0) > 0 && (p.revents & POLLIN) && ::read(m_master, buffer, sizeof buffer) > 0) {
        }
    }
    DialerSimulator take() {
        std::lock_guard lock(m_mutex);
        return m_sim;
    }

private:
    void serve() {
        std::uint8_t buffer[256];
        while (!m_stop) {
            std::int64_t waitUs = 20000;
            {
                std::lock_guard lock(m_mutex);
                if (!m_pending.empty())
                    waitUs = std::clamp<std::int64_t>(m_pending.front().atUs - nowUs(), 0, 20000);
            }
            timespec timeout{0, long(waitUs * 1000)};
            pollfd p{m_master, POLLIN, 0};
            const bool readable = ::ppoll(&p, 1, &timeout, nullptr) > 0 && (p.revents & POLLIN);
            std::lock_guard lock(m_mutex);
            if (readable) {
                const ssize_t r = ::read(m_master, buffer, sizeof buffer);
                if (r > 0)
                    for (const WireByte& b : m_sim.receive({buffer, std::size_t(r)}, nowUs()))
                        m_pending.push_back(b);
            }
            // Everything that is due goes out in one write; a piece due later waits its turn.
            Bytes due;
            const std::int64_t now = nowUs();
            while (!m_pending.empty() && m_pending.front().atUs <= now) {
                due.push_back(m_pending.front().value);
                m_pending.pop_front();
            }
            if (!due.empty())
                writeBytes(m_master, due);
        }
    }

    int m_master;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    DialerSimulator m_sim{SimOptions{0, {}}};
    std::deque<WireByte> m_pending;
};

struct Result {
    TransferOutcome outcome = TransferOutcome::Failed;
    std::string message;
    bool hung = false;
};

const char* outcomeName(TransferOutcome o) {
    return o == TransferOutcome::Completed   ? "completed"
           : o == TransferOutcome::Cancelled ? "cancelled"
                                             : "failed";
}

// Per fault kind: transfers, completed, ended with a message.
struct Tally {
    int transfers = 0;
    int completed = 0;
    int failedWithMessage = 0;
    std::string example; // the first message
};

} // namespace

class TestSoak : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cycles_data();
    void cycles();
    void memory();

private:
    Result transfer(bool write, bool overPty, const std::vector<std::string>& faults);

    Settings m_window;
    ConfigImage m_blocks;
    LinkSession* m_link = nullptr;
    DialerSimulator m_dialer{SimOptions{0, {}}}; // memory and clock between transfers
    PtyPair* m_pty = nullptr;
    PtyDialer* m_ptyDialer = nullptr;
    QtSerialPort m_serial;
    long m_noiseResends = 0; // blocks the writes sent again after dropping line noise
    long m_droppedBytes = 0;
    long m_strayBytes = 0; // stray bytes the dialer put on the line

    int m_cycles = 0;
    std::mt19937 m_rng;
    std::map<std::string, Tally> m_byKind;
    int m_completedCycles = 0;
    long m_rssStart = 0;
    long m_rssWarm = 0;
    int m_warmUp = 1;
    std::int64_t m_t0 = 0;
};

void TestSoak::initTestCase() {
    m_pty = new PtyPair;
    QVERIFY(m_pty->isValid());
    m_ptyDialer = new PtyDialer(m_pty->master());
    m_ptyDialer->start();
    m_link = new LinkSession(m_window, m_blocks);

    m_cycles = envInt("TARNEL_SOAK_CYCLES", DefaultCycles);
    const auto seed = static_cast<std::uint32_t>(envInt("TARNEL_SOAK_SEED", int(DefaultSeed)));
    std::printf("soak: %d cycles, seed %u (replay: TARNEL_SOAK_SEED=%u TARNEL_SOAK_CYCLES=%d)\n", m_cycles,
                seed, seed, m_cycles);
    m_rng.seed(seed);
    m_rssStart = m_rssWarm = statusKiB("VmRSS");
    m_warmUp = std::max(1, m_cycles / 10);
    std::printf("soak: RSS at start %ld KiB\n", m_rssStart);
    std::fflush(stdout);
    m_t0 = nowUs();
}

void TestSoak::cleanupTestCase() {
    delete m_link;
    m_link = nullptr;
    m_serial.close();
    delete m_ptyDialer;
    m_ptyDialer = nullptr;
    delete m_pty;
    m_pty = nullptr;
}

// One transfer against a fresh run of the dialer (its memory kept) with the faults.
Result TestSoak::transfer(bool write, bool overPty, const std::vector<std::string>& faults) {
    SimOptions options{0, {}};
    for (const std::string& fault : faults) {
        const auto error = parseFault(fault, options.faults);
        if (error)
            qFatal("bad fault %s: %s", fault.c_str(), error->c_str());
    }
    DialerSimulator run(options);
    run.setMemory(m_dialer.memory());
    run.setClock(m_dialer.clock());

    DemoPort demo(run);
    SerialPort* port = overPty ? static_cast<SerialPort*>(&m_serial) : &demo;
    const std::string name = overPty ? m_pty->slavePath() : std::string(DemoPortName);
    if (overPty)
        m_ptyDialer->load(run);
    auto reopen = [&]() -> std::optional<std::string> {
        m_link->attachPort(port);
        return port->open(name);
    };

    Result result;
    const auto error =
        write ? m_link->startWrite(reopen, ClockTime{2026, 5, 17, 9, 30}) : m_link->startRead(reopen);
    if (error) {
        result.message = *error;
        m_link->attachPort(nullptr);
        return result;
    }
    TransferMachine& machine =
        write ? static_cast<TransferMachine&>(m_link->writeTransfer()) : m_link->readTransfer();
    CliTransferHost::Options hostOptions;
    hostOptions.handshakeWaitMs = 5000;
    hostOptions.portName = name;
    CliTransferHost host(machine, hostOptions);
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        result.hung = true;
        machine.portFailed("soak watchdog: the transfer did not end");
    });
    watchdog.start(WatchdogMs);
    result.outcome = host.run();
    watchdog.stop();
    if (write) {
        m_noiseResends += m_link->writeTransfer().noiseResends();
        m_droppedBytes += m_link->writeTransfer().droppedBytes();
        m_strayBytes += run.strayBytesSent();
    }
    result.message = host.message();
    if (result.outcome == TransferOutcome::Failed && machine.failure() && machine.failure()->empty())
        result.message.clear(); // the machine's own message must not be empty either

    if (overPty) {
        m_serial.close();
        m_dialer = m_ptyDialer->take();
    } else {
        demo.close();
        m_dialer = run;
    }
    m_link->attachPort(nullptr);
    return result;
}

// The cycles in batches, each a row of its own, so that no single one runs for long.
void TestSoak::cycles_data() {
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    constexpr int Batch = 10;
    for (int first = 1; first <= m_cycles; first += Batch) {
        const int last = std::min(m_cycles, first + Batch - 1);
        QTest::newRow(qPrintable(QString("cycles %1-%2").arg(first).arg(last))) << first << last;
    }
}

void TestSoak::cycles() {
    QFETCH(int, first);
    QFETCH(int, last);
    std::mt19937& rng = m_rng;
    auto in = [&rng](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
    std::map<std::string, Tally>& byKind = m_byKind;

    for (int cycle = first; cycle <= last; ++cycle) {
        const bool overPty = cycle % 2 == 1;
        // None, one or two faults; they go to the write, the read or both (each a run of its own).
        std::vector<std::string> faults;
        const int count = in(0, 2);
        for (int i = 0; i < count; ++i)
            faults.push_back(randomFault(rng));
        const int target = in(0, 2);
        const std::vector<std::string> none;
        const auto& writeFaults = target != 1 ? faults : none;
        const auto& readFaults = target != 0 ? faults : none;
        const auto formSeed = static_cast<std::uint32_t>(rng());

        randomForm(m_window, formSeed);
        const Settings form = m_window;
        const std::string where = "cycle " + std::to_string(cycle) + " (" + (overPty ? "pty" : "demo") +
                                  ", form " + std::to_string(formSeed) + ")";
        auto describe = [](const std::vector<std::string>& f) {
            std::string s;
            for (const std::string& x : f)
                s += (s.empty() ? "" : " ") + x;
            return s.empty() ? std::string("none") : s;
        };
        // The failure text, or "" when the transfer kept the rules.
        auto account = [&](const std::vector<std::string>& f, const Result& r,
                           const char* what) -> std::string {
            const std::string context =
                where + ", " + what + " with faults " + describe(f) + ": " + outcomeName(r.outcome);
            const bool completed = r.outcome == TransferOutcome::Completed;
            std::vector<std::string> kinds;
            for (const std::string& x : f)
                kinds.push_back(kindOf(x));
            if (kinds.empty())
                kinds.push_back("none");
            std::sort(kinds.begin(), kinds.end());
            kinds.erase(std::unique(kinds.begin(), kinds.end()), kinds.end());
            for (const std::string& k : kinds) {
                Tally& t = byKind[std::string(what) + " " + k];
                ++t.transfers;
                t.completed += completed;
                t.failedWithMessage += !completed && !r.message.empty();
                if (!completed && t.example.empty())
                    t.example = r.message;
            }
            if (r.hung)
                return context + ", hung";
            // No silent failure: a transfer that did not complete says why.
            if (!completed && r.message.empty())
                return context + ", without a message";
            bool mustComplete = true;
            for (const std::string& x : f)
                mustComplete = mustComplete && recovers(x);
            if (!completed && mustComplete)
                return context + ": " + r.message;
            return {};
        };

        // Write: when it completed, the dialer stores the form.
        const Result w = transfer(true, overPty, writeFaults);
        const std::string writeFault = account(writeFaults, w, "write");
        QVERIFY2(writeFault.empty(), writeFault.c_str());
        if (w.outcome == TransferOutcome::Completed) {
            Settings stored;
            applyMemory(m_dialer.memory(), stored);
            const std::string difference = storedSettingsDifference(form, stored);
            QVERIFY2(difference.empty(),
                     (where + ", completed write, form != dialer:\n" + difference).c_str());
        }

        // Read into the form as it stands: when it completed, the form holds what the dialer stores,
        // as applying its memory in address order to the same form gives.
        Settings expected = m_window;
        applyMemory(m_dialer.memory(), expected);
        const Result r = transfer(false, overPty, readFaults);
        const std::string readFault = account(readFaults, r, "read");
        QVERIFY2(readFault.empty(), readFault.c_str());
        if (r.outcome == TransferOutcome::Completed) {
            const std::string difference = storedSettingsDifference(expected, m_window);
            QVERIFY2(difference.empty(),
                     (where + ", completed read, dialer != form:\n" + difference).c_str());
            if (w.outcome == TransferOutcome::Completed) {
                const std::string roundTrip = storedSettingsDifference(form, m_window);
                QVERIFY2(roundTrip.empty(), (where + ", written != read:\n" + roundTrip).c_str());
                ++m_completedCycles;
            }
        }
        if (cycle == m_warmUp) {
            m_rssWarm = statusKiB("VmRSS");
            std::printf("soak: RSS after %d cycles (warm-up) %ld KiB\n", cycle, m_rssWarm);
            std::fflush(stdout);
        }
    }
}

// After all cycles: the figures, and the resident set no bigger than after warm-up, within a bound.
void TestSoak::memory() {
    const long rssEnd = statusKiB("VmRSS");
    std::printf("soak: %d cycles in %.1f s, %d with both transfers completed\n", m_cycles,
                double(nowUs() - m_t0) / 1e6, m_completedCycles);
    std::printf("soak: %-28s %9s %9s %9s\n", "transfer and fault", "transfers", "completed", "failed+msg");
    for (const auto& [kind, t] : m_byKind)
        std::printf("soak: %-28s %9d %9d %9d  %s\n", kind.c_str(), t.transfers, t.completed,
                    t.failedWithMessage, t.example.c_str());
    std::printf("soak: line noise: %ld stray bytes sent, %ld bytes dropped, %ld blocks sent again\n",
                m_strayBytes, m_droppedBytes, m_noiseResends);
    std::printf(
        "soak: RSS start %ld KiB, after warm-up %ld KiB, end %ld KiB (growth after warm-up %ld KiB)\n",
        m_rssStart, m_rssWarm, rssEnd, rssEnd - m_rssWarm);
    std::fflush(stdout);
    if (AddressSanitized) {
        qInfo("address-sanitized build: the resident set includes the freed-memory quarantine; not bounded");
        return;
    }
    QVERIFY2(rssEnd - m_rssWarm <= MaxGrowthKiB,
             qPrintable(QString("resident set grew by %1 KiB after warm-up").arg(rssEnd - m_rssWarm)));
}

QTEST_GUILESS_MAIN(TestSoak)
#include "tst_soak.moc"
