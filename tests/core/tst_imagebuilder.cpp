// SPDX-License-Identifier: GPL-3.0-or-later
// Building the configuration image from the settings: every area's layout, the hour and spin
// conversions, the refusal of texts the dialer cannot hold, and what a stopped build leaves.
#include "image/ImageBuilder.h"

#include <QByteArray>
#include <QtTest>

#include <ctime>

using namespace tarnel;

namespace {

// The one-digit hour and minute make the clock text show its zero padding: "26/12/19,04:07".
const ClockTime SomeTime{2026, 12, 19, 4, 7};

// Entries count from 1 and are filled in ascending order without gaps, so the expected count of
// the list equals used.
void fillList(Settings& settings, ListId list, int used, const std::string& number) {
    for (int k = 1; k <= used; ++k)
        settings.setText(numberEntryIndex(list, k), number);
}

// Reads the storage itself, whatever the current length, so characters left by an earlier and
// longer text show up. text() below stops at the length. Tests that care about leftovers need this
// one.
QByteArray stored(const TConfigBlock& block, int positions = BlockTextCapacity) {
    return QByteArray(reinterpret_cast<const char*>(block.Text.storage().data()), positions);
}

QByteArray text(const TConfigBlock& block) {
    return QByteArray::fromStdString(block.Text.str());
}

// Compares the whole storage and not just the current text, because the positions past the text
// are also sent when a block is framed. Two blocks with equal texts but different leftovers count
// as different.
bool sameBlock(const TConfigBlock& a, const TConfigBlock& b) {
    return a.AddrHi == b.AddrHi && a.AddrLo == b.AddrLo && a.LenKind == b.LenKind &&
           a.Text.length() == b.Text.length() && a.Text.storage() == b.Text.storage();
}

// QVERIFY and QCOMPARE return from a void function, so they cannot be used here. A failed build is
// reported as a warning and the image is returned as far as it got, for the caller's own checks to
// trip over.
ConfigImage built(const Settings& settings) {
    ConfigImage image;
    const auto failure = fill(settings, image, SomeTime);
    if (failure)
        qWarning("fill failed: %s", failure->c_str());
    return image;
}

// The letters repeat after 26 characters while the pieces of a text are 15 and then 16 long. The
// eight pieces of a 127-character text therefore begin at letter offsets 0, 15, 5, 21, 11, 1, 17
// and 7, all different, and a swapped or repeated piece cannot pass unnoticed.
std::string repeated(int length, char first = 'A') {
    std::string text;
    for (int i = 0; i < length; ++i)
        text += static_cast<char>(first + i % 26);
    return text;
}

} // namespace

namespace {

// Makes the C library read TZ again (Windows spells the call with an underscore).
void applyZone() {
#ifdef _WIN32
    _tzset();
#else
    tzset();
#endif
}

} // namespace

// Each test puts values into a Settings, runs fill() with a clock time and inspects the numbered
// blocks of the resulting ConfigImage. Blocks 1 to 184 hold the list numbers, followed by the list
// counts, the parameters, eight texts of eight pieces each, and the clock. Several tests run
// fill() twice on one image, because what a second build leaves of the first, whether it succeeds
// or stops, is part of the behaviour being fixed.
class TestImageBuilder : public QObject {
    Q_OBJECT

private slots:
    void startUpForm();
    void everyBlockGetsItsAddress();
    void fullLists();
    void numberBlocks_data();
    void numberBlocks();
    void textPieces_data();
    void textPieces();
    void inputTypes_data();
    void inputTypes();
    void hour_data();
    void hour();
    void spinValuesGoInAsTheirByte_data();
    void spinValuesGoInAsTheirByte();
    void spinValuesOutOfRangeAreRefused_data();
    void spinValuesOutOfRangeAreRefused();
    void deactivationFlags_data();
    void deactivationFlags();
    void spinFieldNotANumberStopsTheBuild_data();
    void spinFieldNotANumberStopsTheBuild();
    void overlongTextsAreRefused_data();
    void overlongTextsAreRefused();
    void storagePastTheTextCarriesOver();
    void twoBuildsAMinuteApart();
    void fillChangesNoSetting();
    void localClockIsTheSystemTime_data();
    void localClockIsTheSystemTime();
    void hexTextToInt_data();
    void hexTextToInt();
    void clockTexts_data();
    void clockTexts();
    void clockTextsRefused_data();
    void clockTextsRefused();
};

void TestImageBuilder::startUpForm() {
    Settings settings;
    ConfigImage image;
    QCOMPARE(fill(settings, image, SomeTime), std::nullopt);
    // An unused entry still has a block, with length code 0, so the image has the same shape
    // however many numbers are entered.
    for (int n = 1; n <= 184; ++n) {
        QCOMPARE(image[n].LenKind, 0);
        QCOMPARE(image[n].Text.length(), 0);
    }
    QCOMPARE(image[ListCountsBlock].LenKind, KindRaw);
    QCOMPARE(stored(image[ListCountsBlock]), QByteArray(20, '\0'));
    QCOMPARE(image[ParametersBlock].LenKind, KindRaw);
    QCOMPARE(image[ParametersBlock].Text.length(), 20);
    // The one byte that is not zero is position 16, the deactivation flags, which read 0xFC when
    // both deactivation texts are empty.
    QCOMPARE(stored(image[ParametersBlock]).toHex(),
             QByteArray::fromHex("000000000000000000000000000000fc00000000").toHex());
    // The 64 blocks are eight texts of eight pieces, so 187, 195 and so on up to 243 are first
    // pieces. A first piece says that its text is empty; the seven after it stay raw blocks of
    // length 0.
    for (int n = 187; n <= 250; ++n) {
        QCOMPARE(image[n].LenKind, (n - 187) % 8 == 0 ? KindEmptyText : KindRaw);
        QCOMPARE(image[n].Text.length(), 0);
    }
    QCOMPARE(image[ClockBlock].LenKind, KindClock);
    QCOMPARE(text(image[ClockBlock]), QByteArray("26/12/19,04:07"));
}

