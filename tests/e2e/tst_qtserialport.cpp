// SPDX-License-Identifier: GPL-3.0-or-later
// The QSerialPort adapter over a pseudo-terminal pair made here: bytes pass unchanged both ways,
// write counts, open failures in the link's words, the far end going away.
#include "link/QtSerialPort.h"
#include "support/PtyPair.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>

#include <termios.h>

using namespace tarnel;
using namespace tarnel::test;

Q_DECLARE_METATYPE(tarnel::test::Bytes)

namespace {

Bytes allByteValues() {
    Bytes b;
    for (int v = 0; v < 256; ++v)
        b.push_back(static_cast<std::uint8_t>(v));
    return b;
}

// What the port hands on, and whether any of it came from inside a write.
struct Received {
    Bytes bytes;
    int events = 0;
    bool duringWrite = false;
};

void collect(QtSerialPort& port, Received& into, const bool& inWrite) {
    port.onReceived = [&into, &inWrite](const std::uint8_t* data, int n) {
        into.bytes.insert(into.bytes.end(), data, data + n);
        ++into.events;
        into.duringWrite = into.duringWrite || inWrite;
    };
}

} // namespace

class TestQtSerialPort : public QObject {
    Q_OBJECT

private slots:
    void bytesPassUnchanged_data();
    void bytesPassUnchanged();
    void opensByPathOrName_data();
    void opensByPathOrName();
    void writeCount();
    void receiveNeverRunsInsideWrite();
    void openFailures_data();
    void openFailures();
    void inUseByAnotherPort();
    void permissionHint_data();
    void permissionHint();
    void farEndGoneIsAFailure();
    void lineSettingsOnTheFarSide();
    void modemLinesAndFlowControlAsked();
};

void TestQtSerialPort::bytesPassUnchanged_data() {
    QTest::addColumn<Bytes>("bytes");
    QTest::newRow("every byte value") << allByteValues();
    QTest::newRow("line-discipline bytes")
        << Bytes{0x00, 0x03, 0x04, 0x0A, 0x0D, 0x11, 0x13, 0x1A, 0x1C, 0x7F, 0xFF};
    QTest::newRow("one zero") << Bytes{0x00};
    QTest::newRow("one 0xFF") << Bytes{0xFF};
    QTest::newRow("CR LF pairs") << Bytes{0x0D, 0x0A, 0x0A, 0x0D, 0x0D};
    Bytes frame{0x0B, 0xD0};
    frame.insert(frame.end(), 16, 0x00);
    QTest::newRow("frame of zeros") << frame;
}

void TestQtSerialPort::bytesPassUnchanged() {
    QFETCH(Bytes, bytes);
    PtyPair pty;
    QVERIFY(pty.isValid());
    QtSerialPort port;
    Received received;
    bool inWrite = false;
    collect(port, received, inWrite);
    const auto error = port.open(pty.slavePath());
    QVERIFY2(!error, error ? error->c_str() : "");
    QVERIFY(port.isOpen());

    // Programmer to dialer.
    QCOMPARE(port.write(bytes.data(), static_cast<int>(bytes.size())), static_cast<int>(bytes.size()));
    QCOMPARE(readBytes(pty.master(), bytes.size()), bytes);
    QCOMPARE(drain(pty.master(), 50), Bytes()); // nothing added (no echo, no translation)

    // Dialer to programmer.
    QVERIFY(writeBytes(pty.master(), bytes));
    QTRY_COMPARE(received.bytes.size(), bytes.size());
    QCOMPARE(received.bytes, bytes);
    QVERIFY(!received.duringWrite);
}

void TestQtSerialPort::opensByPathOrName_data() {
    QTest::addColumn<bool>("bareName");
    QTest::newRow("path") << false;
    QTest::newRow("name under /dev") << true;
}

void TestQtSerialPort::opensByPathOrName() {
    QFETCH(bool, bareName);
    PtyPair pty;
    QVERIFY(pty.isValid());
    const std::string name = bareName ? pty.slavePath().substr(std::strlen("/dev/")) : pty.slavePath();
    QtSerialPort port;
    const auto error = port.open(name);
    QVERIFY2(!error, error ? error->c_str() : "");
    const Bytes poll{0xAA};
    QCOMPARE(port.write(poll.data(), 1), 1);
    QCOMPARE(readBytes(pty.master(), 1), poll);

    // Opening again closes first; a closed port writes nothing.
    QVERIFY(!port.open(name));
    port.close();
    QVERIFY(!port.isOpen());
    QCOMPARE(port.write(poll.data(), 1), 0);
    port.close(); // closing a closed port does nothing
}

