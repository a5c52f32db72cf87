// SPDX-License-Identifier: GPL-3.0-or-later
// Framing of image blocks into the transmit area: the data bytes of every length/kind code, the bytes
// a kind leaves as the previous frame had them, and how much of the echo is compared.
#include "image/Framing.h"

#include <QByteArray>
#include <QtTest>

using namespace tarnel;

namespace {

// The address comes from row n of BlockAddresses, so an expected frame begins with that row's two
// bytes. The earlier text goes in first and the current one over its start: "98765432101234" and
// then "12345" leave "12345432101234" in storage with a length of 5.
TConfigBlock makeBlock(int n, std::int32_t kind, const QByteArray& earlier, const QByteArray& text) {
    TConfigBlock block;
    block.AddrHi = BlockAddresses[static_cast<std::size_t>(n)].hi;
    block.AddrLo = BlockAddresses[static_cast<std::size_t>(n)].lo;
    block.LenKind = kind;
    // An earlier, longer store leaves its characters in the positions past the current text.
    block.Text.assign(std::string_view(earlier.constData(), static_cast<std::size_t>(earlier.size())));
    block.Text.assign(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
    return block;
}

// The size is passed explicitly because frames contain zero bytes, which would end a C string
// early.
QByteArray bytes(const TransmitArea& frame) {
    return QByteArray(reinterpret_cast<const char*>(frame.data()), static_cast<qsizetype>(frame.size()));
}

TransmitArea filled(std::uint8_t value) {
    TransmitArea frame;
    frame.fill(value);
    return frame;
}

} // namespace

// Runs frameBlock() on blocks from makeBlock() and compares the full 18 bytes: two of address,
// then 16 of data. Qt Test calls a slot ending in _data first and then repeats the slot it belongs
// to for every row. The last pair frames two or three blocks into one area, because empty-text and
// clock frames depend on what was there before.
class TestFraming : public QObject {
    Q_OBJECT

private slots:
    void framesEachKind_data();
    void framesEachKind();
    void refusesWhatCannotBeFramed_data();
    void refusesWhatCannotBeFramed();
    void carriesBytesOverFromThePreviousFrame_data();
    void carriesBytesOverFromThePreviousFrame();
};

// For a length code from 1 to 255 the third byte is the code itself and storage positions 1 to 15
// follow, however short the text is. The echo covers that byte plus at most 15 characters, so 5
// gives 6 and 40 gives 16. A raw block has no length byte and sends positions 1 to 16.
void TestFraming::framesEachKind_data() {
    QTest::addColumn<int>("block");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("earlier");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("frame"); // expected, with the previous frame all 0xEE
    QTest::addColumn<int>("echoLength");

    const QByteArray ee(1, '\xEE');
    // Length 0 is a case of its own: the length byte becomes 0x0F and 15 zeros follow, so the
    // older digits in storage stay out of the frame and the echo covers 16 bytes.
    QTest::newRow("empty entry") << 171 << 0 << QByteArray("98765432101234") << QByteArray()
                                 << QByteArray::fromHex("0aa0"
                                                        "0f"
                                                        "000000000000000000000000000000")
                                 << 16;
    // The literals are split because a hex escape swallows the hex digits after it: \x05 directly
    // followed by 12345 would be one escape. The size 18 keeps the embedded zeros.
    QTest::newRow("five digits, older digits behind them")
        << 1 << 5 << QByteArray("98765432101234") << QByteArray("12345")
        << QByteArray("\x00\x00\x05"
                      "12345"
                      "432101234"
                      "\x00",
                      18)
        << 6;
    QTest::newRow("one digit") << 184 << 1 << QByteArray() << QByteArray("7")
                               << QByteArray("\x0B\x70\x01"
                                             "7"
                                             "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
                                             "\x00\x00\x00\x00",
                                             18)
                               << 2;
    QTest::newRow("fourteen digits") << 171 << 14 << QByteArray() << QByteArray("+4219876543210")
                                     << QByteArray("\x0A\xA0\x0E"
                                                   "+4219876543210"
                                                   "\x00",
                                                   18)
                                     << 15;
    QTest::newRow("fifteen characters") << 187 << 15 << QByteArray() << QByteArray("ABCDEFGHIJKLMNO")
                                        << QByteArray("\x0C\x00\x0F"
                                                      "ABCDEFGHIJKLMNO",
                                                      18)
                                        << 16;
    QTest::newRow("first piece of a 40-character text")
        << 227 << 40 << QByteArray() << QByteArray("ABCDEFGHIJKLMNO")
        << QByteArray("\x0E\x80\x28"
                      "ABCDEFGHIJKLMNO",
                      18)
        << 16;
    QTest::newRow("first piece of a 255-character text")
        << 243 << 255 << QByteArray() << QByteArray("ABCDEFGHIJKLMNO")
        << QByteArray("\x0F\x80\xFF"
                      "ABCDEFGHIJKLMNO",
                      18)
        << 16;
    // The block holds 20 bytes but the frame has room for 16 after the address, so the last four
    // are not sent.
    QTest::newRow("raw block sends storage 1 to 16")
        << 185 << int(KindRaw) << QByteArray()
        << QByteArray("\x03\x00\x00\x00\x00\x00\x00\x00\x00\x00"
                      "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00",
                      20)
        << QByteArray("\x0B\xC0\x03\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00", 18) << 16;
    // PQRST covers positions 1 to 5, and f to p are positions 6 to 16 of the earlier text. The
    // echo includes them.
    QTest::newRow("continuation piece shorter than 16 sends older characters too")
        << 220 << int(KindRaw) << QByteArray("abcdefghijklmnopqrst") << QByteArray("PQRST")
        << QByteArray("\x0E\x10"
                      "PQRSTfghijklmnop",
                      18)
        << 16;
    // Bytes 1 to 3 are written, yet the echo still spans 16 bytes, so 15 of those it compares come
    // from the previous frame.
    QTest::newRow("empty text leaves bytes 4 to 18")
        << 195 << int(KindEmptyText) << QByteArray("old text") << QByteArray()
        << (QByteArray("\x0C\x80\x00", 3) + ee.repeated(15)) << 16;
    QTest::newRow("clock leaves bytes 17 and 18")
        << 251 << int(KindClock) << QByteArray() << QByteArray("26/12/19,04:07")
        << (QByteArray("\x80\x00"
                       "26/12/19,04:07",
                       16) +
            ee.repeated(2))
        << 14;
}

void TestFraming::framesEachKind() {
    QFETCH(int, block);
    QFETCH(int, kind);
    QFETCH(QByteArray, earlier);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, frame);
    QFETCH(int, echoLength);