void TestImageBuilder::everyBlockGetsItsAddress() {
    ConfigImage image;
    // The marks are set before the build so that a block whose address fill() skipped would keep
    // 0x77. Blocks count from 1.
    for (int n = 1; n <= BlockCount; ++n)
        image[n].AddrHi = image[n].AddrLo = 0x77;
    QCOMPARE(fill(Settings(), image, SomeTime), std::nullopt);
    for (int n = 1; n <= BlockCount; ++n) {
        QCOMPARE(image[n].AddrHi, BlockAddresses[n].hi);
        QCOMPARE(image[n].AddrLo, BlockAddresses[n].lo);
    }
}

// The lists fill the 184 blocks exactly: two of 64 and seven of 8. The number has 14 characters
// with its plus sign, the longest that is accepted.
void TestImageBuilder::fullLists() {
    Settings settings;
    for (const NumberListInfo& list : numberLists())
        fillList(settings, list.id, list.length, "+4219876543210");
    const ConfigImage image = built(settings);
    for (int n = 1; n <= 184; ++n) {
        QCOMPARE(image[n].LenKind, 14);
        QCOMPARE(text(image[n]), QByteArray("+4219876543210"));
    }
    // One count byte per list, in the order of their blocks: 0x40 is 64 for the two ringing lists,
    // then 8 seven times.
    QCOMPARE(stored(image[ListCountsBlock]).toHex(),
             QByteArray::fromHex("4040080808080808080000000000000000000000").toHex());
}

// The block is the list's first block plus used minus 1. The second ringing list starts at 65, so
// its entry 64 is block 128; the second input's SMS list starts at 169, so its entry 3 is block
// 171. The count sits in the byte that matches the list's place in that order, the eighth for this
// last one.
void TestImageBuilder::numberBlocks_data() {
    QTest::addColumn<int>("list");
    QTest::addColumn<int>("used");
    QTest::addColumn<int>("block"); // block of the last entry in use
    QTest::addColumn<QByteArray>("counts");

    QTest::newRow("three ringing numbers of output 1")
        << int(ListId::POV1) << 3 << 3 << QByteArray::fromHex("03000000000000000000000000000000");
    QTest::newRow("last ringing number of output 2")
        << int(ListId::POV2) << 64 << 128 << QByteArray::fromHex("00400000000000000000000000000000");
    QTest::newRow("SMS-control numbers of output 1")
        << int(ListId::POO1) << 8 << 136 << QByteArray::fromHex("00000800000000000000000000000000");
    QTest::newRow("SMS-control numbers of output 2")
        << int(ListId::POO2) << 1 << 137 << QByteArray::fromHex("00000001000000000000000000000000");
    QTest::newRow("voice-call numbers of input 1")
        << int(ListId::PZS1) << 2 << 146 << QByteArray::fromHex("00000000020000000000000000000000");
    QTest::newRow("voice-call numbers of input 2")
        << int(ListId::PZS2) << 8 << 160 << QByteArray::fromHex("00000000000800000000000000000000");
    QTest::newRow("SMS numbers of input 1")
        << int(ListId::TCV1) << 5 << 165 << QByteArray::fromHex("00000000000005000000000000000000");
    QTest::newRow("SMS numbers of input 2")
        << int(ListId::TCV2) << 3 << 171 << QByteArray::fromHex("00000000000000030000000000000000");
    QTest::newRow("status numbers") << int(ListId::TCZSSMS) << 8 << 184
                                    << QByteArray::fromHex("00000000000000000800000000000000");
}

void TestImageBuilder::numberBlocks() {
    QFETCH(int, list);
    QFETCH(int, used);
    QFETCH(int, block);
    QFETCH(QByteArray, counts);

    Settings settings;
    fillList(settings, ListId(list), used, "1234");
    // The last entry gets a number of another length than those before it, so a list placed one
    // block too early or too late fails the checks on both neighbours.
    settings.setText(numberEntryIndex(ListId(list), used), "98765432109876");
    const ConfigImage image = built(settings);
    QCOMPARE(image[block].LenKind, 14);
    QCOMPARE(text(image[block]), QByteArray("98765432109876"));
    if (used > 1) {
        QCOMPARE(image[block - 1].LenKind, 4);
        QCOMPARE(text(image[block - 1]), QByteArray("1234"));
    }
    const int length = numberList(ListId(list)).length;
    // A full list has no unused entry of its own to look at. For the status numbers the next block
    // would be 185, the list counts, whose code is not 0.
    if (used < length)
        QCOMPARE(image[block + 1].LenKind, 0);
    // The expected rows give 16 bytes, so the comparison leaves out the last four of the block's
    // 20.
    QCOMPARE(stored(image[ListCountsBlock], 16).toHex(), counts.toHex());
}

