// SPDX-License-Identifier: GPL-3.0-or-later
// tarnel show, edit and image, run as the built executable: output, files and exit status.
#include "files/ConfigFile.h"
#include "support/FileFormat.h"
#include "support/ToolProcess.h"

#include <QtTest>

#include <ctime>

using namespace tarnel;
using namespace tarnel::test;

namespace {

// Runs the built tool as a child process on files in a temporary folder and checks its exit
// status, both output streams and the bytes it leaves on disk. QtTest calls init() and cleanup()
// around each test function and each row of usage(), so a test starts from a fresh folder holding
// only w.tnl and can't see what another one wrote. Tests that change a file read its bytes first
// and compare afterwards, so an unwanted write shows up too.
ProcessRun runTarnel(const QStringList& args) {
    return runProcess(QStringLiteral(TARNEL_TOOL), args);
}

} // namespace

class TestCliFiles : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void usage_data();
    void usage();
    void show();
    void edit();
    void editOutput();
    void editFailure();
    void editWhoseRenameFails();
    void image();

private:
    // Owned by hand: made in init() and deleted in cleanup(), which also removes the folder with
    // everything in it.
    QTemporaryDir* m_dir = nullptr;
    QString path(const QString& name) const { return m_dir->filePath(name); }
};

void TestCliFiles::init() {
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    // Closed by its destructor when init() returns, so the bytes are on disk before a test starts
    // the tool.
    QFile f(path("w.tnl"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(fixture("ini/windows-written.tnl"));
}

void TestCliFiles::cleanup() {
    delete m_dir;
    m_dir = nullptr;
}

void TestCliFiles::usage_data() {
    QTest::addColumn<QStringList>("args");
    // In these rows 2 answers a wrong command line, 1 a file that can't be read or whose content
    // can't be used.
    QTest::addColumn<int>("status");
    // Both texts are compared as prefixes, so an empty one accepts whatever that stream holds.
    QTest::addColumn<QByteArray>("out"); // the start of stdout
    QTest::addColumn<QByteArray>("err"); // the start of stderr

    QTest::newRow("tool help") << QStringList{"--help"} << 0 << QByteArray("Usage: tarnel COMMAND")
                               << QByteArray();
    QTest::newRow("no command") << QStringList{} << 2 << QByteArray() << QByteArray("Usage: tarnel COMMAND");
    QTest::newRow("unknown command") << QStringList{"frob"} << 2 << QByteArray()
                                     << QByteArray("tarnel: unknown command 'frob'");
    QTest::newRow("show help") << QStringList{"show", "--help"} << 0 << QByteArray("Usage: tarnel show FILE")
                               << QByteArray();
    // x.tnl doesn't exist: help is answered before the file is looked at.
    QTest::newRow("edit help") << QStringList{"edit", "x.tnl", "-h"} << 0
                               << QByteArray("Usage: tarnel edit FILE") << QByteArray();
    QTest::newRow("image help") << QStringList{"image", "--help"} << 0
                                << QByteArray("Usage: tarnel image FILE") << QByteArray();
    QTest::newRow("show without a file")
        << QStringList{"show"} << 2 << QByteArray() << QByteArray("tarnel show: expects one FILE");
    QTest::newRow("show, unknown option") << QStringList{"show", "--all", "w.tnl"} << 2 << QByteArray()
                                          << QByteArray("tarnel show: unknown option '--all'");
    // The message repeats the name as it was typed, without a folder; usage() therefore runs the
    // tool inside the temporary folder.
    QTest::newRow("show, missing file") << QStringList{"show", "none.tnl"} << 1 << QByteArray()
                                        << QByteArray("tarnel: Unable to read none.tnl\n");
    QTest::newRow("edit, no NAME=VALUE")
        << QStringList{"edit", "w.tnl", "--set", "spinCas"} << 2 << QByteArray()
        << QByteArray("tarnel edit: --set expects NAME=VALUE");
    QTest::newRow("edit, unknown name")
        << QStringList{"edit", "w.tnl", "--set", "spinFoo=1"} << 2 << QByteArray()
        << QByteArray("tarnel edit: no setting named 'spinFoo'");
    QTest::newRow("edit, --set without value") << QStringList{"edit", "w.tnl", "--set"} << 2 << QByteArray()
                                               << QByteArray("tarnel edit: option '--set' needs a value");
    // The clock has the right shape, yy/MM/dd,HH:mm, but its month is 13.
    QTest::newRow("image, bad clock") << QStringList{"image", "w.tnl", "--clock", "26/13/01,10:00"} << 2
                                      << QByteArray() << QByteArray("tarnel image: --clock expects");
    // Depends on the spin.tnl that usage() writes before each row.
    QTest::newRow("image, spin field not a number")
        << QStringList{"image", "spin.tnl"} << 1 << QByteArray()
        << QByteArray(
               "tarnel: Status SMS interval in days (spinINTERVAL): 'x' is not a valid integer value\n");
}

void TestCliFiles::usage() {
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    QFile spin(path("spin.tnl"));
    QVERIFY(spin.open(QIODevice::WriteOnly));
    spin.write("[INTERVAL]\r\nspinINTERVAL=x\r\n");
    // Closed here because the child reads the file while this object is still in scope.
    spin.close();
    // The rows name their files without a folder. The change lasts for the whole test program; the
    // other tests pass full paths.
    QVERIFY(QDir::setCurrent(m_dir->path()));
    const ProcessRun r = runTarnel(args);
    QCOMPARE(r.exitCode, status);
    QVERIFY2(r.out.startsWith(out), r.out.left(200));
    QVERIFY2(r.err.startsWith(err), r.err);
    // The row without a command gets the usage text on stderr, so the one-line rule leaves it out.
    if (status != 0 && !err.startsWith("Usage"))
        QCOMPARE(r.err.count('\n'), 1); // one line says why
}

void TestCliFiles::show() {
    const ProcessRun r = runTarnel({"show", "--raw", path("w.tnl")});
    QCOMPARE(r.exitCode, 0); // the texts as the file holds them
    QCOMPARE(r.err, QByteArray());
    const QList<QByteArray> lines = r.out.split('\n');
    QCOMPARE(lines.size(), Settings::count() + 1); // every setting and the end of the last line
    // In the order of the file's keys.
    int at = 0;
    // One counter runs through all sections, so a key printed out of place fails at its own line.
    for (const ConfigFileSection& section : configFileSections())
        for (int index : section.keys) {
            // The "=" keeps a name from matching a longer one, as editPOV2_6 would match
            // editPOV2_64.
            const QByteArray key = QByteArray::fromStdString(Settings::info(index).name) + "=";
            QVERIFY2(lines[at++].startsWith(key), key);
        }
    QCOMPARE(lines.first(), QByteArray("editTCV1_1=+421905111222"));
    QCOMPARE(shownValue(r.out, "rbVST2_2"), QByteArray("0"));
    // The file has "  SPINCAS = 12 ": the name is found whatever its case, and the blanks around
    // the value are dropped.
    QCOMPARE(shownValue(r.out, "spinCas"), QByteArray("12"));
    QCOMPARE(shownValue(r.out, "memoSMSNV1"), QByteArray("Quoted by hand"));
    QCOMPARE(shownValue(r.out, "rbVST1_2"), QByteArray("1"));
    // --raw passes the file's Windows-1250 bytes through, not converted to UTF-8.
    QCOMPARE(shownValue(r.out, "editTCZSSMS_1"), QByteArray("\xe9\xe8"));
}

void TestCliFiles::edit() {
    const QString p = path("w.tnl");
    const QByteArray before = readAll(p);
    // Names are given in other cases on purpose. memoSMSV2 comes before the emptied editTCV1_1 and
    // memoSMSV1 after it; both must keep their new texts.
    const ProcessRun r = runTarnel({"edit", p, "--set", "SPINCAS=7", "--set", "memoSMSV2=two\nlines", "--set",
                                    "editTCV1_1=", "--set", "rbvst1_1=1", "--set", "memoSMSV1= kept"});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.err, QByteArray());
    // Replaced where they stand (the emptied SMS list empties its input's texts too); the rest as it was.
    QByteArray expected = before;
    // Emptying editTCV1_1 clears 0905333444 from editTCV1_2 as well. A leading space brings double
    // quotes, a line break single quotes and an escape. SPINCAS keeps its spelling and indent up
    // to the "=", and setting rbVST1_1 clears rbVST1_2.
    expected
        .replace("editTCV1_1=+421905111222\r\neditTCV1_2=0905333444\r\n", "editTCV1_1=\r\neditTCV1_2=\r\n")
        .replace("memoSMSV1=Alarm input 1\r\nmemoSMSV2=\r\n",
                 "memoSMSV1=\" kept\"\r\nmemoSMSV2='two\\nlines'\r\n")
        .replace("memoSMSNV1=\"Quoted by hand\"\r\n", "memoSMSNV1=\r\n")
        .replace("  SPINCAS = 12 \r\n", "  SPINCAS =7\r\n")
        .replace("rbVST1_1=0\r\nrbVST1_2=1\r\n", "rbVST1_1=1\r\nrbVST1_2=0\r\n");
    QCOMPARE(readAll(p), withLaterSettings(expected));

    const ProcessRun s = runTarnel({"show", p});
    QCOMPARE(shownValue(s.out, "spinCas"), QByteArray("7"));
    // The file stores the break as \n, but it is read back as \r\n.
    QCOMPARE(shownValue(s.out, "memoSMSV2"), QByteArray("'two\\r\\nlines'"));
    QCOMPARE(shownValue(s.out, "memoSMSV1"), QByteArray("\" kept\""));
    QCOMPARE(shownValue(s.out, "editTCV1_2"), QByteArray("")); // the list closed up behind the emptied entry
    QCOMPARE(shownValue(s.out, "rbVST1_1"), QByteArray("1"));
    QCOMPARE(shownValue(s.out, "rbVST1_2"), QByteArray("0"));
}

void TestCliFiles::editOutput() {
    const QByteArray before = readAll(path("w.tnl"));
    // An input that doesn't exist counts as a new form, and only the -o target is written.
    const ProcessRun r =
        runTarnel({"edit", path("none.tnl"), "--set", "editPOV1_1=0905", "-o", path("new.tnl")});
    QCOMPARE(r.exitCode, 0);
    QVERIFY(!QFileInfo::exists(path("none.tnl")));
    const QByteArray made = readAll(path("new.tnl"));
    QCOMPARE(made.count("\r\n"), newFileLines());
    QVERIFY(made.contains("[POV]\r\neditPOV1_1=0905\r\neditPOV1_2=\r\n"));
    // A new file starts from the start-up form, as the window's: its spin fields "0", so it can be sent.
    QVERIFY(made.contains("[CAS]\r\nspinCas=0\r\n"));
    QCOMPARE(runTarnel({"image", path("new.tnl"), "--clock", "26/12/20,10:00"}).exitCode, 0);

    // Without --set, edit just writes the settings to the other file.
    QCOMPARE(runTarnel({"edit", path("w.tnl"), "--output", path("copy.tnl")}).exitCode, 0);
    // A new file of the same settings.
    QCOMPARE(runTarnel({"show", path("copy.tnl")}).out, runTarnel({"show", path("w.tnl")}).out);
    QVERIFY(readAll(path("copy.tnl")).startsWith("[TCV]\r\neditTCV1_1=+421905111222\r\n"));
    QCOMPARE(readAll(path("w.tnl")), before);
}

void TestCliFiles::editFailure() {
    const QByteArray before = readAll(path("w.tnl"));
    const QString target = path("missing/folder/out.tnl");
    // spinCas=1 differs from the stored 12, so a write to w.tnl by mistake would show in the last
    // comparison.
    const ProcessRun r = runTarnel({"edit", path("w.tnl"), "--set", "spinCas=1", "-o", target});
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.err, "tarnel: Unable to write to " + target.toLocal8Bit() + "\n");
    QCOMPARE(readAll(path("w.tnl")), before);
}

