// SPDX-License-Identifier: GPL-3.0-or-later
// Transfers under line noise, the soak of the noise rules: RUNS writes (or, with --read, reads) of
// random forms, each with a fresh simulated dialer (in-process, paced at BAUD, 9600 by default),
// through the real link session, transfer machine and the command line's host. A write's faults
// default to a stray byte in front of every 20th echo and every answer in pieces; a read's to three
// stray bytes in front of every 9th frame and two behind one frame of the read, a different one
// each run. Every completed transfer is checked: the dialer's memory is what the image puts there
// (a write), the form is what the dialer's memory gives (a read). Prints how many completed, how
// many failed and how many completed wrongly (which must be none), the cost of the noise and the
// time; the exit status is 1 only for a wrong success.
//   bench_noise [RUNS=100] [BAUD=9600] [--read] [--first N] [FAULT ...]   (faults as tarnel sim names them)
#include "form/FormCompare.h"
#include "image/ImageBuilder.h"
#include "image/Verify.h"
#include "link/CliTransferHost.h"
#include "link/LinkSession.h"
#include "sim/DemoPort.h"
#include "sim/DialerSimulator.h"
#include "support/RandomForm.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace tarnel;

namespace {

std::int64_t nowUs() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::vector<std::string> args(argv + 1, argv + argc);
    bool read = false;
    int first = 0;
    for (std::size_t i = 0; i < args.size();) {
        if (args[i] == "--read") {
            read = true;
            args.erase(args.begin() + long(i));
        } else if (args[i] == "--first" && i + 1 < args.size()) {
            first = std::atoi(args[i + 1].c_str());
            args.erase(args.begin() + long(i), args.begin() + long(i) + 2);
        } else {
            ++i;
        }
    }
    const int runs = !args.empty() ? std::atoi(args[0].c_str()) : 100;
    SimOptions options{args.size() > 1 ? std::atoi(args[1].c_str()) : 9600, {}};
    std::vector<std::string> faults(args.size() > 2 ? args.begin() + 2 : args.end(), args.end());
    if (faults.empty())
        faults = read ? std::vector<std::string>{"stray-every=9", "stray-bytes=3"}
                      : std::vector<std::string>{"stray-every=20", "split"};
    for (const std::string& f : faults)
        if (const auto error = parseFault(f, options.faults)) {
            std::fprintf(stderr, "bench_noise: %s\n", error->c_str());
            return 2;
        }
    const char* what = read ? "reads" : "writes";
    std::printf("noise: %d %s at %d baud, faults %s%s\n", runs, what, options.baud,
                options.faults.describe().c_str(), read ? " and 2 extra bytes behind one frame a read" : "");
    std::fflush(stdout);

    int completed = 0;
    int wrong = 0;
    long resends = 0;
    long dropped = 0;
    long strays = 0;
    std::vector<double> ms;
    std::vector<std::string> failures;
    for (int run = first; run < first + runs; ++run) {
        SimOptions these = options;
        if (read)
            these.faults.extraBytesAt = 1 + run * 37 % ReadFrameCount;
        DialerSimulator dialer(these);
        DemoPort port(dialer);
        Settings settings;
        test::randomForm(settings, std::uint32_t(1000 + run));
        ConfigImage blocks;
        // A read finds a fresh memory: what a write of another random form leaves.
        Settings stored;
        test::randomForm(stored, std::uint32_t(5000 + run));
        ConfigImage storedImage;
        fill(stored, storedImage, ClockTime{2026, 12, 21, 9, 30});
        const DialerMemory memory = memoryAfterWrite(storedImage);
        if (read)
            dialer.setMemory(memory);
        Settings into;
        LinkSession link(settings, blocks);
        auto reopen = [&]() -> std::optional<std::string> {
            link.attachPort(&port);
            return port.open(DemoPortName);
        };
        const auto error = read ? link.startRead(reopen, &into) : link.startWrite(reopen, clockTimeNow());
        if (error) {
            failures.push_back(*error);
            continue;
        }
        CliTransferHost::Options host;
        host.handshakeWaitMs = 10000;
        host.portName = DemoPortName;
        TransferMachine& machine =
            read ? static_cast<TransferMachine&>(link.readTransfer()) : link.writeTransfer();
        CliTransferHost view(machine, host);
        const std::int64_t t0 = nowUs();
        const bool done = view.run() == TransferOutcome::Completed;
        ms.push_back(double(nowUs() - t0) / 1000);
        completed += done;
        if (!done)
            failures.push_back(view.message());
        if (done && read) {
            Settings expected;
            applyMemory(memory, expected);
            wrong += compareForms(expected, into, CompareScope::DialerMemory).empty() ? 0 : 1;
        } else if (done) {
            const DialerMemory sent = memoryAfterWrite(blocks);
            DialerMemory held = dialer.memory();
            for (const MemoryArea& area : memoryMap()) // the unused blocks keep what they held
                if (area.kind == AreaKind::Unused)
                    std::fill_n(held.begin() + area.firstAddress, 16 * area.blockCount, 0);
            wrong += held == sent ? 0 : 1;
        }
        resends += read ? 0 : link.writeTransfer().noiseResends();
        dropped += read ? link.readTransfer().droppedBytes() : link.writeTransfer().droppedBytes();
        strays += dialer.strayBytesSent();
        link.attachPort(nullptr);
    }
    std::sort(ms.begin(), ms.end());
    std::printf(
        "noise: %s: %d completed, %d failed, %d wrong successes; %ld stray bytes sent, %ld bytes dropped, "
        "%ld blocks sent again for noise\n",
        what, completed, runs - completed, wrong, strays, dropped, resends);
    if (!ms.empty())
        std::printf("noise: %s: time median %.1f ms, max %.1f ms\n", what, ms[ms.size() / 2], ms.back());
    std::printf("noise: %s: times ms:", what);
    for (const double t : ms)
        std::printf(" %.1f", t);
    std::printf("\n");
    for (const std::string& f : failures)
        std::printf("noise: failed: %s\n", f.c_str());
    return wrong == 0 ? 0 : 1;
}
