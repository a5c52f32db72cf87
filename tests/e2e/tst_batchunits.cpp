// SPDX-License-Identifier: GPL-3.0-or-later
// tarnel batch refuses what it cannot read as meant before any dialer is touched: units files in
// another encoding, with a quote left open, rows split by the wrong separator, values the fields
// refuse, a log it cannot continue, a port that is not there. What it takes reaches the dialer as
// meant (UTF-8 texts in the dialer's code page), and each unit is judged as verify judges it.
#include "files/FileCommands.h"
#include "files/SaveFile.h"
#include "support/ToolProcess.h"

#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

using namespace tarnel;
using namespace tarnel::test;

namespace {

const QString Tool = QStringLiteral(TARNEL_TOOL);

Settings templateForm() {
    Settings s;
    s.setText("editTCV1_1", "0905111");
    s.setText("spinCas", "7");
    s.setChecked("rbVST1_1", true);
    s.setChecked("rbVST2_1", true);
    return s;
}

QStringList logRows(const QString& path) {
    QStringList rows = QString::fromUtf8(readAll(path)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    if (!rows.isEmpty())
        rows.removeFirst(); // the header
    return rows;
}

} // namespace

class TestBatchUnits : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void refusedBeforeAnyDialer_data();
    void refusedBeforeAnyDialer();
    void utf8TextsReachTheDialer_data();
    void utf8TextsReachTheDialer();
    void warningsStopOnlyWhenStrict();
    void judgedAsVerifyJudges();
    void logIsNeverReplaced_data();
    void logIsNeverReplaced();
    void missingPortAtOnce();
    void relativePortAsGiven_data();
    void relativePortAsGiven();

private:
    QString path(const QString& name) const { return m_dir->filePath(name); }
    // batch over the template with UNITS on the simulator (or PORT), the log in the folder.
    ProcessRun batch(const QByteArray& units, const QStringList& extra = {}, const QString& port = {});
    bool startSim(const QStringList& args = {}) {
        return m_sim->start(QStringList{"--baud", "0", "--link", path("d1")} + args);
    }

    QTemporaryDir* m_dir = nullptr;
    SimulatorProcess* m_sim = nullptr;
};

void TestBatchUnits::init() {
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    QVERIFY(!saveSettingsFile(path("template.tnl"), templateForm()));
    m_sim = new SimulatorProcess(Tool);
}

void TestBatchUnits::cleanup() {
    delete m_sim;
    m_sim = nullptr;
    delete m_dir;
    m_dir = nullptr;
}

ProcessRun TestBatchUnits::batch(const QByteArray& units, const QStringList& extra, const QString& port) {
    writeFile(path("units.csv"), units);
    return runProcess(Tool,
                      QStringList{"batch", path("template.tnl"), "--units", path("units.csv"), "--port",
                                  port.isEmpty() ? path("d1") : port, "--log", path("log.csv")} +
                          extra,
                      60000);
}

// Each of these stops the run with the line and column, before any dialer is polled and before the
// log is made.
void TestBatchUnits::refusedBeforeAnyDialer_data() {
    QTest::addColumn<QByteArray>("units");
    QTest::addColumn<QString>("message");
    QTest::newRow("a quote never closed")
        << QByteArray("unit;memoSMSV1\nU1;\"ALARM hall 1\nU2;ALARM hall 2\nU3;ALARM hall 3\n")
        << "line 2, column 4: a quote opens here and is never closed";
    QTest::newRow("the wrong separator") << QByteArray("unit;editPOV1_1;memoSMSV1\nU1,0905111,Alarm\n")
                                         << "line 2, column 0: the row has 1 fields, the header 3";
    QTest::newRow("an unknown key") << QByteArray("unit;spinFoo\nU1;1\n")
                                    << "line 1, column 6: column 2 'spinFoo' names no setting";
    const QByteArray nul(1, '\0');
    QTest::newRow("NUL in a number")
        << QByteArray("unit;editPOV1_1\nU1;09") + nul + "05\n"
        << "line 2, column 4: editPOV1_1: a number is digits and '+' only, not '09\\005'";
    QTest::newRow("letters in a number") << QByteArray("unit;editPOV1_1\nU1;0905abc\n")
                                         << "line 2, column 4: editPOV1_1: a number is digits and '+' only";
    QTest::newRow("a byte-order mark in a number") << QByteArray("unit;editPOV1_1\nU1;\xEF\xBB\xBF"
                                                                 "0905\n")
                                                   << "line 2, column 4: editPOV1_1: the dialer's code page";
    QTest::newRow("NUL in an SMS text")
        << QByteArray("unit;memoSMSV1\nU1;ALARM") + nul + "\n"
        << "line 2, column 4: memoSMSV1: an SMS text holds no control character";
    QTest::newRow("UTF-16") << QByteArray("\xFF\xFEu\0n\0i\0t\0\n\0U\0001\0\n\0", 18)
                            << "line 1: the file is in UTF-16 (little-endian), not UTF-8";
    QTest::newRow("Windows-1250") << QByteArray("unit;memoSMSV1\nU1;Poplach \xE8 kuchy\xF2"
                                                "a\n")
                                  << "line 2, column 12: byte 0xE8 is not UTF-8";
    QTest::newRow("a value that would not stay")
        << QByteArray("unit;editPOV1_3\nU1;0905\n")
        << "line 2, column 4: unit 'U1': editPOV1_3: the entry before it";
}

