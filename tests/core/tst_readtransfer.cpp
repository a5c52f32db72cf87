// SPDX-License-Identifier: GPL-3.0-or-later
// The read transfer machine fed byte sequences and ticks: the handshake, frames whole and in
// pieces, the 257 acknowledgements, Cancel, "Writing not complete!", and how a stuck transfer ends;
// and a configuration written by the write machine comes back through the read machine.
#include "form/Clear.h"
#include "link/LinkSession.h"
#include "support/ByteScript.h"
#include "support/FakeSerialPort.h"
#include "support/FakeTransferHost.h"
#include "support/RandomForm.h"

#include <QtTest>

using namespace tarnel;
using namespace tarnel::test;

namespace {

// Plays a dialer's side of a transfer against the link code, with no hardware and no waiting. A
// Rig joins a LinkSession to a fake port and a fake dialog, starts a read and shows the dialog;
// scripts then deliver receive events and ticks, and the tests fire the quiet and silence
// time-outs by hand. Bytes on the port pass through the read transfer and come out as
// acknowledgements in port.writes, calls on the host and values in the settings, which is where
// the tests look. The handshake has to come before the frames.
const char* const Handshake = "00*9 60*5 00*2";
using Bytes = FakeSerialPort::Bytes;
using Memory = std::array<std::uint8_t, DialerMemorySize>;

// Builds the 18 bytes of one frame: the address with its high byte first, then 16 data bytes.
// Shorter data is filled up with zeros and longer data is cut, so data of the one byte 0f for
// address 0x0010 gives 00 10 0f and fifteen zeros.
Bytes frame(std::uint16_t address, const std::string& data) {
    Bytes out(FrameSize, 0);
    out[0] = std::uint8_t(address >> 8);
    out[1] = std::uint8_t(address & 0xFF);
    std::copy_n(data.begin(), std::min<std::size_t>(data.size(), FrameSize - 2), out.begin() + 2);
    return out;
}

// A number frame as the dialer keeps it: length byte, digits.
Bytes numberFrame(std::uint16_t address, const std::string& number) {
    // The number "22" becomes 02 32 32. With fewer than 15 digits the frame ends in 0x00, which
    // could also be the high byte of the next address, so many tests below have to let the line go
    // quiet before such a frame is taken.
    return frame(address, std::string(1, char(number.size())) + number);
}

// Brings one read from its start to the shown dialog. The order of the members matters: link is
// built on settings and blocks, and host on link's read transfer, so each is declared after what
// it uses. If the start fails, the dialog is not shown and startError keeps the reason.
struct Rig {
    Settings settings;
    ConfigImage blocks;
    LinkSession link{settings, blocks};
    FakeSerialPort port;
    FakeTransferHost host{link.readTransfer()};
    std::optional<std::string> startError;

    explicit Rig(bool afterWrite = false) {
        // The callback reopens the port for the session: close, attach to the link, open. An empty
        // result means that the port is open.
        startError = link.startRead(
            [this]() -> std::optional<std::string> {
                port.close();
                link.attachPort(&port);
                return port.open("ttyFAKE");
            },
            nullptr, afterWrite);
        if (!startError)
            link.readTransfer().FormShow(host);
    }
    ReadTransfer& read() { return link.readTransfer(); }
    int step() const { return link.state().TransferStep; }
    // Plays a script in order. A tick calls the poll timer's handler directly, whether or not the
    // host has polling running; any other step arrives as one receive event. The quiet timer is
    // not fired here.
    void run(const std::string& script) {
        for (const ScriptStep& s : parseScript(script)) {
            if (s.tick)
                read().timerStartTimer();
            else
                port.receive(s.bytes);
        }
    }
    // The dialer's answer in one receive event, then the line quiet (as it is until the next
    // acknowledgement).
    void answer(const Bytes& bytes) {
        port.receive(bytes);
        host.fireQuiet();
    }
    int polls() const {
        int n = 0;
        for (const auto& w : port.writes)
            n += w == Bytes{ReadPollByte};
        return n;
    }
    // The handshake and each frame taken get one acknowledgement, so the count is one more than
    // the frames: 3 after two frames.
    int acks() const {
        int n = 0;
        for (const auto& w : port.writes)
            n += w == Bytes{AckByte};
        return n;
    }
};

} // namespace

// Qt Test runs the private slots, feeding each test the rows of the slot with the same name and
// "_data" where there is one. The tests build their own Rig or session, so no state passes from
// one to the next.
class TestReadTransfer : public QObject {
    Q_OBJECT

private slots:
    void dialogShown();
    void programmingModeNotice_data();
    void programmingModeNotice();
    void handshake_data();
    void handshake();
    void framePieces_data();
    void framePieces();
    void strayBytesAroundAFrame_data();
    void strayBytesAroundAFrame();
    void answersThatCannotBeTold_data();
    void answersThatCannotBeTold();
    void lastByteCouldStartTheNextFrame();
    void noiseBound_data();
    void noiseBound();
    void framesOfOneAddress_data();
    void framesOfOneAddress();
    void framesInAnyOrder();
    void unreadableAddress_data();
    void unreadableAddress();
    void cancelWhilePolling();
    void writingNotComplete();
    void silence_data();
    void silence();
    void portFailure();
    void startResetsTheTextAssembly();
    void protocolFacts();
    void cancelInEveryPhase_data();
    void cancelInEveryPhase();
    void silenceTimerFollowsTheBytes();
    void writtenThenRead_data();
    void writtenThenRead();
};