    TransmitArea TxFrame = filled(0xEE);
    EchoRecord echo;
    // Starting from 0x55 lets the loop at the end prove that frameBlock() itself clears the echo
    // bytes past EchoLength.
    echo.EchoBytes.fill(0x55);
    QVERIFY(frameBlock(makeBlock(block, kind, earlier, text), TxFrame, echo));
    QCOMPARE(bytes(TxFrame).toHex(), frame.toHex());
    QCOMPARE(echo.EchoLength, echoLength);
    const QByteArray echoed(reinterpret_cast<const char*>(echo.EchoBytes.data()), echoLength);
    // The echo leaves out the two address bytes, hence the offset of 2. In the clock row this
    // compares frame bytes 3 to 16.
    QCOMPARE(echoed.toHex(), frame.mid(2, echoLength).toHex());
    for (int i = echoLength; i < EchoSize; ++i)
        QCOMPARE(echo.EchoBytes[static_cast<std::size_t>(i)], std::uint8_t{0});
}

// 255 is still framed above, so 256 is the first length refused. The negative rows are codes that
// are neither a length nor one of the named kinds.
void TestFraming::refusesWhatCannotBeFramed_data() {
    QTest::addColumn<int>("kind");
    QTest::newRow("length 256") << 256;
    QTest::newRow("length 1000") << 1000;
    QTest::newRow("kind -1") << -1;
    QTest::newRow("kind -3") << -3;
    QTest::newRow("kind -7") << -7;
}

