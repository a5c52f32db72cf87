// SPDX-License-Identifier: GPL-3.0-or-later
// The dialer's memory map pinned from the outside: every address and length written out here, not
// taken from the map, in both directions (the frames fill builds, and the settings the frame
// applier writes from frames at those addresses).
#include "image/FrameApplier.h"
#include "image/Framing.h"
#include "image/ImageBuilder.h"

#include <QtTest>

#include <map>
#include <set>

using namespace tarnel;

namespace {

using Data = std::array<std::uint8_t, 16>;

const ClockTime SomeTime{2026, 3, 14, 15, 9};

struct ListAt {
    const char* prefix;
    int address; // of entry 1; entry k lies 16 * (k - 1) further
    int length;
    int used; // entries the test fills
};

// clang-format off
const ListAt Lists[] = {
    {"editPOV1_",    0x0000, 64,  3},
    {"editPOV2_",    0x0400, 64, 64},
    {"editPOO1_",    0x0800,  8,  8},
    {"editPOO2_",    0x0880,  8,  1},
    {"editPZS1_",    0x0900,  8,  2},
    {"editPZS2_",    0x0980,  8,  7},
    {"editTCV1_",    0x0A00,  8,  5},
    {"editTCV2_",    0x0A80,  8,  4},
    {"editTCZSSMS_", 0x0B00,  8,  6},
};

struct TextAt {
    const char* name;
    int address; // of piece 1; eight pieces of 16 bytes
    int length;  // of the text the test writes
};

const TextAt Texts[] = {
    {"memoSMSV1",   0x0C00,  40},
    {"memoSMSV2",   0x0C80, 127},
    {"memoSMSNV1",  0x0D00,  15},
    {"memoSMSNV2",  0x0D80,   0},
    {"memoSMSZAP1", 0x0E00,  16},
    {"memoSMSZAP2", 0x0E80,  31},
    {"memoSMSVYP1", 0x0F00,  32},
    {"memoSMSVYP2", 0x0F80, 100},
};
// clang-format on

std::string entryName(const ListAt& list, int k) {
    return list.prefix + std::to_string(k);
}

// Distinct digits for every entry of every list.
std::string number(const ListAt& list, int k) {
    return std::to_string(int(&list - Lists) + 1) + std::to_string(1000 + k);
}

// A text that tells its area and every position apart.
std::string textFor(const TextAt& text) {
    std::string t;
    for (int i = 0; i < text.length; ++i)
        t += static_cast<char>(i == 0 ? 'A' + int(&text - Texts) : 33 + i % 90);
    return t;
}

void writeForm(Settings& s) {
    for (const ListAt& list : Lists)
        for (int k = 1; k <= list.used; ++k)
            s.setText(entryName(list, k), number(list, k));
    for (const TextAt& text : Texts)
        s.setText(text.name, textFor(text));
    s.setChecked("rbVST1_2", true);
    s.setText("spinINTERVAL", "7");
    s.setText("spinCas", "19");
    s.setText("SpinCASRELE1", "30");
    s.setText("SpinCASRELE2", "200");
    s.setText("spinKREDIT", "5");
}

// The data bytes of every frame of a write, by the frame's address.
std::map<int, Data> framesByAddress(const Settings& s) {
    ConfigImage image;
    std::map<int, Data> frames;
    if (fill(s, image, SomeTime))
        return frames;
    TransmitArea tx{};
    EchoRecord echo;
    for (int n = 1; n <= BlockCount; ++n) {
        frameBlock(image[n], tx, echo);
        Data d;
        std::copy(tx.begin() + 2, tx.end(), d.begin());
        frames[tx[0] << 8 | tx[1]] = d;
    }
    return frames;
}

QByteArray bytes(const Data& d) {
    return QByteArray(reinterpret_cast<const char*>(d.data()), 16);
}

// The data bytes of the frame written to ADDRESS; "none" when no frame goes there.
QByteArray frameAt(const std::map<int, Data>& frames, int address) {
    const auto it = frames.find(address);
    return it == frames.end() ? QByteArray("none") : bytes(it->second);
}

Data dataOf(const QByteArray& b) {
    Data d{};
    for (int i = 0; i < 16 && i < b.size(); ++i)
        d[std::size_t(i)] = static_cast<std::uint8_t>(b[i]);
    return d;
}

// The eight pieces of a text as the dialer holds it: length and characters 1-15, then 16 a piece.
QList<QByteArray> textPieces(const std::string& text) {
    const QByteArray t = QByteArray::fromStdString(text);
    QList<QByteArray> pieces{char(t.size()) + t.left(15).leftJustified(15, '\0')};
    for (int i = 1; i < 8; ++i)
        pieces << t.mid(16 * i - 1, 16).leftJustified(16, '\0');
    return pieces;
}

} // namespace