// Piece 1 takes up to 15 characters, since its frame also carries the length byte, and the other
// seven take 16 each. That makes 15 + 7 * 16 = 127 at most, and 40 splits into 15, 16 and 9.
void TestImageBuilder::textPieces_data() {
    QTest::addColumn<QString>("memo");
    QTest::addColumn<int>("length");
    QTest::addColumn<QList<int>>("pieceLengths");

    const QString first = "memoSMSV1";
    // clang-format off
    QTest::newRow("1 character")                  << first         << 1   << QList<int>{1, 0, 0, 0, 0, 0, 0, 0};
    QTest::newRow("15 characters lie in piece 1") << "memoSMSNV2"  << 15  << QList<int>{15, 0, 0, 0, 0, 0, 0, 0};
    QTest::newRow("16 characters")                << "memoSMSV2"   << 16  << QList<int>{15, 1, 0, 0, 0, 0, 0, 0};
    QTest::newRow("20 characters")                << "memoSMSZAP1" << 20  << QList<int>{15, 5, 0, 0, 0, 0, 0, 0};
    QTest::newRow("40 characters")                << "memoSMSZAP2" << 40  << QList<int>{15, 16, 9, 0, 0, 0, 0, 0};
    QTest::newRow("126 characters")               << "memoSMSVYP1" << 126 << QList<int>{15, 16, 16, 16, 16, 16, 16, 15};
    QTest::newRow("127 characters fill piece 8")  << "memoSMSVYP2" << 127 << QList<int>{15, 16, 16, 16, 16, 16, 16, 16};
    // clang-format on
}

void TestImageBuilder::textPieces() {
    QFETCH(QString, memo);
    QFETCH(int, length);
    QFETCH(QList<int>, pieceLengths);

    Settings settings;
    const std::string smsText = repeated(length);
    settings.setText(memo.toStdString(), smsText);
    const ConfigImage image = built(settings);
    const MemoryArea* area = nullptr;
    // The area is looked up by setting name, so the rows do not depend on where a text lies in the
    // image. The pointer is used after the loop and compared by address further down, which needs
    // memoryMap() to return the same array on every call.
    for (const MemoryArea& a : memoryMap())
        if (a.setting == memo.toStdString())
            area = &a;
    QVERIFY(area);
    QByteArray joined;
    for (int i = 0; i < TextPieces; ++i) {
        const TConfigBlock& piece = image[area->firstBlock + i];
        // The code of piece 1 is the length of the whole text and not of the piece: for 40
        // characters it is 40 although the piece holds 15. Later pieces are marked raw even when
        // they are empty.
        QCOMPARE(piece.LenKind, i == 0 ? length : KindRaw);
        QCOMPARE(piece.Text.length(), pieceLengths[i]);
        joined += text(piece);
    }
    // Every character exactly once, in order.
    QCOMPARE(joined, QByteArray::fromStdString(smsText));
    // The other texts are empty.
    for (const MemoryArea& a : memoryMap())
        if (a.kind == AreaKind::Text && &a != area)
            QCOMPARE(image[a.firstBlock].LenKind, KindEmptyText);
}

// Bit 0 is set for a normally closed input 1 and bit 1 for input 2, so both give 3. With neither
// button of a pair checked the bit stays 0, the same as normal open.
void TestImageBuilder::inputTypes_data() {
    QTest::addColumn<bool>("normalOpen1");
    QTest::addColumn<bool>("normalClose1");
    QTest::addColumn<bool>("normalOpen2");
    QTest::addColumn<bool>("normalClose2");
    QTest::addColumn<int>("byte");
    QTest::newRow("both normal open") << true << false << true << false << 0;
    QTest::newRow("input 1 normal close") << false << true << true << false << 1;
    QTest::newRow("input 2 normal close") << true << false << false << true << 2;
    QTest::newRow("both normal close") << false << true << false << true << 3;
    QTest::newRow("neither button checked (a file can do it)") << false << false << false << false << 0;
}

void TestImageBuilder::inputTypes() {
    QFETCH(bool, normalOpen1);
    QFETCH(bool, normalClose1);
    QFETCH(bool, normalOpen2);
    QFETCH(bool, normalClose2);
    QFETCH(int, byte);
    Settings settings;
    settings.setChecked("rbVST1_1", normalOpen1);
    settings.setChecked("rbVST1_2", normalClose1);
    settings.setChecked("rbVST2_1", normalOpen2);
    settings.setChecked("rbVST2_2", normalClose2);
    // Positions in Text count from 1, unlike indexes into stored(): at(16) is byte 15 of the
    // storage.
    QCOMPARE(int(built(settings)[ParametersBlock].Text.at(1)), byte);
}

