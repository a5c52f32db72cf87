// SPDX-License-Identifier: GPL-3.0-or-later
// tarnel write and read against tarnel sim in another process, over the pseudo-terminal the
// simulator made: configurations come back whole, the frames are the image's, every simulator fault
// either recovers or ends with status 1 and a message saying where, and a silent port gives up.
#include "files/FileCommands.h"
#include "image/ConfigImage.h"
#include "support/PtyPair.h"
#include "support/RandomForm.h"
#include "support/ToolProcess.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace tarnel;
using namespace tarnel::test;

namespace {

// Runs the built tool as separate processes, one as the simulator and one as the command under
// test, and judges it by exit status, stderr, saved files and the simulator's memory. The
// simulator has to be started first, because its device name goes into the command's arguments;
// the same instance then serves a write and the read after it. Data functions supply rows of plain
// values, and the test of the same name turns each row into a form, a fault or an argument list.
// Settings files live in a temporary directory of each test, while the backup directory is shared
// by the whole run through the environment.
const QString Tool = QStringLiteral(TARNEL_TOOL);
// Fixed, so that a write and a separate image run encode the same time; with the current time,
// framesAreTheImage could differ in the clock block.
const QString Clock = QStringLiteral("26/05/17,09:30");

// tarnel with ARGS; where the backup went and the checks before a write have tests of their own
// (tst_cli_verify), so their lines are left out of stderr here.
ProcessRun runTool(const QStringList& args) {
    ProcessRun run = runProcess(Tool, args);
    // MultilineOption lets ^ match at the start of each line, not just of the whole text. The
    // pattern takes the newline too, so a run that printed nothing but such lines leaves stderr
    // truly empty, as the isEmpty() checks need.
    static const QRegularExpression aside(QStringLiteral("^tarnel: (backup|warning): [^\n]*\n"),
                                          QRegularExpression::MultilineOption);
    run.err = QString::fromLocal8Bit(run.err).remove(aside).toLocal8Bit();
    return run;
}

// Travels through the test table as an int column and is cast back in writeThenRead.
enum class Form { StartUp, Random, Full };

// StartUp returns with the settings as constructed, and the seed matters to Random alone, which is
// why the other rows pass 0.
void makeForm(Settings& settings, Form form, int seed) {
    if (form == Form::Random)
        randomForm(settings, std::uint32_t(seed));
    if (form != Form::Full)
        return;
    // Entries are numbered from 1. Neighbours in a list differ by 37 and the list's id is added,
    // so an entry read back from the wrong place shows up. With k = 1 and an id of 2 the number is
    // 10000039, giving the text +421910000039.
    for (const NumberListInfo& list : numberLists())
        for (int k = 1; k <= list.length; ++k)
            settings.setText(numberEntryIndex(list.id, k),
                             "+4219" + std::to_string(10000000 + k * 37 + int(list.id)));
    // Index 7 is the first letter after "memoSMS": memoSMSV1 is filled with 127 letters V,
    // memoSMSNV1 with N and memoSMSZAP1 with Z.
    for (const char* text : {"memoSMSV1", "memoSMSV2", "memoSMSNV1", "memoSMSNV2", "memoSMSZAP1",
                             "memoSMSZAP2", "memoSMSVYP1", "memoSMSVYP2"})
        settings.setText(text, std::string(127, text[7]));
    settings.setText("spinINTERVAL", "180");
    settings.setText("spinCas", "23");
    settings.setText("SpinCASRELE1", "255");
    settings.setText("SpinCASRELE2", "1");
    settings.setChecked("rbVST1_2", true);
}

// Returns the full path, or an empty string when saving failed. The file goes away with dir, so
// dir must outlive every run that uses the path.
QString saveForm(const QTemporaryDir& dir, const Settings& settings, const QString& name) {
    const QString path = dir.filePath(name);
    const auto failure = saveSettingsFile(path, settings);
    return failure ? QString() : path;
}

} // namespace

class TestCliLink : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void writeThenRead_data();
    void writeThenRead();
    void framesAreTheImage();
    void faults_data();
    void faults();
    void failedReadSavesNothing();
    void noAnswer_data();
    void noAnswer();
    void portCannotOpen();
    void usage_data();
    void usage();

private:
    // A member rather than a local of initTestCase, so the directory exists until the last test
    // has run and is removed with the test object.
    QTemporaryDir m_backups;
};

