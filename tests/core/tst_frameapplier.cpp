// SPDX-License-Identifier: GPL-3.0-or-later
// Applying read frames to the settings: which setting each address carries, when the frame is
// acknowledged, and how SMS texts are put together across their pieces.
#include "image/FrameApplier.h"

#include "image/ConfigImage.h"

#include <QByteArray>
#include <QList>
#include <QtTest>

using namespace tarnel;

namespace {

using Data = std::array<std::uint8_t, 16>;

// D1 followed by the given bytes; the rest '#', which no frame may take for a character.
Data frame(int d1, const QByteArray& rest = QByteArray()) {
    // D1 goes to index 0, the text to indexes 1 to 15, and bytes past the 15th are dropped.
    // frame(3, "123") gives 3, '1', '2', '3' and twelve '#', so reading past the length shows up
    // as '#' in the setting.
    Data d;
    d.fill('#');
    d[0] = static_cast<std::uint8_t>(d1);
    for (int i = 0; i < rest.size() && i < 15; ++i)
        d[static_cast<std::size_t>(i + 1)] = static_cast<std::uint8_t>(rest[i]);
    return d;
}

// All 16 data bytes from the text, '#' past its end.
Data rawFrame(const QByteArray& bytes) {
    Data d;
    d.fill('#');
    for (int i = 0; i < bytes.size() && i < 16; ++i)
        d[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(bytes[i]);
    return d;
}

// The letters repeat every 26 while a piece is 16 bytes, so the eight pieces of a full text start
// with a, p, f, v, l, b, r and h. A lost, doubled or swapped piece therefore changes the text
// visibly.
QByteArray textOf(int length) {
    QByteArray t;
    for (int i = 0; i < length; ++i)
        t += char('a' + i % 26);
    return t;
}

// The eight pieces of a text area as the dialer holds a text of that many characters.
QList<Data> pieces(const QByteArray& text, int lengthByte) {
    // Piece 0 gives one byte to the length and so holds 15 characters; piece i starts at character
    // 16 * i - 1. Piece 1 covers 15 to 30 and piece 7 covers 111 to 126, which makes 127 in all.
    // The length byte is passed separately, so a test can announce more or less than the text
    // holds.
    QList<Data> out{frame(lengthByte, text.left(15))};
    for (int i = 1; i < TextPieces; ++i)
        out.append(rawFrame(text.mid(16 * i - 1, 16)));
    return out;
}

const MemoryArea& textArea(const QString& memo) {
    for (const MemoryArea& area : memoryMap())
        if (area.setting == memo.toStdString())
            return area;
    qFatal("no text area");
}

// Fills entries 1 to item - 1 of the same list. An empty first entry leaves the later ones empty
// and disabled, so a later entry is tested with its predecessors in place: 63 of them for
// editPOV1_64, none for a first entry.
void fillBefore(Settings& settings, int index) {
    const SettingInfo& info = Settings::info(index);
    for (int k = 1; k < info.item; ++k)
        settings.setText(numberEntryIndex(info.list, k), "1");
}

QByteArray qtext(const Settings& settings, const QString& name) {
    return QByteArray::fromStdString(settings.text(name.toStdString()));
}

bool idle(const FrameApplier& applier) {
    return applier.SmsAssembly.empty() && applier.SmsRemaining == 0 && applier.SmsLastBlock == 0;
}

} // namespace

// Frames go into FrameApplier::apply as an address, 16 data bytes and a callback for the
// acknowledgement, and the results are read from a Settings object. Several callbacks take a
// snapshot because the order differs: numbers and texts are acknowledged before the write,
// parameters after it. Numbers and parameters are complete in one frame, while a text is collected
// in the applier across calls, so its frames must go to the same applier in piece order.
class TestFrameApplier : public QObject {
    Q_OBJECT

private slots:
    void numbers_data();
    void numbers();
    void acknowledgedOnly_data();
    void acknowledgedOnly();
    void neitherAppliedNorAcknowledged_data();
    void neitherAppliedNorAcknowledged();
    void parameters_data();
    void parameters();
    void textPieces_data();
    void textPieces();
    void emptyLengthEmptiesWhateverFollows();
    void pieceWithoutAssembly();
    void repeatedPieceIsOnlyAcknowledged();
    void unfinishedTextDoesNotLeak_data();
    void unfinishedTextDoesNotLeak();
    void assemblyHoldsAtMost127();
    void emptyFirstEntryCascades_data();
    void emptyFirstEntryCascades();
    void resetReturnsToIdle();
};

void TestFrameApplier::numbers_data() {
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("d1");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QByteArray>("expected");

    // An entry takes 16 addresses, and entry k starts at its list's base plus 16 * (k - 1). Entry
    // 64 of output 1 is at 63 * 16 = 0x03F0, and output 2 follows at 0x0400.
    QTest::newRow("first ringing entry")
        << 0x0000 << 5 << QByteArray("12345") << "editPOV1_1" << QByteArray("12345");
    QTest::newRow("last ringing entry of output 1")
        << 0x03F0 << 3 << QByteArray("999") << "editPOV1_64" << QByteArray("999");
    QTest::newRow("first ringing entry of output 2")
        << 0x0400 << 2 << QByteArray("42") << "editPOV2_1" << QByteArray("42");
    QTest::newRow("last ringing entry of output 2")
        << 0x07F0 << 1 << QByteArray("7") << "editPOV2_64" << QByteArray("7");
    QTest::newRow("SMS control 1, entry 8")
        << 0x0870 << 4 << QByteArray("+421") << "editPOO1_8" << QByteArray("+421");
    QTest::newRow("SMS control 2, entry 1")
        << 0x0880 << 3 << QByteArray("123") << "editPOO2_1" << QByteArray("123");
    QTest::newRow("voice call 1") << 0x0900 << 2 << QByteArray("11") << "editPZS1_1" << QByteArray("11");
    QTest::newRow("voice call 2, entry 8")
        << 0x09F0 << 2 << QByteArray("22") << "editPZS2_8" << QByteArray("22");
    QTest::newRow("SMS numbers 1") << 0x0A00 << 2 << QByteArray("33") << "editTCV1_1" << QByteArray("33");
    QTest::newRow("SMS numbers 2, entry 3")
        << 0x0AA0 << 2 << QByteArray("44") << "editTCV2_3" << QByteArray("44");
    QTest::newRow("status entry 1") << 0x0B00 << 2 << QByteArray("55") << "editTCZSSMS_1" << QByteArray("55");
    QTest::newRow("status entry 8") << 0x0B70 << 2 << QByteArray("66") << "editTCZSSMS_8" << QByteArray("66");
    // 14 is the longest length these rows take as a number; with 15, 0 or 255 the entry becomes
    // empty even though the frame holds digits.
    QTest::newRow("14 characters") << 0x0A80 << 14 << QByteArray("12345678901234") << "editTCV2_1"
                                   << QByteArray("12345678901234");
    QTest::newRow("length 15 is how an empty entry is stored")
        << 0x0900 << 15 << QByteArray("123456789012345") << "editPZS1_1" << QByteArray();
    QTest::newRow("length 0") << 0x0900 << 0 << QByteArray("123") << "editPZS1_1" << QByteArray();
    QTest::newRow("length 255") << 0x0B00 << 255 << QByteArray("123") << "editTCZSSMS_1" << QByteArray();
    // The low four bits of the address do not matter for a number: 0x0885 acts as 0x0880, and the
    // digits are still read from D2 on, not shifted by 5.
    QTest::newRow("address inside the block")
        << 0x0885 << 3 << QByteArray("321") << "editPOO2_1" << QByteArray("321");
    // The literal is split because 'A' is a hex digit and would otherwise be read as part of the
    // \xFF escape.
    QTest::newRow("bytes become characters one to one") << 0x0000 << 3
                                                        << QByteArray("\x01\xFF"
                                                                      "A")
                                                        << "editPOV1_1"
                                                        << QByteArray("\x01\xFF"
                                                                      "A");
}

void TestFrameApplier::numbers() {
    QFETCH(int, address);
    QFETCH(int, d1);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, setting);
    QFETCH(QByteArray, expected);