// The hour goes in as its decimal digits read in hexadecimal, so 19 becomes 0x19, which is 25 and
// not 19. A one-digit hour such as 9 becomes 0x09.
void TestImageBuilder::hour_data() {
    QTest::addColumn<QByteArray>("spinCas");
    QTest::addColumn<int>("byte");
    QTest::newRow("9") << QByteArray("9") << 0x09;
    QTest::newRow("10") << QByteArray("10") << 0x10;
    QTest::newRow("19") << QByteArray("19") << 0x19;
    QTest::newRow("23") << QByteArray("23") << 0x23;
    QTest::newRow("0") << QByteArray("0") << 0x00;
    QTest::newRow("empty") << QByteArray() << 0x00;
    // A whole number goes in by its value, however it is written.
    QTest::newRow("a leading zero") << QByteArray("07") << 0x07;
    QTest::newRow("three digits of a small hour") << QByteArray("007") << 0x07;
    QTest::newRow("more leading zeros than digits") << QByteArray("00023") << 0x23;
    QTest::newRow("a plus sign") << QByteArray("+7") << 0x07;
    QTest::newRow("minus zero") << QByteArray("-0") << 0x00;
    // Any other text as its first two characters stand.
    QTest::newRow("hexadecimal digits from a file") << QByteArray("1f") << 0x1F;
    QTest::newRow("a word") << QByteArray("xy") << 0x00;
}

void TestImageBuilder::hour() {
    QFETCH(QByteArray, spinCas);
    QFETCH(int, byte);
    Settings settings;
    settings.setText("spinCas", spinCas.toStdString());
    ConfigImage image;
    // The build must succeed even for a word. The hour differs here from the other spin fields,
    // where text that is not a number stops the build.
    QCOMPARE(fill(settings, image, SomeTime), std::nullopt);
    QCOMPARE(int(image[ParametersBlock].Text.at(3)), byte);
}

// These fields go in as plain binary bytes, unlike the hour: 180 is stored as 180 and not digit by
// digit. Plus signs and leading zeros do not matter, since the value is what gets stored.
void TestImageBuilder::spinValuesGoInAsTheirByte_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("byte");
    QTest::newRow("interval 7") << "spinINTERVAL" << QByteArray("7") << 2 << 7;
    QTest::newRow("interval at its top") << "spinINTERVAL" << QByteArray("180") << 2 << 180;
    QTest::newRow("relay 1 at its top") << "SpinCASRELE1" << QByteArray("255") << 4 << 255;
    QTest::newRow("relay 2 at its top") << "SpinCASRELE2" << QByteArray("255") << 5 << 255;
    QTest::newRow("relay 2 zero") << "SpinCASRELE2" << QByteArray("0") << 5 << 0;
    QTest::newRow("credit 5") << "spinKREDIT" << QByteArray("5") << 6 << 5;
    QTest::newRow("credit at its top") << "spinKREDIT" << QByteArray("9") << 6 << 9;
    QTest::newRow("a plus sign") << "spinINTERVAL" << QByteArray("+12") << 2 << 12;
    QTest::newRow("leading zeros") << "SpinCASRELE1" << QByteArray("000255") << 4 << 255;
    QTest::newRow("minus zero") << "SpinCASRELE1" << QByteArray("-0") << 4 << 0;
}

void TestImageBuilder::spinValuesGoInAsTheirByte() {
    QFETCH(QString, field);
    QFETCH(QByteArray, value);
    QFETCH(int, position);
    QFETCH(int, byte);
    Settings settings;
    settings.setText(field.toStdString(), value.toStdString());
    ConfigImage image;
    QCOMPARE(fill(settings, image, SomeTime), std::nullopt);
    // The top values also show that the byte reads back unsigned; a signed one would turn 255 into
    // -1.
    QCOMPARE(int(image[ParametersBlock].Text.at(position)), byte);
}

// A whole number its byte cannot carry as meant (it would go in as another number, 256 as 0, or as
// one the dialer does not take) is refused before anything is rebuilt.
void TestImageBuilder::spinValuesOutOfRangeAreRefused_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("message");
    // A message starts with the field's label and its setting name in brackets, then quotes the
    // value as entered. The tests compare the full wording, so a changed label or range text has
    // to be changed here as well.
    const QString interval = "Status SMS interval in days (spinINTERVAL) holds ";
    const QString relay1 = "1st output, set time in seconds (SpinCASRELE1) holds ";
    const QString relay2 = "2nd output, set time in seconds (SpinCASRELE2) holds ";
    const QString credit = "Low-credit warning threshold (spinKREDIT) holds ";
    const QString hour = "Status SMS hour (spinCas) holds ";
    QTest::newRow("interval one above its top")
        << "spinINTERVAL" << QByteArray("181")
        << interval + "'181'; the dialer holds a whole number from 0 to 180.";
    // 300 - 256 = 44, which is a valid interval, so after the conversion nothing would show that
    // the number was wrong.
    QTest::newRow("interval 300, which a byte would carry as 44")
        << "spinINTERVAL" << QByteArray("300")
        << interval + "'300'; the dialer holds a whole number from 0 to 180.";
    QTest::newRow("relay 1 one above its top, which a byte would carry as 0")
        << "SpinCASRELE1" << QByteArray("256")
        << relay1 + "'256'; the dialer holds a whole number from 0 to 255.";
    QTest::newRow("relay 2 999") << "SpinCASRELE2" << QByteArray("999")
                                 << relay2 + "'999'; the dialer holds a whole number from 0 to 255.";
    QTest::newRow("relay 2 minus one, which a byte would carry as 255")
        << "SpinCASRELE2" << QByteArray("-1")
        << relay2 + "'-1'; the dialer holds a whole number from 0 to 255.";
    QTest::newRow("credit one above its top")
        << "spinKREDIT" << QByteArray("10") << credit + "'10'; the dialer holds a whole number from 0 to 9.";
    QTest::newRow("credit 511") << "spinKREDIT" << QByteArray("511")
                                << credit + "'511'; the dialer holds a whole number from 0 to 9.";
    QTest::newRow("hour one above its top")
        << "spinCas" << QByteArray("24") << hour + "'24'; the dialer holds a whole number from 0 to 23.";
    QTest::newRow("hour of three digits, whose first two would go in as 12")
        << "spinCas" << QByteArray("123") << hour + "'123'; the dialer holds a whole number from 0 to 23.";
    QTest::newRow("hour minus one") << "spinCas" << QByteArray("-1")
                                    << hour + "'-1'; the dialer holds a whole number from 0 to 23.";
    // The first two characters, 02, would pass as an hour. The range has to be judged on the value
    // 24.
    QTest::newRow("hour with a leading zero one above its top")
        << "spinCas" << QByteArray("024") << hour + "'024'; the dialer holds a whole number from 0 to 23.";
    // Twenty nines exceed even an unsigned 64-bit integer. Such a text must still count as a whole
    // number out of range and not as text that is no number, which would give the other message.
    QTest::newRow("a number longer than any field reads")
        << "SpinCASRELE1" << QByteArray("99999999999999999999")
        << relay1 + "'99999999999999999999'; the dialer holds a whole number from 0 to 255.";
    // This value does not fit a signed 64-bit integer. If it were treated as text that is no
    // number, the hour rule would take its first two digits and store 0x10.
    QTest::newRow("an hour longer than any field reads, whose first two would go in as 10")
        << "spinCas" << QByteArray("10000000000000000000")
        << hour + "'10000000000000000000'; the dialer holds a whole number from 0 to 23.";
    // The quote stops after 60 characters and the message gives the full length, 70 here, so a
    // damaged file cannot produce an endless message.
    QTest::newRow("a very long number is quoted by its start and length")
        << "spinINTERVAL" << QByteArray(70, '9')
        << interval + "'" + QString(60, '9') +
               "...' (70 characters); the dialer holds a whole number from 0 to 180.";
}

