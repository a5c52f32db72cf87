// SPDX-License-Identifier: GPL-3.0-or-later
// The installer's tools: import of a 64-row lists file and of a 1,000-row file full of bad rows
// (the form checked unchanged after it), and the batch station's throughput against simulated
// dialers at line speed (9600 baud) on 1, 2 and 4 ports at once. A dialer is "unplugged" (its
// simulator ended) as soon as its unit's read-back completed and another is plugged in on the same
// port a second later, as an installer swapping units would. Prints figures; asserts nothing.
//
//   bench_installer TARNEL [UNITS_PER_PORT]   (default 2)
//
// The last unit of a port needs no swap; with few units a port the figure is a little flattering.
#include "files/ListsCsv.h"
#include "form/FormCompare.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

using namespace tarnel;

namespace {

constexpr qint64 SwapMs = 1000; // the installer's hands: one dialer out, the next one in

template <typename F>
double medianUs(int runs, F&& f) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        f();
        times.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void importFigures() {
    std::string good = "\xEF\xBB\xBFlist;position;number\r\n";
    for (int k = 1; k <= 64; ++k)
        good +=
            "editPOV1_;" + std::to_string(k) + ";\"=\"\"+42190" + std::to_string(5000000 + k) + "\"\"\"\r\n";
    std::string bad = "list,position,number\n";
    for (int k = 1; k <= 1000; ++k)
        bad += (k % 3 == 0 ? "editFOO_," : "editPOV2_,") + std::to_string(k) + "," +
               (k % 2 ? "12a" : "+421") + "\n";
    Settings form;
    const double goodUs = medianUs(200, [&] {
        Settings s;
        applyListsCsv(readListsCsv(good), s);
    });
    applyListsCsv(readListsCsv(good), form);
    const Settings before = form;
    std::size_t problems = 0;
    const double badUs = medianUs(200, [&] {
        const ListsCsvImport import = readListsCsv(bad);
        problems = import.problems.size();
        applyListsCsv(import, form);
    });
    const bool unchanged = compareForms(before, form, CompareScope::EverySetting).empty();
    std::printf("%-58s %10.1f us\n", "import of a 64-row list (read, check, 64 entries set)", goodUs);
    std::printf("%-58s %10.1f us  (%zu problems reported; form %s)\n",
                "import of a 1,000-row bad file (read, check)", badUs, problems,
                unchanged ? "unchanged" : "CHANGED");
}

// One port's simulated dialer, replaced by a fresh one after each read-back.
class Dialer {
public:
    Dialer(QString tool, QString link) : m_tool(std::move(tool)), m_link(std::move(link)) {}
    void plugIn() {
        m_process = std::make_unique<QProcess>();
        m_process->start(m_tool, {"sim", "--link", m_link});
        m_process->waitForStarted();
        m_seen.clear();
    }
    // True once the dialer has been read back (its unit done); then it is unplugged.
    bool readBack() {
        m_seen += m_process->readAllStandardError();
        return m_seen.contains("read completed");
    }
    void unplug() {
        m_process->terminate();
        m_process->waitForFinished(5000);
    }

private:
    QString m_tool;
    QString m_link;
    std::unique_ptr<QProcess> m_process;
    QByteArray m_seen;
};

void batchFigures(const QString& tool, int portCount, int unitsPerPort, double& perPortPerHour,
                  double& unitSeconds) {
    QTemporaryDir dir;
    const QString templ = dir.filePath("template.tnl");
    QProcess edit;
    edit.start(tool, {"edit", templ, "--set", "editTCV1_1=0905111", "--set", "spinCas=7", "--set",
                      "rbVST1_1=1", "--set", "rbVST2_1=1", "--set", "spinINTERVAL=1", "--set",
                      "SpinCASRELE1=5", "--set", "SpinCASRELE2=5", "--set", "spinKREDIT=0"});
    edit.waitForFinished();
    QFile units(dir.filePath("units.csv"));
    units.open(QIODevice::WriteOnly);
    units.write("unit;editPOV1_1\n");
    for (int u = 1; u <= portCount * unitsPerPort; ++u)
        units.write(QByteArray("U") + QByteArray::number(u) + ";+42190500" + QByteArray::number(1000 + u) +
                    "\n");
    units.close();
    std::vector<std::unique_ptr<Dialer>> dialers;
    QStringList args{"batch", templ, "--units", units.fileName(), "--log", dir.filePath("log.csv")};
    for (int p = 0; p < portCount; ++p) {
        const QString link = dir.filePath(QString("d%1").arg(p));
        dialers.push_back(std::make_unique<Dialer>(tool, link));
        dialers.back()->plugIn();
        args << "--port" << link;
    }
    for (int i = 0; i < 100 && !QFile::exists(dir.filePath("d0")); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QElapsedTimer clock;
    clock.start();
    QProcess batch;
    batch.start(tool, args);
    // A dialer is unplugged once read back and the next one plugged in a swap time later.
    std::vector<qint64> unpluggedAt(dialers.size(), -1);
    while (!batch.waitForFinished(50)) {
        QCoreApplication::processEvents(); // the simulators' stderr
        for (std::size_t i = 0; i < dialers.size(); ++i) {
            if (unpluggedAt[i] < 0 && dialers[i]->readBack()) {
                dialers[i]->unplug();
                unpluggedAt[i] = clock.elapsed();
            } else if (unpluggedAt[i] >= 0 && clock.elapsed() - unpluggedAt[i] >= SwapMs) {
                dialers[i]->plugIn();
                unpluggedAt[i] = -1;
            }
        }
    }
    const double seconds = static_cast<double>(clock.elapsed()) / 1000.0;
    for (std::size_t i = 0; i < dialers.size(); ++i)
        if (unpluggedAt[i] < 0)
            dialers[i]->unplug();
    perPortPerHour = unitsPerPort * 3600.0 / seconds;
    unitSeconds = seconds / unitsPerPort;
    if (batch.exitCode() != 0)
        std::printf("  (batch exit status %d: %s)\n", batch.exitCode(),
                    batch.readAllStandardError().constData());
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_installer TARNEL [UNITS_PER_PORT]\n");
        return 2;
    }
    const QString tool = QString::fromLocal8Bit(argv[1]);
    const int unitsPerPort = argc > 2 ? std::max(1, std::atoi(argv[2])) : 2;
    importFigures();
    std::printf("\nbatch station, simulated dialers at 9600 baud, %d units a port, each dialer swapped for "
                "the next in %lld ms\n",
                unitsPerPort, static_cast<long long>(SwapMs));
    std::printf("%-8s %14s %16s %16s\n", "ports", "s a unit", "units/h a port", "units/h in all");
    for (int ports : {1, 2, 4}) {
        double perPort = 0;
        double unitSeconds = 0;
        batchFigures(tool, ports, unitsPerPort, perPort, unitSeconds);
        std::printf("%-8d %14.2f %16.1f %16.1f\n", ports, unitSeconds, perPort, perPort * ports);
        std::fflush(stdout);
    }
    return 0;
}
