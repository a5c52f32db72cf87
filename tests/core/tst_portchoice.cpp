// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up's choice of the remembered port, the port preferred with nothing remembered, and
// an entry's text.
#include "link/PortChoice.h"

#include <QtTest>

using namespace tarnel;

// Checks how the start-up picks a port from a list and how an entry is worded. Two tests take
// their rows from a table, turn the Qt strings into the std types the functions expect and compare
// the result of one call. An empty list gives -1, and a remembered port that does not match its
// place exactly leads back to entry 0. The optional is registered as a metatype because it is a
// column type of the first table.
Q_DECLARE_METATYPE(std::optional<tarnel::StoredPort>)

class TestPortChoice : public QObject {
    Q_OBJECT

private slots:
    void rememberedPortIndex_data();
    void rememberedPortIndex();
    void preferredPortIndex_data();
    void preferredPortIndex();
    void entryText();
};

void TestPortChoice::rememberedPortIndex_data() {
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<std::optional<StoredPort>>("stored");
    QTest::addColumn<int>("index");
    const QStringList three{"COM1", "COM3", "COM4"};
    using S = std::optional<StoredPort>;
    QTest::newRow("empty list") << QStringList() << S(StoredPort{"COM1", 0}) << -1;
    QTest::newRow("empty list, nothing stored") << QStringList() << S(StoredPort{}) << -1;
    QTest::newRow("no stored values") << three << S(StoredPort{}) << 0;
    // An empty optional stands for storage that gave nothing at all, StoredPort{} for storage
    // without values; with ports in the list both give 0.
    QTest::newRow("storage cannot be opened") << three << S() << 0;
    QTest::newRow("remembered at its place") << three << S(StoredPort{"COM3", 1}) << 1;
    QTest::newRow("remembered, last entry") << three << S(StoredPort{"COM4", 2}) << 2;
    QTest::newRow("remembered first") << three << S(StoredPort{"COM1", 0}) << 0;
    // With COM2 added, position 1 holds COM2 and COM3 has moved to 2. The name is not searched for
    // elsewhere, so the answer is 0, not 2.
    QTest::newRow("name now at another position")
        << QStringList{"COM1", "COM2", "COM3", "COM4"} << S(StoredPort{"COM3", 1}) << 0;
    QTest::newRow("position beyond the end") << three << S(StoredPort{"COM4", 3}) << 0;
    QTest::newRow("position far beyond") << three << S(StoredPort{"COM4", 1000}) << 0;
    // The position is checked at both ends before it indexes the list, and -1 must not come back
    // as if the list were empty.
    QTest::newRow("negative position") << three << S(StoredPort{"COM3", -1}) << 0;
    QTest::newRow("position only") << three << S(StoredPort{"", 2}) << 0;
    QTest::newRow("case counts") << three << S(StoredPort{"com3", 1}) << 0;
    QTest::newRow("no trimming") << three << S(StoredPort{"COM3 ", 1}) << 0;
    QTest::newRow("demo dialer") << QStringList{"ttyUSB0", "Demo dialer (simulated)"}
                                 << S(StoredPort{"Demo dialer (simulated)", 1}) << 1;
}

void TestPortChoice::rememberedPortIndex() {
    QFETCH(QStringList, names);
    QFETCH(std::optional<StoredPort>, stored);
    QFETCH(int, index);
    std::vector<std::string> list;
    for (const QString& n : names)
        list.push_back(n.toStdString());
    QCOMPARE(tarnel::rememberedPortIndex(list, stored), index);
}

void TestPortChoice::preferredPortIndex_data() {
    QTest::addColumn<QStringList>("ports"); // a trailing "*" marks a USB port
    QTest::addColumn<int>("index");
    QTest::newRow("none") << QStringList() << -1;
    QTest::newRow("built-in only") << QStringList{"ttyS0", "ttyS1"} << 0;
    QTest::newRow("USB after built-in") << QStringList{"ttyS0", "ttyS1", "ttyUSB0*"} << 2;
    QTest::newRow("the first USB") << QStringList{"ttyS0", "ttyACM0*", "ttyUSB0*"} << 1;
    QTest::newRow("USB first") << QStringList{"COM3*", "COM1"} << 0;
}

void TestPortChoice::preferredPortIndex() {
    QFETCH(QStringList, ports);
    QFETCH(int, index);
    std::vector<PortInfo> list;
    for (QString p : ports) {
        // The loop works on a copy because the mark is cut off: "ttyUSB0*" becomes the name
        // ttyUSB0 with usb true.
        const bool usb = p.endsWith('*');
        p.remove('*');
        list.push_back({p.toStdString(), "", usb});
    }
    QCOMPARE(tarnel::preferredPortIndex(list), index);
}

void TestPortChoice::entryText() {
    QCOMPARE(portEntryText({"ttyUSB0", "USB serial (CH340)", true}),
             std::string("ttyUSB0 - USB serial (CH340)"));
    QCOMPARE(portEntryText({"COM3", "USB-SERIAL CH340", true}), std::string("COM3 - USB-SERIAL CH340"));
    // Without a description the separator goes too, leaving the bare name.
    QCOMPARE(portEntryText({"ttyS0", "", false}), std::string("ttyS0"));
}

QTEST_APPLESS_MAIN(TestPortChoice)
#include "tst_portchoice.moc"