    Settings settings;
    const int index = Settings::require(setting.toStdString());
    fillBefore(settings, index);
    // No row expects "777", so it shows both that the old text was still there at the
    // acknowledgement and that an empty result was really written.
    settings.setText(index, "777");
    FrameApplier applier;
    int acks = 0;
    QByteArray atAck;
    int notifications = 0, notificationsAtAck = -1;
    settings.setListener([&](int) { ++notifications; });
    applier.apply(settings, static_cast<std::uint16_t>(address), frame(d1, bytes), [&]() {
        ++acks;
        atAck = qtext(settings, setting);
        notificationsAtAck = notifications;
    });
    QCOMPARE(acks, 1);
    QCOMPARE(atAck, QByteArray("777")); // acknowledged before the write
    QCOMPARE(notificationsAtAck, 0);    // nothing at all written before it
    QCOMPARE(qtext(settings, setting), expected);
}

void TestFrameApplier::acknowledgedOnly_data() {
    QTest::addColumn<int>("address");
    // Unlike a number entry, the parameters are applied at their exact start 0x0BD0: 0x0BD1 and
    // 0x0BDF lie in the same 16 addresses but are only acknowledged.
    for (int a : {0x0B80, 0x0B90, 0x0BA0, 0x0BB0, 0x0BC0, 0x0BC8, 0x0BD1, 0x0BDF, 0x0BE0, 0x0BF0, 0x0BFF})
        QTest::newRow(qPrintable(QString("0x%1").arg(a, 4, 16, QChar('0')))) << a;
}