void TestImageBuilder::spinValuesOutOfRangeAreRefused() {
    QFETCH(QString, field);
    QFETCH(QByteArray, value);
    QFETCH(QString, message);

    Settings settings;
    // This number would change block 1 and the list count, and the second clock time would change
    // the clock block. If fill() rebuilt anything before refusing, the comparison with the
    // previous image would find it.
    settings.setText("editPOV1_1", "777");
    settings.setText(field.toStdString(), value.toStdString());
    ConfigImage image;
    QCOMPARE(fill(Settings(), image, ClockTime{2025, 1, 2, 3, 4}), std::nullopt);
    const ConfigImage previous = image;
    const auto failure = fill(settings, image, SomeTime);
    QVERIFY(failure.has_value());
    QCOMPARE(QString::fromStdString(*failure), message);
    // Asked about the field directly, spinRangeRefusal() must give the same message as the build,
    // so the wording cannot differ between the two.
    QCOMPARE(spinRangeRefusal(settings, Settings::require(field.toStdString())), failure);
    for (int n = 1; n <= BlockCount; ++n)
        QVERIFY2(sameBlock(image[n], previous[n]), qPrintable(QString("block %1").arg(n)));
    // The form keeps the value as it stands.
    QCOMPARE(QByteArray::fromStdString(settings.text(field.toStdString())), value);
}

// The upper six bits are set in every row. Bit 0 is added when the first deactivation text is
// present and bit 1 for the second: 0xFC + 1 = 0xFD, 0xFC + 2 = 0xFE, and both give 0xFF.
void TestImageBuilder::deactivationFlags_data() {
    QTest::addColumn<QByteArray>("text1");
    QTest::addColumn<QByteArray>("text2");
    QTest::addColumn<int>("byte");
    QTest::newRow("both present") << QByteArray("off 1") << QByteArray("off 2") << 0xFF;
    QTest::newRow("both empty") << QByteArray() << QByteArray() << 0xFC;
    QTest::newRow("only the second") << QByteArray() << QByteArray("off 2") << 0xFE;
    QTest::newRow("only the first") << QByteArray("off 1") << QByteArray() << 0xFD;
}

void TestImageBuilder::deactivationFlags() {
    QFETCH(QByteArray, text1);
    QFETCH(QByteArray, text2);
    QFETCH(int, byte);
    Settings settings;
    settings.setText("memoSMSNV1", text1.toStdString());
    settings.setText("memoSMSNV2", text2.toStdString());
    QCOMPARE(int(built(settings)[ParametersBlock].Text.at(16)), byte);
}

// Text that is not a whole number fails later than a number out of range: it stops the build at
// the parameters block, after the list blocks are already rebuilt. An empty field and a leading
// space count as such text too.
void TestImageBuilder::spinFieldNotANumberStopsTheBuild_data() {
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("message");
    QTest::newRow("interval emptied")
        << QStringList{"spinINTERVAL"} << QByteArray()
        << "Status SMS interval in days (spinINTERVAL): '' is not a valid integer value";
    QTest::newRow("relay 1 a word")
        << QStringList{"SpinCASRELE1"} << QByteArray("abc")
        << "1st output, set time in seconds (SpinCASRELE1): 'abc' is not a valid integer value";
    QTest::newRow("relay 2 a fraction")
        << QStringList{"SpinCASRELE2"} << QByteArray("1.5")
        << "2nd output, set time in seconds (SpinCASRELE2): '1.5' is not a valid integer value";
    QTest::newRow("credit with a space")
        << QStringList{"spinKREDIT"} << QByteArray(" 5")
        << "Low-credit warning threshold (spinKREDIT): ' 5' is not a valid integer value";
    // Both fields hold x. The interval is reported because it comes first in the parameters block,
    // at position 2 against 5, although the row sets it last.
    QTest::newRow("the first failing field names itself")
        << QStringList{"SpinCASRELE2", "spinINTERVAL"} << QByteArray("x")
        << "Status SMS interval in days (spinINTERVAL): 'x' is not a valid integer value";
}

