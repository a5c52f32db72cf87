// SPDX-License-Identifier: GPL-3.0-or-later
// The port list: which terminals count as serial ports (from a sysfs tree made here), their order,
// and the demo dialer at the end. Nothing here opens a device.
#include "link/PortList.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

using namespace tarnel;

// Builds small sysfs-like trees in temporary folders and compares the names, order and
// descriptions that come back with fixed lists. The table test turns short entry strings into
// folders, files and links, while the description test lays out one deeper tree by hand, because
// there the links between folders matter. The last test asks the running machine instead, so it
// checks only how two lists relate. Each tree belongs to the test that made it, so the tests share
// no state.
class TestPortList : public QObject {
    Q_OBJECT

private slots:
    void sysfs_data();
    void sysfs();
    void descriptions();
    void choicesEndWithTheDemoDialer();
};

void TestPortList::sysfs_data() {
    // Entries: NAME[:device][:type=N][:link]; link makes the entry a symbolic link, as sysfs does.
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("empty") << QStringList() << QStringList();
    QTest::newRow("consoles and terminals are not ports")
        << QStringList{"tty", "tty0", "tty63", "console", "ptmx"} << QStringList();
    QTest::newRow("USB adapters") << QStringList{"ttyUSB1:device", "ttyUSB0:device:link", "ttyACM0:device"}
                                  << QStringList{"ttyACM0", "ttyUSB0", "ttyUSB1"};
    // All four entries have a device, so only the type decides: 0 drops the port, 4 keeps it.
    QTest::newRow("placeholder UARTs are left out")
        << QStringList{"ttyS0:device:type=4", "ttyS1:device:type=0", "ttyS2:device:type=0",
                       "ttyS3:device:type=4"}
        << QStringList{"ttyS0", "ttyS3"};
    // Plain text order would put ttyS10 before ttyS2 and ttyUSB10 before ttyUSB9; the expected
    // list compares the digits as numbers within each prefix.
    QTest::newRow("numbers in order")
        << QStringList{"ttyS10:device:type=4", "ttyS2:device:type=4", "ttyS1:device:type=4",
                       "ttyUSB10:device", "ttyUSB9:device"}
        << QStringList{"ttyS1", "ttyS2", "ttyS10", "ttyUSB9", "ttyUSB10"};
    // On disk rfcomm0 is a bare folder, just like tty0 in the consoles row, yet it must be listed.
    QTest::newRow("bluetooth without a device")
        << QStringList{"rfcomm0", "ttyS0:device:type=4"} << QStringList{"rfcomm0", "ttyS0"};
}

void TestPortList::sysfs() {
    QFETCH(QStringList, entries);
    QFETCH(QStringList, names);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    QDir dir(root.path());
    QVERIFY(dir.mkdir("devices"));
    QVERIFY(dir.mkdir("class"));
    for (const QString& entry : entries) {
        const QStringList parts = entry.split(':');
        const QString name = parts[0];
        const bool link = parts.contains("link");
        // The contents go where the entry really lives. "ttyUSB0:device:link" makes
        // devices/ttyUSB0/device, and class/ttyUSB0 is only a link, so the device is found by
        // following it.
        const QString real = link ? root.filePath("devices/" + name) : root.filePath("class/" + name);
        QVERIFY(QDir().mkpath(real));
        if (link)
            QVERIFY(QFile::link(real, root.filePath("class/" + name)));
        if (parts.contains("device"))
            QVERIFY(QDir().mkpath(real + "/device"));
        for (const QString& part : parts) {
            if (!part.startsWith("type="))
                continue;
            // The file closes at the end of each pass, which flushes the text before the tree is
            // read below.
            QFile type(real + "/type");
            QVERIFY(type.open(QIODevice::WriteOnly));
            type.write(part.mid(5).toLatin1() + "\n");
        }
    }
    QStringList got;
    for (const std::string& n : portNamesFromSysfs(root.filePath("class")))
        got << QString::fromStdString(n);
    QCOMPARE(got, names);
}