void TestReadTransfer::programmingModeNotice_data() {
    QTest::addColumn<bool>("afterWrite");
    QTest::newRow("a read after a write") << true;
    QTest::newRow("a read on its own") << false;
}

// A read that checks a write just made asks for programming mode again once the dialer has not
// answered for 3 s of polls (12 ticks), once, and says so in the status line while it goes on polling.
void TestReadTransfer::programmingModeNotice() {
    QFETCH(bool, afterWrite);
    const std::string notice = "Put the dialer into programming mode again to check what it holds";
    Rig rig(afterWrite);
    // Eleven ticks are 2.75 s, just short of the limit, so the status must still be the first one.
    for (int tick = 1; tick < 12; ++tick)
        rig.run("tick");
    QCOMPARE(rig.host.status, std::string("Waiting for answer..."));
    QVERIFY(rig.host.notices.empty());
    // The notice is due at tick 12; ticks 13 and 14 show that it is not repeated and that polling
    // goes on, hence 14 polls and one notice.
    rig.run("tick; tick; tick");
    QCOMPARE(rig.polls(), 14);
    QCOMPARE(rig.host.status, afterWrite ? notice : std::string("Waiting for answer..."));
    QCOMPARE(rig.host.notices, afterWrite ? std::vector<std::string>{notice} : std::vector<std::string>{});
    rig.run(Handshake);
    QCOMPARE(rig.host.status, std::string("Reading data from dialer..."));

    // The next read starts over: a fresh count of ticks.
    Rig again(afterWrite);
    for (int tick = 1; tick < 12; ++tick)
        again.run("tick");
    QVERIFY(again.host.notices.empty());
}

void TestReadTransfer::dialogShown() {
    Rig rig;
    QVERIFY(!rig.startError);
    QVERIFY(rig.link.state().ReadMode);
    QVERIFY(rig.host.pollRunning);
    QCOMPARE(rig.host.pollIntervalMs, 250); // the machine sets the dialog's pace and scale
    QCOMPARE(rig.host.gaugeMax, 257);
    QVERIFY(rig.host.cancelVisible);
    QCOMPARE(rig.host.gauge, 0);
    QCOMPARE(rig.host.status, std::string("Waiting for answer..."));
    // The second tick throws away the three bytes that came after the first, which is why RxText
    // ends empty: bytes from before a poll are not joined to those after it.
    rig.run("tick; 00*3; tick");
    QCOMPARE(rig.port.writes, (std::vector<Bytes>{{ReadPollByte}, {ReadPollByte}}));
    QVERIFY(rig.link.state().RxText.empty());
}

void TestReadTransfer::handshake_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<int>("left"); // bytes left in RxText when not answered

    // clang-format off
    QTest::newRow("whole")                            << QString("tick; ") + Handshake      << true  << 0;
    QTest::newRow("before the first tick")            << Handshake                          << true  << 0;
    QTest::newRow("in pieces")                        << "tick; 00*9; 60*5; 00*2"           << true  << 0;
    // An answer is 16 bytes long; with 15 nothing is decided and they stay in RxText.
    QTest::newRow("15 bytes wait")                    << "tick; 00*9 60*5 00"               << false << 15;
    // The tick clears the first 12 bytes and only the 4 after it are left, although together they
    // would make a whole answer.
    QTest::newRow("straddling a tick is lost")        << "tick; 00*9 60*3; tick; 60*2 00*2" << false << 4;
    // Bytes are counted from 1, so the first 0x60 is byte 10. Sixteen bytes with a wrong one among
    // 10 to 14 are dropped whole, leaving RxText empty for a new answer.
    QTest::newRow("byte 10 wrong: discarded")         << "tick; 00*9 61 60*4 00*2"          << false << 0;
    QTest::newRow("byte 14 wrong: discarded")         << "tick; 00*9 60*4 00 00*2"          << false << 0;
    QTest::newRow("byte 11 wrong: discarded")         << "tick; 00*9 60 00 60*3 00*2"       << false << 0;
    QTest::newRow("byte 12 wrong: discarded")         << "tick; 00*9 60*2 5f 60*2 00*2"     << false << 0;
    QTest::newRow("byte 13 wrong: discarded")         << "tick; 00*9 60*3 e0 60 00*2"       << false << 0;
    QTest::newRow("discarded, then a fresh answer")   << "tick; 00*16; 00*9 60*5 00*2"      << true  << 0;
    // Here 32 bytes come in one event, and the good answer in the second half is dropped along
    // with the bad one. In the row above it comes as an event of its own and is taken.
    QTest::newRow("wrong with more in one event")     << "tick; 00*16 00*9 60*5 00*2"       << false << 0;
    QTest::newRow("other bytes not examined")         << "tick; ab*9 60*5 cd*2"             << true  << 0;
    // Of 26 bytes the first 20 are kept, and the 16 that make the answer lie within them.
    QTest::newRow("over 20 bytes: the first 20 kept") << "tick; 00*9 60*5 00*2 ff*10"       << true  << 0;
    // clang-format on
}

