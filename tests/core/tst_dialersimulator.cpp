// SPDX-License-Identifier: GPL-3.0-or-later
// The simulated dialer: both protocols, its memory and file, line pacing, and every fault.
#include "sim/DialerSimulator.h"

#include <QTemporaryDir>
#include <QtTest>

#include <fstream>

using namespace tarnel;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Drops the send times and keeps the values, for tests that care only about what is answered.
Bytes values(const std::vector<WireByte>& out) {
    Bytes b;
    for (const WireByte& w : out)
        b.push_back(w.value);
    return b;
}

// A block frame with distinct data bytes: address, then seed, seed + 1, ...
Bytes blockFrame(int address, int seed) {
    // The address goes first, high byte before low. The data wraps after 0xFF through the cast to
    // eight bits.
    Bytes f{static_cast<std::uint8_t>(address >> 8), static_cast<std::uint8_t>(address & 0xFF)};
    for (int i = 0; i < 16; ++i)
        f.push_back(static_cast<std::uint8_t>(seed + i));
    return f;
}

// The i / 256 term makes the pages differ, since i * 7 alone repeats every 256 bytes. Each of the
// 256 blocks starts with a different byte, for example 112 in block 1 and 1 in block 16 (counted
// from 0), so a block that is stored or sent from the wrong place is noticed.
DialerSimulator::Memory patternMemory() {
    DialerSimulator::Memory m{};
    for (std::size_t i = 0; i < m.size(); ++i)
        m[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
    return m;
}

// The pointer leads into the optional's own string, so the optional has to outlive its use.
const char* message(const std::optional<std::string>& error) {
    return error ? error->c_str() : "";
}

// Judged by the last two bytes, so extra bytes in front of a handshake do not make it invalid.
bool writeHandshakeValid(const Bytes& answer) {
    return answer.size() >= 16 && answer[answer.size() - 2] == 0x06 && answer[answer.size() - 1] == 0x06;
}

bool readHandshakeValid(const Bytes& answer) {
    if (answer.size() < 16)
        return false;
    // Only the last 16 bytes count, whatever comes before them. The size test above keeps this
    // unsigned subtraction from wrapping around.
    const std::size_t base = answer.size() - 16;
    for (std::size_t i = 9; i <= 13; ++i)
        if (answer[base + i] != 0x60)
            return false;
    return true;
}

// An answer as its piece sizes: '+' between pieces a few milliseconds apart, '~' across a poll tick.
QString shape(const std::vector<WireByte>& out) {
    // Splitting works only without pacing, where the bytes of one piece carry the same time. Ten
    // bytes at one time and six a little later give "10+6", and a gap of at least one read poll
    // interval is written as '~'.
    if (out.empty())
        return "-";
    QString s;
    int run = 1;
    for (std::size_t i = 1; i < out.size(); ++i) {
        const std::int64_t gap = out[i].atUs - out[i - 1].atUs;
        if (gap == 0) {
            ++run;
            continue;
        }
        s += QString::number(run) + (gap >= 1000 * ReadPollIntervalMs ? "~" : "+");
        run = 1;
    }
    return s + QString::number(run);
}

} // namespace

class TestDialerSimulator : public QObject {
    Q_OBJECT

private slots:
    void handshakeAnswers_data();
    void handshakeAnswers();
    void blockFramesAreStoredAndEchoed_data();
    void blockFramesAreStoredAndEchoed();
    void frameInPiecesAndStaleFrame_data();
    void frameInPiecesAndStaleFrame();
    void readSendsAllBlocksInAddressOrder();
    void writeThenReadGivesTheSameMemory();
    void bytesBeforeAPollAreIgnored();
    void pacing_data();
    void pacing();
    void faults_data();
    void faults();
    void straddleSpansExactlyOneTick_data();
    void straddleSpansExactlyOneTick();
    void parseFault_data();
    void parseFault();
    void memoryFile_data();
    void memoryFile();
    void memoryFileRoundTrip();
    void weakCellStoresOneBitWrong();
    void deafAfterAWrite();
};

void TestDialerSimulator::handshakeAnswers_data() {
    QTest::addColumn<int>("poll");
    QTest::addColumn<bool>("writeValid");
    QTest::addColumn<bool>("readValid");
    QTest::addColumn<int>("phase");
    QTest::newRow("write poll") << 0xAA << true << false << int(DialerSimulator::Phase::Writing);
    QTest::newRow("read poll") << 0x60 << false << true << int(DialerSimulator::Phase::Reading);
    QTest::newRow("acknowledgement alone") << 0x1F << false << false << int(DialerSimulator::Phase::Idle);
    QTest::newRow("other byte") << 0x55 << false << false << int(DialerSimulator::Phase::Idle);
}