void TestFrameApplier::acknowledgedOnly() {
    QFETCH(int, address);
    Settings settings;
    int notifications = 0;
    settings.setListener([&](int) { ++notifications; });
    FrameApplier applier;
    int acks = 0;
    applier.apply(settings, static_cast<std::uint16_t>(address), frame(3, "123"), [&]() { ++acks; });
    QCOMPARE(acks, 1);
    QCOMPARE(notifications, 0);
}

void TestFrameApplier::neitherAppliedNorAcknowledged_data() {
    QTest::addColumn<int>("address");
    // 0x0FFA and 0x0FFF lie within the 16 addresses of the last text piece at 0x0FF0 and still get
    // no acknowledgement; the others are past the text areas.
    for (int a : {0x0FFA, 0x0FFF, 0x1000, 0x8000, 0xFFFF})
        QTest::newRow(qPrintable(QString("0x%1").arg(a, 4, 16, QChar('0')))) << a;
}

void TestFrameApplier::neitherAppliedNorAcknowledged() {
    QFETCH(int, address);
    Settings settings;
    FrameApplier applier;
    // Length 40 with 15 characters in the first piece leaves 25 to come. Both values must be the
    // same after the unknown address, although its 16 letters would fit as the next piece.
    applier.apply(settings, 0x0F80, frame(40, textOf(15)), [] {}); // an assembly under way
    int notifications = 0;
    settings.setListener([&](int) { ++notifications; });
    int acks = 0;
    applier.apply(settings, static_cast<std::uint16_t>(address), rawFrame(textOf(16)), [&]() { ++acks; });
    QCOMPARE(acks, 0);
    QCOMPARE(notifications, 0);
    QCOMPARE(int(applier.SmsAssembly.size()), 15);
    QCOMPARE(applier.SmsRemaining, 25);
}

