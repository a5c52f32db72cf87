// SPDX-License-Identifier: GPL-3.0-or-later
// tarnel write and read as a terminal and a dialer see them: the poll bytes and their interval on a
// pseudo-terminal the test plays the dialer on, --wait to the fraction of a second, a poll that
// cannot be written ending the command, the progress bar on a terminal with its total, the local
// clock when none is given, and a read that fails leaving an existing file as it was.
#include "files/FileCommands.h"
#include "image/ConfigImage.h"
#include "support/PtyPair.h"
#include "support/ToolProcess.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <ctime>

#include <sys/wait.h>

using namespace tarnel;
using namespace tarnel::test;

namespace {

const QString Tool = QStringLiteral(TARNEL_TOOL);

struct TimedBytes {
    std::vector<std::uint8_t> bytes;
    std::vector<qint64> ms; // arrival of each byte, from the start of the command
    qint64 exitMs = -1;     // when the command ended
    int exitCode = -1;
    QString err;
};

// Runs the tool with ARGS while reading what it writes to the terminal whose far end is FD.
TimedBytes runAgainst(int fd, const QStringList& args, int limitMs = 30000) {
    TimedBytes r;
    QProcess p;
    QElapsedTimer clock;
    clock.start();
    p.start(Tool, args);
    p.waitForStarted();
    while (clock.elapsed() < limitMs) {
        pollfd pfd{fd, POLLIN, 0};
        if (::poll(&pfd, 1, 5) > 0 && (pfd.revents & POLLIN)) {
            std::uint8_t buffer[64];
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            for (ssize_t i = 0; i < n; ++i) {
                r.bytes.push_back(buffer[i]);
                r.ms.push_back(clock.elapsed());
            }
        }
        if (p.state() == QProcess::NotRunning || p.waitForFinished(0)) {
            r.exitMs = clock.elapsed();
            break;
        }
    }
    if (p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

qint64 medianInterval(const std::vector<qint64>& ms) {
    std::vector<qint64> d;
    for (std::size_t i = 1; i < ms.size(); ++i)
        d.push_back(ms[i] - ms[i - 1]);
    if (d.empty())
        return -1;
    std::sort(d.begin(), d.end());
    return d[d.size() / 2];
}

// The tool with its stderr on a pseudo-terminal of ours; returns everything the terminal showed.
QByteArray stderrOnTerminal(const QStringList& args, int& exitCode) {
    exitCode = -1;
    int master = -1, slave = -1;
    termios raw{};
    ::cfmakeraw(&raw);
    if (::openpty(&master, &slave, nullptr, &raw, nullptr) != 0)
        return {};
    std::vector<QByteArray> argv8{QFile::encodeName(Tool)};
    for (const QString& a : args)
        argv8.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& a : argv8)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(slave, 2);
        ::close(master);
        ::close(slave);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(slave);
    QByteArray shown;
    QElapsedTimer clock;
    clock.start();
    int status = 0;
    bool ended = false;
    while (clock.elapsed() < 120000) {
        pollfd pfd{master, POLLIN, 0};
        if (::poll(&pfd, 1, 20) > 0) {
            char buffer[4096];
            const ssize_t n = ::read(master, buffer, sizeof buffer);
            if (n > 0)
                shown.append(buffer, int(n));
            else if (ended)
                break; // EIO: the terminal's last user is gone
        }
        if (!ended && ::waitpid(pid, &status, WNOHANG) == pid)
            ended = true;
        if (ended && ::poll(&pfd, 1, 0) <= 0)
            break;
    }
    if (!ended) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
    ::close(master);
    exitCode = ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return shown;
}

QString savedForm(const QTemporaryDir& dir) {
    Settings settings;
    settings.setText("editPOV1_1", "0905123456");
    const QString path = dir.filePath("sent.tnl");
    return saveSettingsFile(path, settings) ? QString() : path;
}

} // namespace

class TestCliTerminal : public QObject {
    Q_OBJECT

private slots:
    void pollsAndWait_data();
    void pollsAndWait();
    void pollThatCannotBeWrittenEnds_data();
    void pollThatCannotBeWrittenEnds();
    void progressBarOnATerminal_data();
    void progressBarOnATerminal();
    void writeWithoutClockSetsTheLocalTime();
    void failedReadKeepsAnExistingFile();
};

void TestCliTerminal::pollsAndWait_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("pollByte");
    QTest::addColumn<int>("intervalMs");
    QTest::addColumn<QString>("wait");
    QTest::newRow("write") << "write" << 0xAA << 500 << "2.6";
    QTest::newRow("read") << "read" << 0x60 << 250 << "2.3";
    QTest::newRow("read, 10 s without --wait") << "read" << 0x60 << 250 << "";
}

