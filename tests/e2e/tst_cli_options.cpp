// SPDX-License-Identifier: GPL-3.0-or-later
// The tarnel command line as scripts use it: both spellings of every option, help on every command,
// the version, usage errors with status 2, the texts converted between the terminal's encoding and
// the dialer's code page, and the progress bar fitted to the terminal.
#include "support/PtyPair.h"
#include "support/ToolProcess.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/ioctl.h>

using namespace tarnel::test;

namespace {

const QString Tool = QStringLiteral(TARNEL_TOOL);
const QString Clock = QStringLiteral("26/05/17,09:30");

// The tool with its arguments as bytes (a value in any encoding) and ENV's changes to the environment.
ProcessRun runBytes(const QList<QByteArray>& args, const QList<QByteArray>& env = {}) {
    RunOptions options;
    options.environment = env;
    return runProcessBytes(QByteArray(TARNEL_TOOL), args, options);
}

ProcessRun run(const QStringList& args, const QList<QByteArray>& env = {}) {
    QList<QByteArray> bytes;
    for (const QString& a : args)
        bytes.append(a.toUtf8());
    return runBytes(bytes, env);
}

// The commands scripts rely on, in the order --help lists them; a command added later is listed
// among them and gets every test of this file that runs over the commands.
const QStringList ContractCommands{"show", "edit",   "image", "sim",  "ports", "write",
                                   "read", "verify", "lists", "diff", "batch", "sheet"};

// The commands `tarnel --help` lists under "Commands:".
QStringList listedCommands() {
    const ProcessRun r = run({"--help"});
    QStringList listed;
    bool inList = false;
    for (const QByteArray& line : r.out.split('\n')) {
        if (line == "Commands:")
            inList = true;
        else if (line.isEmpty())
            inList = false;
        else if (inList)
            listed << QString::fromLatin1(line.trimmed().split(' ').first());
    }
    return listed;
}

} // namespace

class TestCliOptions : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void help_data();
    void help();
    void toolHelpListsEveryCommand();
    void version_data();
    void version();
    void usageErrors_data();
    void usageErrors();
    void editOptionForms_data();
    void editOptionForms();
    void imageClockForms();
    void linkOptionForms_data();
    void linkOptionForms();
    void textsInTheTerminalsEncoding_data();
    void textsInTheTerminalsEncoding();
    void everyByteBothWays();
    void rawKeepsBytes();
    void plainLocaleKeepsBytes();
    void unencodable_data();
    void unencodable();
    void progressBarFitsTheTerminal_data();
    void progressBarFitsTheTerminal();
    void onlyTheSheetLoadsQtGui();
    void sheetWithoutItsHelper();

private:
    QString path(const QString& name) const { return m_dir->filePath(name); }
    QTemporaryDir* m_dir = nullptr;
};

void TestCliOptions::init() {
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    // A whole configuration, written by the Windows programmer (spinCas=12).
    QVERIFY(
        QFile::copy(qEnvironmentVariable("TARNEL_TEST_DATA") + "/ini/windows-written.tnl", path("a.tnl")));
    QVERIFY(QFile::setPermissions(path("a.tnl"), QFile::ReadOwner | QFile::WriteOwner));
}

void TestCliOptions::cleanup() {
    delete m_dir;
    m_dir = nullptr;
}

void TestCliOptions::help_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("usage"); // the start of stdout
    for (const QString& c : listedCommands())
        for (const QString& h : {QStringLiteral("-h"), QStringLiteral("--help")}) {
            const QByteArray usage = "Usage: tarnel " + c.toLatin1();
            QTest::newRow(qPrintable(c + " " + h)) << QStringList{c, h} << usage;
            // Help wins over whatever else is wrong on the line, so it always tells how to fix it.
            QTest::newRow(qPrintable(c + " --no-such " + h)) << QStringList{c, "--no-such", "x", h} << usage;
        }
    QTest::newRow("tool -h") << QStringList{"-h"} << QByteArray("Usage: tarnel COMMAND");
}

void TestCliOptions::help() {
    QFETCH(QStringList, args);
    QFETCH(QByteArray, usage);
    const ProcessRun r = run(args);
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.out.startsWith(usage), r.out.constData());
    QCOMPARE(r.err, QByteArray());
    if (args.size() > 1)
        QVERIFY2(r.out.contains("  -h, --help "), r.out.constData());
}

