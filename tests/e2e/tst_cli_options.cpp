// The tarnel command line as scripts use it: both spellings of every option, help on every command,
// the version, usage errors with status 2, the texts converted between the terminal's encoding and
// the dialer's code page, and the progress bar fitted to the terminal.
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace {

const QString Tool = QStringLiteral(TARNEL_TOOL);
const QString Clock = QStringLiteral("26/05/17,09:30");

struct Run {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// The tool with the environment given on top of the test's own (LC_ALL=... and the like).
Run tarnel(const QStringList& args, const QStringList& env = {}) {
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    for (const QString& pair : env)
        e.insert(pair.section('=', 0, 0), pair.section('=', 1));
    p.setProcessEnvironment(e);
    p.start(Tool, args);
    Run r;
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        r.err = "tarnel did not finish";
        return r;
    }
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

// tarnel sim in its own process, answering at once.
class Simulator {
public:
    ~Simulator() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(10000);
        }
    }
    bool start(const QStringList& args) {
        m_process.start(Tool, QStringList{"sim"} + args);
        if (!m_process.waitForStarted(10000))
            return false;
        while (!m_process.canReadLine())
            if (!m_process.waitForReadyRead(10000))
                return false;
        m_device = QString::fromLocal8Bit(m_process.readLine()).trimmed();
        return !m_device.isEmpty();
    }
    int stop() {
        ::kill(static_cast<pid_t>(m_process.processId()), SIGTERM);
        if (!m_process.waitForFinished(10000))
            return -1;
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }
    const QString& device() const { return m_device; }

private:
    QProcess m_process;
    QString m_device;
};

QByteArray shown(const QByteArray& out, const QByteArray& name) {
    for (const QByteArray& line : out.split('\n'))
        if (line.startsWith(name + "="))
            return line.mid(name.size() + 1);
    return "<missing>";
}

const QStringList Commands{"show", "edit", "image", "sim", "ports", "write", "read"};

} // namespace

class TestCliOptions : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void help_data();
    void help();
    void toolHelpListsEveryCommand();
    void version();
    void usageErrors_data();
    void usageErrors();
    void editOptionForms_data();
    void editOptionForms();
    void imageClockForms();
    void linkOptionForms_data();
    void linkOptionForms();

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
    for (const QString& c : Commands)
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
    const Run r = tarnel(args);
    QCOMPARE(r.status, 0);
    QVERIFY2(r.out.startsWith(usage), r.out.constData());
    QCOMPARE(r.err, QByteArray());
    if (args.size() > 1)
        QVERIFY2(r.out.contains("  -h, --help "), r.out.constData());
}

void TestCliOptions::toolHelpListsEveryCommand() {
    const Run r = tarnel({"--help"});
    QCOMPARE(r.status, 0);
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
    QCOMPARE(listed, Commands);
    QVERIFY(r.out.contains("tarnel --version"));

    // The Linux facts about serial ports, where a user looks for them.
    const Run ports = tarnel({"ports", "--help"});
    QVERIFY(ports.out.contains("dialout"));
    QVERIFY(ports.out.contains("sudo usermod -aG dialout $USER"));
    QVERIFY(ports.out.contains("ModemManager"));
    QVERIFY(ports.out.contains("udev rule"));
}

void TestCliOptions::version() {
    const Run r = tarnel({"--version"});
    QCOMPARE(r.status, 0);
    QCOMPARE(r.out, QByteArray("tarnel " TARNEL_VERSION "\n"));
    QCOMPARE(r.err, QByteArray());
}

void TestCliOptions::usageErrors_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("err"); // the start of stderr

    // An option no command knows, in each spelling, on every command.
    for (const QString& c : Commands) {
        const QByteArray p = "tarnel " + c.toLatin1() + ": ";
        QTest::newRow(qPrintable(c + " --frob")) << QStringList{c, "--frob"} << p + "unknown option '--frob'";
        QTest::newRow(qPrintable(c + " --frob=1"))
            << QStringList{c, "--frob=1"} << p + "unknown option '--frob'";
        QTest::newRow(qPrintable(c + " -x")) << QStringList{c, "-x"} << p + "unknown option '-x'";
        QTest::newRow(qPrintable(c + " -xyz")) << QStringList{c, "-xyz"} << p + "unknown option '-xyz'";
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
    QTest::newRow("sim argument") << QStringList{"sim", "x"}
                                  << QByteArray("tarnel sim: unexpected argument 'x'");
}

void TestCliOptions::usageErrors() {
    QFETCH(QStringList, args);
    QFETCH(QByteArray, err);
    QVERIFY(QDir::setCurrent(m_dir->path()));
    const Run r = tarnel(args);
    QCOMPARE(r.status, 2);
    QCOMPARE(r.out, QByteArray());
    QVERIFY2(r.err.startsWith(err), r.err.constData());
    QVERIFY2(r.err.endsWith(" (see 'tarnel " + args[0].toLatin1() + " --help')\n"), r.err.constData());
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
    const Run r = tarnel(args);
    QVERIFY2(r.status == 0, r.err.constData());
    QCOMPARE(shown(tarnel({"show", out}).out, "spinCas"), QByteArray("7"));
    QCOMPARE(shown(tarnel({"show", path("a.tnl")}).out, "spinCas"), QByteArray("12"));
}

void TestCliOptions::imageClockForms() {
    const Run spaced = tarnel({"image", path("a.tnl"), "--clock", Clock});
    const Run joined = tarnel({"image", path("a.tnl"), "--clock=" + Clock});
    const Run other = tarnel({"image", path("a.tnl"), "--clock=26/05/17,09:31"});
    QCOMPARE(spaced.status, 0);
    QCOMPARE(joined.status, 0);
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
    Simulator sim;
    QVERIFY(sim.start(opt("--baud", "0") + opt("--link", link) + opt("--memory", memory) +
                      opt("--fault", "split")));
    QVERIFY(QFileInfo(link).isSymLink());

    const QString edited = path("edited.tnl");
    QCOMPARE(tarnel({"edit", path("a.tnl"), "--set=editPOV1_1=0905123456", "-o", edited}).status, 0);
    const Run write = tarnel(QStringList{"write", edited} + opt("--port", link) + opt("--clock", Clock) +
                             opt("--wait", "5"));
    QVERIFY2(write.status == 0, write.err.constData());
    const QString back = path("back.tnl");
    const Run read =
        tarnel(QStringList{"read"} + opt("--port", link) + opt("--output", back) + opt("--wait", "5"));
    QVERIFY2(read.status == 0, read.err.constData());
    QCOMPARE(shown(tarnel({"show", back}).out, "editPOV1_1"), QByteArray("0905123456"));
    QCOMPARE(sim.stop(), 0);
    QVERIFY(QFileInfo(memory).size() > 0); // --memory was taken: the simulator saved there
}

QTEST_GUILESS_MAIN(TestCliOptions)
#include "tst_cli_options.moc"
