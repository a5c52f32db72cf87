// SPDX-License-Identifier: GPL-3.0-or-later
// The write transfer machine fed byte sequences and ticks: the handshake, the echoes and resends,
// the whole transfer, Cancel, "Writing not complete!", and how a stuck transfer ends.
#include "link/LinkSession.h"
#include "support/ByteScript.h"
#include "support/FakeSerialPort.h"
#include "support/FakeTransferHost.h"
#include "support/RandomForm.h"

#include <QtTest>

#include <memory>

using namespace tarnel;
using namespace tarnel::test;

namespace {

const ClockTime SomeTime{2026, 5, 17, 9, 30};
const char* const Handshake = "00*14 06 06";

// A session with the send dialog shown over a fake port, the transfer not yet polled.
struct Rig {
    Settings settings;
    ConfigImage blocks;
    LinkSession link{settings, blocks};
    FakeSerialPort port;
    FakeTransferHost host{link.writeTransfer()};
    std::optional<std::string> startError;

    explicit Rig(const std::function<void(Settings&)>& form = {}) {
        if (form)
            form(settings);
        startError = link.startWrite(
            [this]() -> std::optional<std::string> {
                port.close();
                link.attachPort(&port);
                return port.open("ttyFAKE");
            },
            SomeTime);
        if (!startError)
            link.writeTransfer().FormShow(host);
    }
    WriteTransfer& write() { return link.writeTransfer(); }
    int step() const { return link.state().TransferStep; }

    void run(const std::string& script) {
        for (const ScriptStep& s : parseScript(script)) {
            if (s.tick)
                write().timerStartTimer();
            else
                port.receive(s.bytes);
        }
    }
    std::vector<FakeSerialPort::Bytes> frames() const {
        std::vector<FakeSerialPort::Bytes> out;
        for (const auto& w : port.writes)
            if (w.size() == FrameSize)
                out.push_back(w);
        return out;
    }
    int polls() const {
        int n = 0;
        for (const auto& w : port.writes)
            n += w.size() == 1 && w[0] == WritePollByte;
        return n;
    }
    // What a dialer answers to the last frame: its 16 data bytes.
    FakeSerialPort::Bytes echo() const {
        const auto& last = port.writes.back();
        return FakeSerialPort::Bytes(last.begin() + 2, last.end());
    }
    void confirm(int count) {
        for (int i = 0; i < count; ++i)
            port.receive(echo());
    }
};

void shortAndEmptyNumbers(Settings& settings) {
    settings.setText("editPOV1_1", "12345"); // block 1: 6 bytes compared
    // block 2 (editPOV1_2) stays empty: framed 0x0F and fifteen 0x00, all 16 compared
}

bool sameImage(const ConfigImage& a, const ConfigImage& b) {
    for (int n = 1; n <= BlockCount; ++n)
        if (a[n].LenKind != b[n].LenKind || a[n].Text.storage() != b[n].Text.storage() ||
            a[n].Text.length() != b[n].Text.length())
            return false;
    return true;
}

} // namespace

class TestWriteTransfer : public QObject {
    Q_OBJECT

private slots:
    void dialogShown();
    void rxTextHoldsTwenty();
    void handshake_data();
    void handshake();
    void echo_data();
    void echo();
    void wholeTransfer_data();
    void wholeTransfer();
    void cancelWhilePolling();
    void writingNotComplete();
    void pollRefused();
    void silence_data();
    void silence();
    void silenceTimerFollowsTheBytes();
    void resendBound_data();
    void resendBound();
    void portFailure_data();
    void portFailure();
    void nothingResumesAFailedTransfer();
    void bytesWithNoDialog();
    void startFailures();
    void protocolFacts();
    void resendCountStartsAfreshWithEachTransfer();
    void echoLengthOfEveryKind_data();
    void echoLengthOfEveryKind();
    void cancelInEveryPhase_data();
    void cancelInEveryPhase();
    void lineNoise_data();
    void lineNoise();
    void noiseCounts();
    void noiseBoundIsPerAnswer();
};

void TestWriteTransfer::dialogShown() {
    Rig rig;
    QVERIFY(!rig.startError);
    QVERIFY(!rig.link.state().ReadMode);
    QVERIFY(rig.host.pollRunning);
    QCOMPARE(rig.host.pollIntervalMs, 500); // the machine sets the dialog's pace and scale
    QCOMPARE(rig.host.gaugeMax, 251);
    QVERIFY(rig.host.cancelVisible);
    QCOMPARE(rig.host.gauge, 0);
    QCOMPARE(rig.host.status, std::string("Waiting for answer..."));
    QCOMPARE(rig.step(), 0);
    QVERIFY(rig.port.writes.empty()); // the first poll comes with the first tick
    rig.run("tick; tick");
    QCOMPARE(rig.polls(), 2);
    QCOMPARE(rig.link.state().TxFrame[0], WritePollByte);
}