void TestImageBuilder::spinFieldNotANumberStopsTheBuild() {
    QFETCH(QStringList, fields);
    QFETCH(QByteArray, value);
    QFETCH(QString, message);

    // A previous build with texts and numbers, so that what stays and what is rebuilt differ.
    Settings settings;
    fillList(settings, ListId::TCV2, 2, "555");
    settings.setText("memoSMSV1", repeated(40));
    // An interval other than 0 makes the previous parameters block differ from an empty one, so
    // the check that it stays has something to find.
    settings.setText("spinINTERVAL", "3");
    ConfigImage image;
    QCOMPARE(fill(settings, image, ClockTime{2025, 1, 2, 3, 4}), std::nullopt);
    const ConfigImage previous = image;

    fillList(settings, ListId::POV1, 3, "777");
    // Entry 2 was filled as well, yet the list is expected to count 0 once entry 1 is empty, as
    // the eighth count byte below shows.
    settings.setText(numberEntryIndex(ListId::TCV2, 1), "");
    settings.setText("memoSMSV1", "short");
    for (const QString& field : fields)
        settings.setText(field.toStdString(), value.toStdString());
    const auto failure = fill(settings, image, SomeTime);
    QVERIFY(failure.has_value());
    QCOMPARE(QString::fromStdString(*failure), message);

    // Blocks 1 to 185 rebuilt from the settings as they stand ...
    QCOMPARE(image[1].LenKind, 3);
    QCOMPARE(text(image[3]), QByteArray("777"));
    QCOMPARE(image[169].LenKind, 0);
    // The counts belong to the part that is rebuilt: 3 for the new ringing numbers and 0 for the
    // SMS list of input 2, which had 2 before.
    QCOMPARE(stored(image[ListCountsBlock], 16).toHex(),
             QByteArray::fromHex("03000000000000000000000000000000").toHex());
    // ... and blocks 186 onward as the previous build left them.
    for (int n = ParametersBlock; n <= BlockCount; ++n)
        QVERIFY2(sameBlock(image[n], previous[n]), qPrintable(QString("block %1").arg(n)));
}

// Numbers may have 14 characters and texts 127, and the rows start at one more than that. The used
// column fills the entries before the one under test, so a long number in entry 3 follows two
// valid ones.
void TestImageBuilder::overlongTextsAreRefused_data() {
    QTest::addColumn<QString>("setting");
    QTest::addColumn<int>("used"); // entries of its list filled before it
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("message");
    QTest::newRow("number of 15") << "editTCV1_3" << 2 << 15
                                  << "1st input, SMS number 3 (editTCV1_3) holds a number of 15 characters; "
                                     "the dialer holds at most 14.";
    QTest::newRow("number of 17") << "editPZS2_1" << 0 << 17
                                  << "2nd input, voice call number 1 (editPZS2_1) holds a number of 17 "
                                     "characters; the dialer holds at most 14.";
    QTest::newRow("number of 40 in the last ringing entry")
        << "editPOV2_64" << 63 << 40
        << "2nd output, ringing number 64 (editPOV2_64) holds a number of 40 characters; the dialer holds at "
           "most 14.";
    QTest::newRow("status number of 21") << "editTCZSSMS_8" << 7 << 21
                                         << "Status SMS number 8 (editTCZSSMS_8) holds a number of 21 "
                                            "characters; the dialer holds at most 14.";
    QTest::newRow("text of 128") << "memoSMSVYP2" << 0 << 128
                                 << "2nd output, switch-off SMS text (memoSMSVYP2) holds a text of 128 "
                                    "characters; the dialer holds at most 127.";
    QTest::newRow("text of 300") << "memoSMSNV1" << 0 << 300
                                 << "1st input, SMS text when deactivated (memoSMSNV1) holds a text of 300 "
                                    "characters; the dialer holds at most 127.";
}

void TestImageBuilder::overlongTextsAreRefused() {
    QFETCH(QString, setting);
    QFETCH(int, used);
    QFETCH(int, length);
    QFETCH(QString, message);

    Settings settings;
    const int index = Settings::require(setting.toStdString());
    // Only number entries belong to a list; for a text there is nothing to fill first.
    if (Settings::info(index).kind == SettingKind::NumberEntry)
        fillList(settings, Settings::info(index).list, used, "12");
    settings.setText(index, std::string(static_cast<std::size_t>(length), '5'));
    settings.setText("spinINTERVAL", "word"); // the refusal comes before any conversion
    // Settings keeps the full text without cutting it, so the refusal has to come from the build.
    QCOMPARE(int(settings.text(index).size()), length);

    ConfigImage image;
    QCOMPARE(fill(Settings(), image, ClockTime{2025, 1, 2, 3, 4}), std::nullopt);
    const ConfigImage previous = image;
    const auto failure = fill(settings, image, SomeTime);
    QVERIFY(failure.has_value());
    QCOMPARE(QString::fromStdString(*failure), message);
    // As with a number out of range, nothing is rebuilt. Only a conversion failure leaves an image
    // that is partly new.
    for (int n = 1; n <= BlockCount; ++n)
        QVERIFY2(sameBlock(image[n], previous[n]), qPrintable(QString("block %1").arg(n)));
}