void TestCliLink::initTestCase() {
    // The tool's backups go here, never into the user's folders.
    QVERIFY(m_backups.isValid());
    // Must be set before the first tool run, as a child gets its environment when it starts; Qt
    // Test calls initTestCase ahead of the tests.
    qputenv("TARNEL_BACKUP_DIR", m_backups.path().toUtf8());
}

void TestCliLink::writeThenRead_data() {
    QTest::addColumn<int>("form");
    QTest::addColumn<int>("seed");
    QTest::addColumn<QString>("baud");

    QTest::newRow("start-up form") << int(Form::StartUp) << 0 << "0";
    QTest::newRow("full form") << int(Form::Full) << 0 << "0";
    // Fixed seeds, so a failing row can be run again with the same form.
    for (int seed : {101, 102, 103, 104})
        QTest::newRow(qPrintable(QString("random form %1").arg(seed))) << int(Form::Random) << seed << "0";
    QTest::newRow("random form at 9600 baud") << int(Form::Random) << 105 << "9600";
}

void TestCliLink::writeThenRead() {
    QFETCH(int, form);
    QFETCH(int, seed);
    QFETCH(QString, baud);
    QTemporaryDir dir;
    Settings written;
    makeForm(written, Form(form), seed);
    const QString file = saveForm(dir, written, "sent.tnl");
    QVERIFY(!file.isEmpty());

    // One simulator process stays up for both commands: what the read fetches is what the write
    // left in it.
    SimulatorProcess sim(Tool);
    QVERIFY(sim.start({"--baud", baud}));
    const ProcessRun write = runTool({"write", file, "--port", sim.device(), "--clock", Clock});
    QVERIFY2(write.exitCode == 0, qPrintable(write.errText()));
    QVERIFY2(write.errText().isEmpty(), qPrintable(write.errText())); // no bar: stderr is not a terminal

    const QString back = dir.filePath("back.tnl");
    const ProcessRun read = runTool({"read", "--port", sim.device(), "-o", back});
    QVERIFY2(read.exitCode == 0, qPrintable(read.errText()));
    Settings got;
    openSettingsFile(back, got);
    // An empty string means no difference. Comparing strings, not a bool, makes a failure print
    // the text that was returned.
    QCOMPARE(storedSettingsDifference(written, got), std::string());
    QCOMPARE(sim.stop(), 0);
}

void TestCliLink::framesAreTheImage() {
    QTemporaryDir dir;
    Settings settings;
    randomForm(settings, 77);
    const QString file = saveForm(dir, settings, "sent.tnl");
    const QString memory = dir.filePath("dialer.mem");
    SimulatorProcess sim(Tool);
    QVERIFY(sim.start({"--baud", "0", "--memory", memory}));
    const ProcessRun write = runTool({"write", file, "--port", sim.device(), "--clock", Clock});
    QVERIFY2(write.exitCode == 0, qPrintable(write.errText()));
    // Stopped before the memory file is opened, so that the file is read after the simulator has
    // finished with it.
    QCOMPARE(sim.stop(), 0);

    QFile f(memory);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray stored = f.readAll();
    // The dialer's memory comes first, followed by 16 bytes that hold the clock block.
    QCOMPARE(stored.size(), DialerMemorySize + 16);
    const ProcessRun image = runTool({"image", file, "--clock", Clock});
    QCOMPARE(image.exitCode, 0);
    // The image is one line of hex digits per frame; skipping empty parts drops the piece after
    // the final newline, which would otherwise count as a frame.
    const QStringList frames = image.outText().split('\n', Qt::SkipEmptyParts);
    QCOMPARE(frames.size(), BlockCount);
    for (const QString& line : frames) {
        const QByteArray frame = QByteArray::fromHex(line.toLatin1());
        QCOMPARE(frame.size(), 18);
        // A frame is a two-byte address, high byte first, and 16 bytes of data. The casts matter
        // where char is signed: a byte of 0x80 or more would become negative and spoil the
        // address. Bytes 0x0C and 0x70 give 0x0C70.
        const int address = std::uint8_t(frame[0]) << 8 | std::uint8_t(frame[1]);
        // The clock block's address is not an offset into the file; its data is looked up in the
        // 16 bytes after the memory.
        const int at = address == ClockAddress ? DialerMemorySize : address;
        QVERIFY2(stored.mid(at, 16) == frame.mid(2), qPrintable(line));
    }
}