void TestWriteTransfer::rxTextHoldsTwenty() {
    Rig rig;
    rig.run("tick");
    FakeSerialPort::Bytes bytes;
    for (int i = 1; i <= 25; ++i)
        bytes.push_back(std::uint8_t(i));
    rig.port.receive(bytes); // bytes 15 and 16 are not 0x06: they stay
    rig.port.receive({0x06, 0x06});
    const RxBuffer& rx = rig.link.state().RxText;
    QCOMPARE(rx.size(), RxTextCapacity);
    QCOMPARE(FakeSerialPort::Bytes(rx.data(), rx.data() + rx.size()),
             FakeSerialPort::Bytes(bytes.begin(), bytes.begin() + 20));
}

void TestWriteTransfer::handshake_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("answered");

    QTest::newRow("whole") << "tick; 00*14 06 06" << true;
    QTest::newRow("before the first tick") << Handshake << true;
    QTest::newRow("in pieces") << "tick; 00*5; 00*9 06; 06" << true;
    QTest::newRow("15 bytes only") << "tick; 00*14 06" << false;
    QTest::newRow("straddling a tick is lost") << "tick; 00*10; tick; 00*4 06 06" << false;
    QTest::newRow("straddled, then whole") << "tick; 00*10; tick; 00*4 06 06; tick; 00*14 06 06" << true;
    QTest::newRow("byte 15 wrong") << "tick; 00*14 07 06" << false;
    QTest::newRow("byte 16 wrong") << "tick; 00*14 06 00" << false;
    QTest::newRow("wrong, then right in the same interval") << "tick; 00*14 07 06; 00*14 06 06" << false;
    QTest::newRow("wrong, tick, right") << "tick; 00*14 07 06; tick; 00*14 06 06" << true;
    QTest::newRow("other bytes not examined") << "tick; 5a*14 06 06 33" << true;
    QTest::newRow("over 20 bytes: the first 20 kept") << "tick; 00*14 06 06 ff*10" << true;
    QTest::newRow("over 20 bytes: 15 and 16 of them decide") << "tick; ff*6 00*14 06 06" << false;
}

void TestWriteTransfer::handshake() {
    QFETCH(QString, script);
    QFETCH(bool, answered);
    Rig rig;
    rig.run(script.toStdString());
    QCOMPARE(rig.step(), answered ? 1 : 0);
    QCOMPARE(rig.frames().size(), std::size_t(answered ? 1 : 0));
    QCOMPARE(rig.host.pollRunning, !answered);
    QCOMPARE(rig.host.cancelVisible, !answered);
    QCOMPARE(rig.host.silenceRunning, answered);
    if (answered) {
        QCOMPARE(rig.host.gauge, 1);
        QCOMPARE(rig.host.status, std::string("Sending data to dialer..."));
        QVERIFY(rig.link.state().RxText.empty());
        QCOMPARE(rig.frames()[0][0], BlockAddresses[1].hi);
        QCOMPARE(rig.frames()[0][1], BlockAddresses[1].lo);
    }
    QVERIFY(rig.host.outcomes.empty());
}

void TestWriteTransfer::echo_data() {
    QTest::addColumn<int>("block");  // 1: "12345", echo length 6; 2: empty entry, echo length 16
    QTest::addColumn<int>("length"); // bytes of the answer
    QTest::addColumn<int>("cut");    // 0: one event, else the size of the first piece
    QTest::addColumn<int>("flip");   // 0: as sent, else the answer byte (1 ... 16) that differs
    QTest::addColumn<QString>("expect");

    // clang-format off
    QTest::newRow("equal")                         << 1 << 16 << 0  << 0  << "next";
    QTest::newRow("equal in two pieces")           << 1 << 16 << 10 << 0  << "next";
    QTest::newRow("15 bytes: waits")               << 1 << 15 << 0  << 0  << "wait";
    QTest::newRow("15 bytes in two pieces: waits") << 1 << 15 << 10 << 0  << "wait";
    QTest::newRow("length byte differs")           << 1 << 16 << 0  << 1  << "again";
    QTest::newRow("last digit differs")            << 1 << 16 << 0  << 6  << "again";
    QTest::newRow("short text: byte 7 differs")    << 1 << 16 << 0  << 7  << "next";
    QTest::newRow("short text: byte 16 differs")   << 1 << 16 << 0  << 16 << "next";
    QTest::newRow("differs, in two pieces")        << 1 << 16 << 10 << 3  << "again";
    QTest::newRow("empty entry: equal")            << 2 << 16 << 0  << 0  << "next";
    QTest::newRow("empty entry: byte 16 differs")  << 2 << 16 << 0  << 16 << "again";
    QTest::newRow("extra byte in the same event")  << 1 << 17 << 0  << 0  << "drop";
    QTest::newRow("extra bytes after a piece")     << 2 << 20 << 8  << 0  << "drop";
    // clang-format on
}