void TestReadTransfer::handshake() {
    QFETCH(QString, script);
    QFETCH(bool, answered);
    QFETCH(int, left);
    Rig rig;
    rig.run(script.toStdString());
    // An accepted handshake changes everything together: step 1, one acknowledgement, polling and
    // Cancel off, the silence timer on. Without one, none of this may happen.
    QCOMPARE(rig.step(), answered ? 1 : 0);
    QCOMPARE(rig.acks(), answered ? 1 : 0);
    QCOMPARE(rig.host.pollRunning, !answered);
    QCOMPARE(rig.host.cancelVisible, !answered);
    QCOMPARE(rig.host.silenceRunning, answered);
    QCOMPARE(rig.link.state().RxText.size(), left);
    if (answered) {
        QCOMPARE(rig.host.gauge, 1);
        QCOMPARE(rig.host.status, std::string("Reading data from dialer..."));
        QCOMPARE(rig.link.state().TxFrame[0], AckByte);
    }
}

void TestReadTransfer::framePieces_data() {
    QTest::addColumn<QList<int>>(
        "pieces");                    // sizes of the receive events carrying the frame (and one more byte)
    QTest::addColumn<bool>("atOnce"); // taken at its 18th byte
    QTest::addColumn<bool>("taken");  // taken once the line is quiet

    QTest::newRow("whole") << QList<int>{18} << true << true;
    QTest::newRow("16 then 2") << QList<int>{16, 2} << true << true;
    QTest::newRow("17 then 1") << QList<int>{17, 1} << true << true;
    QTest::newRow("byte by byte") << QList<int>(18, 1) << true << true;
    QTest::newRow("16 only") << QList<int>{16} << false << false;
    QTest::newRow("17 only") << QList<int>{17} << false << false;
    // A stray byte behind the frame: the frame is told apart once the line is quiet.
    QTest::newRow("19 in one event") << QList<int>{19} << false << true;
    QTest::newRow("10 then 9") << QList<int>{10, 9} << false << true;
}

void TestReadTransfer::framePieces() {
    QFETCH(QList<int>, pieces);
    QFETCH(bool, atOnce);
    QFETCH(bool, taken);
    Rig rig;
    rig.run(Handshake);
    // Taking block 0x0000 makes 0x0010 the next one expected. The frame ends in 0x00 and so waits
    // for the quiet line; the 2 acknowledgements are the handshake's and its own.
    rig.port.receive(numberFrame(0x0000, "7"));
    rig.host.fireQuiet();
    QCOMPARE(rig.acks(), 2);
    // Its last byte is not the block's high byte (0x00), so nothing could be following it.
    Bytes bytes = frame(0x0010, std::string("\x05"
                                            "12345") +
                                    std::string(10, '9'));
    // The 0x44 is the nineteenth byte, the stray one; rows whose pieces add up to 18 or fewer do
    // not send it.
    bytes.resize(FrameSize + 1, 0x44);
    std::size_t at = 0;
    for (int size : pieces) {
        QCOMPARE(rig.acks(), 2); // nothing before the 18th byte
        rig.port.receive({bytes.begin() + long(at), bytes.begin() + long(at) + size});
        at += std::size_t(size);
    }
    QCOMPARE(rig.acks(), atOnce ? 3 : 2);
    // With 16 or 17 bytes there is no frame yet that a quiet line could confirm, so the quiet
    // timer is not started.
    QCOMPARE(rig.host.quietRunning, !atOnce && taken);
    rig.host.fireQuiet();
    QCOMPARE(rig.acks(), taken ? 3 : 2);
    // The handshake is step 1 and each frame adds one, so two frames give 3 and a short second
    // answer leaves 2.
    QCOMPARE(rig.step(), taken ? 3 : 2);
    QCOMPARE(rig.settings.text("editPOV1_2"), std::string(taken ? "12345" : ""));
    QCOMPARE(rig.read().droppedBytes(), taken && !atOnce ? 1 : 0);
    if (taken)
        QCOMPARE(rig.host.gauge, 3);
    QVERIFY(rig.host.outcomes.empty());
}

// The frame the dialer sent, with stray bytes before, after or around it, in one receive event or
// byte by byte: it is taken as sent once the line is quiet, and the read goes on from the next block.
void TestReadTransfer::strayBytesAroundAFrame_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<bool>("byteByByte");
    // The length is given because a zero byte would end the literal. In front of the frame the
    // zeros read as address 0x0000, a block already taken, so the frame can only start at the 00
    // 10 at offset 2.
    QTest::newRow("two in front") << QByteArray("\x00\x00", 2) << QByteArray() << false;
    QTest::newRow("two in front, one by one") << QByteArray("\x00\x00", 2) << QByteArray() << true;
    QTest::newRow("one in front") << QByteArray("\x55") << QByteArray() << true;
    QTest::newRow("two behind") << QByteArray() << QByteArray("\x00\x00", 2) << false;
    // The 00 10 behind the frame is the expected address once more, but no 16 data bytes follow
    // it, so it does not count as a second candidate.
    QTest::newRow("three around") << QByteArray("\xff") << QByteArray("\x00\x10", 2) << true;
    QTest::newRow("seventeen in front") << QByteArray(17, '\xff') << QByteArray() << false;
}