void TestCliOptions::toolHelpListsEveryCommand() {
    const ProcessRun r = run({"--help"});
    QCOMPARE(r.exitCode, 0);
    // Every command of the contract, in its order, none twice; others may come between them.
    const QStringList listed = listedCommands();
    QCOMPARE(QStringList(listed).removeDuplicates(), qsizetype(0));
    QStringList contract = listed;
    contract.removeIf([](const QString& c) { return !ContractCommands.contains(c); });
    QCOMPARE(contract, ContractCommands);
    QVERIFY(r.out.contains("tarnel --version"));

    // The Linux facts about serial ports, where a user looks for them.
    const ProcessRun ports = run({"ports", "--help"});
    QVERIFY(ports.out.contains("dialout"));
    QVERIFY(ports.out.contains("sudo usermod -aG dialout $USER"));
    QVERIFY(ports.out.contains("ModemManager"));
    QVERIFY(ports.out.contains("udev rule"));
}

void TestCliOptions::version_data() {
    QTest::addColumn<QString>("option");
    QTest::newRow("--version") << "--version";
    QTest::newRow("-v") << "-v"; // as tarnel(1) says
}

void TestCliOptions::version() {
    QFETCH(QString, option);
    const ProcessRun r = run({option});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, QByteArray("tarnel " TARNEL_VERSION "\n"));
    QCOMPARE(r.err, QByteArray());
}

void TestCliOptions::usageErrors_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("err"); // the start of stderr

    // An option no command knows, in each spelling, on every command.
    for (const QString& c : listedCommands()) {
        const QByteArray p = "tarnel " + c.toLatin1() + ": ";
        QTest::newRow(qPrintable(c + " --frob")) << QStringList{c, "--frob"} << p + "unknown option '--frob'";
        QTest::newRow(qPrintable(c + " --frob=1"))
            << QStringList{c, "--frob=1"} << p + "unknown option '--frob'";
        QTest::newRow(qPrintable(c + " -x")) << QStringList{c, "-x"} << p + "unknown option '-x'";
        QTest::newRow(qPrintable(c + " -xyz")) << QStringList{c, "-xyz"} << p + "unknown option '-xyz'";
        // A file name typed straight after -h is no request for help: printing it and exiting 0
        // would pass for the command having run.
        QTest::newRow(qPrintable(c + " -hall1.tnl"))
            << QStringList{c, "-hall1.tnl", "--port", "p"} << p + "unknown option '-hall1.tnl'";
    }
    // Every option that takes a value, given last without one.
    const QList<QStringList> valued{
        {"edit", "a.tnl", "--set"},
        {"edit", "a.tnl", "-o"},
        {"edit", "a.tnl", "--output"},
        {"image", "a.tnl", "--clock"},
        {"write", "a.tnl", "--port"},
        {"write", "a.tnl", "--port", "p", "--clock"},
        {"write", "a.tnl", "--wait"},
        {"read", "--port"},
        {"read", "-o"},
        {"read", "--wait"},
        {"sim", "--link"},
        {"sim", "--memory"},
        {"sim", "--baud"},
        {"sim", "--fault"},
    };
    for (const QStringList& args : valued)
        QTest::newRow(qPrintable(args.join(' ')))
            << args
            << "tarnel " + args[0].toLatin1() + ": option '" + args.last().toLatin1() + "' needs a value";
    // The values are checked in either spelling.
    QTest::newRow("--clock=") << QStringList{"image", "a.tnl", "--clock=noon"}
                              << QByteArray("tarnel image: --clock expects \"yy/mm/dd,hh:nn\", not 'noon'");
    QTest::newRow("--wait=") << QStringList{"write", "a.tnl", "--port=p", "--wait=0"}
                             << QByteArray(
                                    "tarnel write: --wait expects a number of seconds above 0, not '0'");
    QTest::newRow("--baud=") << QStringList{"sim", "--baud=fast"}
                             << QByteArray("tarnel sim: --baud needs a whole number from 0 (no pacing) to "
                                           "4000000, not 'fast'");
    QTest::newRow("--fault=") << QStringList{"sim", "--fault=noise"}
                              << QByteArray("tarnel sim: Unknown fault 'noise'");
    QTest::newRow("--set=") << QStringList{"edit", "a.tnl", "--set=spinFoo=1"}
                            << QByteArray("tarnel edit: no setting named 'spinFoo'");
    QTest::newRow("--port= empty") << QStringList{"write", "a.tnl", "--port="}
                                   << QByteArray("tarnel write: needs --port PORT (see 'tarnel ports')");
    QTest::newRow("--output= empty") << QStringList{"read", "--port=p", "--output="}
                                     << QByteArray("tarnel read: needs -o FILE");
    QTest::newRow("--raw=1") << QStringList{"show", "a.tnl", "--raw=1"}
                             << QByteArray("tarnel show: option '--raw' takes no value");
    QTest::newRow("sim argument") << QStringList{"sim", "x"}
                                  << QByteArray("tarnel sim: unexpected argument 'x'");
}

