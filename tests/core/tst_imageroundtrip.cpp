// SPDX-License-Identifier: GPL-3.0-or-later
// Writing and reading agree: a form built into the image, framed block by block into a dialer
// memory, and read back frame by frame in address order gives the settings the dialer stores.
#include "image/FrameApplier.h"
#include "image/Framing.h"
#include "image/ImageBuilder.h"
#include "support/RandomForm.h"

#include <QtTest>

#include <random>

using namespace tarnel;

namespace {

using Memory = std::array<std::uint8_t, DialerMemorySize>;

enum class Form { StartUp, Full, Boundaries, TextsWithoutLists, SpinMaxima, Hour, InputTypes, Random };

std::string letters(int length, int shift) {
    std::string text;
    for (int i = 0; i < length; ++i)
        text += static_cast<char>(32 + (i * 7 + shift) % 95);
    return text;
}

const char* const Texts[] = {"memoSMSV1",   "memoSMSV2",   "memoSMSNV1",  "memoSMSNV2",
                             "memoSMSZAP1", "memoSMSZAP2", "memoSMSVYP1", "memoSMSVYP2"};

void buildForm(Settings& settings, Form form, int value) {
    switch (form) {
    case Form::StartUp:
        break;
    case Form::Full:
        for (const NumberListInfo& list : numberLists())
            for (int k = 1; k <= list.length; ++k)
                settings.setText(numberEntryIndex(list.id, k), std::to_string(10000000000000LL + 997 * k));
        for (int t = 0; t < 8; ++t)
            settings.setText(Texts[t], letters(127, t));
        break;
    case Form::Boundaries: {
        // Eight lengths around the piece boundaries, shifted along the eight texts.
        static constexpr int lengths[] = {0, 1, 15, 16, 17, 31, 32, 33, 47, 48, 63, 64, 111, 112, 126, 127};
        settings.setText("editTCV1_1", "1");
        settings.setText("editTCV2_1", "2");
        settings.setText("editPOV1_1", "3");
        settings.setText("editPOV2_1", "4");
        for (int t = 0; t < 8; ++t)
            settings.setText(Texts[t], letters(lengths[(t + value) % 16], t));
        break;
    }
    case Form::TextsWithoutLists:
        // Texts whose lists are empty: reading the empty first entry empties them, and their own
        // frames, later in the memory, set them again.
        for (int t = 0; t < 8; ++t)
            settings.setText(Texts[t], letters(17 * t + 3, t));
        break;
    case Form::SpinMaxima:
        settings.setText("spinINTERVAL", "180");
        settings.setText("spinCas", "23");
        settings.setText("SpinCASRELE1", "255");
        settings.setText("SpinCASRELE2", "255");
        settings.setText("spinKREDIT", "9");
        break;
    case Form::Hour:
        settings.setText("spinCas", std::to_string(value));
        break;
    case Form::InputTypes:
        settings.setChecked((value & 1) ? "rbVST1_2" : "rbVST1_1", true);
        settings.setChecked((value & 2) ? "rbVST2_2" : "rbVST2_1", true);
        break;
    case Form::Random:
        test::randomForm(settings, static_cast<std::uint32_t>(value));
        break;
    }
}

// One write transfer: build, frame every block through the one transmit area, and let the dialer
// keep each frame's 16 data bytes at its address.
void writeTransfer(const Settings& settings, ConfigImage& ConfigBlocks, TransmitArea& TxFrame, Memory& memory,
                   const ClockTime& now) {
    const auto failure = fill(settings, ConfigBlocks, now);
    QVERIFY2(!failure, failure ? failure->c_str() : "");
    EchoRecord echo;
    for (int n = 1; n <= BlockCount; ++n) {
        QVERIFY(frameBlock(ConfigBlocks[n], TxFrame, echo));
        const int address = TxFrame[0] << 8 | TxFrame[1];
        if (address == ClockAddress)
            continue; // written only; a read does not reach it
        QVERIFY(address + 16 <= DialerMemorySize);
        std::copy_n(TxFrame.begin() + 2, 16, memory.begin() + address);
    }
}

// One read transfer: the 256 frames of the memory in address order.
int readTransfer(const Memory& memory, Settings& settings, FrameApplier& applier) {
    applier.reset();
    int acks = 0;
    for (int address = 0; address < DialerMemorySize; address += 16) {
        std::array<std::uint8_t, 16> D;
        std::copy_n(memory.begin() + address, 16, D.begin());
        applier.apply(settings, static_cast<std::uint16_t>(address), D, [&acks]() { ++acks; });
    }
    return acks;
}

} // namespace

class TestImageRoundTrip : public QObject {
    Q_OBJECT

private slots:
    void storedSettingsComeBack_data();
    void storedSettingsComeBack();
    void whatDoesNotComeBack_data();
    void whatDoesNotComeBack();
};