class TestMemoryMap : public QObject {
    Q_OBJECT

private slots:
    // A setting's own limit (its inventory row's) is what the checks and the image build hold it
    // to, so it must fit its area; the parameters' bytes are each one setting's (the input types
    // share one by their bits), and byte 16 is the deactivation texts'.
    void everySettingFitsItsPlace() {
        std::map<int, std::set<int>> bitsOfByte;
        for (int i = 0; i < Settings::count(); ++i) {
            const SettingInfo& info = Settings::info(i);
            const QByteArray name = QByteArray::fromStdString(info.name);
            if (info.kind == SettingKind::NumberEntry)
                QVERIFY2(info.maxLength <= NumberAreaCapacity, name);
            if (info.kind == SettingKind::TextEntry && info.inDialerMemory) {
                QVERIFY2(info.maxLength <= TextAreaCapacity, name);
                bool mapped = false;
                for (const MemoryArea& area : memoryMap())
                    mapped = mapped || (area.kind == AreaKind::Text && area.setting == info.name);
                QVERIFY2(mapped, name);
            }
            if (info.kind == SettingKind::SpinField && info.inDialerMemory)
                QVERIFY2(info.parameterByte >= 1, name);
            if (info.parameterByte == 0)
                continue;
            QVERIFY2(info.parameterByte < DeactivationTextsByte, name);
            QVERIFY2(bitsOfByte[info.parameterByte].insert(info.parameterBit).second, name);
            QVERIFY2((info.kind == SettingKind::RadioButton) == (info.parameterBit >= 0), name);
        }
        for (const auto& [byte, bits] : bitsOfByte)
            QVERIFY(bits.size() == 1 || !bits.count(-1));
    }

    // Exactly these 251 addresses are written, each once.
    void fillWritesEveryAddressOnce() {
        Settings s;
        writeForm(s);
        std::vector<int> expected;
        for (int a = 0x0000; a <= 0x0B70; a += 16)
            expected.push_back(a);
        expected.push_back(0x0BC0);
        expected.push_back(0x0BD0);
        for (int a = 0x0C00; a <= 0x0FF0; a += 16)
            expected.push_back(a);
        expected.push_back(0x8000);
        std::vector<int> got;
        for (const auto& [address, data] : framesByAddress(s))
            got.push_back(address);
        QCOMPARE(got.size(), std::size_t(251));
        QVERIFY(got == expected);
    }

    void numbers_data() {
        QTest::addColumn<int>("list");
        for (const ListAt& list : Lists)
            QTest::newRow(list.prefix) << int(&list - Lists);
    }
    // fill: length then the digits at the entry's address, an unused entry as length 15.
    void numbers() {
        QFETCH(int, list);
        const ListAt& l = Lists[list];
        Settings s;
        writeForm(s);
        const std::map<int, Data> frames = framesByAddress(s);
        for (int k = 1; k <= l.length; ++k) {
            const QByteArray d = frameAt(frames, l.address + 16 * (k - 1));
            const QByteArray expected =
                k <= l.used ? char(number(l, k).size()) + QByteArray::fromStdString(number(l, k))
                            : QByteArray("\x0f", 1);
            QVERIFY2(d.startsWith(expected), qPrintable(QString::fromStdString(entryName(l, k))));
        }
    }
    // The applier: a frame at the entry's address sets that entry.
    void numbersApplied() {
        QFETCH(int, list);
        const ListAt& l = Lists[list];
        Settings s;
        FrameApplier applier;
        for (int k = 1; k <= l.length; ++k) {
            const QByteArray n = QByteArray::fromStdString(number(l, k));
            applier.apply(s, std::uint16_t(l.address + 16 * (k - 1)), dataOf(char(n.size()) + n), [] {});
        }
        for (int k = 1; k <= l.length; ++k)
            QCOMPARE(s.text(entryName(l, k)), number(l, k));
        for (const ListAt& other : Lists)
            if (&other != &l)
                QVERIFY2(s.text(entryName(other, 1)).empty(), other.prefix);
    }
    void numbersApplied_data() { numbers_data(); }