void TestWriteTransfer::echo() {
    QFETCH(int, block);
    QFETCH(int, length);
    QFETCH(int, cut);
    QFETCH(int, flip);
    QFETCH(QString, expect);
    Rig rig(shortAndEmptyNumbers);
    rig.run(Handshake);
    rig.confirm(block - 1);
    QCOMPARE(rig.step(), block);
    const auto sent = rig.frames().back();
    const int silenceStarts = rig.host.silenceStarts;

    FakeSerialPort::Bytes answer = rig.echo();
    if (flip)
        answer[std::size_t(flip - 1)] ^= 0x40;
    answer.resize(std::size_t(length), 0x33);
    if (cut) {
        rig.port.receive({answer.begin(), answer.begin() + cut});
        QCOMPARE(rig.frames().size(), std::size_t(block)); // nothing before the whole answer
        rig.port.receive({answer.begin() + cut, answer.end()});
    } else {
        rig.port.receive(answer);
    }

    const auto frames = rig.frames();
    if (expect == "next") {
        QCOMPARE(rig.step(), block + 1);
        QCOMPARE(frames.size(), std::size_t(block + 1));
        QCOMPARE(frames.back()[1], BlockAddresses[block + 1].lo);
        QCOMPARE(rig.host.gauge, block + 1);
    } else if (expect == "again") {
        QCOMPARE(rig.step(), block);
        QCOMPARE(frames.size(), std::size_t(block + 1));
        QCOMPARE(frames.back(), sent); // an identical frame
        QCOMPARE(rig.host.gauge, block);
        QCOMPARE(rig.write().resends(), 1);
    } else if (expect == "wait") {
        QCOMPARE(rig.step(), block);
        QCOMPARE(frames.size(), std::size_t(block));
        QCOMPARE(rig.link.state().RxText.size(), length);
    } else {
        // More than an echo: dropped, and once the line is quiet the same block goes again.
        QCOMPARE(frames.size(), std::size_t(block));
        QVERIFY(rig.link.state().RxText.empty());
        QVERIFY(rig.host.quietRunning);
        QCOMPARE(rig.host.quietMs, QuietGapMs);
        rig.write().quietTimedOut();
        QCOMPARE(rig.frames().size(), std::size_t(block + 1));
        QCOMPARE(rig.frames().back(), sent);
        QCOMPARE(rig.step(), block);
        QCOMPARE(rig.write().resends(), 1);
        QVERIFY(rig.port.isOpen());
    }
    QVERIFY(rig.host.outcomes.empty());
    QVERIFY(rig.host.silenceStarts > silenceStarts);
}

void TestWriteTransfer::wholeTransfer_data() {
    QTest::addColumn<int>("seed"); // 0: the start-up form
    QTest::newRow("start-up form") << 0;
    for (int seed : {1, 2, 3})
        QTest::newRow(qPrintable(QString("random form %1").arg(seed))) << seed;
}

void TestWriteTransfer::wholeTransfer() {
    QFETCH(int, seed);
    Rig rig([seed](Settings& s) {
        if (seed)
            randomForm(s, std::uint32_t(seed));
    });
    QVERIFY(!rig.startError);
    rig.run(std::string("tick; ") + Handshake);
    for (int n = 1; n <= BlockCount; ++n) {
        QCOMPARE(rig.host.gauge, n);
        rig.confirm(1);
    }
    QCOMPARE(rig.host.outcomes, std::vector<TransferOutcome>{TransferOutcome::Completed});
    QVERIFY(rig.host.failures.empty()); // a completed transfer ends without a message
    QCOMPARE(rig.host.gauge, 251);
    QCOMPARE(rig.step(), 252);
    QVERIFY(!rig.port.isOpen());
    QVERIFY(!rig.host.pollRunning);
    QVERIFY(!rig.host.silenceRunning);

    // Every block once, in order, framed as the image says, each one 18-byte write.
    const auto frames = rig.frames();
    QCOMPARE(frames.size(), std::size_t(BlockCount));
    QCOMPARE(rig.port.writes.size(), std::size_t(BlockCount + 1)); // and the one poll
    TransmitArea expected{};
    expected[0] = WritePollByte;
    EchoRecord echo;
    for (int n = 1; n <= BlockCount; ++n) {
        QVERIFY(frameBlock(rig.blocks[n], expected, echo));
        QCOMPARE(frames[std::size_t(n - 1)], FakeSerialPort::Bytes(expected.begin(), expected.end()));
    }
}

