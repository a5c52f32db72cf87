// SPDX-License-Identifier: GPL-3.0-or-later
// Where the tool's outputs go and where its inputs come from: every -o onto a new or an existing
// file, a FIFO, a terminal, standard output ("-"), a folder or a socket; standard output that cannot
// take what is written (a full pipe); "-" as standard input; control characters shown on a terminal.
#include "support/PtyPair.h"
#include "support/ToolProcess.h"

#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <thread>

#include <cstring>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace tarnel::test;

namespace {

const QByteArray Tool(TARNEL_TOOL);
const QByteArray Clock("26/05/17,09:30");

ProcessRun runTool(const QList<QByteArray>& args, RunOptions options = {}) {
    options.timeoutMs = 60000;
    return runProcessBytes(Tool, args, options);
}

// What a descriptor gives while a tool runs, read on a thread of its own so that a writer is never
// held up by a full pipe; stop() ends it once the writer is done and returns every byte.
class Drain {
public:
    explicit Drain(int fd) : m_fd(fd) {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        m_thread = std::thread([this] {
            while (!m_stop.load())
                take(50);
            take(0);
        });
    }
    ~Drain() { stop(); }
    QByteArray stop() {
        m_stop.store(true);
        if (m_thread.joinable())
            m_thread.join();
        return m_bytes;
    }

private:
    void take(int waitMs) {
        pollfd p{m_fd, POLLIN, 0};
        ::poll(&p, 1, waitMs);
        char buffer[65536];
        ssize_t n;
        while ((n = ::read(m_fd, buffer, sizeof buffer)) > 0)
            m_bytes.append(buffer, n);
    }
    int m_fd;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    QByteArray m_bytes;
};

mode_t fileType(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return st.st_mode & S_IFMT;
}

} // namespace

class TestCliOutputs : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void outputs_data();
    void outputs();
    void refusedOutputs_data();
    void refusedOutputs();
    void fullStandardOutput_data();
    void fullStandardOutput();
    void standardInput_data();
    void standardInput();
    void standardInputOnce();
    void controlsOnATerminal_data();
    void controlsOnATerminal();

private:
    QByteArray path(const QString& name) const { return QFile::encodeName(m_dir->filePath(name)); }
    // The command's arguments with OUT in the place of its output.
    static QList<QByteArray> withOutput(QList<QByteArray> args, const QByteArray& out);
    QTemporaryDir* m_dir = nullptr;
};

void TestCliOutputs::init() {
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    QVERIFY(writeFile(path("a.tnl"), fixture("ini/windows-written.tnl")));
    QVERIFY(writeFile(path("b.tnl"), fixture("ini/fresh-form.tnl")));
    QVERIFY(writeFile(path("lists.csv"), "list;position;number\r\neditPOV1_;1;+421905000001\r\n"));
    QVERIFY(QDir::setCurrent(m_dir->path()));
}

void TestCliOutputs::cleanup() {
    delete m_dir;
    m_dir = nullptr;
}

QList<QByteArray> TestCliOutputs::withOutput(QList<QByteArray> args, const QByteArray& out) {
    for (QByteArray& a : args)
        a.replace("OUT", out);
    return args;
}

void TestCliOutputs::outputs_data() {
    QTest::addColumn<QList<QByteArray>>("args");
    QTest::addColumn<QString>("target");
    const QList<QList<QByteArray>> commands{
        {"lists", "export", "a.tnl", "-o", "OUT"},
        {"edit", "a.tnl", "--set", "spinCas=7", "-o", "OUT"},
        {"lists", "import", "a.tnl", "lists.csv", "--output=OUT"},
        {"sheet", "a.tnl", "-o", "OUT"},
    };
    for (const auto& args : commands)
        for (const char* target : {"existing file", "fifo", "terminal", "-"})
            QTest::newRow(qPrintable(args[0] + " " + args[1] + " onto " + target)) << args << QString(target);
}