// The final step of the save, the rename itself, fails (the system says so): edit says it could
// not write the file and fails, the file keeps its old content and nothing is left beside it.
void TestCliFiles::editWhoseRenameFails() {
    const QString p = path("w.tnl");
    const QByteArray before = readAll(p);
    RunOptions options;
    // LD_PRELOAD puts the library ahead of the system's, so its functions are found first. The
    // variables go to the child alone.
    options.environment = {"LD_PRELOAD=" FAILING_RENAME, "TARNEL_TEST_RENAME_FAILS=1",
                           // a sanitizer's runtime then is not the first library, which is fine here
                           "ASAN_OPTIONS=" + qgetenv("ASAN_OPTIONS") + ":verify_asan_link_order=0"};
    const ProcessRun r = runProcessBytes(QByteArray(TARNEL_TOOL),
                                         {"edit", QFile::encodeName(p), "--set", "spinCas=7"}, options);
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.errText(), "tarnel: Unable to write to " + p + "\n");
    QCOMPARE(readAll(p), before);
    // Equal lists mean no hidden file was left; the next check looks for a leftover by name.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden),
             QDir(m_dir->path()).entryList(QDir::Files));
    QVERIFY(!QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden).join(' ').contains("tarnel-save"));
}

void TestCliFiles::image() {
    const ProcessRun r = runTarnel({"image", path("w.tnl"), "--clock", "26/02/28,23:59"});
    QCOMPARE(r.exitCode, 0);
    const QList<QByteArray> lines = r.out.split('\n');
    // 251 frames, and the empty piece after the last newline.
    QCOMPARE(lines.size(), 252);
    for (int i = 0; i < 251; ++i) {
        // 18 bytes as hex digits.
        QCOMPARE(lines[i].size(), 36);
        // fromHex() skips characters that aren't hex digits, so only pure upper-case hex survives
        // the round trip unchanged.
        QVERIFY(QByteArray::fromHex(lines[i]).toHex().toUpper() == lines[i]);
    }
    // Block 1 is the first ringing number of output 1: its length, then its digits.
    QCOMPARE(lines[0], "00000A" + QByteArray("0911000111").toHex().toUpper() + QByteArray(10, '0'));
    // After 8000 come the clock's 14 characters as 28 digits; the frame's last four digits aren't
    // checked.
    QVERIFY(lines[250].startsWith("8000" + QByteArray("26/02/28,23:59").toHex().toUpper()));
    // Without --clock the local time now: the same frames but the clock's, which is the system's
    // local time (in a zone away from UTC; the minute may roll over between the readings).
    const QByteArray oldZone = qgetenv("TZ");
    // POSIX counts the offset westward, so -5:45 is ahead of UTC: 10:00 UTC must come out as
    // 15:45. The child inherits TZ; tzset() applies it to this process.
    qputenv("TZ", "XYZ-5:45");
    ::tzset();
    const QString before = QDateTime::currentDateTime().toString("yy/MM/dd,HH:mm");
    const ProcessRun now = runTarnel({"image", path("w.tnl")});
    const QString after = QDateTime::currentDateTime().toString("yy/MM/dd,HH:mm");
    // Put back before the checks, since a failing one returns at once and would leave the zone
    // changed for later tests.
    qputenv("TZ", oldZone);
    ::tzset();
    QCOMPARE(now.exitCode, 0);
    // A frame is 36 digits and a newline, so this covers the 250 frames before the clock's.
    QCOMPARE(now.out.left(250 * 37), r.out.left(250 * 37));
    // value() gives an empty array if the line is absent, so the check below fails instead of
    // indexing out of range. mid() skips the 8000.
    const QByteArray clock = QByteArray::fromHex(now.out.split('\n').value(250).mid(4, 28));
    QVERIFY2(clock == before.toLatin1() || clock == after.toLatin1(), clock + " not " + before.toLatin1());
}

QTEST_GUILESS_MAIN(TestCliFiles)
#include "tst_cli_files.moc"