// Both builds must use the same image, because the leftovers live in its blocks. The bytes matter:
// a framed block also sends positions past its text, so a build that cleared them would change
// what goes out.
void TestImageBuilder::storagePastTheTextCarriesOver() {
    Settings settings;
    settings.setText("editPOV1_1", "12345678901234");
    settings.setText("memoSMSZAP1", repeated(40, 'a'));
    ConfigImage image;
    QCOMPARE(fill(settings, image, SomeTime), std::nullopt);

    settings.setText("editPOV1_1", "99");
    settings.setText("memoSMSZAP1", "XY");
    QCOMPARE(fill(settings, image, SomeTime), std::nullopt);
    QCOMPARE(image[1].LenKind, 2);
    // The new 99 replaces positions 1 and 2, and the twelve characters from 3 onward are those of
    // the first number.
    QCOMPARE(stored(image[1], 14), QByteArray("99345678901234"));
    // Piece 1 keeps characters 3-15 of the earlier text, piece 2 all of its 16, piece 3 its 9.
    QCOMPARE(image[219].LenKind, 2);
    // The 40 characters were split as 0 to 14, 15 to 30 and 31 to 39, counted from 0. The new XY
    // covers the first two, so 13 old ones remain in piece 1.
    QCOMPARE(stored(image[219], 15),
             QByteArray("XY") + QByteArray::fromStdString(repeated(40, 'a').substr(2, 13)));
    // The shorter text gives piece 2 a length of 0 without touching its characters.
    QCOMPARE(image[220].Text.length(), 0);
    QCOMPARE(stored(image[220], 16), QByteArray::fromStdString(repeated(40, 'a').substr(15, 16)));
    QCOMPARE(stored(image[221], 9), QByteArray::fromStdString(repeated(40, 'a').substr(31, 9)));
}

void TestImageBuilder::twoBuildsAMinuteApart() {
    Settings settings;
    ConfigImage first;
    ConfigImage second;
    QCOMPARE(fill(settings, first, ClockTime{2026, 12, 19, 4, 7}), std::nullopt);
    QCOMPARE(fill(settings, second, ClockTime{2026, 12, 19, 4, 8}), std::nullopt);
    QCOMPARE(text(first[ClockBlock]), QByteArray("26/12/19,04:07"));
    QCOMPARE(text(second[ClockBlock]), QByteArray("26/12/19,04:08"));
    // Both images start fresh, so leftovers cannot differ either, and the clock is the one block
    // that depends on the time.
    for (int n = 1; n < ClockBlock; ++n)
        QVERIFY(sameBlock(first[n], second[n]));
}

// In a TZ value the sign is the offset to add to reach UTC, so minus means east. The offsets that
// are not whole hours catch a conversion that drops the minutes.
void TestImageBuilder::localClockIsTheSystemTime_data() {
    QTest::addColumn<QByteArray>("zone");
    QTest::newRow("UTC") << QByteArray("UTC0");
    QTest::newRow("5:45 east of UTC") << QByteArray("XYZ-5:45");
    QTest::newRow("9:30 west of UTC") << QByteArray("XYZ+9:30");
}

// No clock given: the local time now, as the C library tells it in the zone TZ names (the minute
// may roll over between the readings, so either the time before or the time after). The C
// library, not QDateTime: on Windows QDateTime reads the system's zone and ignores TZ.
void TestImageBuilder::localClockIsTheSystemTime() {
    QFETCH(QByteArray, zone);
    // An unset TZ and an empty one both read back as an empty value, so whether it was set is
    // remembered separately for the restore at the end.
    const bool hadZone = qEnvironmentVariableIsSet("TZ");
    const QByteArray oldZone = qgetenv("TZ");
    qputenv("TZ", zone);
    // The C library keeps the zone it last read, so a changed TZ must be announced before
    // localtime() is used.
    applyZone();
    const auto localNow = [] {
        const std::time_t moment = std::time(nullptr);
        char text[32];
        // The format matches that of clockText(), two-digit year included, so the texts can be
        // compared directly. localtime() returns a shared buffer, which is why its result is used
        // at once.
        std::strftime(text, sizeof text, "%y/%m/%d,%H:%M", std::localtime(&moment));
        return QByteArray(text);
    };
    // The three readings must stay in this order. If the minute rolls over in between, the value
    // under test equals one of its neighbours.
    const QByteArray before = localNow();
    const QByteArray now = QByteArray::fromStdString(clockText(clockTimeNow()));
    const QByteArray after = localNow();
    Settings settings;
    ConfigImage image;
    QCOMPARE(fill(settings, image, clockTimeNow()), std::nullopt);
    const QByteArray built = text(image[ClockBlock]);
    const QByteArray afterBuild = localNow();
    // The zone is restored before the checks, because a failing QVERIFY2 returns at once and would
    // leave the later tests in the wrong zone.
    if (hadZone)
        qputenv("TZ", oldZone);
    else
        qunsetenv("TZ");
    applyZone();
    QVERIFY2(now == before || now == after, now + " not " + before);
    QVERIFY2(built == before || built == afterBuild, built);
}