// Both checks run on each answer, so a handshake of one protocol that would also pass for the
// other fails the test.
void TestDialerSimulator::handshakeAnswers() {
    QFETCH(int, poll);
    QFETCH(bool, writeValid);
    QFETCH(bool, readValid);
    QFETCH(int, phase);
    // Baud 0 switches the pacing off, so answers carry the time they were asked for. The empty
    // braces mean no faults.
    DialerSimulator sim({0, {}});
    const Bytes in{static_cast<std::uint8_t>(poll)};
    const Bytes answer = values(sim.receive(in, 0));
    QCOMPARE(answer.size(), std::size_t(writeValid || readValid ? 16 : 0));
    QCOMPARE(writeHandshakeValid(answer), writeValid);
    QCOMPARE(readHandshakeValid(answer), readValid);
    QCOMPARE(int(sim.phase()), phase);
}

void TestDialerSimulator::blockFramesAreStoredAndEchoed_data() {
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("storedAt"); // -1: not in the memory
    QTest::addColumn<bool>("clock");
    QTest::newRow("first number") << 0x0000 << 0x0000 << false;
    QTest::newRow("status list end") << 0x0B70 << 0x0B70 << false;
    QTest::newRow("list counts") << 0x0BC0 << 0x0BC0 << false;
    QTest::newRow("parameters") << 0x0BD0 << 0x0BD0 << false;
    QTest::newRow("last text piece") << 0x0FF0 << 0x0FF0 << false;
    QTest::newRow("clock") << 0x8000 << -1 << true;
    QTest::newRow("outside the memory") << 0x1000 << -1 << false;
}

void TestDialerSimulator::blockFramesAreStoredAndEchoed() {
    QFETCH(int, address);
    QFETCH(int, storedAt);
    QFETCH(bool, clock);
    DialerSimulator sim({0, {}});
    const Bytes poll{0xAA};
    // Frames are taken only after a write poll has opened the transfer.
    sim.receive(poll, 0);
    const Bytes frame = blockFrame(address, 0xF0); // data runs through 0xFF and wraps to 0x00
    const Bytes echo = values(sim.receive(frame, 10));
    QCOMPARE(echo, Bytes(frame.begin() + 2, frame.end()));
    // A frame whose address is not in the memory is echoed like the others, but must leave the
    // memory untouched.
    if (storedAt >= 0)
        QVERIFY(std::equal(frame.begin() + 2, frame.end(), sim.memory().begin() + storedAt));
    else
        QCOMPARE(sim.memory(), DialerSimulator::Memory{});
    QCOMPARE(sim.clock() == DialerSimulator::Block{}, !clock);
    // The clock block is what marks a write as finished. Asking also clears the mark, which is why
    // the same call returns false right afterwards.
    QCOMPARE(sim.takeWriteCompleted(), clock);
    QCOMPARE(sim.takeWriteCompleted(), false);
    // The count goes up for the clock and for an address outside the memory too, so it counts
    // frames accepted, not blocks changed.
    QCOMPARE(sim.framesStored(), 1);
}

void TestDialerSimulator::frameInPiecesAndStaleFrame_data() {
    QTest::addColumn<int>("firstPiece");
    QTest::addColumn<int>("pauseUs");
    QTest::addColumn<bool>("echoed");
    QTest::newRow("10 then 8") << 10 << 1000 << true;
    QTest::newRow("1 then 17") << 1 << 1000 << true;
    QTest::newRow("17 then 1") << 17 << 150000 << true;
    // A pause of 150 ms inside a frame is tolerated and one of 300 ms is not, so the point where a
    // partial frame is given up lies between the two.
    QTest::newRow("stalled half frame is dropped") << 9 << 300000 << false;
}

void TestDialerSimulator::frameInPiecesAndStaleFrame() {
    QFETCH(int, firstPiece);
    QFETCH(int, pauseUs);
    QFETCH(bool, echoed);
    DialerSimulator sim({0, {}});
    const Bytes poll{0xAA};
    sim.receive(poll, 0);
    const Bytes frame = blockFrame(0x0120, 1);
    const auto cut = frame.begin() + firstPiece;
    QVERIFY(sim.receive(std::span(frame.begin(), cut), 1000).empty());
    const Bytes echo = values(sim.receive(std::span(cut, frame.end()), 1000 + pauseUs));
    QCOMPARE(echo.size(), std::size_t(echoed ? 16 : 0));
    if (!echoed) {
        // The stray tail did not become a frame; a whole frame afterwards works.
        QCOMPARE(sim.framesStored(), 0);
        // The nine bytes of the tail may still be waiting as the start of a frame. The long wait
        // lets them expire; otherwise they would join the front of this frame and shift it.
        QCOMPARE(values(sim.receive(frame, 2000000)).size(), std::size_t(16));
    }
}

