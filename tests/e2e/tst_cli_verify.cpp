// SPDX-License-Identifier: GPL-3.0-or-later
// tarnel write --verify, tarnel verify, the backups the link commands keep, --trace and the checks
// before a write, against tarnel sim in another process over its pseudo-terminal.
#include "files/FileCommands.h"
#include "support/RandomForm.h"
#include "support/ToolProcess.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace tarnel;
using namespace tarnel::test;

namespace {

// Drives the built tool as a child process and judges it by its exit code, its two output streams
// and the files it leaves. A test saves a form known to raise no warnings, starts a simulator,
// hands the simulator's device to the tool and compares what comes back. The backup folder is
// shared state: it is renewed before each test and reaches the tool through the environment, so it
// has to be set before a command starts. The expected texts depend on the values in the common
// form, so a change there must be carried into the tests.
const QString Tool = QStringLiteral(TARNEL_TOOL);
// The writes here pass this fixed time, so what is sent does not depend on when the test runs.
const QString Clock = QStringLiteral("26/12/20,14:30");

ProcessRun runTool(const QStringList& args) {
    return runProcess(Tool, args);
}

// A form with no warnings: every list entry distinct, each input's texts with a number.
void cleanForm(Settings& settings) {
    // Thirteen characters with the plus sign; weakCellNamed counts on that length and on the last
    // digit being the one lost.
    settings.setText("editTCV1_1", "+421900111222");
    settings.setText("editTCV2_1", "+421900111333");
    settings.setText("memoSMSV1", "ALARM 1");
    settings.setText("memoSMSNV2", "OK 2");
    // checksBeforeWrite puts this same number into editPOV1_2 to provoke the duplicate warning.
    settings.setText("editPOV1_1", "0900123");
    settings.setText("spinKREDIT", "5");
}

// Gives the full path of the saved form, or an empty string when saveSettingsFile reports an
// error.
QString save(const QTemporaryDir& dir, const Settings& settings, const QString& name) {
    const QString path = dir.filePath(name);
    return saveSettingsFile(path, settings) ? QString() : path;
}

// Takes the name shown to users from the settings table, so the expected messages follow the table
// when a name is reworded there.
QString label(const char* setting) {
    return QString::fromStdString(Settings::info(Settings::require(setting)).accessibleName);
}

// Counts only forms: the trace copies kept in the same folder end in .trace and do not match.
QStringList backups(const QTemporaryDir& dir) {
    return QDir(dir.path()).entryList({"*.tnl"}, QDir::Files, QDir::Name);
}

} // namespace

class TestCliVerify : public QObject {
    Q_OBJECT

private slots:
    void init();
    void writeVerify();
    void weakCellNamed();
    void dialerAsleepAfterTheWrite();
    void verifyAlone();
    void backupsSaid();
    void traceFile();
    void checksBeforeWrite_data();
    void checksBeforeWrite();

private:
    // Owns the backup folder of the current test; replacing it in init deletes the previous folder
    // with its contents.
    std::unique_ptr<QTemporaryDir> m_backups;
};

// Qt Test calls this before each test function and again before each data row, so a count of
// backups starts from zero every time.
void TestCliVerify::init() {
    m_backups = std::make_unique<QTemporaryDir>();
    // Child processes inherit the variable. Setting it anew here also undoes the blocked path that
    // backupsSaid leaves in it.
    qputenv("TARNEL_BACKUP_DIR", m_backups->path().toUtf8());
}

void TestCliVerify::writeVerify() {
    QTemporaryDir dir;
    Settings form;
    cleanForm(form);
    const QString file = save(dir, form, "site.tnl");
    SimulatorProcess sim(Tool);
    QVERIFY(sim.start({"--baud", "0"}));
    const ProcessRun run = runTool({"write", file, "--port", sim.device(), "--clock", Clock, "--verify"});
    QVERIFY2(run.exitCode == 0, qPrintable(run.errText()));
    // The verdict is all that standard output holds, so it can be compared whole; the backup
    // notice goes to the error stream.
    QCOMPARE(run.outText(), QString("The dialer holds exactly this configuration.\n"));
}