// An empty message goes with status 0. A message starting with ^ is a regular expression over the
// whole of stderr; others are compared exactly, without the "tarnel: " prefix and the newline.
// Frames count from 1 and addresses from 0 in steps of 16, so with 199 frames taken the next
// address is 199 * 16 = 3184, or 0x0C70.
void TestCliLink::faults_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");

    // Recovered by the protocol itself.
    for (const char* command : {"write", "read"}) {
        // A QString, since two C strings cannot be joined with +.
        const QString c = command;
        QTest::newRow(qPrintable(c + ": split")) << c << "split" << 0 << "";
        QTest::newRow(qPrintable(c + ": split in 3s")) << c << "split=3" << 0 << "";
        QTest::newRow(qPrintable(c + ": garbage")) << c << "garbage=9" << 0 << "";
        QTest::newRow(qPrintable(c + ": wrong handshake")) << c << "wrong-handshake" << 0 << "";
        QTest::newRow(qPrintable(c + ": straddle")) << c << "straddle" << 0 << "";
    }
    // clang-format off
    QTest::newRow("write: wrong echo once")      << "write" << "wrong-echo=40"       << 0 << "";
    QTest::newRow("write: every 7th echo wrong") << "write" << "wrong-echo-every=7"  << 0 << "";
    // Dropped once the line is quiet, and the block sent again.
    QTest::newRow("write: extra bytes")          << "write" << "extra-bytes=5"       << 0 << "";
    // Dropped once the line is quiet: the frame is the one window of the next block.
    QTest::newRow("read: extra bytes")           << "read"  << "extra-bytes=200"     << 0 << "";
    QTest::newRow("read: stray bursts")          << "read"  << "stray-every=7"       << 0 << "";
    // Ended with a message.
    QTest::newRow("write: every echo wrong")     << "write" << "wrong-echo-every=1"  << 1
        << "The dialer answered block 1 of 251 wrongly 21 times in a row.";
    // The number is how many blocks are answered before the silence: 36 answered, so block 37 is
    // the one that gets nothing.
    QTest::newRow("write: silence")              << "write" << "silence=36"          << 1
        << "The dialer stopped answering at block 37 of 251.";
    // With no block answered at all, the handshake still succeeds, so the error names block 1 and
    // is not the "No answer" message of noAnswer.
    QTest::newRow("write: silence after the handshake") << "write" << "silence=0"    << 1
        << "The dialer stopped answering at block 1 of 251.";
    QTest::newRow("read: silence")               << "read"  << "silence=11"          << 1
        << "The dialer stopped sending at frame 12 of 256.";
    // Both copies in one answer, or the second after the first was taken: either way at frame 200.
    QTest::newRow("read: a frame sent twice")    << "read"  << "repeat-frame=200"    << 1
        << "^tarnel: The read stopped at frame (200 of 256 \\(199 taken, the next expected from address 0x0C70\\)"
           "|201 of 256 \\(200 taken, the next expected from address 0x0C80\\)): .*; the transfer was stopped.\n$";
    // clang-format on
}

// The fault is given to the simulator only; the tool is run as usual. Read rows check the status
// and stderr, not the contents of the saved file.
void TestCliLink::faults() {
    QFETCH(QString, command);
    QFETCH(QString, fault);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    QTemporaryDir dir;
    Settings settings;
    randomForm(settings, 5);
    const QString file = saveForm(dir, settings, "sent.tnl");

    SimulatorProcess sim(Tool);
    QVERIFY(sim.start({"--baud", "0", "--fault", fault}));
    const QStringList args =
        command == "write" ? QStringList{"write", file, "--port", sim.device(), "--clock", Clock}
                           : QStringList{"read", "--port", sim.device(), "-o", dir.filePath("back.tnl")};
    const ProcessRun run = runTool(args);
    QVERIFY2(run.exitCode == exitCode, qPrintable(run.errText()));
    // A recovered fault must also be silent: any remark left on stderr fails the row.
    if (exitCode == 0)
        QVERIFY2(run.errText().isEmpty(), qPrintable(run.errText()));
    else if (message.startsWith('^'))
        QVERIFY2(QRegularExpression(message).match(run.errText()).hasMatch(), qPrintable(run.errText()));
    else
        QCOMPARE(run.errText(), "tarnel: " + message + "\n");
}