void TestDialerSimulator::readSendsAllBlocksInAddressOrder() {
    DialerSimulator sim({0, {}});
    sim.setMemory(patternMemory());
    const Bytes poll{0x60};
    const Bytes ack{0x1F};
    QCOMPARE(values(sim.receive(poll, 0)).size(), std::size_t(16));
    // Each acknowledgement asks for exactly one frame. The address is n * 16, high byte first: n =
    // 17 arrives as 0x01 0x10, which is 272.
    for (int n = 0; n < 256; ++n) {
        const Bytes frame = values(sim.receive(ack, n + 1));
        QCOMPARE(frame.size(), std::size_t(18));
        QCOMPARE(frame[0] << 8 | frame[1], n * 16);
        QVERIFY(std::equal(frame.begin() + 2, frame.end(), sim.memory().begin() + n * 16));
    }
    // The last frame alone does not end the transfer; it still has to be acknowledged.
    QCOMPARE(int(sim.phase()), int(DialerSimulator::Phase::Reading));
    QVERIFY(sim.receive(ack, 300).empty()); // the 257th acknowledgement ends the transfer
    QCOMPARE(int(sim.phase()), int(DialerSimulator::Phase::Idle));
    QVERIFY(sim.receive(ack, 301).empty());
    QCOMPARE(sim.framesSent(), 256);
}

void TestDialerSimulator::writeThenReadGivesTheSameMemory() {
    DialerSimulator sim({0, {}});
    const auto memory = patternMemory();
    const Bytes writePoll{0xAA};
    QVERIFY(writeHandshakeValid(values(sim.receive(writePoll, 0))));
    for (int n = 0; n < 256; ++n) {
        // The block number becomes an address of n * 16: n = 0x5A gives the bytes 0x05 and 0xA0,
        // since the cast cuts n << 4 to its low eight bits.
        Bytes frame{static_cast<std::uint8_t>(n >> 4), static_cast<std::uint8_t>(n << 4)};
        frame.insert(frame.end(), memory.begin() + n * 16, memory.begin() + n * 16 + 16);
        QCOMPARE(values(sim.receive(frame, n)), Bytes(frame.begin() + 2, frame.end()));
    }
    QCOMPARE(sim.memory(), memory);
    QVERIFY(!sim.takeWriteCompleted()); // no clock block yet

    // The write was never closed by a clock block. A read poll still switches the dialer over,
    // with no reset in between.
    const Bytes readPoll{0x60};
    const Bytes ack{0x1F};
    QVERIFY(readHandshakeValid(values(sim.receive(readPoll, 1000))));
    Bytes readBack;
    for (int n = 0; n < 256; ++n) {
        const Bytes frame = values(sim.receive(ack, 1001 + n));
        readBack.insert(readBack.end(), frame.begin() + 2, frame.end());
    }
    QCOMPARE(readBack, Bytes(memory.begin(), memory.end()));
}

void TestDialerSimulator::bytesBeforeAPollAreIgnored() {
    DialerSimulator sim({0, {}});
    // The frame's bytes are 0 and 1 to 16, so neither 0xAA nor 0x60 occurs in it and nothing could
    // be taken for a poll.
    const Bytes frame = blockFrame(0x0000, 1);
    const Bytes ack{0x1F};
    QVERIFY(sim.receive(frame, 0).empty());
    QVERIFY(sim.receive(ack, 1).empty());
    QCOMPARE(sim.framesStored(), 0);
    // After a reset in the middle of a write, a frame is not taken either.
    const Bytes poll{0xAA};
    sim.receive(poll, 2);
    sim.resetLink();
    QVERIFY(sim.receive(frame, 3).empty());
}

void TestDialerSimulator::pacing_data() {
    QTest::addColumn<int>("baud");
    QTest::addColumn<qint64>("handshakeDoneUs"); // poll written at t = 1000
    QTest::addColumn<qint64>("echoDoneUs");      // frame written at t = 100000
    QTest::addColumn<qint64>("writeUs");         // 251 frames, each written when its echo is in
    // 9600 baud: 1041.67 us a byte; 1 poll byte + 16; 18 frame bytes + 16 echo bytes.
    QTest::newRow("9600") << 9600 << qint64(1000 + 1041 + 16666) << qint64(100000 + 18750 + 16666)
                          << qint64(251 * (18750 + 16666));
    // Ten bits a byte make 8333.33 us at this speed, so 18 bytes take 150000 us and 16 take
    // 133333. Fractions are cut for each transfer as a whole, not for each byte.
    QTest::newRow("1200") << 1200 << qint64(1000 + 8333 + 133333) << qint64(100000 + 150000 + 133333)
                          << qint64(251 * (150000 + 133333));
    QTest::newRow("no pacing") << 0 << qint64(1000) << qint64(100000) << qint64(0);
}

