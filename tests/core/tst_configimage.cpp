// SPDX-License-Identifier: GPL-3.0-or-later
// The block table, its addresses and the memory map.
#include "image/ConfigImage.h"

#include <QtTest>

using namespace tarnel;

class TestConfigImage : public QObject {
    Q_OBJECT

private slots:
    void addresses_data() {
        QTest::addColumn<int>("block");
        QTest::addColumn<int>("hi");
        QTest::addColumn<int>("lo");
        QTest::newRow("1") << 1 << 0x00 << 0x00;
        // Up to block 184 the address is 16 * (block - 1): block 64 gives 1008, which is 0x03F0.
        QTest::newRow("64") << 64 << 0x03 << 0xF0;
        QTest::newRow("65") << 65 << 0x04 << 0x00;
        QTest::newRow("184") << 184 << 0x0B << 0x70;
        // The even spacing stops here. Block 184 ends at 0x0B7F, yet block 185 starts at 0x0BC0; a
        // second jump follows between 186 and 187.
        QTest::newRow("185") << 185 << 0x0B << 0xC0;
        QTest::newRow("186") << 186 << 0x0B << 0xD0;
        QTest::newRow("187") << 187 << 0x0C << 0x00;
        QTest::newRow("250") << 250 << 0x0F << 0xF0;
        QTest::newRow("251") << 251 << 0x80 << 0x00;
    }
    void addresses() {
        QFETCH(int, block);
        QFETCH(int, hi);
        QFETCH(int, lo);
        QCOMPARE(int(BlockAddresses[block].hi), hi);
        QCOMPARE(int(BlockAddresses[block].lo), lo);
    }

    // Every block of the image lies in the area the map gives it, block and address growing together.
    void mapAgreesWithTheAddressTable() {
        for (int n = 1; n <= BlockCount; ++n) {
            const MemoryArea* area = areaAt(BlockAddresses[n].value());
            QVERIFY2(area, qPrintable(QString::number(n)));
            QVERIFY(area->kind != AreaKind::Unused);
            // Inside an area, blocks lie 16 bytes apart: a block three after the area's first is
            // at its first address plus 48.
            QCOMPARE(area->firstAddress + 16 * (n - area->firstBlock), int(BlockAddresses[n].value()));
        }
        // The whole 4096-byte memory is mapped, and nothing in it is mapped twice.
        int covered = 0;
        // The clock is at 0x8000, outside the 4096 bytes, and is left out. Blocks 1 to 250 give
        // 250 of the 256; the unused stretches 0x0B80 to 0x0BBF and 0x0BE0 to 0x0BFF add the other
        // six.
        for (const MemoryArea& area : memoryMap())
            if (area.kind != AreaKind::Clock)
                covered += area.blockCount;
        QCOMPARE(covered, 256);
        QCOMPARE(int(areaAt(0x0B85)->kind), int(AreaKind::Unused));
        // An address in the middle of a block finds its area too, not just the block's first byte.
        QCOMPARE(int(areaAt(0x0BC7)->kind), int(AreaKind::ListCounts));
        QCOMPARE(areaAt(0x0FFF)->setting, std::string_view("memoSMSVYP2"));
        QVERIFY(areaAt(0x1000) == nullptr);
    }

    // Positions count from 1. A shorter assign changes the length but leaves the older characters
    // behind it, a position never written reads 0, and 25 characters are cut to 20.
    void textStorageKeepsPositionsPastItsLength() {
        BlockText t;
        t.assign("ABCDEFGHIJ");
        t.assign("xy");
        QCOMPARE(t.length(), 2);
        QCOMPARE(QByteArray::fromStdString(t.str()), QByteArray("xy"));
        QCOMPARE(char(t.at(3)), 'C');
        QCOMPARE(char(t.at(10)), 'J');
        QCOMPARE(int(t.at(11)), 0);
        t.assign(std::string(25, 'z'));
        QCOMPARE(t.length(), 20);
        QCOMPARE(char(t.at(20)), 'z');
    }

    // A new image does not fill in addresses either: AddrHi is 0 even for block 65, whose table
    // entry has 0x04.
    void imageStartsAllZero() {
        const ConfigImage image;
        for (int n = 1; n <= BlockCount; ++n) {
            QCOMPARE(image[n].LenKind, 0);
            QCOMPARE(image[n].Text.length(), 0);
            QCOMPARE(int(image[n].AddrHi), 0);
        }
    }
};

QTEST_APPLESS_MAIN(TestConfigImage)
#include "tst_configimage.moc"