void TestCliVerify::weakCellNamed() {
    QTemporaryDir dir;
    Settings form;
    cleanForm(form);
    const QString file = save(dir, form, "site.tnl");
    SimulatorProcess sim(Tool);
    // Block 161: the first SMS number of the first input; its length byte (13) stored as 12.
    QVERIFY(sim.start({"--baud", "0", "--fault", "weak-cell=161"}));
    const ProcessRun run = runTool({"write", file, "--port", sim.device(), "--clock", Clock, "--verify"});
    QCOMPARE(run.exitCode, 1);
    QVERIFY(run.outText().isEmpty());
    // Dropping empty parts matters: the text ends in a line break, and without this the last entry
    // would be empty instead of the verdict.
    const QStringList lines = run.errText().split('\n', Qt::SkipEmptyParts);
    // With 12 as its length the number reads back without its thirteenth character, so ...222
    // becomes ...22.
    QVERIFY2(lines.contains(label("editTCV1_1") + ": form \"+421900111222\", dialer \"+42190011122\""),
             qPrintable(run.errText()));
    QCOMPARE(lines.last(),
             QString("tarnel: The dialer does not hold this configuration: 1 setting differs."));
}

void TestCliVerify::dialerAsleepAfterTheWrite() {
    QTemporaryDir dir;
    Settings form;
    cleanForm(form);
    const QString file = save(dir, form, "site.tnl");
    SimulatorProcess sim(Tool);
    QVERIFY(sim.start({"--baud", "0", "--fault", "deaf-after-write=4500"}));
    // No --wait is given, so the default wait must outlast the simulator's silence and the check
    // then completes.
    const ProcessRun run = runTool({"write", file, "--port", sim.device(), "--clock", Clock, "--verify"});
    QVERIFY2(run.exitCode == 0, qPrintable(run.errText()));
    QVERIFY2(
        run.errText().contains("tarnel: Put the dialer into programming mode again to check what it holds\n"),
        qPrintable(run.errText()));
    QCOMPARE(run.outText(), QString("The dialer holds exactly this configuration.\n"));
    // Polling stops when --wait runs out.
    SimulatorProcess asleep(Tool);
    QVERIFY(asleep.start({"--baud", "0", "--fault", "deaf-after-write=60000"}));
    // The silence is now far longer than the wait, so the second session is never answered.
    const ProcessRun gaveUp =
        runTool({"write", file, "--port", asleep.device(), "--clock", Clock, "--verify", "--wait", "4"});
    QCOMPARE(gaveUp.exitCode, 1);
    // The "Verify:" in the message places the failure in the check after the write, not in the
    // write itself.
    QVERIFY2(gaveUp.errText().contains("Put the dialer into programming mode again") &&
                 gaveUp.errText().contains("tarnel: Verify: No answer from the dialer on"),
             qPrintable(gaveUp.errText()));
}