void TestReadTransfer::strayBytesAroundAFrame() {
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QFETCH(bool, byteByByte);
    Rig rig;
    rig.run(Handshake);
    rig.answer(numberFrame(0x0000, "1"));
    Bytes bytes(before.begin(), before.end());
    const Bytes sent = numberFrame(0x0010, "0905123456");
    bytes.insert(bytes.end(), sent.begin(), sent.end());
    bytes.insert(bytes.end(), after.begin(), after.end());
    if (byteByByte)
        for (std::uint8_t b : bytes)
            rig.port.receive(Bytes{b});
    else
        rig.port.receive(bytes);
    rig.host.fireQuiet();
    QVERIFY2(rig.host.failures.empty(), rig.host.failures.empty() ? "" : rig.host.failures[0].c_str());
    QCOMPARE(rig.settings.text("editPOV1_2"), std::string("0905123456"));
    QCOMPARE(rig.read().framesTaken(), 2);
    QCOMPARE(rig.read().droppedBytes(), int(before.size() + after.size()));
    // Nothing of the last answer may be left over, or this frame would start at the wrong byte.
    // Three frames after the handshake give step 4.
    rig.answer(numberFrame(0x0020, "3"));
    QCOMPARE(rig.settings.text("editPOV1_3"), std::string("3"));
    QCOMPARE(rig.step(), 4);
}

// An answer that cannot be told from line noise ends the read, saying how many frames it took and
// the address it expected next; nothing of it is applied.
void TestReadTransfer::answersThatCannotBeTold_data() {
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("why");
    const Bytes f = numberFrame(0x0010, "22");
    const QByteArray real(reinterpret_cast<const char*>(f.data()), qsizetype(f.size()));
    // The bytes begin 00 10 00 10 02 32 32: a frame of block 0x0010 can be read from offset 0 and
    // from offset 2, and nothing tells which one the dialer meant.
    QTest::newRow("the next address in front of the frame")
        << QByteArray("\x00\x10", 2) + real
        << "20 bytes came, holding 2 frames that could each be the one expected";
    // 2 + 15 + 18 = 35 bytes, with the two candidates at offsets 0 and 17.
    QTest::newRow("seventeen bytes of noise that start with the next address")
        << QByteArray("\x00\x10", 2) + QByteArray(15, '\xff') + real
        << "35 bytes came, holding 2 frames that could each be the one expected";
    QTest::newRow("two frames of the next block")
        << real + real << "36 bytes came, holding 2 frames that could each be the one expected";
    QTest::newRow("no frame of a block to come")
        << QByteArray(20, '\xff') << "20 bytes came, none of them a frame of a block still to come";
    // The temporary frame lives until the end of the statement, and QByteArray has copied its 18
    // bytes by then.
    QTest::newRow("a block taken before")
        << QByteArray(reinterpret_cast<const char*>(numberFrame(0x0000, "9").data()), 18)
        << "the dialer sent the block of address 0x0000 again";
    // The 18 bytes behind the expected frame are a whole frame by themselves, so they are not
    // dropped as noise, even though block 0x0000 has been taken.
    QTest::newRow("a second whole frame")
        << real + QByteArray(reinterpret_cast<const char*>(numberFrame(0x0000, "9").data()), 18)
        << "36 bytes came, holding a second frame (from address 0x0000)";
}

void TestReadTransfer::answersThatCannotBeTold() {
    QFETCH(QByteArray, answer);
    QFETCH(QString, why);
    Rig rig;
    rig.run(Handshake);
    rig.answer(numberFrame(0x0000, "1"));
    rig.answer(Bytes(answer.begin(), answer.end()));
    QCOMPARE(rig.host.failures,
             std::vector<std::string>{"The read stopped at frame 2 of 256 (1 taken, the next expected from "
                                      "address 0x0010): " +
                                      why.toStdString() + "; the transfer was stopped."});
    QCOMPARE(rig.host.outcomes, std::vector<TransferOutcome>{TransferOutcome::Failed});
    QCOMPARE(rig.settings.text("editPOV1_2"), std::string());
    // The handshake's and the first frame's: an answer that ends the read is not acknowledged.
    QCOMPARE(rig.acks(), 2);
    QVERIFY(!rig.port.isOpen());
}