void TestCliOptions::usageErrors() {
    QFETCH(QStringList, args);
    QFETCH(QByteArray, err);
    QVERIFY(QDir::setCurrent(m_dir->path()));
    const ProcessRun r = run(args);
    QCOMPARE(r.exitCode, 2);
    QCOMPARE(r.out, QByteArray());
    const QByteArray see = " (see 'tarnel " + args[0].toLatin1() + " --help')\n";
    if (r.err.count('\n') == 1) // one line: the message exactly
        QCOMPARE(r.err, err + see);
    QVERIFY2(r.err.startsWith(err), r.err.constData());
    QVERIFY2(r.err.endsWith(see), r.err.constData());
}

void TestCliOptions::editOptionForms_data() {
    QTest::addColumn<QStringList>("options");
    const QString out = QStringLiteral("OUT");
    QTest::newRow("--set V --output F") << QStringList{"--set", "spinCas=7", "--output", out};
    QTest::newRow("--set=V --output=F") << QStringList{"--set=spinCas=7", "--output=" + out};
    QTest::newRow("-o F") << QStringList{"--set", "spinCas=7", "-o", out};
    QTest::newRow("-oF") << QStringList{"--set", "spinCas=7", "-o" + out};
    QTest::newRow("-o=F") << QStringList{"--set", "spinCas=7", "-o=" + out};
    QTest::newRow("options first") << QStringList{"-o", out, "--set=spinCas=7"};
    QTest::newRow("the last -o wins")
        << QStringList{"-o", "elsewhere.tnl", "--set=spinCas=7", "--output", out};
    QTest::newRow("--set in order") << QStringList{"--set=spinCas=3", "--set", "spinCas=7", "-o", out};
}

void TestCliOptions::editOptionForms() {
    QFETCH(QStringList, options);
    const QString out = path("out.tnl");
    options.replaceInStrings(QRegularExpression("OUT$"), out);
    const QStringList args = QStringList{"edit", path("a.tnl")} + options;
    const ProcessRun r = run(args);
    QVERIFY2(r.exitCode == 0, r.err.constData());
    QCOMPARE(shownValue(run({"show", out}).out, "spinCas"), QByteArray("7"));
    QCOMPARE(shownValue(run({"show", path("a.tnl")}).out, "spinCas"), QByteArray("12"));
}

void TestCliOptions::imageClockForms() {
    const ProcessRun spaced = run({"image", path("a.tnl"), "--clock", Clock});
    const ProcessRun joined = run({"image", path("a.tnl"), "--clock=" + Clock});
    const ProcessRun other = run({"image", path("a.tnl"), "--clock=26/05/17,09:31"});
    QCOMPARE(spaced.exitCode, 0);
    QCOMPARE(joined.exitCode, 0);
    QCOMPARE(joined.out, spaced.out);
    QVERIFY(other.out != spaced.out); // the clock was taken, not the time now
}

void TestCliOptions::linkOptionForms_data() {
    QTest::addColumn<bool>("joined");
    QTest::newRow("--opt value") << false;
    QTest::newRow("--opt=value") << true;
}

