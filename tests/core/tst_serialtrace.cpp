// SPDX-License-Identifier: GPL-3.0-or-later
// The serial trace: every byte each way, timed from the first byte, marked with what it was, as the
// link session records a write and a read.
#include "link/LinkSession.h"
#include "support/FakeSerialPort.h"
#include "support/FakeTransferHost.h"

#include <QtTest>

using namespace tarnel;
using namespace tarnel::test;

// Runs whole write and read transfers through a LinkSession whose port and transfer host are
// fakes, then compares the recorded events with short text lines. A transfer begins with
// startWrite or startRead, then FormShow and timerStartTimer, after which the test plays the
// device by calling receive on the port. The last test uses a SerialTrace alone, with a clock it
// moves by hand.
class TestSerialTrace : public QObject {
    Q_OBJECT

private slots:
    void writeIsMarked();
    void readIsMarked();
    void textIsTimedFromTheFirstByte();
};

namespace {

// The link is built from settings and blocks, so both must be declared before it. The reopen
// callback captures this, so a Rig has to stay where it was made and not be copied.
struct Rig {
    Settings settings;
    ConfigImage blocks;
    LinkSession link{settings, blocks};
    FakeSerialPort port;
    LinkSession::Reopen reopen = [this]() -> std::optional<std::string> {
        port.close();
        link.attachPort(&port);
        return port.open("ttyFAKE");
    };
};

// Sums up an event as direction, kind and byte count, so a one-byte poll sent out reads "out poll
// 1".
QStringList kinds(const SerialTrace& trace) {
    QStringList out;
    for (const auto& e : trace.events())
        out << QString("%1 %2 %3")
                   .arg(e.direction == SerialTrace::Direction::Out ? "out" : "in")
                   .arg(traceKindName(e.kind))
                   .arg(e.bytes.size());
    return out;
}

} // namespace

void TestSerialTrace::writeIsMarked() {
    Rig rig;
    QVERIFY(!rig.link.startWrite(rig.reopen, ClockTime{2026, 1, 2, 3, 4}));
    FakeTransferHost host(rig.link.writeTransfer());
    rig.link.writeTransfer().FormShow(host);
    rig.link.writeTransfer().timerStartTimer();
    FakeSerialPort::Bytes answer(16, 0);
    answer[14] = answer[15] = 0x06;
    rig.port.receive(answer);
    // The echo is the 18-byte frame without its first two bytes, hence 16. It is copied out before
    // receive runs, so the next frame written cannot disturb it.
    const auto& frame = rig.port.writes.back();
    rig.port.receive(FakeSerialPort::Bytes(frame.begin() + 2, frame.end()));
    QCOMPARE(kinds(rig.link.trace()),
             QStringList({"out poll 1", "in handshake 16", "out frame 18", "in echo 16", "out frame 18"}));
    QCOMPARE(rig.link.trace().events()[0].bytes, std::vector<std::uint8_t>{0xAA});
    // The poll is writes[0], so the first frame is writes[1].
    QCOMPARE(rig.link.trace().events()[2].bytes, rig.port.writes[1]);
}

void TestSerialTrace::readIsMarked() {
    Rig rig;
    QVERIFY(!rig.link.startRead(rig.reopen));
    FakeTransferHost host(rig.link.readTransfer());
    rig.link.readTransfer().FormShow(host);
    rig.link.readTransfer().timerStartTimer();
    FakeSerialPort::Bytes answer(16, 0);
    for (int i = 9; i <= 13; ++i)
        answer[std::size_t(i)] = 0x60;
    rig.port.receive(answer);
    FakeSerialPort::Bytes frame(18, 0);
    frame[2] = 0x0F;
    // One frame arriving in two pieces gives two events, 10 and 8 bytes, since a trace event
    // follows the reads and not the frame.
    rig.port.receive({frame.begin(), frame.begin() + 10});
    rig.port.receive({frame.begin() + 10, frame.end()});
    host.fireQuiet(); // its last byte could start the next address: taken once the line stays quiet
    QCOMPARE(kinds(rig.link.trace()), QStringList({"out poll 1", "in handshake 16", "out acknowledgement 1",
                                                   "in frame 10", "in frame 8", "out acknowledgement 1"}));
    // A new transfer starts a new record.
    QVERIFY(!rig.link.startRead(rig.reopen));
    QVERIFY(rig.link.trace().empty());
}

void TestSerialTrace::textIsTimedFromTheFirstByte() {
    // The clock counts microseconds: 19,750 after the first byte prints as 19.8 ms, and 20,750 as
    // 20.8 ms. Its large starting value must not show in the text.
    std::int64_t now = 5'000'000;
    SerialTrace trace([&now] { return now; });
    trace.start("write to ttyUSB0");
    const std::uint8_t poll = 0xAA;
    trace.record(SerialTrace::Direction::Out, SerialTrace::Kind::Poll, &poll, 1);
    now += 19'750;
    const std::uint8_t echo[3] = {0x0F, 0x00, 0xFF};
    trace.record(SerialTrace::Direction::In, SerialTrace::Kind::Echo, echo, 3);
    now += 1'000;
    trace.note("completed");
    QCOMPARE(QString::fromStdString(trace.text()),
             QString("# serial trace: write to ttyUSB0\n"
                     "# ms from the first byte, direction, what, bytes\n"
                     "      0.0 ms  out poll             AA\n"
                     "     19.8 ms  in  echo             0F 00 FF\n"
                     "     20.8 ms  -- completed\n"));
}

QTEST_GUILESS_MAIN(TestSerialTrace)
#include "tst_serialtrace.moc"