// A frame whose last byte is the next block's high byte may be 17 bytes of noise in front of the
// real frame: it waits a moment for more, and is taken when none comes.
void TestReadTransfer::lastByteCouldStartTheNextFrame() {
    Rig rig;
    rig.run(Handshake);
    // The zero is added as a char, since as a string literal it would be empty. It equals the high
    // byte of 0x0000, the address expected here, so the 17 bytes before it could still be noise.
    Bytes f = frame(0x0000, std::string(15, '\x01') + '\x00');
    rig.port.receive(f);
    QCOMPARE(rig.acks(), 1);
    QVERIFY(rig.host.quietRunning);
    QCOMPARE(rig.host.quietMs, FrameContinuationMs);
    rig.host.fireQuiet();
    QCOMPARE(rig.acks(), 2);
    QCOMPARE(rig.read().framesTaken(), 1);
}

// A line that never goes quiet still ends; below the bound every answer's noise is dropped, so
// a little noise in front of every frame adds up to more than the bound and the read completes.
void TestReadTransfer::noiseBound_data() {
    QTest::addColumn<int>("noisePerFrame");
    QTest::addColumn<bool>("oneAnswer");
    QTest::addColumn<bool>("completes");
    // The quotient is rounded down, so adding 2 puts the sum over 256 frames past MaxDroppedBytes.
    // The read completes all the same, because the bound is held against one answer at a time.
    QTest::newRow("a little in front of every frame")
        << MaxDroppedBytes / ReadFrameCount + 2 << false << true;
    QTest::newRow("all in one answer, at the bound") << MaxDroppedBytes << true << true;
    QTest::newRow("all in one answer, past the bound") << MaxDroppedBytes + 1 << true << false;
}

void TestReadTransfer::noiseBound() {
    QFETCH(int, noisePerFrame);
    QFETCH(bool, oneAnswer);
    QFETCH(bool, completes);
    Rig rig;
    rig.run(Handshake);
    // The loop ends with the first outcome, so a failed read is not fed the remaining frames.
    for (int n = 0; n < ReadFrameCount && rig.host.outcomes.empty(); ++n) {
        const Bytes f = frame(std::uint16_t(n * 16), "\x0f");
        if (!oneAnswer || n == 1) {
            // The noise comes in events of at most 8 bytes, so 10 bytes arrive as 8 and 2. In the
            // rows with one noisy answer it comes only in front of the second frame.
            for (int k = 0; k < noisePerFrame; k += 8)
                rig.port.receive(Bytes(std::size_t(std::min(8, noisePerFrame - k)), 0xFF));
        }
        rig.answer(f);
    }
    if (completes) {
        QCOMPARE(rig.host.outcomes, std::vector<TransferOutcome>{TransferOutcome::Completed});
        // With a little noise per frame the total has to exceed the bound, or the row would not
        // show that the count against it starts afresh with each answer.
        QVERIFY(rig.read().droppedBytes() >= (oneAnswer ? MaxDroppedBytes : MaxDroppedBytes + 1));
    } else {
        QCOMPARE(rig.host.outcomes, std::vector<TransferOutcome>{TransferOutcome::Failed});
        QVERIFY(QString::fromStdString(rig.host.failures.at(0))
                    .contains("kept sending bytes that are not one frame"));
        // The first frame came without noise and was taken; the second answer is the one that
        // failed.
        QCOMPARE(rig.read().framesTaken(), 1);
    }
}

// Each block once: a second frame of a block already read ends the read, whatever address inside
// the block it comes from (it used to be counted, and 256 frames of one block completed a read).
void TestReadTransfer::framesOfOneAddress_data() {
    QTest::addColumn<int>("second");
    QTest::newRow("the same address") << int(ListCountsAddress);
    // A block is 16 bytes long, so an address 5 further on still falls into the same one.
    QTest::newRow("an address inside the block") << int(ListCountsAddress + 5);
}

void TestReadTransfer::framesOfOneAddress() {
    QFETCH(int, second);
    Rig rig;
    rig.run(std::string("tick; ") + Handshake);
    rig.answer(frame(ListCountsAddress, "\x05\x05\x05"));
    QCOMPARE(rig.host.gauge, 2);
    rig.answer(frame(std::uint16_t(second), "\x05\x05\x05"));
    QCOMPARE(rig.acks(), 2);
    // Four hex digits and the closing zero fit the 8 bytes. The message names the address as the
    // dialer sent it, not the start of its block, and gives the lowest block not yet read, 0x0000,
    // as the next expected.
    char address[8];
    std::snprintf(address, sizeof address, "%04X", second);
    QCOMPARE(rig.host.failures,
             std::vector<std::string>{"The read stopped at frame 2 of 256 (1 taken, the next expected from "
                                      "address 0x0000): the dialer sent the block of address 0x" +
                                      std::string(address) + " again; the transfer was stopped."});
    QCOMPARE(rig.host.outcomes, std::vector<TransferOutcome>{TransferOutcome::Failed});
}

void TestReadTransfer::framesInAnyOrder() {
    Rig rig;
    rig.run(Handshake);
    // The addresses run from 0x0FF0 down to 0x0000, so the lowest block still missing is 0x0000
    // until the last frame. The order does not matter as long as each block comes once.
    for (int n = ReadFrameCount - 1; n >= 0; --n) {
        const auto address = std::uint16_t(n * 16);
        rig.answer(n == 0 ? numberFrame(address, "0421") : frame(address, "\x0f"));
    }
    QCOMPARE(rig.host.outcomes, std::vector<TransferOutcome>{TransferOutcome::Completed});
    QCOMPARE(rig.settings.text("editPOV1_1"), std::string("0421"));
}

