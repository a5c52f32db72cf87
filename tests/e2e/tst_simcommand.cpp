// SPDX-License-Identifier: GPL-3.0-or-later
// tarnel sim as a programmer meets it: a pseudo-terminal named on stdout, both protocols over it,
// the memory file kept across runs, faults chosen on the command line, a clean stop on SIGTERM.
#include "support/PtyPair.h"
#include "support/ToolProcess.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace tarnel::test;

namespace {

// Runs the built tool as a separate process and plays the programmer on the pseudo-terminal it
// names. Simulator joins the process to an open descriptor: start must succeed before exchange,
// and stop gives the exit status. blockFrame builds the frames to send, and the expected echoes
// are cut from those same frames. The tests of bad arguments and of a bad memory file use QProcess
// directly, because there the tool must exit by itself without naming a device.
const QString Tool = QStringLiteral(TARNEL_TOOL);

// Makes an 18-byte frame: the address high byte first, then 16 data bytes counting up from the
// seed. blockFrame(0x0120, 0x30) gives 01 20 30 31 ... 3F. The dialer echoes the data without the
// address, so callers compare from begin() + 2.
Bytes blockFrame(int address, int seed) {
    Bytes f{static_cast<std::uint8_t>(address >> 8), static_cast<std::uint8_t>(address & 0xFF)};
    for (int i = 0; i < 16; ++i)
        f.push_back(static_cast<std::uint8_t>(seed + i));
    return f;
}

// A running tarnel sim and the programmer's end of its terminal.
class Simulator {
public:
    bool start(const QStringList& args) {
        if (!m_process.start(args))
            return false;
        // The terminal's name is known only once the process has started, so the order of these
        // two steps is fixed.
        m_fd = openTerminal(m_process.device().toStdString());
        return m_fd >= 0;
    }
    // SIGTERM, then the exit status.
    int stop() {
        closeTerminal();
        return m_process.stop();
    }
    void closeTerminal() {
        if (m_fd >= 0)
            ::close(m_fd);
        // Marks the descriptor as gone, so the destructor after stop() does not close a number the
        // system may have given out again.
        m_fd = -1;
    }
    ~Simulator() { closeTerminal(); }
    // A failed write gives an empty answer, which the callers' size and byte comparisons turn into
    // a test failure.
    Bytes exchange(const Bytes& sent, std::size_t expected) {
        if (!writeBytes(m_fd, sent))
            return {};
        return readBytes(m_fd, expected);
    }
    int fd() const { return m_fd; }
    const QString& device() const { return m_process.device(); }
    QString errors() { return m_process.errors(); }

private:
    SimulatorProcess m_process{Tool};
    int m_fd = -1;
};

// The size test comes first and keeps indices 14 and 15 in range. A short answer is false too, so
// a test that wants a wrong handshake must check the length separately.
bool isWriteHandshake(const Bytes& b) {
    return b.size() == 16 && b[14] == 0x06 && b[15] == 0x06;
}

} // namespace

class TestSimCommand : public QObject {
    Q_OBJECT

private slots:
    void servesBothProtocolsAndKeepsItsMemory();
    void faultFromTheCommandLine();
    void badCommandLines_data();
    void badCommandLines();
    void badMemoryFile();
};

void TestSimCommand::servesBothProtocolsAndKeepsItsMemory() {
    QTemporaryDir dir;
    const QString memory = dir.filePath("dialer.mem");
    const QString link = dir.filePath("dialer");
    const Bytes number = blockFrame(0x0120, 0x30);
    const Bytes clock = blockFrame(0x8000, 0x41);
    {
        Simulator sim;
        QVERIFY(sim.start({"--baud", "0", "--memory", memory, "--link", link}));
        QVERIFY(sim.device().startsWith("/dev/pts/"));
        QCOMPARE(QFileInfo(link).symLinkTarget(), sim.device());

        QVERIFY(isWriteHandshake(sim.exchange({0xAA}, 16)));
        QCOMPARE(sim.exchange(number, 16), Bytes(number.begin() + 2, number.end()));
        // One block has been echoed by now, but the file must wait for the clock block that ends
        // the write.
        QVERIFY(!QFileInfo::exists(memory)); // nothing saved before the write is complete
        QCOMPARE(sim.exchange(clock, 16), Bytes(clock.begin() + 2, clock.end()));
        // The write is complete: the memory is on disk before the last echo goes out.
        QFile saved(memory);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray bytes = saved.readAll();
        QCOMPARE(bytes.size(), 4112);
        QCOMPARE(bytes.mid(0x0120, 16), QByteArray(reinterpret_cast<const char*>(number.data()) + 2, 16));
        // The clock block, sent to 0x8000, is stored behind the 4096 bytes of memory: 4096 + 16 =
        // 4112 bytes in all.
        QCOMPARE(bytes.mid(4096, 16), QByteArray(reinterpret_cast<const char*>(clock.data()) + 2, 16));

        QCOMPARE(sim.stop(), 0);
        QVERIFY(!QFileInfo::exists(link));
    }
    {
        // A new run starts from the saved memory.
        Simulator sim;
        QVERIFY(sim.start({"--baud", "0", "--memory", memory}));
        const Bytes handshake = sim.exchange({0x60}, 16);
        QCOMPARE(handshake.size(), std::size_t(16));
        // Bytes 9 to 13 must all be 0x60. The parentheses in Bytes(5, 0x60) matter: braces would
        // make two bytes, 5 and 0x60.
        QCOMPARE(Bytes(handshake.begin() + 9, handshake.begin() + 14), Bytes(5, 0x60));
        Bytes frame;
        // Each 0x1F fetches the next frame of 16 data bytes, starting at address 0. The 19th, n =
        // 0x12, is the one at 0x12 * 16 = 0x0120, the block written in the first run.
        for (int n = 0; n <= 0x12; ++n)
            frame = sim.exchange({0x1F}, 18);
        QCOMPARE(frame, number);
        QCOMPARE(sim.stop(), 0);
    }
}