    // The list counts at 0x0BC0, in list order, then zeros.
    void listCounts() {
        Settings s;
        writeForm(s);
        QCOMPARE(frameAt(framesByAddress(s), 0x0BC0).toHex(),
                 QByteArray::fromHex("03400801020705040600000000000000").toHex());
    }

    // The parameters at 0x0BD0: input types, interval, hour as packed decimal, the relay times,
    // the credit, then zeros and the deactivation flags in the last byte.
    void parameters() {
        Settings s;
        writeForm(s);
        QCOMPARE(frameAt(framesByAddress(s), 0x0BD0).toHex(),
                 QByteArray::fromHex("0107191ec805000000000000000000fd").toHex());
    }
    void parametersApplied() {
        Settings s;
        FrameApplier applier;
        applier.apply(s, 0x0BD0, dataOf(QByteArray::fromHex("0207191ec805")), [] {});
        QCOMPARE(s.text("spinINTERVAL"), "7");
        QCOMPARE(s.text("spinCas"), "19");
        QCOMPARE(s.text("SpinCASRELE1"), "30");
        QCOMPARE(s.text("SpinCASRELE2"), "200");
        QCOMPARE(s.text("spinKREDIT"), "5");
        QVERIFY(s.isChecked("rbVST1_1") && !s.isChecked("rbVST1_2"));
        QVERIFY(!s.isChecked("rbVST2_1") && s.isChecked("rbVST2_2"));
    }

    void texts_data() {
        QTest::addColumn<int>("text");
        for (const TextAt& text : Texts)
            QTest::newRow(text.name) << int(&text - Texts);
    }
    // fill: eight pieces at the text's addresses.
    void texts() {
        QFETCH(int, text);
        const TextAt& t = Texts[text];
        Settings s;
        writeForm(s);
        const std::map<int, Data> frames = framesByAddress(s);
        const QList<QByteArray> expected = textPieces(textFor(t));
        for (int i = 0; i < 8; ++i) {
            const QByteArray got = frameAt(frames, t.address + 16 * i);
            if (t.length == 0 && i == 0)
                QCOMPARE(got.left(1), QByteArray(1, '\0')); // only the length byte goes out
            else
                QVERIFY2(got == expected[i], qPrintable(QString("piece %1: %2").arg(i + 1).arg(got.toHex())));
        }
    }
    // The applier: pieces at the text's addresses set that text and no other.
    void textsApplied() {
        QFETCH(int, text);
        const TextAt& t = Texts[text];
        Settings s;
        FrameApplier applier;
        const QList<QByteArray> pieces = textPieces(textFor(t).empty() ? "x" : textFor(t));
        for (int i = 0; i < 8; ++i)
            applier.apply(s, std::uint16_t(t.address + 16 * i), dataOf(pieces[i]), [] {});
        for (const TextAt& other : Texts)
            QCOMPARE(s.text(other.name), &other == &t ? (t.length ? textFor(t) : "x") : std::string());
    }
    void textsApplied_data() { texts_data(); }

    // The clock at 0x8000: "yy/mm/dd,hh:nn".
    void clock() {
        Settings s;
        QCOMPARE(frameAt(framesByAddress(s), 0x8000).left(14), QByteArray("26/03/14,15:09"));
    }
};

QTEST_APPLESS_MAIN(TestMemoryMap)
#include "tst_memorymap.moc"