void TestReadTransfer::unreadableAddress_data() {
    QTest::addColumn<int>("address");
    QTest::addColumn<QString>("shown");
    // The address lies in the last block, 0x0FF0, but 16 bytes from there would reach 0x1009, past
    // the 4096 bytes that 256 blocks cover.
    QTest::newRow("0x0FFA") << 0x0FFA << "4090 (0x0FFA)";
    QTest::newRow("0x0FFF") << 0x0FFF << "4095 (0x0FFF)";
    QTest::newRow("0xFFFF") << 0xFFFF << "65535 (0xFFFF)";
}

void TestReadTransfer::unreadableAddress() {
    QFETCH(int, address);
    QFETCH(QString, shown);
    Rig rig;
    rig.run(Handshake);
    rig.answer(numberFrame(0x0000, "777"));
    rig.answer(frame(0x0F80, "\x03xyz"));
    rig.answer(frame(0x0F00, "\x03uvw"));
    QCOMPARE(rig.acks(), 4);
    // The literal is split because a, b and c are hex digits and would be read as part of the
    // escape; the x and u in the frames above are not.
    rig.answer(frame(std::uint16_t(address), "\x03"
                                             "abc"));
    // Still the handshake and three frames: the refused one gets no acknowledgement.
    QCOMPARE(rig.acks(), 4);
    // The next address expected is the lowest block not read, 0x0010, although the last frame
    // taken was that of 0x0F00.
    QCOMPARE(rig.host.failures,
             std::vector<std::string>{"The read stopped at frame 4 of 256 (3 taken, the next expected from "
                                      "address 0x0010): the dialer sent address " +
                                      shown.toStdString() +
                                      ", which the programmer cannot take; the transfer was stopped."});
    QCOMPARE(rig.host.outcomes, std::vector<TransferOutcome>{TransferOutcome::Failed});
    QVERIFY(!rig.port.isOpen());
    // The settings stay as the frames so far made them.
    QCOMPARE(rig.settings.text("editPOV1_1"), std::string("777"));
    QCOMPARE(rig.settings.text("memoSMSVYP2"), std::string("xyz"));
    QCOMPARE(rig.settings.text("memoSMSVYP1"), std::string("uvw"));
}

void TestReadTransfer::cancelWhilePolling() {
    Rig rig;
    // Only 12 of the 16 handshake bytes have come, so the machine is still polling and Cancel is
    // accepted.
    rig.run("tick; 00*9 60*3");
    QVERIFY(rig.read().btnStornoClick());
    QCOMPARE(rig.host.outcomes, std::vector<TransferOutcome>{TransferOutcome::Cancelled});
    QVERIFY(!rig.port.isOpen());
    QVERIFY(!rig.host.pollRunning);
    // An empty text means no difference: the cancelled read leaves the settings as a new Settings
    // object has them.
    QCOMPARE(storedSettingsDifference(Settings(), rig.settings), std::string());

    Rig receiving;
    receiving.run(Handshake);
    QVERIFY(!receiving.read().btnStornoClick());
    QVERIFY(receiving.host.outcomes.empty());
}

void TestReadTransfer::writingNotComplete() {
    Rig rig;
    // A result of 0 means that the port took nothing of the poll byte, which brings up the
    // message.
    rig.port.results = {0};
    rig.run("tick");
    QCOMPARE(rig.host.writingNotComplete, 1);
    QVERIFY(!rig.host.pollRunning);
    QVERIFY(rig.host.cancelVisible);
    // The tick's handler is called although polling has stopped, and it must send nothing itself.
    // The one write counted is the failed poll.
    rig.run("tick");
    QCOMPARE(rig.port.writes.size(), std::size_t(1));
    rig.run(Handshake); // a late answer is still acknowledged
    QCOMPARE(rig.acks(), 1);
    QCOMPARE(rig.step(), 1);
    QVERIFY(!rig.host.cancelVisible);
    // The first frame after the handshake need not be that of block 0x0000.
    rig.answer(numberFrame(0x0400, "55"));
    QCOMPARE(rig.settings.text("editPOV2_1"), std::string("55"));
}

void TestReadTransfer::silence_data() {
    QTest::addColumn<int>("frames");
    QTest::addColumn<int>("partial");
    QTest::addColumn<QString>("message");
    QTest::newRow("after the handshake") << 0 << 0 << "The dialer stopped sending at frame 1 of 256.";
    QTest::newRow("at frame 12") << 11 << 0 << "The dialer stopped sending at frame 12 of 256.";
    // After 255 frames the 256th is awaited, and 17 bytes are one short of it; the message counts
    // them.
    QTest::newRow("in the middle of a frame")
        << 255 << 17 << "The dialer stopped sending at frame 256 of 256 (17 bytes of its answer had come).";
}