void TestQtSerialPort::writeCount() {
    PtyPair pty;
    QtSerialPort port;
    QVERIFY(!port.open(pty.slavePath()));
    Bytes frame(18, 0x5A);
    QCOMPARE(port.write(frame.data(), 18), 18);
    QCOMPARE(port.write(frame.data(), 0), 0);
    QCOMPARE(readBytes(pty.master(), 18), frame);
}

void TestQtSerialPort::receiveNeverRunsInsideWrite() {
    PtyPair pty;
    QtSerialPort port;
    Received received;
    bool inWrite = false;
    collect(port, received, inWrite);
    QVERIFY(!port.open(pty.slavePath()));
    // Bytes already waiting when the write starts are read by the write's wait; they must still be
    // handed on afterwards, from the event loop.
    const Bytes echo(16, 0x06);
    QVERIFY(writeBytes(pty.master(), echo));
    ::poll(nullptr, 0, 20); // let the terminal pass them on
    const Bytes frame(18, 0x11);
    inWrite = true;
    QCOMPARE(port.write(frame.data(), 18), 18);
    inWrite = false;
    QTRY_COMPARE(received.bytes, echo);
    QVERIFY(!received.duringWrite);
}

void TestQtSerialPort::openFailures_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message"); // @: the temporary folder
    QTest::newRow("missing name") << "ttyDoesNotExist7"
                                  << "Specified device not found (ttyDoesNotExist7).";
    QTest::newRow("missing path") << "@/missing"
                                  << "Specified device not found (@/missing).";
    QTest::newRow("nothing chosen") << ""
                                    << "Specified device not found ().";
    QTest::newRow("a folder") << "@"
                              << QString("Can't open specified device @ (Error %1, %2)")
                                     .arg(EISDIR)
                                     .arg(QString::fromLocal8Bit(std::strerror(EISDIR)));
    QTest::newRow("not a terminal") << "@/plain"
                                    << QString("Can't open specified device @/plain (Error %1, %2)")
                                           .arg(ENOTTY)
                                           .arg(QString::fromLocal8Bit(std::strerror(ENOTTY)));
}

void TestQtSerialPort::openFailures() {
    QFETCH(QString, name);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile plain(dir.filePath("plain"));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    name.replace("@", dir.path());
    message.replace("@", dir.path());
    QtSerialPort port;
    const auto error = port.open(name.toStdString());
    QVERIFY(error);
    QCOMPARE(QString::fromStdString(*error), message);
    QVERIFY(!port.isOpen());
}

// A terminal held by another port (QSerialPort's lock) says so, and does not send the user to the
// dialout group; once the holder lets go it opens.
void TestQtSerialPort::inUseByAnotherPort() {
    PtyPair pty;
    QVERIFY(pty.isValid());
    QtSerialPort holder;
    QVERIFY(!holder.open(pty.slavePath()));
    QtSerialPort second;
    const auto error = second.open(pty.slavePath());
    QVERIFY(error);
    QCOMPARE(QString::fromStdString(*error),
             QString("Can't open specified device %1 (Error %2, %3)\n%1 is in use by another program")
                 .arg(QString::fromStdString(pty.slavePath()))
                 .arg(EBUSY)
                 .arg(QString::fromLocal8Bit(std::strerror(EBUSY))));
    QVERIFY(!second.isOpen());
    holder.close();
    QVERIFY(!second.open(pty.slavePath()));
}

void TestQtSerialPort::permissionHint_data() {
    QTest::addColumn<bool>("permissionDenied");
    QTest::newRow("permission denied") << true;
    QTest::newRow("busy") << false;
}