void TestImageBuilder::fillChangesNoSetting() {
    Settings settings;
    fillList(settings, ListId::TCV1, 3, "123");
    settings.setText("memoSMSV1", repeated(100));
    int notifications = 0;
    // The listener is attached after the settings are filled, so those changes are not counted.
    settings.setListener([&notifications](int) { ++notifications; });
    ConfigImage image;
    QCOMPARE(fill(settings, image, SomeTime), std::nullopt);
    QCOMPARE(notifications, 0);
    settings.setText("SpinCASRELE1", "");
    // Emptying the field just before is itself a change that may notify, so the count starts again
    // from 0.
    notifications = 0;
    QVERIFY(fill(settings, image, SomeTime).has_value());
    QCOMPARE(notifications, 0);
    // A stopped build must leave the empty field empty and not replace it with a number.
    QCOMPARE(settings.text("SpinCASRELE1"), std::string());
}

// Text that cannot be read gives 0, the same as a real zero, so a caller cannot tell the two
// apart. One leading dollar is accepted, and a sign only in front of it: -$10 is -16 while -10
// gives 0. Eight digits fill 32 bits and wrap, so FFFFFFFF is -1; nine digits are too many and
// give 0.
void TestImageBuilder::hexTextToInt_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("value");
    QTest::newRow("23") << QByteArray("23") << 0x23;
    QTest::newRow("7") << QByteArray("7") << 7;
    QTest::newRow("empty") << QByteArray() << 0;
    QTest::newRow("with its own dollar") << QByteArray("$1A") << 0x1A;
    QTest::newRow("lower case") << QByteArray("ff") << 0xFF;
    QTest::newRow("dollar elsewhere") << QByteArray("1$") << 0;
    QTest::newRow("not hexadecimal") << QByteArray("g1") << 0;
    QTest::newRow("space") << QByteArray(" 1") << 0;
    QTest::newRow("sign before the dollar") << QByteArray("-$10") << -16;
    QTest::newRow("sign after the dollar") << QByteArray("-10") << 0;
    QTest::newRow("eight digits wrap") << QByteArray("FFFFFFFF") << -1;
    QTest::newRow("nine digits") << QByteArray("100000000") << 0;
}

void TestImageBuilder::hexTextToInt() {
    QFETCH(QByteArray, input);
    QFETCH(int, value);
    QCOMPARE(HexTextToInt(input.toStdString()), value);
}

// Two-digit years are read as 2000 and later, so 00 is the year 2000. The last row needs this to
// get its leap day right, since 2028 is a leap year.
void TestImageBuilder::clockTexts_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::newRow("example") << QByteArray("26/12/19,04:07") << 2026 << 12 << 19 << 4 << 7;
    QTest::newRow("new year") << QByteArray("00/01/01,00:00") << 2000 << 1 << 1 << 0 << 0;
    QTest::newRow("leap day") << QByteArray("28/02/29,23:59") << 2028 << 2 << 29 << 23 << 59;
}

void TestImageBuilder::clockTexts() {
    QFETCH(QByteArray, text);
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, day);
    QFETCH(int, hour);
    QFETCH(int, minute);
    ClockTime parsed;
    QVERIFY(parseClockText(text.toStdString(), parsed));
    QCOMPARE(parsed.year, year);
    QCOMPARE(parsed.month, month);
    QCOMPARE(parsed.day, day);
    QCOMPARE(parsed.hour, hour);
    QCOMPARE(parsed.minute, minute);
    // Writing the parsed time back must give the same text, so clockText() and parseClockText()
    // cannot drift apart in format or padding.
    QCOMPARE(QByteArray::fromStdString(clockText(parsed)), text);
}

// The text has to be exactly 14 characters with its separators in place, so seconds and a
// one-digit hour are both refused. The date is checked against the calendar: 2026 is no leap year,
// so 29 February fails although 29 is a possible day.
void TestImageBuilder::clockTextsRefused_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("seconds") << QByteArray("26/12/19,04:07:00");
    QTest::newRow("short") << QByteArray("26/12/19,4:07");
    QTest::newRow("wrong separator") << QByteArray("26-12-19,04:07");
    QTest::newRow("month 13") << QByteArray("26/13/19,04:07");
    QTest::newRow("day 0") << QByteArray("26/12/00,04:07");
    QTest::newRow("29 February of a common year") << QByteArray("26/02/29,04:07");
    QTest::newRow("hour 24") << QByteArray("26/12/19,24:00");
    QTest::newRow("minute 60") << QByteArray("26/12/19,04:60");
    QTest::newRow("letters") << QByteArray("2a/12/19,04:07");
}

void TestImageBuilder::clockTextsRefused() {
    QFETCH(QByteArray, text);
    // A refused text must leave the caller's value alone. The year 1999 does not occur in the
    // accepted range of years from 2000 on, so it would not survive a parse that wrote the year
    // before failing.
    ClockTime parsed{1999, 9, 9, 9, 9};
    QVERIFY(!parseClockText(text.toStdString(), parsed));
    QCOMPARE(parsed.year, 1999);
}

// The main function made here creates no application object, as the tests need no event loop. The
// generated moc code is included after it because the Q_OBJECT class is defined in a .cpp and has
// no header.
QTEST_APPLESS_MAIN(TestImageBuilder)
#include "tst_imagebuilder.moc"