void TestWriteTransfer::cancelWhilePolling() {
    Rig rig;
    const ConfigImage built = rig.blocks;
    rig.run("tick; tick; 00*9");
    QVERIFY(rig.write().btnStornoClick());
    QCOMPARE(rig.host.outcomes, std::vector<TransferOutcome>{TransferOutcome::Cancelled});
    QVERIFY(rig.host.failures.empty());
    QVERIFY(!rig.port.isOpen());
    QVERIFY(!rig.host.pollRunning);
    QVERIFY(sameImage(built, rig.blocks));
    rig.write().timerStartTimer(); // a tick already due when the timer stopped
    QCOMPARE(rig.polls(), 2);

    // Once the handshake is answered there is no Cancel.
    Rig sending;
    sending.run(Handshake);
    QVERIFY(!sending.write().btnStornoClick());
    QVERIFY(sending.host.outcomes.empty());
    QVERIFY(sending.port.isOpen());
}

void TestWriteTransfer::writingNotComplete() {
    Rig rig;
    rig.port.results = {1, 0};
    rig.run("tick; tick");
    QCOMPARE(rig.host.writingNotComplete, 1);
    QVERIFY(!rig.host.pollRunning);
    QVERIFY(rig.host.cancelVisible);
    QCOMPARE(rig.write().phase(), TransferPhase::PollFailed);
    rig.run("tick; tick"); // no further poll
    QCOMPARE(rig.polls(), 2);
    QVERIFY(rig.host.outcomes.empty());

    // A late answer still starts the block phase.
    rig.run(Handshake);
    QCOMPARE(rig.step(), 1);
    QCOMPARE(rig.frames().size(), std::size_t(1));
    QVERIFY(!rig.host.cancelVisible);
    QVERIFY(!rig.write().btnStornoClick());
}

void TestWriteTransfer::pollRefused() {
    Rig rig;
    rig.port.results = {-1};
    rig.port.error = "Write error (5), Input/output error";
    rig.run("tick");
    QCOMPARE(rig.host.writingNotComplete, 0);
    QCOMPARE(rig.host.failures,
             std::vector<std::string>{"The connection to the dialer was lost while waiting for its answer: "
                                      "Write error (5), Input/output error"});
    QCOMPARE(rig.host.outcomes, std::vector<TransferOutcome>{TransferOutcome::Failed});
    QVERIFY(!rig.port.isOpen());
}

void TestWriteTransfer::silence_data() {
    QTest::addColumn<int>("confirmed");
    QTest::addColumn<QString>("partial");
    QTest::addColumn<QString>("message");

    QTest::newRow("after the handshake") << 0 << ""
                                         << "The dialer stopped answering at block 1 of 251.";
    QTest::newRow("at block 37") << 36 << ""
                                 << "The dialer stopped answering at block 37 of 251.";
    QTest::newRow("in the middle of an echo")
        << 250 << "0f 00*9"
        << "The dialer stopped answering at block 251 of 251 (10 bytes of its answer had come).";
}

void TestWriteTransfer::silence() {
    QFETCH(int, confirmed);
    QFETCH(QString, partial);
    QFETCH(QString, message);
    Rig rig;
    rig.run(Handshake);
    rig.confirm(confirmed);
    rig.run(partial.toStdString());
    QVERIFY(rig.host.silenceRunning);
    QCOMPARE(rig.host.silenceMs, SilenceTimeoutMs);
    rig.write().silenceTimedOut();
    QCOMPARE(rig.host.failures, std::vector<std::string>{message.toStdString()});
    QCOMPARE(rig.write().failure(), std::optional<std::string>(message.toStdString()));
    QCOMPARE(rig.host.outcomes, std::vector<TransferOutcome>{TransferOutcome::Failed});
    QVERIFY(!rig.port.isOpen());
    QVERIFY(!rig.write().isShown());
    QCOMPARE(rig.frames().size(), std::size_t(confirmed + 1));
}

void TestWriteTransfer::silenceTimerFollowsTheBytes() {
    Rig rig;
    rig.run("tick; 00*3");
    rig.write().silenceTimedOut(); // polling has no time-out: Cancel is there
    QVERIFY(rig.host.failures.empty());
    QCOMPARE(rig.host.silenceStarts, 0);
    rig.run("tick; 00*14 06 06");
    QCOMPARE(rig.host.silenceStarts, 2); // at the handshake, and after its event
    const auto echo = rig.echo();
    rig.port.receive({echo.begin(), echo.begin() + 4});
    rig.port.receive({echo.begin() + 4, echo.end()});
    QCOMPARE(rig.host.silenceStarts, 4); // every receive event starts it afresh
    QCOMPARE(rig.step(), 2);
}

void TestWriteTransfer::resendBound_data() {
    QTest::addColumn<int>("wrongBefore"); // wrong echoes of block 1 before a right one; -1: none
    QTest::addColumn<int>("wrong");       // then wrong echoes of the block being sent
    QTest::addColumn<bool>("failed");

    QTest::newRow("20 resends go on") << -1 << MaxResends << false;
    QTest::newRow("the 21st wrong echo ends it") << -1 << MaxResends + 1 << true;
    QTest::newRow("a right echo starts the count afresh") << MaxResends << MaxResends << false;
}