void TestReadTransfer::silence() {
    QFETCH(int, frames);
    QFETCH(int, partial);
    QFETCH(QString, message);
    Rig rig;
    rig.run(Handshake);
    for (int n = 0; n < frames; ++n)
        rig.answer(frame(std::uint16_t(n * 16), "\x0f"));
    // With 0 the event carries no bytes, and the message comes without the part in brackets.
    rig.port.receive(Bytes(std::size_t(partial), 0x01));
    QCOMPARE(rig.host.silenceMs, SilenceTimeoutMs);
    rig.read().silenceTimedOut();
    QCOMPARE(rig.host.failures, std::vector<std::string>{message.toStdString()});
    QCOMPARE(rig.host.outcomes, std::vector<TransferOutcome>{TransferOutcome::Failed});
    QVERIFY(!rig.port.isOpen());
}

void TestReadTransfer::portFailure() {
    Rig rig;
    rig.run(Handshake);
    rig.answer(numberFrame(0x0000, "1"));
    // The port fails by itself while frame 2 is awaited. What frame 1 brought stays in the
    // settings, as the last check shows.
    rig.port.pull("Resource error");
    QCOMPARE(
        rig.host.failures,
        std::vector<std::string>{"The connection to the dialer was lost at frame 2 of 256: Resource error"});
    QCOMPARE(rig.host.outcomes, std::vector<TransferOutcome>{TransferOutcome::Failed});
    QVERIFY(!rig.port.isOpen());
    QCOMPARE(rig.settings.text("editPOV1_1"), std::string("1"));
}

void TestReadTransfer::startResetsTheTextAssembly() {
    Settings settings;
    ConfigImage blocks;
    LinkSession link(settings, blocks);
    // Values such as an unfinished text could leave behind; carried into the next read they would
    // mix with its first text.
    link.applier().SmsAssembly = "left over";
    link.applier().SmsRemaining = 40;
    link.applier().SmsLastBlock = 3;
    // When the port cannot be opened, the callback's error comes back unchanged. ReadMode is set
    // all the same, but the reset of the text assembly is not reached.
    const auto error =
        link.startRead([] { return std::optional<std::string>("Specified device not found (ttyX)."); });
    QCOMPARE(error, std::optional<std::string>("Specified device not found (ttyX)."));
    QVERIFY(link.state().ReadMode);
    QCOMPARE(link.applier().SmsAssembly, std::string("left over")); // nothing else happens

    // The empty result counts as an opened port. No port is attached, since only the reset is
    // looked at.
    QVERIFY(!link.startRead([] { return std::optional<std::string>(); }));
    QCOMPARE(link.applier().SmsAssembly, std::string());
    QCOMPARE(link.applier().SmsRemaining, 0);
    QCOMPARE(link.applier().SmsLastBlock, 0);
}

void TestReadTransfer::writtenThenRead_data() {
    QTest::addColumn<int>("seed");
    // The seed is part of the row's name, so a failure tells which form to build again.
    for (int seed : {11, 12, 13, 14})
        QTest::newRow(qPrintable(QString("random form %1").arg(seed))) << seed;
}

void TestReadTransfer::writtenThenRead() {
    QFETCH(int, seed);
    // One session, as the window has: a write transfer into a dialer memory, then a read of it
    // into a cleared form.
    Settings settings;
    randomForm(settings, std::uint32_t(seed));
    // The copy has to be made before the session runs, since settings itself is cleared and filled
    // again; the read must bring back exactly this.
    const Settings written = settings;
    ConfigImage blocks;
    LinkSession link(settings, blocks);
    FakeSerialPort port;
    // Used for both transfers, so the port is closed and opened afresh between the write and the
    // read.
    auto reopen = [&]() -> std::optional<std::string> {
        port.close();
        link.attachPort(&port);
        return port.open("ttyFAKE");
    };
    Memory memory{};

    FakeTransferHost sendDialog(link.writeTransfer());
    QVERIFY(!link.startWrite(reopen, ClockTime{2027, 1, 2, 3, 4}));
    link.writeTransfer().FormShow(sendDialog);
    // The write's handshake differs from the read's: 16 bytes of which the last two are 06.
    port.receive(parseScript("00*14 06 06")[0].bytes);
    // Acts as the dialer: takes the last frame written, stores its data under its address and
    // sends the 16 data bytes back, on which the write goes on. The size is checked first because
    // 18 bytes are then copied out of that write.
    while (sendDialog.outcomes.empty()) {
        QCOMPARE(port.writes.back().size(), std::size_t(FrameSize));
        TransmitArea f{};
        std::copy_n(port.writes.back().begin(), FrameSize, f.begin());
        const int address = f[0] << 8 | f[1];
        // A frame addressed beyond the memory is echoed but not stored, as copying it would run
        // past the array.
        if (address < DialerMemorySize)
            std::copy(f.begin() + 2, f.end(), memory.begin() + address);
        port.receive(Bytes(f.begin() + 2, f.end()));
    }
    QCOMPARE(sendDialog.outcomes, std::vector<TransferOutcome>{TransferOutcome::Completed});

    // With the form emptied, whatever matches at the end must have come in through the read.
    clearSettings(settings);
    FakeTransferHost readDialog(link.readTransfer());
    QVERIFY(!link.startRead(reopen));
    link.readTransfer().FormShow(readDialog);
    port.receive(parseScript(Handshake)[0].bytes);
    for (int n = 0; n < ReadFrameCount; ++n) {
        // Block n holds the 16 bytes from n * 16, up to 4080 to 4095 for n = 255. The quiet timer
        // is fired after each because a block's last byte may equal the high byte of the next
        // address.
        port.receive(
            frame(std::uint16_t(n * 16), std::string(memory.begin() + n * 16, memory.begin() + n * 16 + 16)));
        readDialog.fireQuiet();
    }
    QCOMPARE(readDialog.outcomes, std::vector<TransferOutcome>{TransferOutcome::Completed});
    QVERIFY(readDialog.failures.empty());
    QCOMPARE(storedSettingsDifference(written, settings), std::string());
}