void TestDialerSimulator::pacing() {
    QFETCH(int, baud);
    QFETCH(qint64, handshakeDoneUs);
    QFETCH(qint64, echoDoneUs);
    QFETCH(qint64, writeUs);
    DialerSimulator sim({baud, {}});
    const Bytes poll{0xAA};
    const auto handshake = sim.receive(poll, 1000);
    QCOMPARE(handshake.size(), std::size_t(16));
    // The answer starts only after the poll byte itself has crossed the line, so its time is added
    // in front of the 16 bytes.
    QCOMPARE(handshake.back().atUs, handshakeDoneUs);
    for (std::size_t i = 1; i < handshake.size(); ++i)
        QVERIFY(handshake[i].atUs >= handshake[i - 1].atUs);
    const auto echo = sim.receive(blockFrame(0x0010, 3), 100000);
    QCOMPARE(echo.back().atUs, echoDoneUs);

    // A whole write at the line's pace: about 8.9 s of wire time at 9600 baud.
    DialerSimulator fresh({baud, {}});
    const std::int64_t start = fresh.receive(poll, 0).back().atUs;
    std::int64_t t = start;
    // Each frame is sent at the moment the last byte of the previous echo is in, as a programmer
    // that waits for its echo would do. The addresses simply rise by 16 and need not be those of
    // the block table.
    for (int n = 0; n < 251; ++n)
        t = fresh.receive(blockFrame(n * 16, n), t).back().atUs;
    QCOMPARE(t - start, writeUs);
}