void TestSimCommand::faultFromTheCommandLine() {
    Simulator sim;
    QVERIFY(sim.start({"--baud", "0", "--fault", "wrong-handshake", "--fault", "extra-bytes"}));
    const Bytes first = sim.exchange({0xAA}, 16);
    QCOMPARE(first.size(), std::size_t(16));
    QVERIFY(!isWriteHandshake(first));
    // The handshake fault fires once, so the same request is now answered correctly.
    QVERIFY(isWriteHandshake(sim.exchange({0xAA}, 16)));
    const Bytes frame = blockFrame(0x0000, 1);
    // Asks for more than the 16 echoed bytes plus the one extra, so the extra byte is read too.
    // The resize then drops it; a short answer would be padded with zeros, which match none of the
    // data bytes 1 to 16.
    Bytes echo = sim.exchange(frame, 18);
    echo.resize(16);
    QCOMPARE(echo, Bytes(frame.begin() + 2, frame.end()));
    QCOMPARE(sim.stop(), 0);
    QVERIFY(sim.errors().contains("faults: wrong-handshake extra-bytes=1"));
}

void TestSimCommand::badCommandLines_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown fault") << QStringList{"--fault", "noise"} << "Unknown fault 'noise'";
    QTest::newRow("fault value") << QStringList{"--fault", "silence=x"}
                                 << "Fault 'silence' needs a whole number";
    QTest::newRow("baud") << QStringList{"--baud", "fast"} << "--baud needs a whole number";
    // A minus sign is refused with the same message as text that is no number at all.
    QTest::newRow("negative baud") << QStringList{"--baud", "-1"} << "--baud needs a whole number";
    QTest::newRow("missing value") << QStringList{"--link"} << "option '--link' needs a value";
    QTest::newRow("unknown option") << QStringList{"--port", "x"} << "unknown option '--port'";
    QTest::newRow("stray argument") << QStringList{"x"} << "unexpected argument 'x'";
}

void TestSimCommand::badCommandLines() {
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    QProcess p;
    p.start(Tool, QStringList{"sim"} + args);
    // A tool that wrongly accepted the arguments would go on serving; the limit of ten seconds
    // turns that into a failure.
    QVERIFY(p.waitForFinished(10000));
    QCOMPARE(p.exitCode(), 2);
    QVERIFY(p.readAllStandardOutput().isEmpty());
    const QString err = QString::fromLocal8Bit(p.readAllStandardError());
    QVERIFY2(err.contains(message), qPrintable(err));
}

void TestSimCommand::badMemoryFile() {
    QTemporaryDir dir;
    const QString memory = dir.filePath("short.mem");
    QFile f(memory);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(100, 'x'));
    // Closing flushes the 100 bytes, so the tool finds them on disk when it starts.
    f.close();
    QProcess p;
    p.start(Tool, {"sim", "--memory", memory});
    QVERIFY(p.waitForFinished(10000));
    // Status 1 tells an unusable file from a bad command line, which exits with 2.
    QCOMPARE(p.exitCode(), 1);
    QVERIFY(p.readAllStandardOutput().isEmpty());
    QVERIFY(QString::fromLocal8Bit(p.readAllStandardError()).contains("is not a dialer memory file"));
    QCOMPARE(f.size(), 100); // left as it was
}

QTEST_GUILESS_MAIN(TestSimCommand)
#include "tst_simcommand.moc"