// What the sysfs tree tells of each port, laid out as the kernel does: the class entry links to the
// terminal's device, whose "device" links to the port's parent; USB devices carry idVendor.
void TestPortList::descriptions() {
    QTemporaryDir root;
    QVERIFY(root.isValid());
    // These helpers return success rather than checking it themselves, because a failed QVERIFY
    // returns only from the function it stands in.
    auto mk = [&](const QString& p) { return QDir().mkpath(root.filePath(p)); };
    auto put = [&](const QString& p, const QByteArray& text) {
        QFile f(root.filePath(p));
        return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
    };
    // Both paths become absolute, so a link resolves from any depth. The folder that will hold the
    // link must already exist.
    auto link = [&](const QString& target, const QString& at) {
        return QFile::link(root.filePath(target), root.filePath(at));
    };
    QVERIFY(mk("class") && mk("drivers/ch341-uart") && mk("drivers/cdc_acm") && mk("drivers/serial8250"));
    // ttyUSB0: a CH340 adapter; the usb-serial port under the interface under the USB device.
    QVERIFY(mk("devices/usb1/1-1/1-1:1.0/ttyUSB0/tty/ttyUSB0"));
    QVERIFY(put("devices/usb1/1-1/idVendor", "1a86\n") && put("devices/usb1/1-1/product", "USB Serial\n"));
    QVERIFY(link("drivers/ch341-uart", "devices/usb1/1-1/1-1:1.0/ttyUSB0/driver"));
    // This link points back up to a folder that contains it, so a walk that followed every link
    // would never end. From its target, idVendor lies two folders up.
    QVERIFY(link("devices/usb1/1-1/1-1:1.0/ttyUSB0", "devices/usb1/1-1/1-1:1.0/ttyUSB0/tty/ttyUSB0/device"));
    QVERIFY(link("devices/usb1/1-1/1-1:1.0/ttyUSB0/tty/ttyUSB0", "class/ttyUSB0"));
    // ttyACM0: a board speaking CDC ACM, known by its product name.
    QVERIFY(mk("devices/usb1/1-2/1-2:1.0/tty/ttyACM0"));
    QVERIFY(put("devices/usb1/1-2/idVendor", "2341\n") && put("devices/usb1/1-2/product", "Uno R3\n"));
    QVERIFY(link("drivers/cdc_acm", "devices/usb1/1-2/1-2:1.0/driver"));
    // Here the device is the interface itself, so idVendor is one folder up, not two.
    QVERIFY(link("devices/usb1/1-2/1-2:1.0", "devices/usb1/1-2/1-2:1.0/tty/ttyACM0/device"));
    QVERIFY(link("devices/usb1/1-2/1-2:1.0/tty/ttyACM0", "class/ttyACM0"));
    // ttyS0: a built-in UART.
    QVERIFY(mk("devices/pnp0/00:01/tty/ttyS0"));
    QVERIFY(put("devices/pnp0/00:01/tty/ttyS0/type", "4\n"));
    QVERIFY(link("drivers/serial8250", "devices/pnp0/00:01/driver"));
    QVERIFY(link("devices/pnp0/00:01", "devices/pnp0/00:01/tty/ttyS0/device"));
    QVERIFY(link("devices/pnp0/00:01/tty/ttyS0", "class/ttyS0"));

    QStringList got;
    for (const PortInfo& p : portsFromSysfs(root.filePath("class")))
        got << QString::fromStdString(p.name + "|" + p.description + (p.usb ? "|usb" : ""));
    // CH340 must come from something other than the product text, which says only "USB Serial".
    QCOMPARE(got, (QStringList{"ttyACM0|USB serial (Uno R3)|usb", "ttyS0|built-in serial port",
                               "ttyUSB0|USB serial (CH340)|usb"}));
}

void TestPortList::choicesEndWithTheDemoDialer() {
    const std::vector<std::string> system = systemPortNames();
    const std::vector<std::string> choices = portChoices();
    // The size check comes first because std::equal reads as many choices as there are system
    // names.
    QCOMPARE(choices.size(), system.size() + 1);
    QVERIFY(std::equal(system.begin(), system.end(), choices.begin()));
    QCOMPARE(choices.back(), std::string("Demo dialer (simulated)"));
    // Sorting a copy brings equal names together, as adjacent_find compares only neighbours.
    std::vector<std::string> sorted = system;
    std::sort(sorted.begin(), sorted.end());
    QVERIFY(std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end()); // each once
}

QTEST_GUILESS_MAIN(TestPortList)
#include "tst_portlist.moc"