void TestWriteTransfer::resendBound() {
    QFETCH(int, wrongBefore);
    QFETCH(int, wrong);
    QFETCH(bool, failed);
    Rig rig;
    rig.run(Handshake);
    auto answerWrongly = [&rig](int times) {
        for (int i = 0; i < times; ++i) {
            auto answer = rig.echo();
            answer[0] ^= 1;
            rig.port.receive(answer);
            if (rig.host.quietRunning) { // a second wrong answer waits for a quiet line
                rig.host.quietRunning = false;
                rig.write().quietTimedOut();
            }
        }
    };
    int block = 1;
    if (wrongBefore >= 0) {
        answerWrongly(wrongBefore);
        rig.confirm(1);
        block = 2;
    }
    const std::size_t framesBefore = rig.frames().size();
    answerWrongly(wrong);
    QCOMPARE(rig.step(), block);
    if (!failed) {
        QCOMPARE(rig.frames().size(), framesBefore + std::size_t(wrong));
        QVERIFY(rig.host.outcomes.empty());
        return;
    }
    QCOMPARE(rig.frames().size(), framesBefore + std::size_t(MaxResends)); // sent 21 times in all
    QCOMPARE(rig.host.failures,
             std::vector<std::string>{"The dialer answered block 1 of 251 wrongly 21 times in a row."});
    QCOMPARE(rig.host.outcomes, std::vector<TransferOutcome>{TransferOutcome::Failed});
    QVERIFY(!rig.port.isOpen());
}

void TestWriteTransfer::portFailure_data() {
    QTest::addColumn<int>("confirmed"); // -1: still polling
    QTest::addColumn<QString>("message");

    QTest::newRow("while polling") << -1
                                   << "The connection to the dialer was lost while waiting for its answer: "
                                      "Resource error";
    QTest::newRow("at block 12")
        << 11 << "The connection to the dialer was lost at block 12 of 251: Resource error";
}

void TestWriteTransfer::portFailure() {
    QFETCH(int, confirmed);
    QFETCH(QString, message);
    Rig rig;
    rig.run("tick");
    if (confirmed >= 0) {
        rig.run(Handshake);
        rig.confirm(confirmed);
    }
    rig.port.pull("Resource error");
    QCOMPARE(rig.host.failures, std::vector<std::string>{message.toStdString()});
    QCOMPARE(rig.host.outcomes, std::vector<TransferOutcome>{TransferOutcome::Failed});
    QVERIFY(!rig.port.isOpen());
    QVERIFY(!rig.host.pollRunning);
    QVERIFY(!rig.host.silenceRunning);
}

void TestWriteTransfer::nothingResumesAFailedTransfer() {
    Rig rig;
    rig.run(Handshake);
    rig.confirm(5);
    rig.write().silenceTimedOut();
    const auto writes = rig.port.writes.size();
    // The port reopened (a port change) and the late echo arrives: the failed transfer stays ended.
    QVERIFY(!rig.port.open("ttyFAKE"));
    rig.confirm(1);
    rig.write().silenceTimedOut();
    QCOMPARE(rig.port.writes.size(), writes);
    QCOMPARE(rig.host.failures.size(), std::size_t(1));
    QCOMPARE(rig.host.outcomes.size(), std::size_t(1));
}

void TestWriteTransfer::bytesWithNoDialog() {
    // After Cancel while polling, bytes on a port opened by a port change follow the write rules.
    Rig cancelled;
    QVERIFY(cancelled.write().btnStornoClick());
    QVERIFY(!cancelled.port.open("ttyFAKE"));
    cancelled.run(Handshake);
    QCOMPARE(cancelled.step(), 1);
    QCOMPARE(cancelled.frames().size(), std::size_t(1));
    QCOMPARE(cancelled.host.outcomes.size(), std::size_t(1)); // no dialog involved

    // After a completed transfer an echo of block 251 again sends nothing past the image.
    Rig done;
    done.run(Handshake);
    done.confirm(BlockCount);
    QCOMPARE(done.step(), WriteEndStep);
    QVERIFY(!done.port.open("ttyFAKE"));
    const auto writes = done.port.writes.size();
    done.confirm(1);
    done.confirm(1);
    QCOMPARE(done.port.writes.size(), writes);
    QCOMPARE(done.step(), WriteEndStep);
}

void TestWriteTransfer::startFailures() {
    {
        Settings settings;
        ConfigImage blocks;
        LinkSession link(settings, blocks);
        settings.setText("editPOV1_1", "123");
        const auto error = link.startWrite(
            [] { return std::optional<std::string>("Specified device not found (COM9)."); }, SomeTime);
        QCOMPARE(error, std::optional<std::string>("Specified device not found (COM9)."));
        QCOMPARE(blocks[1].LenKind, 0); // nothing built
    }
    {
        Settings settings;
        ConfigImage blocks;
        LinkSession link(settings, blocks);
        FakeSerialPort port;
        settings.setText("spinINTERVAL", "abc");
        const auto error = link.startWrite([&] { return port.open("ttyFAKE"); }, SomeTime);
        QCOMPARE(error,
                 std::optional<std::string>(
                     "Status SMS interval in days (spinINTERVAL): 'abc' is not a valid integer value"));
        QVERIFY(port.isOpen()); // until the next reopen
    }
}