void TestDialerSimulator::faults_data() {
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<bool>("write");
    QTest::addColumn<QString>("script");  // P poll, F next block frame, A acknowledgement; @ms sets the time
    QTest::addColumn<QString>("answers"); // piece sizes per step; ! wrong content; - no answer

    QTest::newRow("write, no fault") << QStringList() << true << "P F F F"
                                     << "16 16 16 16";
    QTest::newRow("read, no fault") << QStringList() << false << "P A A A"
                                    << "16 18 18 18";
    // The number picks the block whose echo is wrong, here the second. It happens once, and the
    // echoes after it are right again.
    QTest::newRow("wrong echo once") << QStringList{"wrong-echo=2"} << true << "P F F F F"
                                     << "16 16 16! 16 16";
    // Without a number the first echo is the wrong one. The fault is used up by then, so a new
    // poll does not bring it back.
    QTest::newRow("wrong echo first") << QStringList{"wrong-echo"} << true << "P F F P F"
                                      << "16 16! 16 16 16";
    QTest::newRow("wrong echo every 2nd") << QStringList{"wrong-echo-every=2"} << true << "P F F F F"
                                          << "16 16 16! 16 16!";
    QTest::newRow("every echo wrong") << QStringList{"wrong-echo-every=1"} << true << "P F F"
                                      << "16 16! 16!";
    QTest::newRow("wrong echo, read unaffected") << QStringList{"wrong-echo"} << false << "P A A"
                                                 << "16 18 18";
    QTest::newRow("split write") << QStringList{"split"} << true << "P F F"
                                 << "10+6 10+6 10+6";
    // Where the plain split cuts depends on the answer: 16-byte answers break after 10 bytes and
    // 18-byte read frames after 16.
    QTest::newRow("split read") << QStringList{"split"} << false << "P A A"
                                << "10+6 16+2 16+2";
    QTest::newRow("split into 5s") << QStringList{"split=5"} << true << "P F"
                                   << "5+5+5+1 5+5+5+1";
    QTest::newRow("split into 7s, read") << QStringList{"split=7"} << false << "P A"
                                         << "7+7+2 7+7+4";
    QTest::newRow("split into 1s") << QStringList{"split=1"} << true << "P"
                                   << "1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1";
    // Three bytes come before the first handshake, giving 19, and the second poll gets a plain 16.
    // There is no '!' because the handshake check counts from the end.
    QTest::newRow("garbage, write") << QStringList{"garbage=3"} << true << "P P F"
                                    << "19 16 16";
    QTest::newRow("garbage, read") << QStringList{"garbage"} << false << "P P A"
                                   << "21 16 18";
    // The split position counts from the start of the real answer, so the two garbage bytes join
    // the first piece: 2 + 10, then 6.
    QTest::newRow("garbage and split") << QStringList{"garbage=2", "split"} << true << "P F"
                                       << "12+6 10+6";
    QTest::newRow("wrong handshake, write") << QStringList{"wrong-handshake"} << true << "P P F"
                                            << "16! 16 16";
    QTest::newRow("wrong handshake, read") << QStringList{"wrong-handshake"} << false << "P P A"
                                           << "16! 16 18";
    // Two blocks are answered and the following frames get nothing. A new poll ends the silence,
    // and it does not return.
    QTest::newRow("silence after block 2") << QStringList{"silence=2"} << true << "P F F F F P F"
                                           << "16 16 16 - - 16 16";
    QTest::newRow("silence after the handshake, write") << QStringList{"silence"} << true << "P F P F"
                                                        << "16 - 16 16";
    QTest::newRow("silence after frame 1") << QStringList{"silence=1"} << false << "P A A A P A"
                                           << "16 18 - - 16 18";
    QTest::newRow("silence after the handshake, read") << QStringList{"silence=0"} << false << "P A"
                                                       << "16 -";
    // The number names the block, not how many bytes are added: the second echo is 18 bytes long
    // instead of 16. In the read row below, the default picks frame 1, which grows from 18 to 20.
    QTest::newRow("echo with extra bytes") << QStringList{"extra-bytes=2"} << true << "P F F F"
                                           << "16 16 18 16";
    QTest::newRow("frame with extra bytes") << QStringList{"extra-bytes"} << false << "P A A"
                                            << "16 20 18";
    QTest::newRow("extra bytes on a split echo") << QStringList{"extra-bytes", "split"} << true << "P F"
                                                 << "10+6 10+8";
    // The first answer is cut in half across a poll tick. The poll that falls between the halves
    // gets no answer, and the next one gets a whole handshake.
    QTest::newRow("straddle, write") << QStringList{"straddle"} << true << "P@0 P@500 P@1000 F"
                                     << "8~8 - 16 16";
    QTest::newRow("straddle, read") << QStringList{"straddle"} << false << "P@0 P@250 P@500 A"
                                    << "8~8 - 16 18";
    // The stray byte arrives on its own before the echo. It shifts the data by one, so the
    // comparison from the front marks the answer with '!'.
    QTest::newRow("stray byte before every 2nd echo") << QStringList{"stray-every=2"} << true << "P F F F F"
                                                      << "16 16 1+16! 16 1+16!";
    QTest::newRow("stray byte before every read frame") << QStringList{"stray-every=1"} << false << "P A A"
                                                        << "16 1+18! 1+18!";
    QTest::newRow("stray bursts before every 2nd frame")
        << QStringList{"stray-every=2", "stray-bytes=3"} << false << "P A A A A"
        << "16 18 3+18! 18 3+18!";
    // 36 bytes are the same 18-byte frame twice in answer to one acknowledgement. The next
    // acknowledgement brings the following frame, not a third copy.
    QTest::newRow("a frame sent twice") << QStringList{"repeat-frame=2"} << false << "P A A A A"
                                        << "16 18 36 18 18";
    QTest::newRow("poll mid-write restarts") << QStringList() << true << "P F P F"
                                             << "16 16 16 16";
    // The small p is the poll of the other protocol: in the middle of a write it starts a read
    // from the first block.
    QTest::newRow("read poll mid-write") << QStringList() << true << "P F p A"
                                         << "16 16 16 18";
}

