// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows port list from its two sources, the registry's SERIALCOMM names and the device
// manager's port devices: order, descriptions, USB, duplicates. Runs on every system (the merging
// is plain code); the reading of the registry itself runs on Windows (tools/check-windows.sh).
#include "link/WinPortList.h"

#include <QtTest>

using namespace tarnel;

// Feeds comPortsFrom one pair of source lists per row and compares the merged list with the
// expected one by index, so the order counts as much as the content. The vector types are declared
// to Qt's meta-type system because the data table stores its cells by meta-type. merged_data fills
// three columns, and merged fetches them by the same names.
Q_DECLARE_METATYPE(std::vector<std::string>)
Q_DECLARE_METATYPE(std::vector<PortDevice>)
Q_DECLARE_METATYPE(std::vector<PortInfo>)

class TestWinPortList : public QObject {
    Q_OBJECT

private slots:
    void merged_data();
    void merged();
};

void TestWinPortList::merged_data() {
    QTest::addColumn<std::vector<std::string>>("serialComm");
    QTest::addColumn<std::vector<PortDevice>>("devices");
    QTest::addColumn<std::vector<PortInfo>>("expected");
    QTest::newRow("numbers in order, not as text")
        << std::vector<std::string>{"COM10", "COM2", "COM1"} << std::vector<PortDevice>{}
        << std::vector<PortInfo>{{"COM1", "", false}, {"COM2", "", false}, {"COM10", "", false}};
    // The description loses its trailing " (COM3)". The USB flag follows the third field, the bus,
    // so the ACPI port gets false.
    QTest::newRow("friendly name less its port, USB by the bus")
        << std::vector<std::string>{"COM3", "COM1"}
        << std::vector<PortDevice>{{"COM3", "USB-SERIAL CH340 (COM3)", "USB"},
                                   {"COM1", "Communications Port (COM1)", "ACPI"}}
        << std::vector<PortInfo>{{"COM1", "Communications Port", false}, {"COM3", "USB-SERIAL CH340", true}};
    // The device "com7" still supplies the description for "COM7", and the result keeps the
    // registry's spelling.
    QTest::newRow("FTDI's own bus is USB; letter case of the device's port name ignored")
        << std::vector<std::string>{"COM7"}
        << std::vector<PortDevice>{{"com7", "USB Serial Port (COM7)", "FTDIBUS"}}
        << std::vector<PortInfo>{{"COM7", "USB Serial Port", true}};
    // The first spelling, "COM4", is the one kept. The empty name gives no entry, and COM9 is
    // dropped because only the device list has it.
    QTest::newRow("a name twice is listed once; a device with no SERIALCOMM entry is not a port")
        << std::vector<std::string>{"COM4", "com4", ""}
        << std::vector<PortDevice>{{"COM9", "Other (COM9)", "USB"}}
        << std::vector<PortInfo>{{"COM4", "", false}};
    // As plain text CNCA0 would sort before COM5, yet it has to come last.
    QTest::newRow("a friendly name without the port in it stays whole; other names after COMn")
        << std::vector<std::string>{"CNCA0", "COM5"}
        << std::vector<PortDevice>{{"COM5", "Bluetooth link", "BTHENUM"}}
        << std::vector<PortInfo>{{"COM5", "Bluetooth link", false}, {"CNCA0", "", false}};
}

void TestWinPortList::merged() {
    QFETCH(std::vector<std::string>, serialComm);
    QFETCH(std::vector<PortDevice>, devices);
    QFETCH(std::vector<PortInfo>, expected);
    const std::vector<PortInfo> got = comPortsFrom(serialComm, devices);
    // A difference in length ends the test here, so the loop cannot index past the end of
    // expected.
    QCOMPARE(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        QCOMPARE(QString::fromStdString(got[i].name), QString::fromStdString(expected[i].name));
        QCOMPARE(QString::fromStdString(got[i].description), QString::fromStdString(expected[i].description));
        QCOMPARE(got[i].usb, expected[i].usb);
    }
}

QTEST_GUILESS_MAIN(TestWinPortList)
#include "tst_winportlist.moc"