void TestQtSerialPort::permissionHint() {
    QFETCH(bool, permissionDenied);
    const std::string message = cannotOpenMessage("ttyUSB0", 13, "Permission denied", permissionDenied);
    const std::string first = "Can't open specified device ttyUSB0 (Error 13, Permission denied)";
    QCOMPARE(message.substr(0, first.size()), first);
#ifdef Q_OS_LINUX
    QCOMPARE(message.find("dialout") != std::string::npos, permissionDenied);
    QCOMPARE(message.find("log in again") != std::string::npos, permissionDenied);
    QCOMPARE(message.size() > first.size(), permissionDenied);
#else
    QCOMPARE(message, first);
#endif
}

void TestQtSerialPort::farEndGoneIsAFailure() {
    PtyPair pty;
    QtSerialPort port;
    QString failure;
    port.onFailure = [&failure](const std::string& m) { failure = QString::fromStdString(m); };
    QVERIFY(!port.open(pty.slavePath()));
    pty.closeSlave();
    pty.closeMaster(); // the cable is pulled
    QTRY_VERIFY(!failure.isEmpty());
    QVERIFY2(failure.startsWith(QString("The port %1 failed: ").arg(QString::fromStdString(pty.slavePath()))),
             qPrintable(failure));
    QVERIFY(!port.isOpen());
}

// The line as the far end of the terminal sees it after open: 9600 baud both ways, 8 data bits, no
// parity, one stop bit, raw, no flow control of either kind, whatever the terminal held before
// (Linux keeps a pseudo-terminal at 8 bits without parity, so those two show only as requests).
void TestQtSerialPort::lineSettingsOnTheFarSide() {
    PtyPair pty;
    QVERIFY(pty.isValid());
    termios cooked{};
    QCOMPARE(::tcgetattr(pty.master(), &cooked), 0); // the master reaches the terminal's settings
    cooked.c_iflag |= ICRNL | IXON | IXOFF | IXANY | INLCR | ISTRIP;
    cooked.c_oflag |= OPOST | ONLCR;
    cooked.c_lflag |= ICANON | ECHO | ISIG | IEXTEN;
    cooked.c_cflag = (cooked.c_cflag & ~CSIZE) | CS7 | PARENB | CSTOPB | CRTSCTS;
    ::cfsetispeed(&cooked, B1200);
    ::cfsetospeed(&cooked, B1200);
    QCOMPARE(::tcsetattr(pty.master(), TCSANOW, &cooked), 0);

    QtSerialPort port;
    QVERIFY(!port.open(pty.slavePath()));
    termios t{};
    QCOMPARE(::tcgetattr(pty.master(), &t), 0);
    QCOMPARE(::cfgetospeed(&t), speed_t(B9600));
    QCOMPARE(::cfgetispeed(&t), speed_t(B9600));
    QCOMPARE(t.c_cflag & CSIZE, tcflag_t(CS8));
    QVERIFY(!(t.c_cflag & PARENB));
    QVERIFY(!(t.c_cflag & CSTOPB));
    QVERIFY(!(t.c_cflag & CRTSCTS));
    QVERIFY(!(t.c_iflag & (IXON | IXOFF | IXANY)));
    QVERIFY(!(t.c_iflag & (ICRNL | INLCR | IGNCR | ISTRIP)));
    QVERIFY(!(t.c_oflag & OPOST));
    QVERIFY(!(t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN)));
}

// A pseudo-terminal has no modem lines, so what the adapter asked is read from it: no flow
// control, DTR and RTS low once the port is open, 8 data bits without parity.
void TestQtSerialPort::modemLinesAndFlowControlAsked() {
    PtyPair pty;
    QtSerialPort port;
    QVERIFY(!port.open(pty.slavePath()));
    QCOMPARE(port.requests().flowControl, std::optional(QSerialPort::NoFlowControl));
    QCOMPARE(port.requests().dataTerminalReady, std::optional(false));
    QCOMPARE(port.requests().requestToSend, std::optional(false));
    // 8N1 where the terminal cannot show it (a pseudo-terminal is always 8 bits, no parity).
    QCOMPARE(port.requests().dataBits, std::optional(QSerialPort::Data8));
    QCOMPARE(port.requests().parity, std::optional(QSerialPort::NoParity));
    // A failed open asks nothing of the lines.
    QtSerialPort missing;
    QVERIFY(missing.open("/nonexistent/tty"));
    QCOMPARE(missing.requests().dataTerminalReady, std::nullopt);
}

QTEST_GUILESS_MAIN(TestQtSerialPort)
#include "tst_qtserialport.moc"