void TestDialerSimulator::faults() {
    QFETCH(QStringList, faults);
    QFETCH(bool, write);
    QFETCH(QString, script);
    QFETCH(QString, answers);

    SimOptions options{0, {}};
    for (const QString& f : faults) {
        // The faults of a row are parsed into the same object, which is how "garbage=2" and
        // "split" act together.
        const auto error = tarnel::parseFault(f.toStdString(), options.faults);
        QVERIFY2(!error, message(error));
    }
    DialerSimulator sim(options);
    sim.setMemory(patternMemory());

    QStringList got;
    std::int64_t t = 0;
    int frames = 0;     // block frames sent in this write
    int readFrames = 0; // frames expected in this read
    bool reading = !write;
    for (QString step : script.split(' ')) {
        const auto at = step.indexOf('@');
        if (at >= 0) {
            t = step.mid(at + 1).toLongLong() * 1000;
            step = step.left(at);
        } else {
            // A step without a time comes 100 ms after the previous one. The straddle rows set
            // their times because the result depends on the poll interval.
            t += 100000;
        }
        Bytes sent;
        if (step == "P" || step == "p") {
            // P polls in the row's own direction and p in the other: in a write row P sends 0xAA
            // and p sends 0x60, in a read row the reverse.
            const bool writePoll = (step == "P") == write;
            sent = {static_cast<std::uint8_t>(writePoll ? 0xAA : 0x60)};
            reading = !writePoll;
            // A poll starts a transfer from the beginning, so both counters go back with it.
            frames = 0;
            readFrames = 0;
        } else if (step == "F") {
            ++frames;
            // Addresses start at 16, and the seed grows by 3, so an echo of the previous frame
            // does not pass for this one.
            sent = blockFrame(frames * 16, frames * 3);
        } else {
            sent = {0x1F};
        }
        const auto out = sim.receive(sent, t);
        const Bytes answer = values(out);
        bool right = true;
        if (step == "P" || step == "p")
            right = reading ? readHandshakeValid(answer) : writeHandshakeValid(answer);
        else if (step == "F")
            right = answer.size() >= 16 && std::equal(sent.begin() + 2, sent.end(), answer.begin());
        else if (!answer.empty()) {
            // Only the two address bytes of this frame are used; the data is compared with the
            // simulator's memory.
            const Bytes expected = blockFrame(readFrames * 16, 0);
            right =
                answer.size() >= 18 && answer[0] == expected[0] && answer[1] == expected[1] &&
                std::equal(answer.begin() + 2, answer.begin() + 18, sim.memory().begin() + readFrames * 16);
            // Counts answered acknowledgements only. During a silence the expected address stays
            // where it is.
            ++readFrames;
        }
        got << shape(out) + (right || answer.empty() ? "" : "!");
    }
    QCOMPARE(got.join(' '), answers);
}

void TestDialerSimulator::straddleSpansExactlyOneTick_data() {
    QTest::addColumn<bool>("write");
    QTest::addColumn<int>("baud");
    QTest::newRow("write, 9600") << true << 9600;
    QTest::newRow("read, 9600") << false << 9600;
    QTest::newRow("write, no pacing") << true << 0;
    QTest::newRow("read, no pacing") << false << 0;
}

void TestDialerSimulator::straddleSpansExactlyOneTick() {
    QFETCH(bool, write);
    QFETCH(int, baud);
    SimOptions options{baud, {}};
    options.faults.straddle = true;
    DialerSimulator sim(options);
    // The two protocols poll at different intervals, so the length of a tick follows the direction
    // tested.
    const std::int64_t interval = 1000 * std::int64_t{write ? WritePollIntervalMs : ReadPollIntervalMs};
    const Bytes poll{static_cast<std::uint8_t>(write ? 0xAA : 0x60)};
    // The programmer polls at its ticks 0, 1, 2 ...: the answer to tick 0 starts before tick 1 and
    // ends after it, and tick 2 finds a dialer ready to answer.
    const auto answer = sim.receive(poll, 0);
    QCOMPARE(answer.size(), std::size_t(16));
    QVERIFY(answer.front().atUs < interval);
    QVERIFY(answer.back().atUs > interval);
    QVERIFY(answer.back().atUs < 2 * interval);
    // This poll falls between the two halves and must stay without an answer; a second handshake
    // would mix with the rest of the first.
    QVERIFY(sim.receive(poll, interval).empty());
    QCOMPARE(sim.receive(poll, 2 * interval).size(), std::size_t(16));
}