void TestFrameApplier::parameters_data() {
    QTest::addColumn<QByteArray>("data");    // D1 to D6
    QTest::addColumn<QStringList>("spins");  // interval, hour, relay 1, relay 2, credit
    QTest::addColumn<QList<bool>>("radios"); // rbVST1_1, rbVST2_1, rbVST1_2, rbVST2_2

    // Before every row: input 1 "Normal close", input 2 "Normal open".
    const QList<bool> before{false, true, true, false};
    // D1 holds the input types: bit 0 set means input 1 is "Normal close", bit 1 the same for
    // input 2, so 2 changes input 2 only. D2, D4, D5 and D6 are plain bytes (0x1e is 30), while
    // the hour in D3 has one decimal digit in each half: 0x19 is hour 19, not 25.
    QTest::newRow("input 2 normal close")
        << QByteArray::fromHex("020719") + QByteArray::fromHex("1e0005")
        << QStringList{"7", "19", "30", "0", "5"} << QList<bool>{true, false, false, true};
    QTest::newRow("both normal open")
        << QByteArray::fromHex("000123ff0009") << QStringList{"1", "23", "255", "0", "9"}
        << QList<bool>{true, true, false, false};
    QTest::newRow("input 1 normal close")
        << QByteArray::fromHex("01b40700ff00") << QStringList{"180", "7", "0", "255", "0"}
        << QList<bool>{false, true, true, false};
    QTest::newRow("both normal close")
        << QByteArray::fromHex("030000000000") << QStringList{"0", "0", "0", "0", "0"}
        << QList<bool>{false, false, true, true};
    // Bits 0 and 1 of 4 are clear, which by itself would mean "Normal open" for both inputs. The
    // unchanged buttons show that D1 is not masked to two bits; the rest of the frame is still
    // applied, as the hour 10 shows.
    QTest::newRow("types 4 leave the inputs")
        << QByteArray::fromHex("040010000000") << QStringList{"0", "10", "0", "0", "0"} << before;
    QTest::newRow("types 255 leave the inputs")
        << QByteArray::fromHex("ff0000000000") << QStringList{"0", "0", "0", "0", "0"} << before;
    QTest::newRow("interval above its maximum")
        << QByteArray::fromHex("01c800000000") << QStringList{"200", "0", "0", "0", "0"} << before;
    // Each half counts with its full value even above 9: 0x2a gives 2 * 10 + 10 = 30.
    QTest::newRow("hour byte that is not packed decimal")
        << QByteArray::fromHex("01002a000000") << QStringList{"0", "30", "0", "0", "0"} << before;
}

void TestFrameApplier::parameters() {
    QFETCH(QByteArray, data);
    QFETCH(QStringList, spins);
    QFETCH(QList<bool>, radios);

    Settings settings;
    // Starts the inputs with different types, so leaving them alone cannot be mistaken for setting
    // both the same way. The spins start at "99" because many rows expect 0, which is already the
    // hour's default.
    settings.setChecked("rbVST1_2", true);
    for (const char* spin : {"spinINTERVAL", "spinCas", "SpinCASRELE1", "SpinCASRELE2", "spinKREDIT"})
        settings.setText(spin, "99");
    FrameApplier applier;
    int acks = 0;
    const char* spinNames[] = {"spinINTERVAL", "spinCas", "SpinCASRELE1", "SpinCASRELE2", "spinKREDIT"};
    const char* radioNames[] = {"rbVST1_1", "rbVST2_1", "rbVST1_2", "rbVST2_2"};
    QStringList spinsAtAck;
    QList<bool> radiosAtAck;
    Data d = rawFrame(data);
    d[6] = d[15] = 0x77; // not read back
    // 0x0BD0 written out: the parameters' address itself.
    applier.apply(settings, 0x0BD0, d, [&]() {
        ++acks;
        for (const char* spin : spinNames)
            spinsAtAck << QString(qtext(settings, spin));
        for (const char* radio : radioNames)
            radiosAtAck << settings.isChecked(radio);
    });
    QCOMPARE(acks, 1);
    // Acknowledged after every setting of the frame is written, the radio buttons included.
    QCOMPARE(spinsAtAck, spins);
    QCOMPARE(radiosAtAck, radios);
    for (int i = 0; i < 5; ++i)
        QCOMPARE(QString(qtext(settings, spinNames[i])), spins[i]);
    for (int i = 0; i < 4; ++i)
        QVERIFY2(settings.isChecked(radioNames[i]) == radios[i], radioNames[i]);
}