// How much of the echo counts, block kind by block kind (written out, not taken from the framing):
// a byte inside that length differing sends the block again, one past it does not.
void TestWriteTransfer::echoLengthOfEveryKind_data() {
    QTest::addColumn<int>("block");
    QTest::addColumn<int>("compared");
    QTest::newRow("number of 5 digits") << 1 << 6;
    QTest::newRow("number of 14 digits") << 65 << 15;
    QTest::newRow("empty number") << 2 << 16;
    QTest::newRow("list counts") << 185 << 16;
    QTest::newRow("parameters") << 186 << 16;
    QTest::newRow("first piece of a 2-character text") << 187 << 3;
    QTest::newRow("first piece of a 15-character text") << 195 << 16;
    QTest::newRow("first piece of a 40-character text") << 203 << 16;
    QTest::newRow("continuation piece") << 204 << 16;
    QTest::newRow("continuation piece past the text") << 210 << 16;
    QTest::newRow("empty text") << 211 << 16;
    QTest::newRow("clock") << 251 << 14;
}

void TestWriteTransfer::echoLengthOfEveryKind() {
    QFETCH(int, block);
    QFETCH(int, compared);
    for (int flip : {1, compared, compared + 1}) {
        if (flip > 16)
            continue;
        Rig rig([](Settings& s) {
            s.setText("editPOV1_1", "12345");              // block 1; block 2 stays empty
            s.setText("editPOV2_1", "12345678901234");     // block 65
            s.setText("memoSMSV1", "HI");                  // blocks 187-194
            s.setText("memoSMSV2", std::string(15, 'v'));  // 195-202
            s.setText("memoSMSNV1", std::string(40, 'n')); // 203-210; memoSMSNV2 (211) stays empty
        });
        rig.run(Handshake);
        rig.confirm(block - 1);
        QCOMPARE(rig.step(), block);
        auto answer = rig.echo();
        answer[std::size_t(flip - 1)] ^= 0x40;
        rig.port.receive(answer);
        QVERIFY2(rig.step() == (flip <= compared ? block : block + 1),
                 qPrintable(QString("byte %1").arg(flip)));
    }
}

// A transfer that ended with 20 resends of a block behind it does not pass them on to the next.
void TestWriteTransfer::resendCountStartsAfreshWithEachTransfer() {
    Rig rig;
    rig.run(Handshake);
    for (int i = 0; i < MaxResends; ++i) {
        auto answer = rig.echo();
        answer[0] ^= 1;
        rig.port.receive(answer);
        if (rig.host.quietRunning) { // a second wrong answer waits for a quiet line
            rig.host.quietRunning = false;
            rig.write().quietTimedOut();
        }
    }
    QCOMPARE(rig.write().resends(), MaxResends);
    rig.write().silenceTimedOut();
    QCOMPARE(rig.host.outcomes, std::vector<TransferOutcome>{TransferOutcome::Failed});

    const auto again = rig.link.startWrite(
        [&rig]() -> std::optional<std::string> {
            rig.port.close();
            rig.link.attachPort(&rig.port);
            return rig.port.open("ttyFAKE");
        },
        SomeTime);
    QVERIFY(!again);
    rig.write().FormShow(rig.host);
    rig.run(std::string("tick; ") + Handshake);
    auto answer = rig.echo();
    answer[0] ^= 1;
    rig.port.receive(answer);
    QCOMPARE(rig.write().resends(), 1);
    QCOMPARE(rig.host.outcomes.size(), std::size_t(1)); // still going
    rig.confirm(1);
    QCOMPARE(rig.step(), 2);
}

// The dialer's side of the write, written out: a poll of 0xAA every 500 ms, the handshake marked
// by 0x06 in bytes 15 and 16, 251 blocks on the gauge, 20 resends, 3 s of silence.
void TestWriteTransfer::protocolFacts() {
    QCOMPARE(int(WritePollByte), 0xAA);
    QCOMPARE(WritePollIntervalMs, 500);
    QCOMPARE(int(WriteHandshakeByte), 0x06);
    QCOMPARE(WriteGaugeMax, 251);
    QCOMPARE(MaxResends, 20);
    QCOMPARE(SilenceTimeoutMs, 10000);
    Rig rig;
    rig.run("tick");
    QCOMPARE(rig.port.writes, std::vector<FakeSerialPort::Bytes>{{0xAA}});
}

