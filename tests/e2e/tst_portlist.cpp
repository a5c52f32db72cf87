// The port list: which terminals count as serial ports (from a sysfs tree made here), their order,
// and the demo dialer at the end. Nothing here opens a device.
#include "link/PortList.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

using namespace tarnel;

class TestPortList : public QObject {
    Q_OBJECT

private slots:
    void sysfs_data();
    void sysfs();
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
    QTest::newRow("placeholder UARTs are left out")
        << QStringList{"ttyS0:device:type=4", "ttyS1:device:type=0", "ttyS2:device:type=0",
                       "ttyS3:device:type=4"}
        << QStringList{"ttyS0", "ttyS3"};
    QTest::newRow("numbers in order")
        << QStringList{"ttyS10:device:type=4", "ttyS2:device:type=4", "ttyS1:device:type=4",
                       "ttyUSB10:device", "ttyUSB9:device"}
        << QStringList{"ttyS1", "ttyS2", "ttyS10", "ttyUSB9", "ttyUSB10"};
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
        const QString real = link ? root.filePath("devices/" + name) : root.filePath("class/" + name);
        QVERIFY(QDir().mkpath(real));
        if (link)
            QVERIFY(QFile::link(real, root.filePath("class/" + name)));
        if (parts.contains("device"))
            QVERIFY(QDir().mkpath(real + "/device"));
        for (const QString& part : parts) {
            if (!part.startsWith("type="))
                continue;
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

void TestPortList::choicesEndWithTheDemoDialer() {
    const std::vector<std::string> system = systemPortNames();
    const std::vector<std::string> choices = portChoices();
    QCOMPARE(choices.size(), system.size() + 1);
    QVERIFY(std::equal(system.begin(), system.end(), choices.begin()));
    QCOMPARE(choices.back(), std::string("Demo dialer (simulated)"));
    std::vector<std::string> sorted = system;
    std::sort(sorted.begin(), sorted.end());
    QVERIFY(std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end()); // each once
}

QTEST_GUILESS_MAIN(TestPortList)
#include "tst_portlist.moc"
