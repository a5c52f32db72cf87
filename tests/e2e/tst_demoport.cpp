// SPDX-License-Identifier: GPL-3.0-or-later
// The demo dialer through the port interface: a write then a read, with and without pacing, the
// memory shared by the program's demo ports, and the window's port switching between demo and device.
#include "sim/ComPort.h"
#if !defined(_WIN32)
#include "support/PtyPair.h"
#endif

#include <QtTest>

#include <cstdint>
#include <vector>

using namespace tarnel;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes blockFrame(int address, int seed) {
    Bytes f{static_cast<std::uint8_t>(address >> 8), static_cast<std::uint8_t>(address & 0xFF)};
    for (int i = 0; i < 16; ++i)
        f.push_back(static_cast<std::uint8_t>(seed + i));
    return f;
}

// The programmer's side: what arrived, in how many receive events, and any arrival inside write().
struct Programmer {
    explicit Programmer(SerialPort& p) : port(p) {
        port.onReceived = [this](const std::uint8_t* data, int n) {
            received.insert(received.end(), data, data + n);
            ++events;
            insideWrite = insideWrite || writing;
        };
    }
    // Writes and waits for the answer of `expected` bytes; returns it.
    Bytes exchange(const Bytes& sent, std::size_t expected) {
        received.clear();
        writing = true;
        const int n = port.write(sent.data(), static_cast<int>(sent.size()));
        writing = false;
        if (n != static_cast<int>(sent.size()))
            return {};
        if (!QTest::qWaitFor([&] { return received.size() >= expected; }, 5000))
            return {};
        return received;
    }
    SerialPort& port;
    Bytes received;
    int events = 0;
    bool writing = false;
    bool insideWrite = false;
};

} // namespace

class TestDemoPort : public QObject {
    Q_OBJECT

private slots:
    void writeThenRead_data();
    void writeThenRead();
    void programRunSharesOneMemory();
    void onlyTheDemoName();
    void closeDropsTheAnswer();
    void windowPortSwitches();
};

void TestDemoPort::writeThenRead_data() {
    QTest::addColumn<int>("baud");
    QTest::newRow("no pacing") << 0;
    QTest::newRow("115200 baud") << 115200;
    QTest::newRow("9600 baud") << 9600;
}

void TestDemoPort::writeThenRead() {
    QFETCH(int, baud);
    DialerSimulator dialer(SimOptions{baud, {}});
    DemoPort port(dialer);
    Programmer programmer(port);
    QVERIFY(!port.open(DemoPortName));
    QVERIFY(port.isOpen());

    const Bytes handshake = programmer.exchange({0xAA}, 16);
    QCOMPARE(handshake.size(), std::size_t(16));
    QCOMPARE(handshake[14], std::uint8_t(0x06));
    QCOMPARE(handshake[15], std::uint8_t(0x06));
    const std::vector<Bytes> frames{blockFrame(0x0000, 0x31), blockFrame(0x0010, 0x00),
                                    blockFrame(0x0020, 0xF8), blockFrame(0x8000, 0x30)};
    for (const Bytes& frame : frames)
        QCOMPARE(programmer.exchange(frame, 16), Bytes(frame.begin() + 2, frame.end()));
    QVERIFY(dialer.takeWriteCompleted());
    port.close();

    QVERIFY(!port.open(DemoPortName));
    const Bytes readHandshake = programmer.exchange({0x60}, 16);
    QCOMPARE(Bytes(readHandshake.begin() + 9, readHandshake.begin() + 14), Bytes(5, 0x60));
    for (int n = 0; n < 3; ++n)
        QCOMPARE(programmer.exchange({0x1F}, 18), frames[static_cast<std::size_t>(n)]);
    QVERIFY(!programmer.insideWrite);
    QVERIFY(programmer.received.size() == 18); // nothing more than asked for
}

void TestDemoPort::programRunSharesOneMemory() {
    DialerSimulator& shared = DemoPort::sharedDialer();
    QCOMPARE(shared.options().baud, 9600); // the real line speed by default
    const SimOptions before = shared.options();
    shared.setOptions(SimOptions{0, {}});
    const Bytes frame = blockFrame(0x0A00, 0x35);
    {
        DemoPort sender;
        Programmer programmer(sender);
        QVERIFY(!sender.open(DemoPortName));
        QCOMPARE(programmer.exchange({0xAA}, 16).size(), std::size_t(16));
        QCOMPARE(programmer.exchange(frame, 16).size(), std::size_t(16));
    }
    auto reader = makePortFor(DemoPortName);
    Programmer programmer(*reader);
    QVERIFY(!reader->open(DemoPortName));
    QCOMPARE(programmer.exchange({0x60}, 16).size(), std::size_t(16));
    Bytes got;
    for (int n = 0; n <= 0xA0; ++n)
        got = programmer.exchange({0x1F}, 18);
    QCOMPARE(got, frame);
    shared.setOptions(before);
}

void TestDemoPort::onlyTheDemoName() {
    DialerSimulator dialer(SimOptions{0, {}});
    DemoPort port(dialer);
    const auto error = port.open("COM1");
    QVERIFY(error);
    QCOMPARE(*error, std::string("Specified device not found (COM1)."));
    QVERIFY(!port.isOpen());
    const Bytes poll{0xAA};
    QCOMPARE(port.write(poll.data(), 1), 0);
}

void TestDemoPort::closeDropsTheAnswer() {
    DialerSimulator dialer(SimOptions{9600, {}});
    DemoPort port(dialer);
    Programmer programmer(port);
    QVERIFY(!port.open(DemoPortName));
    const Bytes poll{0xAA};
    QCOMPARE(port.write(poll.data(), 1), 1);
    port.close();
    QTest::qWait(50); // the handshake would have been in after 18 ms
    QCOMPARE(programmer.events, 0);
    QCOMPARE(int(dialer.phase()), int(DialerSimulator::Phase::Idle));
}

// From the demo dialer to a device and back to none. Windows has no pseudo-terminal to stand for
// the device: there the switch goes from the demo dialer to a port that is not there.
void TestDemoPort::windowPortSwitches() {
#if !defined(_WIN32)
    tarnel::test::PtyPair pty;
    QVERIFY(pty.isValid());
#endif
    const SimOptions before = DemoPort::sharedDialer().options();
    DemoPort::sharedDialer().setOptions(SimOptions{0, {}});
    ComPort port;
    Programmer programmer(port);

    QVERIFY(!port.open(DemoPortName));
    QVERIFY(port.isDemo());
    QCOMPARE(programmer.exchange({0x60}, 16).size(), std::size_t(16));

#if !defined(_WIN32)
    const auto error = port.open(pty.slavePath());
    QVERIFY2(!error, error ? error->c_str() : "");
    QVERIFY(!port.isDemo());
    QVERIFY(port.isOpen());
    const Bytes poll{0xAA};
    QCOMPARE(port.write(poll.data(), 1), 1);
    QCOMPARE(tarnel::test::readBytes(pty.master(), 1), poll);
    programmer.received.clear();
    QVERIFY(tarnel::test::writeBytes(pty.master(), {0x01, 0x02}));
    QTRY_COMPARE(programmer.received, (Bytes{0x01, 0x02}));
#endif

    QVERIFY(port.open("ttyDoesNotExist7"));
    QVERIFY(!port.isOpen());
    port.close();
    DemoPort::sharedDialer().setOptions(before);
}

QTEST_GUILESS_MAIN(TestDemoPort)
#include "tst_demoport.moc"