// Cancel in every phase: accepted while polling (before and after a tick) and after "Writing not
// complete!", closing the dialog and the port and stopping the poll; refused, changing nothing,
// once the blocks go out and after the end.
void TestWriteTransfer::cancelInEveryPhase_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("pollResult"); // what the port counts for each poll byte
    QTest::addColumn<bool>("accepted");
    QTest::newRow("shown, no tick yet") << "" << 1 << true;
    QTest::newRow("polling") << "tick; tick; 00*3" << 1 << true;
    QTest::newRow("after Writing not complete!") << "tick" << 0 << true;
    QTest::newRow("after Writing not complete!, bytes came") << "tick; 00*5" << 0 << true;
    QTest::newRow("sending blocks") << QString("tick; ") + Handshake << 1 << false;
}

void TestWriteTransfer::cancelInEveryPhase() {
    QFETCH(QString, script);
    QFETCH(int, pollResult);
    QFETCH(bool, accepted);
    Rig rig;
    rig.port.results = {pollResult};
    rig.run(script.toStdString());
    const std::size_t writes = rig.port.writes.size();
    QCOMPARE(rig.write().btnStornoClick(), accepted);
    if (accepted) {
        QCOMPARE(rig.host.outcomes, std::vector<TransferOutcome>{TransferOutcome::Cancelled});
        QVERIFY(!rig.port.isOpen());
        QVERIFY(!rig.host.pollRunning && !rig.host.silenceRunning);
        QVERIFY(!rig.write().isShown());
        QVERIFY(rig.host.failures.empty());
        rig.run("tick; tick");
        QCOMPARE(rig.port.writes.size(), writes);
    } else {
        QVERIFY(rig.host.outcomes.empty());
        QVERIFY(rig.port.isOpen());
        QVERIFY(rig.write().isShown());
    }
    // After the end Cancel does nothing.
    QVERIFY(!rig.write().btnStornoClick());
}

QTEST_GUILESS_MAIN(TestWriteTransfer)
#include "tst_writetransfer.moc"

// Line noise during the block phase. Steps, ';' between them: hex bytes (one receive event), "echo"
// (the right echo to the last frame), "half" and "rest" (its first 6 bytes, then the other 10),
// "bytewise" (the right echo, one byte an event), "noise" (20 bytes of 0x55), "quiet" (the quiet
// timer expires), "?quiet=MS" (it runs, at MS),
// "?idle" (it does not run).
void TestWriteTransfer::lineNoise_data() {
    QTest::addColumn<QString>("script"); // after the handshake answer
    QTest::addColumn<int>("step");       // the block being sent at the end
    QTest::addColumn<int>("frames");     // block frames sent
    QTest::addColumn<QString>("failure");

    const QString early = QString("?quiet=%1").arg(EarliestEchoMs);
    const QString gap = QString("?quiet=%1").arg(QuietGapMs);
    const QString stalled = QString("?quiet=%1").arg(StalledAnswerMs);
    QTest::newRow("rest of a long handshake answer dropped")
        << early + "; 33*4; " + early + "; quiet; ?idle; echo" << 2 << 2 << "";
    QTest::newRow("rest of a long handshake answer with the echo")
        << "33*4; echo; " + gap + "; quiet; echo" << 2 << 3 << "";
    QTest::newRow("echo inside the window") << "echo; ?idle" << 2 << 2 << "";
    QTest::newRow("stray byte before an echo") << "quiet; 55; echo; " + gap + "; quiet; echo" << 2 << 3 << "";
    QTest::newRow("stray byte after a confirmed echo")
        << "echo; 55; echo; " + gap + "; quiet; ?idle; echo" << 3 << 4 << "";
    QTest::newRow("noise goes on: the gap restarts")
        << "quiet; noise; noise; " + gap + "; 55; quiet; echo" << 2 << 3 << "";
    QTest::newRow("answer stalled short of 16 bytes")
        << "quiet; half; " + stalled + "; quiet; echo" << 2 << 3 << "";
    QTest::newRow("a stalled answer completed")
        << "quiet; half; " + stalled + "; rest; ?idle" << 2 << 2 << "";
    QTest::newRow("noise after every resend: the bound")
        << "quiet" + QString("; 55; echo; quiet").repeated(MaxResends + 1) << 1 << MaxResends + 1
        << "The dialer answered block 1 of 251 wrongly 21 times in a row.";
    QTest::newRow("a line that never goes quiet")
        << "quiet" + QString("; noise").repeated(MaxDroppedBytes / 20 + 1) << 1 << 1
        << "The dialer kept sending bytes that are not an echo at block 1 of 251.";
    QTest::newRow("a quiet expiry with nothing pending does nothing") << "quiet; quiet; echo" << 2 << 2 << "";
    // At the line speed the bytes come one an event: the stray byte and 15 of the echo make 16, and
    // its last byte would shift every answer after it.
    QTest::newRow("a stray byte, the echo byte by byte")
        << "quiet; 55; bytewise; bytewise; " + gap + "; quiet; echo" << 2 << 4 << "";
}