// The piece that sets the text is length / 16 in whole numbers, as the length byte and the text
// together take length + 1 bytes. 15 characters fit in piece 0, 16 need one byte of piece 1, and
// 112 reach one character into piece 7.
void TestFrameApplier::textPieces_data() {
    QTest::addColumn<QString>("memo");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("setBy"); // the piece whose frame sets the text
    QTest::newRow("empty") << "memoSMSV1" << 0 << 0;
    QTest::newRow("1") << "memoSMSV2" << 1 << 0;
    QTest::newRow("15") << "memoSMSNV1" << 15 << 0;
    QTest::newRow("16 sets from piece 1 with one byte") << "memoSMSNV2" << 16 << 1;
    QTest::newRow("31") << "memoSMSZAP1" << 31 << 1;
    QTest::newRow("32") << "memoSMSZAP1" << 32 << 2;
    QTest::newRow("40") << "memoSMSZAP2" << 40 << 2;
    QTest::newRow("47") << "memoSMSVYP1" << 47 << 2;
    QTest::newRow("48") << "memoSMSVYP1" << 48 << 3;
    QTest::newRow("112") << "memoSMSVYP2" << 112 << 7;
    QTest::newRow("127 sets from piece 7 with all 16 bytes") << "memoSMSVYP2" << 127 << 7;
}

void TestFrameApplier::textPieces() {
    QFETCH(QString, memo);
    QFETCH(int, length);
    QFETCH(int, setBy);

    Settings settings;
    settings.setText(memo.toStdString(), "old");
    const int memoIndex = Settings::require(memo.toStdString());
    // The listener reads this counter by reference, so it is declared before the loop that
    // advances it; setAt then receives the number of the piece during whose apply call the text
    // was written.
    int piece = 0;
    QList<int> setAt;
    settings.setListener([&](int index) {
        if (index == memoIndex)
            setAt.append(piece);
    });
    const QByteArray text = textOf(length);
    const QList<Data> frames = pieces(text, length);
    const MemoryArea& area = textArea(memo);
    FrameApplier applier;
    int acks = 0;
    for (piece = 0; piece < TextPieces; ++piece) {
        QByteArray atAck;
        applier.apply(settings, static_cast<std::uint16_t>(area.firstAddress + 16 * piece), frames[piece],
                      [&]() {
                          ++acks;
                          atAck = qtext(settings, memo);
                      });
        if (piece <= setBy)
            QCOMPARE(atAck, QByteArray("old")); // acknowledged before the text is set
    }
    QCOMPARE(acks, TextPieces);
    QCOMPARE(qtext(settings, memo), text);
    // Exactly one write: the pieces after setBy, which hold only '#', neither change the text nor
    // set it again.
    QCOMPARE(setAt, QList<int>{setBy});
    QVERIFY(idle(applier));
}

void TestFrameApplier::emptyLengthEmptiesWhateverFollows() {
    Settings settings;
    settings.setText("memoSMSZAP2", "old");
    FrameApplier applier;
    // Length byte 0 in front of 127 real characters: piece 0 empties the text at once, and the
    // seven that follow find no assembly to add to.
    const QList<Data> frames = pieces(textOf(127), 0);
    for (int c = 0; c < TextPieces; ++c)
        applier.apply(settings, static_cast<std::uint16_t>(0x0E80 + 16 * c), frames[c], [] {});
    QCOMPARE(qtext(settings, "memoSMSZAP2"), QByteArray());
    QVERIFY(idle(applier));
}