void TestBatchUnits::refusedBeforeAnyDialer() {
    QFETCH(QByteArray, units);
    QFETCH(QString, message);
    QVERIFY(startSim());
    const ProcessRun run = batch(units);
    QCOMPARE(run.exitCode, 1);
    const QString err = run.errText();
    QVERIFY2(err.contains(message.replace(", column 0", "")), qPrintable(err));
    QVERIFY2(err.contains("; nothing was programmed\n"), qPrintable(err));
    QVERIFY2(!err.contains(QChar(0)), "a NUL in the report");
    QVERIFY(!QFile::exists(path("log.csv")));
    QTest::qWait(300);
    QVERIFY(!m_sim->errors().contains("poll answered"));
}

// A UTF-8 units file, with or without a byte-order mark, programs the dialer with its texts in the
// dialer's code page (they used to reach it as UTF-8 bytes), warned of as write warns of them.
void TestBatchUnits::utf8TextsReachTheDialer_data() {
    QTest::addColumn<QByteArray>("mark");
    QTest::newRow("without a byte-order mark") << QByteArray();
    QTest::newRow("with one") << QByteArray("\xEF\xBB\xBF");
}

void TestBatchUnits::utf8TextsReachTheDialer() {
    QFETCH(QByteArray, mark);
    QVERIFY(startSim());
    const ProcessRun run = batch(mark + "unit;memoSMSV1\r\nU1;Poplach \xC4\x8D kuchy\xC5\x88"
                                        "a\r\n");
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(
        run.errText().contains("tarnel: warning: " + path("units.csv") +
                               ": line 2, column 4: unit 'U1': warning: 1st input, SMS text when activated: "
                               "holds byte 0xE8"),
        qPrintable(run.errText()));
    QVERIFY2(logRows(path("log.csv")).value(0).contains(";ok;"), qPrintable(readAll(path("log.csv"))));
    const ProcessRun read = runProcess(Tool, {"read", "--port", path("d1"), "-o", path("back.tnl")});
    QCOMPARE(read.exitCode, 0);
    Settings back;
    openSettingsFile(path("back.tnl"), back);
    QCOMPARE(QByteArray::fromStdString(back.text("memoSMSV1")), QByteArray("Poplach \xE8 kuchy\xF2"
                                                                           "a"));
}

void TestBatchUnits::warningsStopOnlyWhenStrict() {
    QVERIFY(startSim());
    const QByteArray units = "unit;memoSMSNV2\nU1;hall open\n"; // input 2 has no SMS number
    const ProcessRun strict = batch(units, {"--strict"});
    QCOMPARE(strict.exitCode, 1);
    QVERIFY2(strict.errText().contains("no SMS number is set for this input") &&
                 strict.errText().contains("1 problem (--strict); nothing was programmed"),
             qPrintable(strict.errText()));
    QVERIFY(!QFile::exists(path("log.csv")));
    const ProcessRun lenient = batch(units);
    QCOMPARE(lenient.exitCode, 0);
    QVERIFY(lenient.errText().contains("tarnel: warning: "));
    QCOMPARE(logRows(path("log.csv")).size(), 1);
}