// The dialer's side of the read, written out: a poll of 0x60 every 250 ms, the handshake marked by
// 0x60 in bytes 10 to 14, 0x1F to acknowledge, 256 frames and 257 acknowledgements on the gauge.
void TestReadTransfer::protocolFacts() {
    // Tests that use the constants by name would follow a changed value without failing; these
    // comparisons with plain numbers would not.
    QCOMPARE(int(ReadPollByte), 0x60);
    QCOMPARE(ReadPollIntervalMs, 250);
    QCOMPARE(int(ReadHandshakeByte), 0x60);
    QCOMPARE(int(AckByte), 0x1F);
    QCOMPARE(ReadFrameCount, 256);
    QCOMPARE(ReadGaugeMax, 257);
    Rig rig;
    rig.run("tick");
    QCOMPARE(rig.port.writes, std::vector<Bytes>{{0x60}});
}

// Cancel in every phase: accepted while polling and after "Writing not complete!", closing the
// dialog and the port; refused once frames come in.
void TestReadTransfer::cancelInEveryPhase_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("pollResult");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("shown, no tick yet") << "" << 1 << true;
    QTest::newRow("polling") << "tick; tick; 00*3" << 1 << true;
    QTest::newRow("after Writing not complete!") << "tick" << 0 << true;
    QTest::newRow("after Writing not complete!, bytes came") << "tick; 00*5" << 0 << true;
    QTest::newRow("receiving frames") << QString("tick; ") + Handshake << 1 << false;
}

void TestReadTransfer::cancelInEveryPhase() {
    QFETCH(QString, script);
    QFETCH(int, pollResult);
    QFETCH(bool, accepted);
    Rig rig;
    // With 1 the poll byte goes out; with 0 it does not, and the row reaches the state after
    // "Writing not complete!".
    rig.port.results = {pollResult};
    rig.run(script.toStdString());
    // Counted before Cancel, so that the two ticks after it can be shown to send nothing more.
    const std::size_t writes = rig.port.writes.size();
    QCOMPARE(rig.read().btnStornoClick(), accepted);
    if (accepted) {
        QCOMPARE(rig.host.outcomes, std::vector<TransferOutcome>{TransferOutcome::Cancelled});
        QVERIFY(!rig.port.isOpen());
        QVERIFY(!rig.host.pollRunning && !rig.host.silenceRunning);
        QVERIFY(!rig.read().isShown());
        rig.run("tick; tick");
        QCOMPARE(rig.port.writes.size(), writes);
    } else {
        QVERIFY(rig.host.outcomes.empty());
        QVERIFY(rig.port.isOpen());
    }
    // Refused in both cases: either the first Cancel has closed the dialog, or frames are still
    // being received.
    QVERIFY(!rig.read().btnStornoClick());
}

// The silence timer starts at the handshake and afresh with every receive event after it, also
// one in the middle of a frame; polling has no time-out.
void TestReadTransfer::silenceTimerFollowsTheBytes() {
    Rig rig;
    rig.run("tick; 00*3");
    // Called by hand while polling, the time-out must do nothing, and the timer has not been
    // started yet.
    rig.read().silenceTimedOut();
    QVERIFY(rig.host.failures.empty());
    QCOMPARE(rig.host.silenceStarts, 0);
    // The tick clears the three early bytes, which would otherwise shift the handshake out of
    // place.
    rig.run(std::string("tick; ") + Handshake);
    const int afterHandshake = rig.host.silenceStarts;
    QVERIFY(afterHandshake >= 1);
    const Bytes f = numberFrame(0x0000, "12");
    for (std::size_t i = 0; i < f.size(); ++i) {
        rig.port.receive(Bytes{f[i]});
        // Byte i is event number i + 1 and restarts the timer exactly once, so the 18 bytes of the
        // frame add 18 starts.
        QCOMPARE(rig.host.silenceStarts, afterHandshake + int(i) + 1);
        QVERIFY(rig.host.silenceRunning);
    }
    rig.host.fireQuiet();
    QCOMPARE(rig.settings.text("editPOV1_1"), std::string("12"));
}

// Provides a QCoreApplication without a GUI. The tests do not wait for the event loop, as ticks
// and time-outs are called directly.
QTEST_GUILESS_MAIN(TestReadTransfer)
#include "tst_readtransfer.moc"