void TestCliOptions::linkOptionForms() {
    QFETCH(bool, joined);
    const auto opt = [joined](const QString& name, const QString& value) {
        return joined ? QStringList{name + "=" + value} : QStringList{name, value};
    };
    const QString link = path("dialer");
    const QString memory = path("memory.bin");
    SimulatorProcess sim(Tool);
    QVERIFY(sim.start(opt("--baud", "0") + opt("--link", link) + opt("--memory", memory) +
                      opt("--fault", "split")));
    QVERIFY(QFileInfo(link).isSymLink());

    const QString edited = path("edited.tnl");
    QCOMPARE(run({"edit", path("a.tnl"), "--set=editPOV1_1=0905123456", "-o", edited}).exitCode, 0);
    const ProcessRun write =
        run(QStringList{"write", edited} + opt("--port", link) + opt("--clock", Clock) + opt("--wait", "5"));
    QVERIFY2(write.exitCode == 0, write.err.constData());
    const QString back = path("back.tnl");
    const ProcessRun read =
        run(QStringList{"read"} + opt("--port", link) + opt("--output", back) + opt("--wait", "5"));
    QVERIFY2(read.exitCode == 0, read.err.constData());
    QCOMPARE(shownValue(run({"show", back}).out, "editPOV1_1"), QByteArray("0905123456"));
    QCOMPARE(sim.stop(), 0);
    QVERIFY(QFileInfo(memory).size() > 0); // --memory was taken: the simulator saved there
}

const QList<QByteArray> Utf8{"LC_ALL=C.UTF-8"};

void TestCliOptions::textsInTheTerminalsEncoding_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("text");
    QTest::newRow("Slovak SMS") << QByteArray("memoSMSV1")
                                << QStringLiteral("Žltý kôň úpäl ďábelské ódy; Ľ ŕ ĺ");
    QTest::newRow("Czech SMS") << QByteArray("memoSMSNV2") << QStringLiteral("Příliš žluťoučký kůň ŠŤŇ");
    QTest::newRow("signs") << QByteArray("memoSMSZAP1") << QStringLiteral("€ „Alarm“ – ‰ • ˇ˘˙");
    QTest::newRow("code in a list") << QByteArray("editTCZSSMS_1") << QStringLiteral("Čierny Balog");
}

void TestCliOptions::textsInTheTerminalsEncoding() {
    QFETCH(QByteArray, name);
    QFETCH(QString, text);
    QStringEncoder toCodePage("windows-1250");
    if (!toCodePage.isValid())
        QSKIP("no Windows-1250 converter in this Qt to check against");
    const QByteArray bytes = toCodePage(text);
    const QByteArray out = path("out.tnl").toUtf8();
    const ProcessRun edit =
        runBytes({"edit", path("a.tnl").toUtf8(), "--set", name + "=" + text.toUtf8(), "-o", out}, Utf8);
    QVERIFY2(edit.exitCode == 0, edit.err.constData());
    // In the file, the dialer's bytes; on the terminal, the letters typed.
    QCOMPARE(shownValue(runBytes({"show", "--raw", out}, Utf8).out, name), bytes);
    const ProcessRun show = runBytes({"show", out}, Utf8);
    QCOMPARE(show.exitCode, 0);
    QCOMPARE(QString::fromUtf8(shownValue(show.out, name)), text);
}

void TestCliOptions::everyByteBothWays() {
    QStringDecoder fromCodePage("windows-1250");
    if (!fromCodePage.isValid())
        QSKIP("no Windows-1250 converter in this Qt to check against");
    QByteArray high;
    for (int b = 0x80; b <= 0xFF; ++b)
        high.append(char(b));
    const QByteArray raw = path("raw.tnl").toUtf8();
    QCOMPARE(
        runBytes({"edit", path("a.tnl").toUtf8(), "--raw", "--set", "memoSMSV1=" + high, "-o", raw}).exitCode,
        0);
    const ProcessRun show = runBytes({"show", raw}, Utf8);
    QCOMPARE(show.exitCode, 0);
    const QString text = QString::fromUtf8(shownValue(show.out, "memoSMSV1"));
    // The converter leaves the five undefined bytes as the control characters of their number too.
    QCOMPARE(text, QString(fromCodePage(high)));
    // Typed back, the text gives every byte again.
    const QByteArray back = path("back.tnl").toUtf8();
    QCOMPARE(runBytes({"edit", raw, "--set", "memoSMSV1=" + text.toUtf8(), "-o", back}, Utf8).exitCode, 0);
    QCOMPARE(shownValue(runBytes({"show", "--raw", back}).out, "memoSMSV1"), high);
}