// Whatever the output is, it gets the bytes a new file gets; a FIFO or a terminal stays what it
// was (the old way replaced it by a file, and so would have replaced /dev/null).
void TestCliOutputs::outputs() {
    QFETCH(QList<QByteArray>, args);
    QFETCH(QString, target);
    const ProcessRun reference = runTool(withOutput(args, path("new.out")));
    QCOMPARE(reference.exitCode, 0);
    const QByteArray expected = readAll(path("new.out"));
    QVERIFY(!expected.isEmpty());
    // The PDF carries its time of making: compare what does not change.
    const bool pdf = args[0] == "sheet";
    auto same = [&](const QByteArray& got) {
        return pdf ? got.startsWith("%PDF-") && got.trimmed().endsWith("%%EOF") &&
                         std::abs(got.size() - expected.size()) < 64
                   : got == expected;
    };

    QByteArray got;
    ProcessRun r;
    if (target == "existing file") {
        // A configuration saved onto a file keeps that file's other lines: start from what it writes.
        const bool keepsLines = args[0] == "edit" || args[1] == "import";
        QVERIFY(writeFile(path("old.out"), keepsLines ? expected : QByteArray("the old contents")));
        struct stat before {};
        QCOMPARE(::stat(path("old.out").constData(), &before), 0);
        r = runTool(withOutput(args, path("old.out")));
        got = readAll(path("old.out"));
        struct stat after {};
        QCOMPARE(::stat(path("old.out").constData(), &after), 0);
        QVERIFY(S_ISREG(after.st_mode));
        // Replaced whole by a new file, never written over in place.
        QVERIFY(after.st_ino != before.st_ino);
    } else if (target == "fifo") {
        QCOMPARE(::mkfifo(path("pipe").constData(), 0600), 0);
        const int reader = ::open(path("pipe").constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        QVERIFY(reader >= 0);
        Drain drain(reader);
        r = runTool(withOutput(args, path("pipe")));
        got = drain.stop();
        ::close(reader);
        QCOMPARE(fileType(path("pipe")), mode_t(S_IFIFO));
    } else if (target == "terminal") {
        PtyPair pty;
        QVERIFY(pty.isValid());
        Drain drain(pty.master());
        r = runTool(withOutput(args, QByteArray::fromStdString(pty.slavePath())));
        QTest::qWait(100); // the terminal hands on what the tool wrote last
        got = drain.stop();
        QCOMPARE(fileType(QString::fromStdString(pty.slavePath())), mode_t(S_IFCHR));
    } else {
        r = runTool(withOutput(args, "-"));
        got = r.out;
    }
    QVERIFY2(r.exitCode == 0, r.err.constData());
    QVERIFY2(same(got),
             qPrintable(QString("%1 bytes, a new file got %2").arg(got.size()).arg(expected.size())));
    if (target != "-")
        QCOMPARE(r.out, QByteArray());
    // Nothing left beside the output (no temporary file of an atomic save that went wrong).
    QStringList left = QDir(m_dir->path()).entryList(QDir::Files | QDir::System | QDir::Hidden);
    left.removeAll("a.tnl");
    left.removeAll("b.tnl");
    left.removeAll("lists.csv");
    left.removeAll("new.out");
    left.removeAll("old.out");
    left.removeAll("pipe");
    QCOMPARE(left, QStringList());
}

void TestCliOutputs::refusedOutputs_data() {
    QTest::addColumn<QList<QByteArray>>("args");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QByteArray>("why");
    const QList<QList<QByteArray>> commands{
        {"lists", "export", "a.tnl", "-o", "OUT"},
        {"edit", "a.tnl", "--set", "spinCas=7", "-o", "OUT"},
        {"sheet", "a.tnl", "-o", "OUT"},
    };
    for (const auto& args : commands) {
        QTest::newRow(qPrintable(args[0] + " onto a folder"))
            << args << "folder" << QByteArray(": it is a folder");
        QTest::newRow(qPrintable(args[0] + " onto a socket"))
            << args << "socket" << QByteArray(": it is not a file, a pipe or a character device");
    }
}

// A folder or a socket at the output's place is a clear error, and is left as it was.
void TestCliOutputs::refusedOutputs() {
    QFETCH(QList<QByteArray>, args);
    QFETCH(QString, target);
    QFETCH(QByteArray, why);
    QByteArray out;
    int socket = -1;
    if (target == "folder") {
        QVERIFY(QDir(m_dir->path()).mkdir("folder"));
        out = path("folder");
    } else {
        out = path("socket");
        socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        QVERIFY(std::size_t(out.size()) < sizeof address.sun_path);
        std::memcpy(address.sun_path, out.constData(), std::size_t(out.size()));
        QCOMPARE(::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    }
    const mode_t before = fileType(out);
    const ProcessRun r = runTool(withOutput(args, out));
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.err, "tarnel: Unable to write to " + out + why + "\n");
    QCOMPARE(fileType(out), before);
    if (socket >= 0)
        ::close(socket);
}

void TestCliOutputs::fullStandardOutput_data() {
    QTest::addColumn<QList<QByteArray>>("args");
    QTest::newRow("--help") << QList<QByteArray>{"--help"};
    QTest::newRow("--version") << QList<QByteArray>{"--version"};
    QTest::newRow("show --help") << QList<QByteArray>{"show", "--help"};
    QTest::newRow("show") << QList<QByteArray>{"show", "a.tnl"};
    QTest::newRow("image") << QList<QByteArray>{"image", "a.tnl", "--clock", Clock};
    QTest::newRow("diff") << QList<QByteArray>{"diff", "a.tnl", "b.tnl"};
    QTest::newRow("lists export -o -") << QList<QByteArray>{"lists", "export", "a.tnl", "-o", "-"};
    QTest::newRow("edit -o -") << QList<QByteArray>{"edit", "a.tnl", "--set", "spinCas=7", "-o", "-"};
    QTest::newRow("sheet -o -") << QList<QByteArray>{"sheet", "a.tnl", "-o", "-"};
}

// Standard output that takes nothing more (a pipe the test filled, that never waits): the output
// is lost, and the tool says so and exits 2 instead of reporting success.
void TestCliOutputs::fullStandardOutput() {
    QFETCH(QList<QByteArray>, args);
    int fds[2];
    QCOMPARE(::pipe2(fds, O_CLOEXEC), 0);
    ::fcntl(fds[1], F_SETFL, O_NONBLOCK);
    const QByteArray filler(4096, 'x');
    while (::write(fds[1], filler.constData(), filler.size()) > 0) {
    }
    QCOMPARE(errno, EAGAIN);
    RunOptions options;
    options.stdoutFd = fds[1];
    const ProcessRun r = runTool(args, options);
    ::close(fds[0]);
    ::close(fds[1]);
    QCOMPARE(r.exitCode, 2);
    QVERIFY2(r.err.endsWith("tarnel: error writing to standard output: Resource temporarily unavailable\n"),
             r.err.constData());
}

void TestCliOutputs::standardInput_data() {
    QTest::addColumn<QList<QByteArray>>("args"); // IN where the input goes
    QTest::addColumn<QString>("input");          // the file standard input gives
    QTest::newRow("show") << QList<QByteArray>{"show", "IN"} << "a.tnl";
    QTest::newRow("show --raw") << QList<QByteArray>{"show", "--raw", "IN"} << "a.tnl";
    QTest::newRow("image") << QList<QByteArray>{"image", "IN", "--clock", Clock} << "a.tnl";
    QTest::newRow("diff, A") << QList<QByteArray>{"diff", "IN", "b.tnl"} << "a.tnl";
    QTest::newRow("diff, B") << QList<QByteArray>{"diff", "b.tnl", "IN"} << "a.tnl";
    QTest::newRow("lists import, the CSV")
        << QList<QByteArray>{"lists", "import", "a.tnl", "IN", "-o", "-"} << "lists.csv";
    QTest::newRow("lists import, the form")
        << QList<QByteArray>{"lists", "import", "IN", "lists.csv", "-o", "-"} << "a.tnl";
    QTest::newRow("lists export") << QList<QByteArray>{"lists", "export", "IN", "-o", "-"} << "a.tnl";
    QTest::newRow("edit -o -") << QList<QByteArray>{"edit", "IN", "--set", "spinCas=7", "-o", "-"} << "a.tnl";
    QTest::newRow("sheet") << QList<QByteArray>{"sheet", "IN", "-o", "-"} << "a.tnl";
}

// "-" reads standard input and gives what the file itself gives.
void TestCliOutputs::standardInput() {
    QFETCH(QList<QByteArray>, args);
    QFETCH(QString, input);
    QList<QByteArray> fromFile = args;
    QList<QByteArray> fromInput = args;
    fromFile.replace(args.indexOf("IN"), input.toLatin1());
    fromInput.replace(args.indexOf("IN"), "-");
    const ProcessRun expected = runTool(fromFile);
    QVERIFY2(expected.exitCode == 0 || (args[0] == "diff" && expected.exitCode == 1),
             expected.err.constData());
    RunOptions options;
    options.input = readAll(path(input));
    const ProcessRun r = runTool(fromInput, options);
    QCOMPARE(r.exitCode, expected.exitCode);
    QCOMPARE(r.err, expected.err);
    if (args[0] == "sheet")
        QVERIFY(r.out.startsWith("%PDF-") && std::abs(r.out.size() - expected.out.size()) < 256);
    else
        QCOMPARE(r.out, expected.out);
    QVERIFY(!r.out.isEmpty());
    QVERIFY(!QFileInfo::exists(m_dir->filePath("-")));
}

// Standard input is read once: a second "-" is trouble, not an empty form.
void TestCliOutputs::standardInputOnce() {
    RunOptions options;
    options.input = readAll(path("a.tnl"));
    const ProcessRun r = runTool({"diff", "-", "-"}, options);
    QCOMPARE(r.exitCode, 2);
    QVERIFY2(r.err.startsWith("tarnel: Unable to read standard input twice"), r.err.constData());
    QCOMPARE(r.out, QByteArray());
}

void TestCliOutputs::controlsOnATerminal_data() {
    QTest::addColumn<QList<QByteArray>>("args");
    QTest::addColumn<bool>("terminal");
    QTest::addColumn<QByteArray>("value"); // what stdout shows of memoSMSV1
    const QByteArray escaped = "\\x1b]0;owned\\x07\\x1b[2J";
    const QByteArray raw = "\x1b]0;owned\x07\x1b[2J";
    QTest::newRow("show, terminal") << QList<QByteArray>{"show", "c.tnl"} << true << "memoSMSV1=" + escaped;
    QTest::newRow("show --raw, terminal")
        << QList<QByteArray>{"show", "--raw", "c.tnl"} << true << "memoSMSV1=" + raw;
    QTest::newRow("show, pipe") << QList<QByteArray>{"show", "c.tnl"} << false << "memoSMSV1=" + raw;
    QTest::newRow("diff, terminal") << QList<QByteArray>{"diff", "b.tnl", "c.tnl"} << true
                                    << "memoSMSV1\t\t" + escaped;
    QTest::newRow("diff --raw, terminal")
        << QList<QByteArray>{"diff", "--raw", "b.tnl", "c.tnl"} << true << "memoSMSV1\t\t" + raw;
    QTest::newRow("diff, pipe") << QList<QByteArray>{"diff", "b.tnl", "c.tnl"} << false
                                << "memoSMSV1\t\t" + raw;
}

// A file from elsewhere cannot drive the terminal: its control characters are written out there,
// and --raw (or a pipe) keeps the bytes.
void TestCliOutputs::controlsOnATerminal() {
    QFETCH(QList<QByteArray>, args);
    QFETCH(bool, terminal);
    QFETCH(QByteArray, value);
    QVERIFY(writeFile(path("c.tnl"), "[SMSV]\r\nmemoSMSV1=\x1b]0;owned\x07\x1b[2J\r\n"));
    RunOptions options;
    options.environment = {"LC_ALL=C.UTF-8"};
    QByteArray out;
    ProcessRun r;
    if (terminal) {
        PtyPair pty;
        QVERIFY(pty.isValid());
        const int slave = ::open(pty.slavePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        QVERIFY(slave >= 0);
        Drain drain(pty.master());
        options.stdoutFd = slave;
        r = runTool(args, options);
        ::close(slave);
        QTest::qWait(100);
        out = drain.stop();
    } else {
        r = runTool(args, options);
        out = r.out;
    }
    QVERIFY2(r.exitCode == 0 || r.exitCode == 1, r.err.constData());
    QVERIFY2(out.split('\n').contains(value), out.constData());
}

QTEST_GUILESS_MAIN(TestCliOutputs)
#include "tst_cli_outputs.moc"
