// SPDX-License-Identifier: GPL-3.0-or-later
// Writes under line noise: RUNS writes of random forms into the simulated dialer (in-process, paced
// at BAUD, 9600 by default) with a stray byte in front of every 20th echo and every answer in
// pieces, through the real link session, transfer machine and the command line's host. Prints how
// many completed, the resends and dropped bytes the noise cost, and the time; asserts nothing.
//   bench_noise [RUNS=100] [BAUD=9600] [FAULT ...]   (faults as tarnel sim --fault names them)
#include "image/ImageBuilder.h"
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
    const int runs = argc > 1 ? std::atoi(argv[1]) : 100;
    SimOptions options{argc > 2 ? std::atoi(argv[2]) : 9600, {}};
    std::vector<std::string> faults;
    for (int i = 3; i < argc; ++i)
        faults.emplace_back(argv[i]);
    if (faults.empty())
        faults = {"stray-every=20", "split"};
    for (const std::string& f : faults)
        if (const auto error = parseFault(f, options.faults)) {
            std::fprintf(stderr, "bench_noise: %s\n", error->c_str());
            return 2;
        }
    std::printf("noise: %d writes at %d baud, faults %s\n", runs, options.baud,
                options.faults.describe().c_str());
    std::fflush(stdout);

    int completed = 0;
    long resends = 0;
    long dropped = 0;
    long strays = 0;
    std::vector<double> ms;
    std::vector<std::string> failures;
    for (int run = 0; run < runs; ++run) {
        DialerSimulator dialer(options);
        DemoPort port(dialer);
        Settings settings;
        test::randomForm(settings, std::uint32_t(1000 + run));
        ConfigImage blocks;
        LinkSession link(settings, blocks);
        auto reopen = [&]() -> std::optional<std::string> {
            link.attachPort(&port);
            return port.open(DemoPortName);
        };
        if (const auto error = link.startWrite(reopen, clockTimeNow())) {
            failures.push_back(*error);
            continue;
        }
        CliTransferHost::Options host;
        host.handshakeWaitMs = 10000;
        host.portName = DemoPortName;
        CliTransferHost view(link.writeTransfer(), host);
        const std::int64_t t0 = nowUs();
        const bool done = view.run() == TransferOutcome::Completed;
        ms.push_back(double(nowUs() - t0) / 1000);
        completed += done;
        if (!done)
            failures.push_back(view.message());
        resends += link.writeTransfer().noiseResends();
        dropped += link.writeTransfer().droppedBytes();
        strays += dialer.strayBytesSent();
        link.attachPort(nullptr);
    }
    std::sort(ms.begin(), ms.end());
    std::printf(
        "noise: %d of %d writes completed; %ld stray bytes sent, %ld bytes dropped, %ld blocks sent again "
        "for noise\n",
        completed, runs, strays, dropped, resends);
    if (!ms.empty())
        std::printf("noise: write time median %.1f ms, max %.1f ms\n", ms[ms.size() / 2], ms.back());
    for (const std::string& f : failures)
        std::printf("noise: failed: %s\n", f.c_str());
    return completed == runs ? 0 : 1;
}