void TestCliOptions::rawKeepsBytes() {
    // Bytes that are no UTF-8 at all, and UTF-8 that would convert: both stay as given.
    for (const QByteArray& value : {QByteArray("\xe9\xe8\x8a\x9e"), QByteArray("\xc5\xbd\xc3\xa1")}) {
        const QByteArray out = path("raw.tnl").toUtf8();
        const ProcessRun edit =
            runBytes({"edit", path("a.tnl").toUtf8(), "--set=memoSMSV2=" + value, "--raw", "-o", out}, Utf8);
        QVERIFY2(edit.exitCode == 0, edit.err.constData());
        QCOMPARE(shownValue(runBytes({"show", "--raw", out}, Utf8).out, "memoSMSV2"), value);
    }
    // Without --raw, bytes that are not text in the terminal's encoding are refused, not guessed at.
    const ProcessRun refused = runBytes(
        {"edit", path("a.tnl").toUtf8(), "--set", "memoSMSV2=ab\xe9", "-o", path("x.tnl").toUtf8()}, Utf8);
    QCOMPARE(refused.exitCode, 1);
    QCOMPARE(refused.err,
             QByteArray("tarnel: memoSMSV2: not text in the terminal's encoding (UTF-8) at byte 3 "
                        "(0xE9); --raw takes bytes as they are\n"));
    QVERIFY(!QFile::exists(path("x.tnl")));
}

void TestCliOptions::plainLocaleKeepsBytes() {
    // The C locale names no encoding: bytes pass as they always did, both ways.
    const QByteArray value("\xc5\xbd\xe9");
    const QByteArray out = path("c.tnl").toUtf8();
    QCOMPARE(
        runBytes({"edit", path("a.tnl").toUtf8(), "--set", "memoSMSV2=" + value, "-o", out}, {"LC_ALL=C"})
            .exitCode,
        0);
    QCOMPARE(shownValue(runBytes({"show", "--raw", out}).out, "memoSMSV2"), value);
    QCOMPARE(shownValue(runBytes({"show", out}, {"LC_ALL=C"}).out, "memoSMSV2"), value);
}

void TestCliOptions::unencodable_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("err");
    QTest::newRow("Spanish n") << QStringLiteral("Año") << QByteArray("has no 'ñ' (U+00F1)");
    QTest::newRow("emoji") << QStringLiteral("OK 😀") << QByteArray("has no '😀' (U+1F600)");
    QTest::newRow("Cyrillic") << QStringLiteral("Тревога") << QByteArray("has no 'Т' (U+0422)");
}

void TestCliOptions::unencodable() {
    QFETCH(QString, text);
    QFETCH(QByteArray, err);
    const QByteArray before = QFileInfo(path("a.tnl")).lastModified().toString().toUtf8();
    QFile original(path("a.tnl"));
    QVERIFY(original.open(QIODevice::ReadOnly));
    const QByteArray bytes = original.readAll();
    original.close();
    const ProcessRun r =
        runBytes({"edit", path("a.tnl").toUtf8(), "--set", "memoSMSV1=" + text.toUtf8()}, Utf8);
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.err, "tarnel: memoSMSV1: the dialer's code page (Windows-1250) " + err + "\n");
    QVERIFY(original.open(QIODevice::ReadOnly));
    QCOMPARE(original.readAll(), bytes); // nothing saved, no "?" in its place
}

void TestCliOptions::progressBarFitsTheTerminal_data() {
    QTest::addColumn<int>("terminalColumns"); // 0: a terminal that does not say
    QTest::addColumn<QByteArray>("columnsVariable");
    QTest::addColumn<int>("width");
    QTest::newRow("60 columns") << 60 << QByteArray("COLUMNS") << 59;
    QTest::newRow("132 columns") << 132 << QByteArray("COLUMNS") << 131;
    QTest::newRow("the terminal before COLUMNS") << 60 << QByteArray("COLUMNS=100") << 59;
    QTest::newRow("COLUMNS when the terminal does not say") << 0 << QByteArray("COLUMNS=70") << 69;
    QTest::newRow("80 when nothing says") << 0 << QByteArray("COLUMNS") << 79;
    QTest::newRow("narrow: the status is cut") << 40 << QByteArray("COLUMNS") << 39;
}

