// SPDX-License-Identifier: GPL-3.0-or-later
// tarnel batch: a station that programs unit after unit of one site, each from a template with the
// unit's own settings, on every port that has a dialer, verifying each by reading it back.
#include "cli/CliCommand.h"
#include "cli/CliDialer.h"
#include "cli/CliFiles.h"

#include "files/IniDocument.h"
#include "files/SaveFile.h"
#include "files/UnitsCsv.h"
#include "form/FormCompare.h"
#include "image/ImageBuilder.h"
#include "link/ReadTransfer.h"
#include "sim/ComPort.h"

#include <QDateTime>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>

#include <unistd.h>

namespace tarnel {

namespace {

std::atomic<bool> stopRequested{false};

extern "C" void onStopSignal(int) {
    stopRequested.store(true);
    // A second Ctrl+C ends the program at once.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
}

// How often an idle port asks whether a dialer is there, and how many unanswered asks in a row
// mean the programmed one has gone.
constexpr int ProbeIntervalMs = 500;
constexpr int GoneAfterSilentProbes = 2;
constexpr double HandshakeWaitSeconds = 10;

enum class Probe { Answers, Silent, Missing };

// Whether a dialer on the port answers a read poll: one poll each read poll interval, three times.
// A port that cannot be opened is Missing (the adapter or the simulated dialer is gone). The dialer
// is left waiting for an acknowledgement, which the next poll of a transfer overrides.
Probe probeDialer(const std::string& name) {
    const std::unique_ptr<SerialPort> port = makePortFor(name);
    if (port->open(name))
        return Probe::Missing;
    bool answered = false;
    QEventLoop loop;
    QTimer tick;
    tick.setSingleShot(true);
    QObject::connect(&tick, &QTimer::timeout, &loop, &QEventLoop::quit);
    port->onReceived = [&](const std::uint8_t*, int n) {
        answered = answered || n > 0;
        loop.quit();
    };
    port->onFailure = [&](const std::string&) { loop.quit(); };
    const std::uint8_t poll = ReadPollByte;
    for (int i = 0; i < 3 && !answered && port->isOpen(); ++i) {
        if (port->write(&poll, 1) != 1)
            break;
        tick.start(ReadPollIntervalMs);
        loop.exec();
    }
    port->onReceived = nullptr;
    port->onFailure = nullptr;
    port->close();
    return answered ? Probe::Answers : Probe::Silent;
}

// The units still to program, handed out in order to whichever port has a dialer first.
class UnitQueue {
public:
    explicit UnitQueue(const std::vector<BatchUnit>& units) : m_units(units.begin(), units.end()) {}
    std::optional<BatchUnit> take() {
        const std::lock_guard lock(m_mutex);
        if (m_units.empty())
            return std::nullopt;
        BatchUnit unit = std::move(m_units.front());
        m_units.pop_front();
        return unit;
    }
    // A unit whose dialer went before answering goes back to the front.
    void giveBack(BatchUnit unit) {
        const std::lock_guard lock(m_mutex);
        m_units.push_front(std::move(unit));
    }
    bool empty() {
        const std::lock_guard lock(m_mutex);
        return m_units.empty();
    }
    std::size_t left() {
        const std::lock_guard lock(m_mutex);
        return m_units.size();
    }

private:
    std::mutex m_mutex;
    std::deque<BatchUnit> m_units;
};

std::string csvField(const std::string& text) {
    if (text.find_first_of(";\"\r\n") == std::string::npos)
        return text;
    std::string out = "\"";
    for (char c : text) {
        out.push_back(c);
        if (c == '"')
            out.push_back('"');
    }
    return out + "\"";
}

// The log: its whole text rewritten through SaveFile after every row, so a killed run leaves the
// rows written so far and never half a row. An existing log is continued.
class BatchLog {
public:
    explicit BatchLog(QString path) : m_path(std::move(path)) {
        FileRead file = readFileBounded(m_path);
        m_text = file.status == FileRead::Status::Read ? std::move(file.bytes) : std::string();
        if (m_text.empty())
            m_text = "\xEF\xBB\xBFunit;port;start;end;result;details\r\n";
        else if (m_text.back() != '\n')
            m_text += "\r\n";
    }
    std::optional<std::string> start() {
        const std::lock_guard lock(m_mutex);
        return SaveFile::write(m_path, m_text);
    }
    std::optional<std::string> append(const std::vector<std::string>& fields) {
        const std::lock_guard lock(m_mutex);
        std::string row;
        for (const std::string& f : fields)
            row += (row.empty() ? "" : ";") + csvField(f);
        m_text += row + "\r\n";
        return SaveFile::write(m_path, m_text);
    }

private:
    std::mutex m_mutex;
    QString m_path;
    std::string m_text;
};

// One line a port: redrawn in place on a terminal, else each change of what a port does printed once.
class BatchProgress {
public:
    BatchProgress(const std::vector<std::string>& ports, bool terminal)
        : m_ports(ports), m_lines(ports.size()), m_terminal(terminal) {}
    void set(std::size_t port, const std::string& line, bool event) {
        const std::lock_guard lock(m_mutex);
        if (m_lines[port] == line)
            return;
        m_lines[port] = line;
        if (m_terminal) {
            if (m_drawn)
                std::fprintf(stderr, "\033[%zuA", m_lines.size());
            for (std::size_t i = 0; i < m_lines.size(); ++i)
                std::fprintf(stderr, "\r%s: %s\033[K\n", m_ports[i].c_str(), m_lines[i].c_str());
            m_drawn = true;
        } else if (event) {
            std::fprintf(stderr, "%s: %s\n", m_ports[port].c_str(), line.c_str());
        }
        std::fflush(stderr);
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_ports;
    std::vector<std::string> m_lines;
    bool m_terminal;
    bool m_drawn = false;
};

std::string timeNow() {
    return QDateTime::currentDateTime().toString(Qt::ISODate).toStdString();
}

// Write, then read back and compare what the dialer's memory holds. The result word and the details;
// answered: whether the dialer answered the write (one that did not was left untouched).
std::pair<std::string, std::string> programUnit(const Settings& wanted, const CliDialer::Options& options,
                                                bool& answered) {
    Settings form = wanted;
    CliDialer dialer(form, options);
    const auto written = dialer.write(clockTimeNow());
    answered = dialer.answered();
    if (written)
        return {"failed", written->message};
    Settings back;
    if (const auto failure = dialer.readInto(back, false))
        return {"failed", "written, but the read-back failed: " + failure->message};
    const auto differences = compareForms(wanted, back, CompareScope::DialerMemory);
    if (differences.empty())
        return {"ok", ""};
    std::string details;
    for (const SettingDifference& d : differences)
        details += (details.empty() ? "" : " ") + Settings::info(d.index).name + "=" +
                   IniDocument::encodeValue(d.left) + "/" + IniDocument::encodeValue(d.right);
    return {"differs", details};
}

struct BatchTotals {
    std::mutex mutex;
    int ok = 0;
    int bad = 0;
    std::string logFailure;
};

void runPort(std::size_t which, const std::string& port, const Settings& templateForm, UnitQueue& queue,
             BatchLog& log, BatchProgress& progress, BatchTotals& totals) {
    int done = 0;
    while (!stopRequested.load()) {
        progress.set(which, "waiting for a dialer (" + std::to_string(done) + " done here)", false);
        if (queue.empty())
            break;
        if (probeDialer(port) != Probe::Answers) {
            QThread::msleep(ProbeIntervalMs);
            continue;
        }
        std::optional<BatchUnit> unit = queue.take();
        if (!unit)
            break;
        Settings wanted = templateForm;
        applyUnit(*unit, wanted);
        const std::string start = timeNow();
        progress.set(which, "unit " + unit->name + ": writing", true);
        CliDialer::Options options;
        options.port = port;
        options.waitSeconds = HandshakeWaitSeconds;
        const std::string name = unit->name;
        options.progress = [&](const std::string& status, int gauge, int gaugeMax) {
            progress.set(which,
                         "unit " + name + ": " + status + " " + std::to_string(gauge) + "/" +
                             std::to_string(gaugeMax),
                         false);
        };
        bool answered = false;
        const auto [result, details] = programUnit(wanted, options, answered);
        if (!answered) {
            // The dialer went between the probe and the write: the unit was not touched.
            queue.giveBack(std::move(*unit));
            progress.set(which, "unit " + name + " put back: " + details, true);
            QThread::msleep(ProbeIntervalMs);
            continue;
        }
        ++done;
        {
            const std::lock_guard lock(totals.mutex);
            (result == "ok" ? totals.ok : totals.bad) += 1;
            if (const auto failure = log.append({name, port, start, timeNow(), result, details}))
                totals.logFailure = *failure;
        }
        progress.set(which, "unit " + name + ": " + result + (details.empty() ? "" : " (" + details + ")"),
                     true);
        if (queue.empty())
            break;
        // The next dialer: wait until this one has been unplugged (the port gone at once, or silent
        // for a few polls) or has left programming mode.
        for (int silent = 0; silent < GoneAfterSilentProbes && !stopRequested.load() && !queue.empty();) {
            progress.set(which, "unit " + name + ": " + result + "; waiting for the next dialer", false);
            const Probe probe = probeDialer(port);
            silent = probe == Probe::Missing  ? GoneAfterSilentProbes
                     : probe == Probe::Silent ? silent + 1
                                              : 0;
            if (silent < GoneAfterSilentProbes)
                QThread::msleep(ProbeIntervalMs);
        }
    }
    progress.set(which,
                 stopRequested.load() ? "stopped (" + std::to_string(done) + " done here)"
                                      : "finished (" + std::to_string(done) + " done here)",
                 true);
}

int runBatch(const CliCommand& command, const CliArgs& args) {
    if (args.positional().size() != 1)
        return cliUsageError(command, "expects one TEMPLATE.tnl");
    if (!args.isSet("units") || !args.isSet("port") || !args.isSet("log"))
        return cliUsageError(command, "needs --units, --port and --log");
    const std::string units = *args.value("units");
    const QString logName = cliPath(*args.value("log"));
    std::vector<std::string> portNames;
    for (const std::string& name : args.values("port")) {
        if (std::find(portNames.begin(), portNames.end(), name) != portNames.end())
            return cliUsageError(command, "port '" + name + "' is given twice");
        portNames.push_back(name);
    }

    Settings templateForm;
    if (const auto failure = cliOpen(args.positional()[0], templateForm))
        return cliFailure(*failure);
    std::string unitsFile;
    if (const auto failure = cliRead(units, unitsFile))
        return cliFailure(*failure);
    const UnitsCsv unitList = readUnitsCsv(unitsFile);
    if (!unitList.problems.empty()) {
        std::fputs(listsCsvReport(unitList.problems, unitList.problems.size()).c_str(), stderr);
        return cliFailure(units + ": " + std::to_string(unitList.problems.size()) +
                          " problems; nothing was programmed");
    }
    // Every unit's image is built once before anything is written, so a value the image cannot hold
    // (a spin field without a number, ...) stops the run before the first dialer, not at each. A
    // fault the template has and the unit leaves as it is is the template's.
    ConfigImage templateImage;
    const auto templateFailure = fill(templateForm, templateImage, clockTimeNow());
    for (const BatchUnit& unit : unitList.units) {
        Settings form = templateForm;
        applyUnit(unit, form);
        ConfigImage image;
        if (const auto failure = fill(form, image, clockTimeNow())) {
            if (templateFailure && *failure == *templateFailure)
                return cliFailure("the template " + args.positional()[0] + ": " + *failure +
                                  "; nothing was programmed");
            return cliFailure("unit '" + unit.name + "' (line " + std::to_string(unit.line) +
                              "): " + *failure + "; nothing was programmed");
        }
    }
    BatchLog log(logName);
    if (const auto failure = log.start())
        return cliFailure(*failure);

    std::signal(SIGINT, onStopSignal);
    std::signal(SIGTERM, onStopSignal);
    UnitQueue queue(unitList.units);
    BatchProgress progress(portNames, ::isatty(STDERR_FILENO) == 1);
    BatchTotals totals;
    std::vector<std::unique_ptr<QThread>> threads;
    for (std::size_t i = 0; i < portNames.size(); ++i) {
        threads.emplace_back(QThread::create(
            [&, i] { runPort(i, portNames[i], templateForm, queue, log, progress, totals); }));
        threads.back()->start();
    }
    for (const auto& t : threads)
        t->wait();
    const std::size_t left = queue.left();
    std::fprintf(stderr, "%d ok, %d failed, %zu not programmed%s\n", totals.ok, totals.bad, left,
                 stopRequested.load() ? " (stopped)" : "");
    if (!totals.logFailure.empty())
        return cliFailure(totals.logFailure);
    return totals.bad == 0 && left == 0 ? ExitOk : ExitFailure;
}

} // namespace

extern const CliCommand batchCommand;
const CliCommand batchCommand{
    .name = "batch",
    .summary = "program and verify unit after unit from a template, on one or more ports",
    .usage =
        "Usage: tarnel batch TEMPLATE.tnl --units UNITS.csv --port PORT [--port PORT2 ...] --log LOG.csv\n\n"
        "UNITS.csv has a column 'unit' (the unit's name) and one column per setting the units have of\n"
        "their own, headed by the file key (editPOV1_1, memoSMSV1, spinCas, rbVST1_2, ...); an empty cell\n"
        "keeps the template's value. Each port is watched for a dialer in programming mode; when one\n"
        "answers, the next unit is written to it (TEMPLATE.tnl with the unit's settings), read back and\n"
        "compared with what was written (what the dialer's memory holds), and a row is added to LOG.csv:\n"
        "unit;port;start;end;result;details, result ok, differs (details: KEY=WRITTEN/READ ...) or failed\n"
        "(details: the message). Then the port waits until that dialer is unplugged or leaves programming\n"
        "mode before it takes the next unit. Every port works on its own dialer at the same time. The log\n"
        "is rewritten whole after each row (an existing log is continued). Ctrl+C stops after the\n"
        "transfers under way; a second Ctrl+C ends at once. Progress on stderr, one line a port.\n"
        "Exit status 0 when every unit was programmed and verified.\n",
    .options =
        {
            {"units", "CSV", "the units to program"},
            {PortOption.names, PortOption.valueName, "a port a dialer is connected to; may repeat"},
            {"log", "CSV", "the log"},
        },
    .epilogue = nullptr,
    .run = runBatch,
};

} // namespace tarnel