void TestCliVerify::verifyAlone() {
    QTemporaryDir dir;
    Settings form;
    cleanForm(form);
    const QString file = save(dir, form, "site.tnl");
    // The form is changed only after site.tnl was saved, so the two files differ in these two
    // settings while the dialer gets the first file.
    form.setText("spinKREDIT", "7");
    form.setText("MemoDTMFZAP1", "1234"); // not in the dialer's memory: never compared
    const QString other = save(dir, form, "other.tnl");
    const QString memory = dir.filePath("dialer.mem");
    {
        // The inner block ends this simulator before the next one starts on the same memory file,
        // so the verify sees what was stored there and nothing held by the first process.
        SimulatorProcess sim(Tool);
        QVERIFY(sim.start({"--baud", "0", "--memory", memory}));
        QCOMPARE(runTool({"write", file, "--port", sim.device(), "--clock", Clock}).exitCode, 0);
    }
    SimulatorProcess sim(Tool);
    QVERIFY(sim.start({"--baud", "0", "--memory", memory}));
    const ProcessRun same = runTool({"verify", file, "--port", sim.device()});
    QVERIFY2(same.exitCode == 0, qPrintable(same.errText()));
    QCOMPARE(same.outText(), QString("The dialer holds exactly this configuration."
                                     "\n"));
    const ProcessRun differs = runTool({"verify", other, "--port", sim.device()});
    QCOMPARE(differs.exitCode, 1);
    // The whole error text is compared: a count of 1 proves that the second changed setting was
    // left out, and no backup line may appear.
    QCOMPARE(differs.errText(),
             label("spinKREDIT") +
                 ": form \"7\", dialer \"5\"\n"
                 "tarnel: The dialer does not hold this configuration: 1 setting differs.\n");
    // A verify reads; it writes no backup.
    QCOMPARE(backups(*m_backups).size(), 1);
}

void TestCliVerify::backupsSaid() {
    QTemporaryDir dir;
    Settings form;
    cleanForm(form);
    const QString file = save(dir, form, "site.tnl");
    SimulatorProcess sim(Tool);
    QVERIFY(sim.start({"--baud", "0"}));
    const ProcessRun write = runTool({"write", file, "--port", sim.device(), "--clock", Clock});
    QCOMPARE(write.exitCode, 0);
    QVERIFY2(write.errText().startsWith("tarnel: backup: " + m_backups->path() + "/"),
             qPrintable(write.errText()));
    QVERIFY(write.errText().endsWith("_sent.tnl\n"));
    QCOMPARE(write.errText().count('\n'), 1);
    // The prefix "tarnel: backup: " is 16 characters, so what follows is the path; trimming
    // removes the line break.
    const QString sent = write.errText().mid(16).trimmed();
    Settings kept;
    openSettingsFile(sent, kept);
    // An empty string means no difference: the backup opens as the form that was sent.
    QCOMPARE(storedSettingsDifference(form, kept), std::string());

    const ProcessRun read = runTool({"read", "--port", sim.device(), "-o", dir.filePath("back.tnl")});
    QCOMPARE(read.exitCode, 0);
    QVERIFY2(read.errText().startsWith("tarnel: backup: ") && read.errText().endsWith("_read.tnl\n"),
             qPrintable(read.errText()));
    // One from the write and one from the read.
    QCOMPARE(backups(*m_backups).size(), 2);

    // A backup that cannot be made is said once and fails nothing.
    QTemporaryDir blocked;
    // A plain file takes the place of the backup folder, so no folder can be made or used there,
    // whatever the user's rights.
    QFile file2(blocked.filePath("taken"));
    QVERIFY(file2.open(QIODevice::WriteOnly));
    file2.close();
    qputenv("TARNEL_BACKUP_DIR", blocked.filePath("taken").toUtf8());
    const ProcessRun again = runTool({"read", "--port", sim.device(), "-o", dir.filePath("back2.tnl")});
    QCOMPARE(again.exitCode, 0);
    QVERIFY2(again.errText().startsWith("tarnel: no backup: ") && again.errText().count('\n') == 1,
             qPrintable(again.errText()));
    // The read still delivers its own output file.
    QVERIFY(QFile::exists(dir.filePath("back2.tnl")));
}