void TestCliLink::failedReadSavesNothing() {
    QTemporaryDir dir;
    const QString back = dir.filePath("back.tnl");
    SimulatorProcess sim(Tool);
    QVERIFY(sim.start({"--baud", "0", "--fault", "silence=100"}));
    const ProcessRun run = runTool({"read", "--port", sim.device(), "-o", back});
    QCOMPARE(run.exitCode, 1);
    // The directory is new, so a file here could only come from this run; the frames received
    // before the silence must not be saved as a partial configuration.
    QVERIFY(!QFile::exists(back));
}

void TestCliLink::noAnswer_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("write") << "write";
    QTest::newRow("read") << "read";
}

void TestCliLink::noAnswer() {
    QFETCH(QString, command);
    // A terminal of our own with nobody at its far end: the polls go out, no answer comes.
    PtyPair pty;
    QVERIFY(pty.isValid());
    QTemporaryDir dir;
    // Left at the start-up values: the handshake is never answered, so the contents play no part.
    Settings settings;
    const QString file = saveForm(dir, settings, "sent.tnl");
    const QString device = QString::fromStdString(pty.slavePath());
    const QStringList args =
        command == "write"
            ? QStringList{"write", file, "--port", device, "--wait", "1.5"}
            : QStringList{"read", "--port", device, "-o", dir.filePath("back.tnl"), "--wait", "1.5"};
    const ProcessRun run = runTool(args);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.errText(),
             "tarnel: No answer from the dialer on " + device +
                 " within 1.5 s. Check the cable, the port, and that the dialer is in programming "
                 "mode.\n");
    // The polls wait in the pseudo-terminal until they are read here, after the tool has given up.
    const Bytes polls = drain(pty.master(), 0);
    // Needed because the comparison below would also pass for no bytes at all.
    QVERIFY(!polls.empty());
    // How many polls fit into the wait depends on timing, so the expected value is built to the
    // received length: every byte must be 0xAA for a write or 0x60 for a read.
    QCOMPARE(polls, Bytes(polls.size(), command == "write" ? 0xAA : 0x60));
}

void TestCliLink::portCannotOpen() {
    QTemporaryDir dir;
    Settings settings;
    const QString file = saveForm(dir, settings, "sent.tnl");
    // A name inside a new, private directory, so no such device can exist; the settings file is a
    // real one, which leaves the port as the cause of the failure.
    const QString missing = dir.filePath("no-such-port");
    const ProcessRun run = runTool({"write", file, "--port", missing});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.errText(), "tarnel: Specified device not found (" + missing + ").\n");
}

// Status 2 is for a command line that is wrong in itself, status 1 for a sound one whose file
// cannot be read. The messages are fragments, which usage() looks for anywhere in stderr.
void TestCliLink::usage_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::newRow("write without a port") << QStringList{"write", "x.tnl"} << 2 << "needs --port PORT";
    QTest::newRow("write without a file") << QStringList{"write", "--port", "p"} << 2 << "expects one FILE";
    // Zero is the boundary: the wait has to be above it, so 0 itself is refused.
    QTest::newRow("bad wait") << QStringList{"write", "x.tnl", "--port", "p", "--wait", "0"} << 2
                              << "--wait expects a number of seconds above 0, not '0'";
    QTest::newRow("bad clock") << QStringList{"write", "x.tnl", "--port", "p", "--clock", "noon"} << 2
                               << "--clock expects";
    QTest::newRow("missing file") << QStringList{"write", "/nonexistent/x.tnl", "--port", "p"} << 1
                                  << "Unable to read /nonexistent/x.tnl";
    QTest::newRow("read without -o") << QStringList{"read", "--port", "p"} << 2 << "needs -o FILE";
    QTest::newRow("read with a file")
        << QStringList{"read", "x.tnl", "--port", "p", "-o", "y"} << 2 << "unexpected argument 'x.tnl'";
    QTest::newRow("ports with an argument") << QStringList{"ports", "x"} << 2 << "takes no arguments";
}

void TestCliLink::usage() {
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    const ProcessRun run = runTool(args);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.errText().contains(message), qPrintable(run.errText()));
}

// Runs on QCoreApplication, so the tests need no display. The include after it brings in the moc
// output that a Q_OBJECT class defined in a .cpp file requires.
QTEST_GUILESS_MAIN(TestCliLink)
#include "tst_cli_link.moc"
