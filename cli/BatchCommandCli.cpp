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
#include "image/Verify.h"
#include "link/ReadTransfer.h"
#include "sim/ComPort.h"

#include <QDateTime>
#include <QEventLoop>
#include <QFile>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>

#include <unistd.h>
#if defined(_WIN32)
#include <io.h>
#endif

namespace tarnel {

namespace {

std::atomic<bool> stopRequested{false};

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', from)) {
        lines.push_back(text.substr(from, end - from));
        from = end + 1;
    }
    return lines;
}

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

// The log: rows appended, each one flushed to the disk before the next unit, so a killed run keeps
// every row so far; a log that is there is continued, never replaced. One that cannot be read, or is
// larger than a file this program reads, is refused before anything is programmed.
class BatchLog {
public:
    explicit BatchLog(QString path) : m_path(std::move(path)) {}

    // Whether the log can be continued: refused when it is there but cannot be read.
    std::optional<std::string> check() const {
        if (readFileBounded(m_path).status != FileRead::Status::Unreadable)
            return std::nullopt;
        return "the log " + m_path.toLocal8Bit().toStdString() + " is there but cannot be read (or is over " +
               std::to_string(MaxReadSize / (1024 * 1024)) +
               " MiB), so it is not continued; name another --log";
    }

    std::optional<std::string> start() {
        const std::lock_guard lock(m_mutex);
        const std::string name = m_path.toLocal8Bit().toStdString();
        const FileRead existing = readFileBounded(m_path);
        if (existing.status == FileRead::Status::Unreadable)
            return check();
        m_file.setFileName(m_path);
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append))
            return "Unable to write to " + name;
        std::string first;
        if (existing.bytes.empty())
            first = "\xEF\xBB\xBFunit;port;start;end;result;details\r\n";
        else if (existing.bytes.back() != '\n')
            first = "\r\n";
        return first.empty() ? std::nullopt : write(first);
    }
    std::optional<std::string> append(const std::vector<std::string>& fields) {
        const std::lock_guard lock(m_mutex);
        std::string row;
        for (const std::string& f : fields)
            row += (row.empty() ? "" : ";") + csvField(f);
        return write(row + "\r\n");
    }

private:
    // Each row on the disk before the next unit: the C library's own call on each system.
    static int syncToDisk(int fd) {
#if defined(_WIN32)
        return ::_commit(fd);
#else
        return ::fsync(fd);
#endif
    }

    std::optional<std::string> write(const std::string& bytes) {
        if (m_file.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
                static_cast<qint64>(bytes.size()) ||
            !m_file.flush() || syncToDisk(m_file.handle()) != 0)
            return "Unable to write to " + m_path.toLocal8Bit().toStdString();
        return std::nullopt;
    }

    std::mutex m_mutex;
    QString m_path;
    QFile m_file;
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
    // What the write left in the dialer, read as a read of it gives it, against what came back: as
    // verify judges (a spin field's "07" is the dialer's 7).
    const auto differences = verifyDifferences(dialer.sent(), back);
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
    // The whole file first, then every unit over the template, before the first dialer: a value the
    // unit's field, the image or the checks before a write refuse stops the run here, not at a unit.
    const UnitsCsv unitList = readUnitsCsv(unitsFile);
    std::vector<CsvProblem> problems = unitList.problems;
    std::vector<CsvProblem> warnings;
    // A fault the template has and a unit leaves as it is is the template's, said once.
    ConfigImage templateImage;
    if (const auto templateFailure = fill(templateForm, templateImage, clockTimeNow()))
        for (const BatchUnit& unit : unitList.units) {
            Settings form = templateForm;
            applyUnit(unit, form);
            ConfigImage image;
            if (const auto failure = fill(form, image, clockTimeNow());
                failure && *failure == *templateFailure)
                return cliFailure("the template " + args.positional()[0] + ": " + *failure +
                                  "; nothing was programmed");
        }
    for (const BatchUnit& unit : unitList.units) {
        UnitJudgement judgement = judgeUnit(templateForm, unit);
        problems.insert(problems.end(), judgement.errors.begin(), judgement.errors.end());
        warnings.insert(warnings.end(), judgement.warnings.begin(), judgement.warnings.end());
    }
    const bool strict = args.isSet("strict");
    if (strict)
        problems.insert(problems.end(), warnings.begin(), warnings.end());
    else
        for (const std::string& line : splitLines(csvReport(warnings)))
            std::fprintf(stderr, "tarnel: warning: %s: %s\n", units.c_str(), line.c_str());
    if (!problems.empty()) {
        for (const std::string& line : splitLines(csvReport(problems)))
            std::fprintf(stderr, "tarnel: %s: %s\n", units.c_str(), line.c_str());
        return cliFailure(units + ": " + std::to_string(problems.size()) + " problem" +
                          (problems.size() == 1 ? "" : "s") +
                          (strict && !warnings.empty() ? " (--strict)" : "") + "; nothing was programmed");
    }
    BatchLog log(logName);
    if (const auto failure = log.check())
        return cliFailure(*failure);
    // Every port must be there before anything is programmed: a name mistyped would be waited on
    // for ever.
    for (std::string& name : portNames) {
        name = CliDialer::portPath(name);
        const std::unique_ptr<SerialPort> port = makePortFor(name);
        const auto failure = port->open(name);
        port->close();
        if (failure)
            return cliFailure(*failure + "; nothing was programmed");
    }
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
        "mode before it takes the next unit. Every port works on its own dialer at the same time. Each\n"
        "row is appended to the log and flushed to the disk (an existing log is continued, never\n"
        "replaced; one that cannot be read is an error). Ctrl+C stops after the transfers under way; a\n"
        "second Ctrl+C ends at once. Progress on stderr, one line a port.\n\n"
        "UNITS.csv is UTF-8 (with or without a byte-order mark); its texts go to the dialer in its code\n"
        "page, as --set converts them. Before any dialer is touched, every port must be there, and the\n"
        "whole file is checked: a quote left open, a row with more or fewer fields than the header, an\n"
        "unknown key and any value the field or the checks before a write refuse are printed with their\n"
        "line and column (the first 20), and nothing is programmed. The checks' warnings are printed as\n"
        "write prints them; --strict makes them errors.\n"
        "Exit status 0 when every unit was programmed and verified.\n",
    .options =
        {
            {"units", "CSV", "the units to program"},
            {PortOption.names, PortOption.valueName, "a port a dialer is connected to; may repeat"},
            {"log", "CSV", "the log"},
            {"strict", nullptr, "the checks' warnings stop the run too"},
        },
    .epilogue = nullptr,
    .run = runBatch,
};

} // namespace tarnel