void TestCliOptions::progressBarFitsTheTerminal() {
    QFETCH(int, terminalColumns);
    QFETCH(QByteArray, columnsVariable);
    QFETCH(int, width);
    PtyPair terminal;
    QVERIFY(terminal.isValid());
    winsize size{};
    size.ws_col = static_cast<unsigned short>(terminalColumns);
    size.ws_row = terminalColumns ? 24 : 0;
    QCOMPARE(::ioctl(terminal.master(), TIOCSWINSZ, &size), 0);
    const int slave = ::open(terminal.slavePath().c_str(), O_RDWR | O_NOCTTY);
    QVERIFY(slave >= 0);
    SimulatorProcess sim(Tool);
    QVERIFY(sim.start({"--baud", "0"}));
    QByteArray drawn;
    RunOptions options;
    options.environment = {columnsVariable};
    options.stderrFd = slave;
    options.whileRunning = [&] {
        const Bytes got = drain(terminal.master(), 20);
        drawn.append(reinterpret_cast<const char*>(got.data()), static_cast<qsizetype>(got.size()));
    };
    const ProcessRun write = runProcessBytes(
        QByteArray(TARNEL_TOOL),
        {"write", path("a.tnl").toUtf8(), "--port", sim.device().toUtf8(), "--clock", Clock.toUtf8()},
        options);
    ::close(slave);
    QVERIFY2(write.exitCode == 0, drawn.constData());
    QVERIFY(drawn.endsWith("\n"));
    // The bar's line only: the checks before the write and where the backup went have lines of
    // their own, each starting with "tarnel: ".
    QByteArray bar;
    for (const QByteArray& line : drawn.split('\n'))
        if (!line.isEmpty() && !line.startsWith("tarnel: "))
            bar += line + '\n';
    drawn = bar;
    const QList<QByteArray> lines = drawn.chopped(1).split('\r');
    QVERIFY(lines.size() > 251); // a drawing for each block
    for (const QByteArray& line : lines.mid(1))
        QVERIFY2(line.size() == width, line.constData());
    QVERIFY2(lines.last().endsWith(" 251/251"), lines.last().constData());
    QVERIFY2(lines.last().contains(
                 "[" + QByteArray(lines.last().indexOf(']') - lines.last().indexOf('[') - 1, '#') + "]"),
             lines.last().constData());
    if (width >= 60)
        QVERIFY2(lines.last().startsWith("Sending data to dialer..."), lines.last().constData());
}

// Every command but the sheet starts with Qt Core and Qt SerialPort alone (the dynamic loader's own
// list of what it loads); the sheet's painter is the one program with Qt Gui.
void TestCliOptions::onlyTheSheetLoadsQtGui() {
    auto loads = [](const QByteArray& program) {
        RunOptions options;
        options.environment = {"LD_TRACE_LOADED_OBJECTS=1"};
        return runProcessBytes(program, {}, options).out;
    };
    const QByteArray tool = loads(TARNEL_TOOL);
    QVERIFY2(tool.contains("libQt6Core.so"), tool.constData());
    QVERIFY2(tool.contains("libQt6SerialPort.so"), tool.constData());
    for (const char* library :
         {"libQt6Gui.so", "libQt6Widgets.so", "libQt6PrintSupport.so", "libGL", "libfontconfig"})
        QVERIFY2(!tool.contains(library), library);
    const QByteArray helper = loads(TARNEL_SHEET_HELPER);
    QVERIFY2(helper.contains("libQt6Gui.so"), helper.constData());
    QVERIFY(!helper.contains("libQt6Widgets.so"));
}

// The tool without its painter (a broken installation) says what it could not run.
void TestCliOptions::sheetWithoutItsHelper() {
    QVERIFY(QFile::copy(TARNEL_TOOL, path("tarnel")));
    QVERIFY(QFile::setPermissions(path("tarnel"), QFile::ReadOwner | QFile::ExeOwner));
    const ProcessRun r = runProcessBytes(QFile::encodeName(path("tarnel")),
                                         {"sheet", QFile::encodeName(path("a.tnl")), "-o", "-"});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.startsWith("tarnel: cannot run ") && r.err.contains("tarnel-sheet"), r.err.constData());
    QCOMPARE(r.out, QByteArray());
    // Run by hand with a line it does not take, the painter says who runs it.
    const ProcessRun helper = runProcessBytes(TARNEL_SHEET_HELPER, {"a.tnl"});
    QCOMPARE(helper.exitCode, 2);
    QVERIFY(helper.err.contains("tarnel sheet"));
}

QTEST_GUILESS_MAIN(TestCliOptions)
#include "tst_cli_options.moc"