void TestDialerSimulator::parseFault_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error"); // start of the message; empty: accepted
    QTest::addColumn<QString>("described");
    // The third column is what describe() gives after parsing, with the default filled in: a bare
    // "wrong-echo" means 1. Refused texts expect "none", so a failed parse must not leave a
    // half-set fault behind.
    QTest::newRow("wrong-echo") << "wrong-echo"
                                << ""
                                << "wrong-echo=1";
    QTest::newRow("wrong-echo=7") << "wrong-echo=7"
                                  << ""
                                  << "wrong-echo=7";
    QTest::newRow("wrong-echo-every=3") << "wrong-echo-every=3"
                                        << ""
                                        << "wrong-echo-every=3";
    // Faults that repeat have no default and must be given a number, unlike the ones that strike
    // once.
    QTest::newRow("wrong-echo-every needs N") << "wrong-echo-every"
                                              << "Fault 'wrong-echo-every' needs a number"
                                              << "none";
    QTest::newRow("split") << "split"
                           << ""
                           << "split";
    QTest::newRow("split=4") << "split=4"
                             << ""
                             << "split=4";
    QTest::newRow("split=0") << "split=0"
                             << "Fault 'split' needs a whole number from 1"
                             << "none";
    QTest::newRow("garbage") << "garbage"
                             << ""
                             << "garbage=5";
    QTest::newRow("garbage=65") << "garbage=65"
                                << "Fault 'garbage' needs a whole number"
                                << "none";
    QTest::newRow("wrong-handshake") << "wrong-handshake"
                                     << ""
                                     << "wrong-handshake";
    QTest::newRow("wrong-handshake=1") << "wrong-handshake=1"
                                       << "Fault 'wrong-handshake' takes no value"
                                       << "none";
    // Zero is a valid value here and also the default, meaning silence right after the handshake.
    // For split it is refused, as pieces of no bytes make no sense.
    QTest::newRow("silence") << "silence"
                             << ""
                             << "silence=0";
    QTest::newRow("silence=37") << "silence=37"
                                << ""
                                << "silence=37";
    QTest::newRow("silence=x") << "silence=x"
                               << "Fault 'silence' needs a whole number"
                               << "none";
    QTest::newRow("silence=-1") << "silence=-1"
                                << "Fault 'silence' needs a whole number"
                                << "none";
    // The whole text after '=' has to be a number; digits followed by a letter are not read as 3.
    QTest::newRow("silence=3x") << "silence=3x"
                                << "Fault 'silence' needs a whole number"
                                << "none";
    QTest::newRow("extra-bytes") << "extra-bytes"
                                 << ""
                                 << "extra-bytes=1";
    QTest::newRow("straddle") << "straddle"
                              << ""
                              << "straddle";
    QTest::newRow("stray-every=20") << "stray-every=20"
                                    << ""
                                    << "stray-every=20";
    QTest::newRow("stray-every needs N") << "stray-every"
                                         << "Fault 'stray-every' needs a number"
                                         << "none";
    QTest::newRow("weak-cell") << "weak-cell"
                               << ""
                               << "weak-cell=1";
    QTest::newRow("weak-cell=252") << "weak-cell=252"
                                   << "Fault 'weak-cell' needs a whole number from 1 to 251"
                                   << "none";
    QTest::newRow("deaf-after-write=4000") << "deaf-after-write=4000"
                                           << ""
                                           << "deaf-after-write=4000";
    QTest::newRow("deaf-after-write needs MS") << "deaf-after-write"
                                               << "Fault 'deaf-after-write' needs a number"
                                               << "none";
    QTest::newRow("unknown") << "noise"
                             << "Unknown fault 'noise'"
                             << "none";
    QTest::newRow("empty") << ""
                           << "Unknown fault ''"
                           << "none";
}

void TestDialerSimulator::parseFault() {
    QFETCH(QString, text);
    QFETCH(QString, error);
    QFETCH(QString, described);
    SimFaults faults;
    const auto result = tarnel::parseFault(text.toStdString(), faults);
    if (error.isEmpty())
        QVERIFY2(!result, message(result));
    else
        QVERIFY2(result && QString::fromStdString(*result).startsWith(error),
                 result ? message(result) : "accepted");
    QCOMPARE(QString::fromStdString(faults.describe()), described);
    QCOMPARE(faults.any(), described != "none");
}

void TestDialerSimulator::memoryFile_data() {
    QTest::addColumn<int>("size"); // -1: no file
    QTest::addColumn<bool>("loads");
    QTest::addColumn<bool>("hasClock");
    // The file is 4096 bytes of memory, optionally followed by the 16 bytes of the clock. Only
    // these two exact sizes load.
    QTest::newRow("memory and clock") << 4112 << true << true;
    QTest::newRow("memory only") << 4096 << true << false;
    QTest::newRow("too short") << 4095 << false << false;
    QTest::newRow("too long") << 4113 << false << false;
    QTest::newRow("empty") << 0 << false << false;
    QTest::newRow("missing") << -1 << false << false;
}

void TestDialerSimulator::memoryFile() {
    QFETCH(int, size);
    QFETCH(bool, loads);
    QFETCH(bool, hasClock);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const std::string path = dir.filePath("dialer.mem").toStdString();
    // The stream lives only in this block, so it is flushed and closed before loadMemory reads the
    // file.
    if (size >= 0) {
        std::ofstream f(path, std::ios::binary);
        // Values run from 1 to 251 and are never 0, so a loaded byte differs from an untouched
        // one. As 251 is not a multiple of 16, data moved by a block does not match either.
        for (int i = 0; i < size; ++i)
            f.put(static_cast<char>(i % 251 + 1));
    }
    DialerSimulator sim({0, {}});
    const auto before = sim.memory();
    const auto error = sim.loadMemory(path);
    QCOMPARE(!error.has_value(), loads);
    // A failed load has to name the path in its message and leave the memory as it was before.
    if (!loads) {
        QVERIFY(error->find(path) != std::string::npos);
        QCOMPARE(sim.memory(), before);
        return;
    }
    QCOMPARE(sim.memory()[0], std::uint8_t(1));
    QCOMPARE(sim.memory()[4095], std::uint8_t(4095 % 251 + 1));
    // Byte 4096 of the file is the clock's first byte: 4096 % 251 + 1 = 81. In a file without a
    // clock it stays 0.
    QCOMPARE(sim.clock()[0], std::uint8_t(hasClock ? 4096 % 251 + 1 : 0));
}