void TestWriteTransfer::lineNoise() {
    QFETCH(QString, script);
    QFETCH(int, step);
    QFETCH(int, frames);
    QFETCH(QString, failure);
    Rig rig;
    rig.run(Handshake);
    for (const QString& item : script.split(';')) {
        const std::string word = item.trimmed().toStdString();
        if (!rig.host.outcomes.empty())
            break;
        if (word == "echo" || word == "half" || word == "rest") {
            const auto echo = rig.echo();
            const auto cut = echo.begin() + 6;
            rig.port.receive(word == "echo"   ? echo
                             : word == "half" ? FakeSerialPort::Bytes(echo.begin(), cut)
                                              : FakeSerialPort::Bytes(cut, echo.end()));
        } else if (word == "bytewise") {
            for (const std::uint8_t b : rig.echo())
                rig.port.receive({b});
        } else if (word == "noise") {
            rig.port.receive(FakeSerialPort::Bytes(20, 0x55));
        } else if (word == "quiet") {
            rig.host.quietRunning = false; // a single shot: it stops as it fires
            rig.write().quietTimedOut();
        } else if (word == "?idle") {
            QVERIFY2(!rig.host.quietRunning, "the quiet timer runs");
        } else if (word.rfind("?quiet=", 0) == 0) {
            QVERIFY2(rig.host.quietRunning, "the quiet timer does not run");
            QCOMPARE(rig.host.quietMs, std::stoi(word.substr(7)));
        } else {
            rig.run(word);
        }
    }
    QCOMPARE(rig.step(), step);
    QCOMPARE(int(rig.frames().size()), frames);
    if (failure.isEmpty()) {
        QVERIFY(rig.host.failures.empty());
        QVERIFY(rig.port.isOpen());
    } else {
        QCOMPARE(rig.host.failures, std::vector<std::string>{failure.toStdString()});
        QCOMPARE(rig.host.outcomes, std::vector<TransferOutcome>{TransferOutcome::Failed});
        QVERIFY(!rig.host.quietRunning);
        QVERIFY(!rig.port.isOpen());
    }
}

// The bound on bytes dropped as noise holds for each answer, not for the transfer: a little noise
// in front of every block adds up to more than the bound and the write completes, an answer of
// exactly the bound is still dropped, and one byte more ends the transfer.
void TestWriteTransfer::noiseBoundIsPerAnswer() {
    Rig rig;
    rig.run(Handshake);
    rig.write().quietTimedOut();
    const int each = MaxDroppedBytes / BlockCount + 2;
    for (int n = 1; n <= BlockCount && rig.host.outcomes.empty(); ++n) {
        for (int sent = 0; sent < each; sent += 20) // as the port delivers them, at most 20 an event
            rig.port.receive(FakeSerialPort::Bytes(std::size_t(std::min(20, each - sent)), 0x55));
        rig.host.quietRunning = false;
        rig.write().quietTimedOut();
        rig.confirm(1);
    }
    QCOMPARE(rig.host.outcomes, std::vector<TransferOutcome>{TransferOutcome::Completed});
    QVERIFY(rig.write().droppedBytes() > MaxDroppedBytes);

    for (const int burst : {MaxDroppedBytes, MaxDroppedBytes + 1}) {
        Rig one;
        one.run(Handshake);
        one.write().quietTimedOut();
        for (int sent = 0; sent < burst; sent += 20)
            one.port.receive(FakeSerialPort::Bytes(std::size_t(std::min(20, burst - sent)), 0x55));
        QCOMPARE(one.host.failures.empty(), burst == MaxDroppedBytes);
        one.host.quietRunning = false;
        one.write().quietTimedOut();
        one.confirm(1);
        QCOMPARE(one.step() > 1, burst == MaxDroppedBytes);
    }
}

void TestWriteTransfer::noiseCounts() {
    // A whole transfer with a stray byte in front of every 20th echo completes, each costing one resend.
    Rig rig;
    rig.run(Handshake);
    rig.write().quietTimedOut();
    int strays = 0;
    for (int n = 1; n <= BlockCount && rig.host.outcomes.empty(); ++n) {
        if (n % 20 == 0) {
            rig.port.receive({0x55});
            rig.confirm(1);
            rig.host.quietRunning = false;
            rig.write().quietTimedOut();
            ++strays;
        }
        rig.confirm(1);
    }
    QCOMPARE(rig.host.outcomes, std::vector<TransferOutcome>{TransferOutcome::Completed});
    QCOMPARE(rig.write().noiseResends(), strays);
    QCOMPARE(rig.write().droppedBytes(), 17 * strays);
    QCOMPARE(int(rig.frames().size()), BlockCount + strays);
    QVERIFY(!rig.host.quietRunning);
}