// Nobody answers: the poll byte goes out at its interval until --wait (10 s when not given) is
// over, to the fraction of a second, and the command fails saying so.
void TestCliTerminal::pollsAndWait() {
    QFETCH(QString, command);
    QFETCH(int, pollByte);
    QFETCH(int, intervalMs);
    QFETCH(QString, wait);
    PtyPair pty;
    QVERIFY(pty.isValid());
    QTemporaryDir dir;
    const QString file = savedForm(dir);
    const QString device = QString::fromStdString(pty.slavePath());
    QStringList args = command == "write"
                           ? QStringList{"write", file, "--port", device}
                           : QStringList{"read", "--port", device, "-o", dir.filePath("back.tnl")};
    if (!wait.isEmpty())
        args << "--wait" << wait;
    else
        wait = "10";
    const TimedBytes r = runAgainst(pty.master(), args);
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(" within " + wait + " s."), qPrintable(r.err));
    QVERIFY(!r.bytes.empty());
    QCOMPARE(r.bytes, std::vector<std::uint8_t>(r.bytes.size(), std::uint8_t(pollByte)));
    const qint64 median = medianInterval(r.ms);
    QVERIFY2(median >= intervalMs * 4 / 5 && median <= intervalMs * 6 / 5,
             qPrintable(QString("polls %1 ms apart").arg(median)));
    // Polls over the whole wait: about wait / interval of them.
    const int waitMs = int(wait.toDouble() * 1000);
    QVERIFY2(std::abs(int(r.bytes.size()) - waitMs / intervalMs) <= 2,
             qPrintable(QString("%1 polls").arg(r.bytes.size())));
    // Given up once the wait is over, not a whole second later or earlier.
    QVERIFY2(r.exitMs >= waitMs - 50 && r.exitMs <= waitMs + 450, qPrintable(QString("%1 ms").arg(r.exitMs)));
    QVERIFY(!QFile::exists(dir.filePath("back.tnl")));
}

void TestCliTerminal::pollThatCannotBeWrittenEnds_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("write") << "write";
    QTest::newRow("read") << "read";
}

// The terminal's output stopped: the poll byte cannot go out, "Writing not complete!" is the
// message, and the command ends (the window would leave Cancel to the user) well before --wait.
void TestCliTerminal::pollThatCannotBeWrittenEnds() {
    QFETCH(QString, command);
    int master = -1, slave = -1;
    termios raw{};
    ::cfmakeraw(&raw);
    char name[256] = {};
    QCOMPARE(::openpty(&master, &slave, name, &raw, nullptr), 0);
    QCOMPARE(::tcflow(slave, TCOOFF), 0);
    QTemporaryDir dir;
    const QString file = savedForm(dir);
    const QStringList args =
        command == "write"
            ? QStringList{"write", file, "--port", name, "--wait", "20"}
            : QStringList{"read", "--port", name, "-o", dir.filePath("back.tnl"), "--wait", "20"};
    const ProcessRun r = runProcess(Tool, args, 15000);
    ::tcflow(slave, TCOON);
    ::close(slave);
    ::close(master);
    QVERIFY2(r.finished, "the command hung");
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.errText(), QStringLiteral("tarnel: Writing not complete!\n"));
    QVERIFY(!QFile::exists(dir.filePath("back.tnl")));
}

void TestCliTerminal::progressBarOnATerminal_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("total");
    QTest::addColumn<QString>("status");
    QTest::newRow("write") << "write" << 251 << "Sending data to dialer...";
    QTest::newRow("read") << "read" << 257 << "Reading data from dialer...";
}