// A template whose hour is "07": the dialer holds 7, which is what the write put there. It used to
// be logged "differs;spinCas=07/7" for a dialer write --verify finds exact.
void TestBatchUnits::judgedAsVerifyJudges() {
    Settings form = templateForm();
    form.setText("spinCas", "07");
    QVERIFY(!saveSettingsFile(path("template.tnl"), form));
    QVERIFY(startSim());
    const ProcessRun run = batch("unit;editPOV1_1\nU1;0905\n");
    QCOMPARE(run.exitCode, 0);
    const QStringList rows = logRows(path("log.csv"));
    QCOMPARE(rows.size(), 1);
    QVERIFY2(rows[0].endsWith(";ok;"), qPrintable(rows[0]));
}

void TestBatchUnits::logIsNeverReplaced_data() {
    QTest::addColumn<int>("kind"); // 0: over the read bound, 1: a folder, 2: continued
    QTest::newRow("over the read bound") << 0;
    QTest::newRow("a folder in its place") << 1;
    QTest::newRow("an existing log is continued") << 2;
}

// An existing log that cannot be read is an error, not a fresh file; one that can is appended to.
void TestBatchUnits::logIsNeverReplaced() {
    QFETCH(int, kind);
    const QString log = path("log.csv");
    const QByteArray old = "\xEF\xBB\xBFunit;port;start;end;result;details\r\nOLD;x;1;2;ok;"; // no line end
    if (kind == 0) {
        const int fd = ::open(QFile::encodeName(log).constData(), O_CREAT | O_WRONLY, 0644);
        QVERIFY(fd >= 0);
        QCOMPARE(::ftruncate(fd, MaxReadSize + 1), 0); // sparse: no 64 MiB on the disk
        ::close(fd);
    } else if (kind == 1) {
        QVERIFY(QDir(m_dir->path()).mkdir("log.csv"));
    } else {
        QVERIFY(writeFile(log, old));
    }
    QVERIFY(startSim());
    const ProcessRun run = batch("unit\nU1\n");
    if (kind == 2) {
        QCOMPARE(run.exitCode, 0);
        const QByteArray now = readAll(log);
        QVERIFY2(now.startsWith(old + "\r\nU1;"), now.constData());
        QCOMPARE(logRows(log).size(), 2);
        return;
    }
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.errText().contains("the log " + log + " is there but cannot be read"),
             qPrintable(run.errText()));
    if (kind == 0)
        QCOMPARE(QFileInfo(log).size(), MaxReadSize + 1);
    else
        QVERIFY(QFileInfo(log).isDir());
    QTest::qWait(300);
    QVERIFY(!m_sim->errors().contains("poll answered"));
}

// A port that is not there is reported at once (the station used to wait on it in silence).
void TestBatchUnits::missingPortAtOnce() {
    QElapsedTimer t;
    t.start();
    const ProcessRun run = batch("unit\nU1\n", {}, path("none"));
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.errText().contains("not found") && run.errText().contains("nothing was programmed"),
             qPrintable(run.errText()));
    QVERIFY(t.elapsed() < 10000);
    QVERIFY(!QFile::exists(path("log.csv")));
}

// --port takes a relative path as given: a simulator's link in the current folder, bare or with a
// folder in front.
void TestBatchUnits::relativePortAsGiven_data() {
    QTest::addColumn<QString>("port");
    QTest::newRow("a bare name") << "d1";
    QTest::newRow("with ./") << "./d1";
}

void TestBatchUnits::relativePortAsGiven() {
    QFETCH(QString, port);
    QVERIFY(startSim());
    writeFile(path("units.csv"), "unit\nU1\n");
    QProcess tool;
    tool.setWorkingDirectory(m_dir->path());
    tool.start(Tool, {"batch", "template.tnl", "--units", "units.csv", "--port", port, "--log", "log.csv"});
    QVERIFY(tool.waitForFinished(60000));
    QCOMPARE(tool.exitCode(), 0);
    QCOMPARE(logRows(path("log.csv")).size(), 1);
    const ProcessRun read = runProcess(Tool, {"diff", path("template.tnl"), "--port", path("d1")});
    QCOMPARE(read.exitCode, 0);
}

QTEST_GUILESS_MAIN(TestBatchUnits)
#include "tst_batchunits.moc"