void TestFraming::refusesWhatCannotBeFramed() {
    QFETCH(int, kind);
    TransmitArea TxFrame = filled(0xEE);
    EchoRecord echo;
    echo.EchoBytes.fill(0x55);
    // A refusal must leave both the frame and the echo as they were. The 9 and the 0x55 would show
    // a partial write.
    echo.EchoLength = 9;
    QVERIFY(!frameBlock(makeBlock(200, kind, QByteArray(), QByteArray("ABC")), TxFrame, echo));
    QCOMPARE(bytes(TxFrame), bytes(filled(0xEE)));
    QCOMPARE(echo.EchoLength, 9);
    QCOMPARE(echo.EchoBytes[0], std::uint8_t{0x55});
}

void TestFraming::carriesBytesOverFromThePreviousFrame_data() {
    QTest::addColumn<int>("firstBlock");
    QTest::addColumn<int>("firstKind");
    QTest::addColumn<QByteArray>("firstText");
    QTest::addColumn<int>("secondBlock");
    QTest::addColumn<int>("secondKind");
    QTest::addColumn<QByteArray>("secondText");
    QTest::addColumn<bool>("emptyTextBetween");
    QTest::addColumn<QByteArray>("frame");

    // The raw frame puts "0123456789abcdef" in bytes 3 to 18. The empty text overwrites bytes 1 to
    // 3, the character 0 among them, and the other 15 stay.
    QTest::newRow("empty text after a continuation piece")
        << 250 << int(KindRaw) << QByteArray("0123456789abcdefghij") << 195 << int(KindEmptyText)
        << QByteArray() << false
        << QByteArray("\x0C\x80\x00"
                      "123456789abcdef",
                      18);
    QTest::newRow("empty text after a number")
        << 1 << 3 << QByteArray("123") << 203 << int(KindEmptyText) << QByteArray() << false
        << QByteArray("\x0D\x00\x00"
                      "123"
                      "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00",
                      18);
    QTest::newRow("clock after a continuation piece")
        << 250 << int(KindRaw) << QByteArray("0123456789abcdefghij") << 251 << int(KindClock)
        << QByteArray("26/12/19,04:07") << false
        << QByteArray("\x80\x00"
                      "26/12/19,04:07"
                      "ef",
                      18);
    // The number leaves its last digit, 4, in byte 17 and a zero in byte 18. The empty text stops
    // at byte 3 and the clock at byte 16, so both bytes outlast two frames.
    QTest::newRow("clock after an empty text keeps what the frame before that left")
        << 1 << 14 << QByteArray("12345678901234") << 251 << int(KindClock) << QByteArray("01/02/03,04:05")
        << true
        << QByteArray("\x80\x00"
                      "01/02/03,04:05"
                      "4\x00",
                      18);
}

void TestFraming::carriesBytesOverFromThePreviousFrame() {
    QFETCH(int, firstBlock);
    QFETCH(int, firstKind);
    QFETCH(QByteArray, firstText);
    QFETCH(int, secondBlock);
    QFETCH(int, secondKind);
    QFETCH(QByteArray, secondText);
    QFETCH(bool, emptyTextBetween);
    QFETCH(QByteArray, frame);

    // The same area must serve the whole sequence, since a fresh one per block would lose the
    // bytes under test.
    TransmitArea TxFrame{};
    EchoRecord echo;
    QVERIFY(frameBlock(makeBlock(firstBlock, firstKind, QByteArray(), firstText), TxFrame, echo));
    if (emptyTextBetween)
        QVERIFY(frameBlock(makeBlock(195, KindEmptyText, QByteArray(), QByteArray()), TxFrame, echo));
    QVERIFY(frameBlock(makeBlock(secondBlock, secondKind, QByteArray(), secondText), TxFrame, echo));
    QCOMPARE(bytes(TxFrame).toHex(), frame.toHex());
}

QTEST_APPLESS_MAIN(TestFraming)
#include "tst_framing.moc"