void TestImageRoundTrip::storedSettingsComeBack_data() {
    QTest::addColumn<int>("form");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("previous"); // seed of a random form written before it; 0: none
    QTest::addColumn<int>("target");   // seed of a random form read into; 0: a fresh form

    QTest::newRow("start-up form") << int(Form::StartUp) << 0 << 0 << 0;
    QTest::newRow("start-up form over another") << int(Form::StartUp) << 0 << 11 << 12;
    QTest::newRow("full lists, longest texts") << int(Form::Full) << 0 << 0 << 0;
    QTest::newRow("full lists over another") << int(Form::Full) << 0 << 13 << 14;
    for (int shift = 0; shift < 16; ++shift)
        QTest::newRow(qPrintable(QString("text lengths at piece boundaries %1").arg(shift)))
            << int(Form::Boundaries) << shift << (shift % 2 ? 20 + shift : 0) << 0;
    QTest::newRow("texts without their lists") << int(Form::TextsWithoutLists) << 0 << 0 << 15;
    QTest::newRow("spin maxima") << int(Form::SpinMaxima) << 0 << 0 << 16;
    for (int hour = 0; hour <= 23; ++hour)
        QTest::newRow(qPrintable(QString("hour %1").arg(hour))) << int(Form::Hour) << hour << 0 << 17;
    for (int types = 0; types <= 3; ++types)
        QTest::newRow(qPrintable(QString("input types %1").arg(types)))
            << int(Form::InputTypes) << types << 0 << 18;
    for (int seed = 1; seed <= 300; ++seed)
        QTest::newRow(qPrintable(QString("random form %1").arg(seed)))
            << int(Form::Random) << seed << (seed % 3 == 0 ? 1000 + seed : 0)
            << (seed % 2 == 0 ? 2000 + seed : 0);
}

void TestImageRoundTrip::storedSettingsComeBack() {
    QFETCH(int, form);
    QFETCH(int, value);
    QFETCH(int, previous);
    QFETCH(int, target);

    Settings written;
    buildForm(written, Form(form), value);

    // What the dialer's memory held before, and what the blocks never written hold: noise.
    Memory memory;
    std::mt19937 noise(static_cast<std::uint32_t>(form * 1000 + value));
    for (std::uint8_t& byte : memory)
        byte = static_cast<std::uint8_t>(noise());

    ConfigImage ConfigBlocks;
    TransmitArea TxFrame{};
    if (previous) {
        // An earlier transfer of another form leaves its characters in storage past each text and
        // in the transmit area; none of them may reach a setting.
        Settings earlier;
        test::randomForm(earlier, static_cast<std::uint32_t>(previous));
        writeTransfer(earlier, ConfigBlocks, TxFrame, memory, ClockTime{2025, 6, 1, 12, 0});
    }
    writeTransfer(written, ConfigBlocks, TxFrame, memory, ClockTime{2026, 12, 19, 4, 7});

    Settings read;
    if (target)
        test::randomForm(read, static_cast<std::uint32_t>(target));
    FrameApplier applier;
    QCOMPARE(readTransfer(memory, read, applier), 256);
    QVERIFY(applier.SmsAssembly.empty() && applier.SmsRemaining == 0 && applier.SmsLastBlock == 0);
    const std::string difference = test::storedSettingsDifference(written, read);
    QVERIFY2(difference.empty(), difference.c_str());
}

// Values that only a configuration file or an unfinished edit can put into a form: they are
// written as the dialer holds them and read back in the dialer's own terms. (Whole numbers out of a
// spin field's range are not written at all: tst_imagebuilder.)
void TestImageRoundTrip::whatDoesNotComeBack_data() {
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QByteArray>("read");
    QTest::newRow("leading zeros") << "SpinCASRELE2" << QByteArray("007") << QByteArray("7");
    QTest::newRow("plus sign") << "spinKREDIT" << QByteArray("+5") << QByteArray("5");
    QTest::newRow("hour with leading zeros") << "spinCas" << QByteArray("007") << QByteArray("7");
    QTest::newRow("hour with a plus sign") << "spinCas" << QByteArray("+9") << QByteArray("9");
    QTest::newRow("hour of hexadecimal digits") << "spinCas" << QByteArray("1f") << QByteArray("25");
    QTest::newRow("hour that is a word") << "spinCas" << QByteArray("xy") << QByteArray("0");
    QTest::newRow("hour emptied") << "spinCas" << QByteArray() << QByteArray("0");
}

void TestImageRoundTrip::whatDoesNotComeBack() {
    QFETCH(QString, setting);
    QFETCH(QByteArray, written);
    QFETCH(QByteArray, read);

    Settings form;
    form.setText(setting.toStdString(), written.toStdString());
    Memory memory{};
    ConfigImage ConfigBlocks;
    TransmitArea TxFrame{};
    writeTransfer(form, ConfigBlocks, TxFrame, memory, ClockTime{2026, 12, 19, 4, 7});
    Settings back;
    FrameApplier applier;
    QCOMPARE(readTransfer(memory, back, applier), 256);
    QCOMPARE(QByteArray::fromStdString(back.text(setting.toStdString())), read);
    // Everything else comes back.
    form.setText(setting.toStdString(), read.toStdString());
    const std::string difference = test::storedSettingsDifference(form, back);
    QVERIFY2(difference.empty(), difference.c_str());
}

QTEST_APPLESS_MAIN(TestImageRoundTrip)
#include "tst_imageroundtrip.moc"