void TestFrameApplier::pieceWithoutAssembly() {
    Settings settings;
    settings.setText("memoSMSV1", "old");
    FrameApplier applier;
    int acks = 0;
    for (int c = 1; c < TextPieces; ++c)
        applier.apply(settings, static_cast<std::uint16_t>(0x0C00 + 16 * c), rawFrame(textOf(16)),
                      [&]() { ++acks; });
    QCOMPARE(acks, 7);
    QCOMPARE(qtext(settings, "memoSMSV1"), QByteArray("old"));
    QVERIFY(idle(applier));
}

void TestFrameApplier::repeatedPieceIsOnlyAcknowledged() {
    Settings settings;
    FrameApplier applier;
    const QByteArray text = textOf(40);
    const QList<Data> frames = pieces(text, 40);
    int acks = 0;
    auto ack = [&]() { ++acks; };
    applier.apply(settings, 0x0E80, frames[0], ack);
    applier.apply(settings, 0x0E90, frames[1], ack);
    // This second copy must not be added. After 15 + 16 characters 9 are missing, and a doubled
    // piece 1 would supply them itself and end the text without piece 2.
    applier.apply(settings, 0x0E90, frames[1], ack);
    applier.apply(settings, 0x0EA0, frames[2], ack);
    QCOMPARE(acks, 4);
    QCOMPARE(qtext(settings, "memoSMSZAP2"), text);
}

void TestFrameApplier::unfinishedTextDoesNotLeak_data() {
    QTest::addColumn<int>("lengthByte");
    QTest::addColumn<int>("piecesSent");   // of the first area
    QTest::addColumn<QByteArray>("first"); // memoSMSV1 afterwards
    QTest::newRow("missing last piece") << 40 << 2 << QByteArray("old");
    QTest::newRow("missing middle pieces") << 127 << 3 << QByteArray("old");
    // A length byte above 127 announces more than the area holds: the area's last piece sets the
    // 127 characters it does hold.
    QTest::newRow("length byte 128") << 128 << 8 << textOf(127);
    QTest::newRow("length byte 255") << 255 << 8 << textOf(127);
}

void TestFrameApplier::unfinishedTextDoesNotLeak() {
    QFETCH(int, lengthByte);
    QFETCH(int, piecesSent);
    QFETCH(QByteArray, first);

    Settings settings;
    settings.setText("memoSMSV1", "old");
    FrameApplier applier;
    const QList<Data> frames = pieces(textOf(127), lengthByte);
    for (int c = 0; c < piecesSent; ++c)
        applier.apply(settings, static_cast<std::uint16_t>(0x0C00 + 16 * c), frames[c], [] {});
    // The next area's text, short and long, comes out whole and alone.
    applier.apply(settings, 0x0C80, frame(5, "hello"), [] {});
    QCOMPARE(qtext(settings, "memoSMSV2"), QByteArray("hello"));
    const QList<Data> next = pieces("0123456789ABCDEFGHIJ", 20);
    applier.apply(settings, 0x0D00, next[0], [] {});
    applier.apply(settings, 0x0D10, next[1], [] {});
    QCOMPARE(qtext(settings, "memoSMSNV1"), QByteArray("0123456789ABCDEFGHIJ"));
    QCOMPARE(qtext(settings, "memoSMSV1"), first);
    QVERIFY(idle(applier));
}