void TestDialerSimulator::memoryFileRoundTrip() {
    QTemporaryDir dir;
    const std::string path = dir.filePath("dialer.mem").toStdString();
    DialerSimulator sim({0, {}});
    sim.setMemory(patternMemory());
    DialerSimulator::Block clock{};
    // The text fills 14 of the block's 16 bytes; the last two stay 0 from the initialisation.
    std::copy_n("26/12/19,04:07", 14, clock.begin());
    sim.setClock(clock);
    const auto saved = sim.saveMemory(path);
    QVERIFY2(!saved, message(saved));
    // No file with the added ending .tmp may be left beside the saved one after a successful save.
    QVERIFY(!QFileInfo::exists(QString::fromStdString(path + ".tmp")));
    DialerSimulator loaded({0, {}});
    const auto load = loaded.loadMemory(path);
    QVERIFY2(!load, message(load));
    QCOMPARE(loaded.memory(), patternMemory());
    QCOMPARE(loaded.clock(), clock);

    // A save that cannot happen leaves the old file whole and says why.
    const auto error = sim.saveMemory(dir.filePath("missing/dialer.mem").toStdString());
    QVERIFY(error && error->find("missing/dialer.mem") != std::string::npos);
}

// The two tests defined below this line run as well: they are declared in the class, and moc takes
// its list of slots from there.
QTEST_APPLESS_MAIN(TestDialerSimulator)
#include "tst_dialersimulator.moc"

void TestDialerSimulator::weakCellStoresOneBitWrong() {
    SimOptions options{0, {}};
    QVERIFY(!tarnel::parseFault("weak-cell=2", options.faults));
    DialerSimulator sim(options);
    sim.receive(Bytes{0xAA}, 0);
    for (int k = 1; k <= 3; ++k) {
        const Bytes frame = blockFrame(0x10 * k, 0x30 + k);
        // The echo repeats the frame's data whatever was stored.
        QCOMPARE(values(sim.receive(frame, 0)), Bytes(frame.begin() + 2, frame.end()));
    }
    for (int k = 1; k <= 3; ++k) {
        const Bytes frame = blockFrame(0x10 * k, 0x30 + k);
        Bytes expected(frame.begin() + 2, frame.end());
        // The second frame starts with 0x32 and is stored as 0x33: one bit in its first byte is
        // flipped, and its neighbours are untouched. As the echo was right, only reading the
        // memory reveals it.
        if (k == 2)
            expected[0] ^= 0x01;
        QCOMPARE(Bytes(sim.memory().begin() + 0x10 * k, sim.memory().begin() + 0x10 * k + 16), expected);
    }
    // Once: a second write stores right.
    sim.receive(Bytes{0xAA}, 0);
    // The fault counts frames, so two are sent again: the second is the one that would be hit if
    // the fault struck once per write.
    sim.receive(blockFrame(0x10, 0x40), 0);
    sim.receive(blockFrame(0x20, 0x50), 0);
    QCOMPARE(int(sim.memory()[0x20]), 0x50);
}

void TestDialerSimulator::deafAfterAWrite() {
    SimOptions options{0, {}};
    QVERIFY(!tarnel::parseFault("deaf-after-write=2000", options.faults));
    DialerSimulator sim(options);
    QCOMPARE(sim.receive(Bytes{0xAA}, 0).size(), std::size_t(16));
    QCOMPARE(sim.receive(blockFrame(0x8000, 1), 1000).size(), std::size_t(16)); // the clock: the write ends
    // Deafness runs from the clock block at 1000 us. A poll 1 ms before the 2000 ms are over gets
    // nothing, and one at exactly 2000 ms is answered, so the end of the span is not part of it.
    QVERIFY(sim.receive(Bytes{0x60}, 1000 + 1999000).empty());
    QCOMPARE(sim.receive(Bytes{0x60}, 1000 + 2000000).size(), std::size_t(16));
}