// stderr on a terminal: one bar redrawn in place, its count running up to the total, the bar's
// fill following the count, and a line break at the end.
void TestCliTerminal::progressBarOnATerminal() {
    QFETCH(QString, command);
    QFETCH(int, total);
    QFETCH(QString, status);
    QTemporaryDir dir;
    const QString file = savedForm(dir);
    SimulatorProcess sim(Tool);
    QVERIFY(sim.start({"--baud", "0"}));
    const QStringList args =
        command == "write" ? QStringList{"write", file, "--port", sim.device(), "--clock", "26/05/17,09:30"}
                           : QStringList{"read", "--port", sim.device(), "-o", dir.filePath("back.tnl")};
    int exitCode = -1;
    QByteArray shown;
    // The bar's line only: the checks before a write and where the backup went have lines of
    // their own, each starting with "tarnel: ".
    for (const QByteArray& line : stderrOnTerminal(args, exitCode).split('\n'))
        if (!line.isEmpty() && !line.startsWith("tarnel: "))
            shown += line + '\n';
    QCOMPARE(exitCode, 0);
    QVERIFY2(shown.endsWith('\n'), shown.right(80).constData());
    const QList<QByteArray> draws = shown.trimmed().split('\r');
    // The bar takes the room the terminal leaves (80 columns when it says nothing).
    static const QRegularExpression bar(QStringLiteral(R"(^(.{28}) \[([#-]+)\] +(\d+)/(\d+)$)"));
    int last = -1;
    for (const QByteArray& draw : draws) {
        if (draw.isEmpty())
            continue;
        const QRegularExpressionMatch m = bar.match(QString::fromLatin1(draw));
        QVERIFY2(m.hasMatch(), draw.constData());
        const int value = m.captured(3).toInt();
        QCOMPARE(m.captured(4).toInt(), total);
        const int width = int(m.captured(2).size());
        QVERIFY2(draw.size() <= 79, draw.constData());
        QCOMPARE(int(m.captured(2).count(QLatin1Char('#'))), value * width / total);
        QVERIFY(value >= last);
        last = value;
    }
    QCOMPARE(last, total);
    const QRegularExpressionMatch end = bar.match(QString::fromLatin1(draws.last().trimmed()));
    QCOMPARE(end.captured(1).trimmed(), status);
    QCOMPARE(sim.stop(), 0);
}

// No --clock: the dialer's clock is set to the local time now (in a zone away from UTC; the
// minute may roll over while the command runs).
void TestCliTerminal::writeWithoutClockSetsTheLocalTime() {
    QTemporaryDir dir;
    const QString file = savedForm(dir);
    const QString memory = dir.filePath("dialer.mem");
    const QByteArray oldZone = qgetenv("TZ");
    qputenv("TZ", "XYZ+9:30");
    ::tzset();
    SimulatorProcess sim(Tool);
    QVERIFY(sim.start({"--baud", "0", "--memory", memory}));
    const QString before = QDateTime::currentDateTime().toString("yy/MM/dd,HH:mm");
    const ProcessRun r = runProcess(Tool, {"write", file, "--port", sim.device()});
    const QString after = QDateTime::currentDateTime().toString("yy/MM/dd,HH:mm");
    qputenv("TZ", oldZone);
    ::tzset();
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(sim.stop(), 0);
    const QByteArray clock = readAll(memory).mid(DialerMemorySize, 14);
    QVERIFY2(clock == before.toLatin1() || clock == after.toLatin1(), clock + " not " + before.toLatin1());
}

// A read that fails leaves a file already there byte for byte.
void TestCliTerminal::failedReadKeepsAnExistingFile() {
    QTemporaryDir dir;
    const QString back = dir.filePath("back.tnl");
    const QByteArray old = "; mine\r\n[CAS]\r\nspinCas=7\r\n";
    QVERIFY(writeFile(back, old));
    SimulatorProcess sim(Tool);
    QVERIFY(sim.start({"--baud", "0", "--fault", "silence=100"}));
    const ProcessRun r = runProcess(Tool, {"read", "--port", sim.device(), "-o", back});
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(readAll(back), old);
}

QTEST_GUILESS_MAIN(TestCliTerminal)
#include "tst_cli_terminal.moc"