void TestFrameApplier::assemblyHoldsAtMost127() {
    Settings settings;
    FrameApplier applier;
    // With 255 announced, the count still expected does not run out within the area, so only the
    // limit on the assembly keeps it at 127.
    const QList<Data> frames = pieces(textOf(127), 255);
    for (int c : {0, 1, 2, 3, 3, 3, 4, 5, 6}) {
        applier.apply(settings, static_cast<std::uint16_t>(0x0F00 + 16 * c), frames[c], [] {});
        QVERIFY(applier.SmsAssembly.size() <= 127);
    }
    // Pieces 0 to 6 once each give 15 + 6 * 16 = 111, so 127 means that 16 more characters came
    // from the two repeats of piece 3. A single repeat, as in repeatedPieceIsOnlyAcknowledged,
    // adds nothing.
    QCOMPARE(int(applier.SmsAssembly.size()), 127);
    applier.apply(settings, 0x0F70, frames[7], [] {});
    QCOMPARE(qtext(settings, "memoSMSVYP1").size(), 127);
    // Pieces 0 to 3 fill the first 15 + 3 * 16 = 63 characters. Behind them the repeats shift the
    // text, so only its size is checked there.
    QCOMPARE(qtext(settings, "memoSMSVYP1").left(63), textOf(63));
}

void TestFrameApplier::emptyFirstEntryCascades_data() {
    QTest::addColumn<int>("list");
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("d1");
    QTest::addColumn<QStringList>("texts"); // emptied with the list
    QTest::newRow("SMS numbers of input 1")
        << int(ListId::TCV1) << 0x0A00 << 15 << QStringList{"memoSMSV1", "memoSMSNV1"};
    QTest::newRow("SMS numbers of input 2")
        << int(ListId::TCV2) << 0x0A80 << 0 << QStringList{"memoSMSV2", "memoSMSNV2"};
    QTest::newRow("ringing numbers of output 2")
        << int(ListId::POV2) << 0x0400 << 15 << QStringList{"memoSMSZAP2", "memoSMSVYP2"};
    QTest::newRow("status numbers") << int(ListId::TCZSSMS) << 0x0B00 << 15 << QStringList{};
}

void TestFrameApplier::emptyFirstEntryCascades() {
    QFETCH(int, list);
    QFETCH(int, address);
    QFETCH(int, d1);
    QFETCH(QStringList, texts);

    Settings settings;
    for (int k = 1; k <= 3; ++k)
        settings.setText(numberEntryIndex(ListId(list), k), "12" + std::to_string(k));
    const QStringList allTexts{"memoSMSV1",   "memoSMSV2",   "memoSMSNV1",  "memoSMSNV2",
                               "memoSMSZAP1", "memoSMSZAP2", "memoSMSVYP1", "memoSMSVYP2"};
    for (const QString& memo : allTexts)
        settings.setText(memo.toStdString(), "text");
    FrameApplier applier;
    applier.apply(settings, static_cast<std::uint16_t>(address), frame(d1, "999"), [] {});
    // One frame for entry 1 changes the whole list, so all its entries are looked at, not just the
    // three filled. The enabled check starts at entry 2, as it concerns the entries that depend on
    // the first.
    for (int k = 1; k <= numberList(ListId(list)).length; ++k) {
        QCOMPARE(settings.text(numberEntryIndex(ListId(list), k)), std::string());
        if (k > 1)
            QVERIFY(!settings.isEnabled(numberEntryIndex(ListId(list), k)));
    }
    // Texts that do not belong to the list must keep their value, so the emptying may not spread
    // to another input or output.
    for (const QString& memo : allTexts)
        QCOMPARE(qtext(settings, memo), texts.contains(memo) ? QByteArray() : QByteArray("text"));
}

void TestFrameApplier::resetReturnsToIdle() {
    Settings settings;
    FrameApplier applier;
    // 100 characters announced and 15 given leave the applier waiting for 85, so idle() is false
    // before the reset.
    applier.apply(settings, 0x0C00, frame(100, textOf(15)), [] {});
    QVERIFY(!idle(applier));
    applier.reset();
    QVERIFY(idle(applier));
}

QTEST_APPLESS_MAIN(TestFrameApplier)
#include "tst_frameapplier.moc"
