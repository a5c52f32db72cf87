// SPDX-License-Identifier: GPL-3.0-or-later
// Child processes for the tests: a tool run to its end with its output and exit status, a
// tarnel sim kept running on its pseudo-terminal, and whole-file reads and writes.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tarnel::test {

struct ProcessRun {
    bool finished = false; // within the time allowed (it is killed after that)
    bool crashed = false;  // ended by a signal
    int exitCode = -1;     // -1 unless it exited normally
    QByteArray out;
    QByteArray err;
    QString errText() const { return QString::fromLocal8Bit(err); }
    QString outText() const { return QString::fromLocal8Bit(out); }
};

// Runs PROGRAM with ARGS to its end, or kills it after TIMEOUTMS.
ProcessRun runProcess(const QString& program, const QStringList& args, int timeoutMs = 120000);

// What runProcessBytes can do beyond runProcess.
struct RunOptions {
    // Changes to the test's environment: "NAME=VALUE" sets NAME, "NAME" alone removes it.
    QList<QByteArray> environment;
    // The child's stderr goes to this descriptor (e.g. a pseudo-terminal) instead of into err.
    int stderrFd = -1;
    // The child's stdout goes to this descriptor (a terminal, a pipe) instead of into out.
    int stdoutFd = -1;
    // What the child reads on stdin; without it, the test's own stdin.
    std::optional<QByteArray> input;
    // Called over and over while the child runs, and once after it ended (e.g. to drain a terminal).
    std::function<void()> whileRunning;
    int timeoutMs = 120000;
};

// Runs PROGRAM with ARGS as bytes (POSIX systems only) (a value in any encoding, not passed through QString),
// with what OPTIONS asks for; killed after options.timeoutMs.
ProcessRun runProcessBytes(const QByteArray& program, const QList<QByteArray>& args,
                           const RunOptions& options = {});

// `TOOL sim ARGS` in its own process; the programmer under test opens device(), the pseudo-terminal
// the simulator names on its first line of output.
class SimulatorProcess {
public:
    explicit SimulatorProcess(QString tool) : m_tool(std::move(tool)) {}
    ~SimulatorProcess();
    SimulatorProcess(const SimulatorProcess&) = delete;
    SimulatorProcess& operator=(const SimulatorProcess&) = delete;

    bool start(const QStringList& args);
    // SIGTERM, then its exit code (-1 when it did not exit normally within 10 s).
    int stop();
    const QString& device() const { return m_device; }
    QString errors() { return QString::fromLocal8Bit(m_process.readAllStandardError()); }

private:
    QString m_tool;
    QProcess m_process;
    QString m_device;
};

// The whole file; empty when it cannot be read.
QByteArray readAll(const QString& path);
// Writes DATA as the whole file; false when that failed.
bool writeFile(const QString& path, const QByteArray& data);
// A fixture from tests/data (TARNEL_TEST_DATA), e.g. "ini/fresh-form.tnl".
QByteArray fixture(const QString& name);
// The value `tarnel show` printed for NAME; "<missing>" when it printed none.
QByteArray shownValue(const QByteArray& showOutput, const QByteArray& name);

} // namespace tarnel::test