void TestCliVerify::traceFile() {
    QTemporaryDir dir;
    Settings form;
    cleanForm(form);
    const QString file = save(dir, form, "site.tnl");
    SimulatorProcess sim(Tool);
    QVERIFY(sim.start({"--baud", "0"}));
    const QString trace = dir.filePath("write.trace");
    QCOMPARE(runTool({"write", file, "--port", sim.device(), "--clock", Clock, "--verify", "--trace", trace})
                 .exitCode,
             0);
    QFile f(trace);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(f.readAll());
    // One trace file holds two sessions, each under its own heading: the write first, then the
    // read that --verify makes.
    QVERIFY(text.startsWith("# serial trace: write\n"));
    QVERIFY(text.contains("# serial trace: read into a scratch form\n"));
    // A line is a time with one decimal, a direction, a kind and at least one hex byte. The
    // multiline option lets the anchors match at each line, and the headings, which start with #,
    // are not counted.
    QRegularExpression line(
        "^ +[0-9]+\\.[0-9] ms  (out|in ) (poll|handshake|frame|echo|acknowledgement) +( [0-9A-F]{2})+$",
        QRegularExpression::MultilineOption);
    int lines = 0;
    for (auto it = line.globalMatch(text); it.hasNext(); it.next())
        ++lines;
    // A poll, the handshake, 251 frames and echoes; a poll, the handshake, 257 acknowledgements,
    // 256 frames (at least: answers may come in pieces).
    QVERIFY2(lines >= 2 + 2 * 251 + 2 + 257 + 256, qPrintable(QString::number(lines)));
    // The spaces are part of the check: kinds are padded to the longest, "acknowledgement", so the
    // bytes start in one column.
    QVERIFY(text.contains(" out poll             AA\n"));
    QVERIFY(text.contains(" out acknowledgement  1F\n"));
    // And a copy among the backups, with the newest ten.
    QCOMPARE(QDir(m_backups->path()).entryList({"*.trace"}).size(), 1);
}

void TestCliVerify::checksBeforeWrite_data() {
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("strict");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("line");
    // The warning is reported on the later field and names the earlier one that already has the
    // number.
    const QString dup =
        "tarnel: warning: " + label("editPOV1_2") + ": the same number as " + label("editPOV1_1");
    QTest::newRow("a warning does not stop the write") << "editPOV1_2"
                                                       << "0900123" << false << 0 << dup;
    // Same form as the row above; only the option turns exit code 0 into 1.
    QTest::newRow("--strict: a warning stops it") << "editPOV1_2"
                                                  << "0900123" << true << 1 << dup;
    // Fifteen digits, one more than fits; an error stops the write even without --strict.
    QTest::newRow("an error stops it")
        << "editPOV1_2"
        << "123456789012345" << false << 1
        << "tarnel: error: 1st output, ringing number 2 (editPOV1_2) holds a number of 15 characters; the "
           "dialer holds at most 14.";
}

void TestCliVerify::checksBeforeWrite() {
    QFETCH(QString, setting);
    QFETCH(QString, value);
    QFETCH(bool, strict);
    QFETCH(int, exitCode);
    QFETCH(QString, line);
    QTemporaryDir dir;
    Settings form;
    cleanForm(form);
    // Set after cleanForm, so the row's value is the only thing that can raise a finding.
    form.setText(setting.toStdString(), value.toStdString());
    const QString file = save(dir, form, "site.tnl");
    const QString memory = dir.filePath("dialer.mem");
    SimulatorProcess sim(Tool);
    QVERIFY(sim.start({"--baud", "0", "--memory", memory}));
    QStringList args{"write", file, "--port", sim.device(), "--clock", Clock};
    if (strict)
        args << "--strict";
    const ProcessRun run = runTool(args);
    QCOMPARE(run.exitCode, exitCode);
    // The finding must be the first line of the error text, ahead of the backup notice when the
    // write goes on.
    QCOMPARE(run.errText().split('\n').first(), line);
    // The ending differs with the cause: the --strict form is for a write stopped by warnings.
    if (exitCode)
        QVERIFY2(run.errText().endsWith("Nothing was written.\n") ||
                     run.errText().endsWith("Nothing was written (--strict).\n"),
                 qPrintable(run.errText()));
    QCOMPARE(backups(*m_backups).size(), exitCode ? 0 : 1); // nothing sent, nothing kept
}

QTEST_GUILESS_MAIN(TestCliVerify)
#include "tst_cli_verify.moc"
