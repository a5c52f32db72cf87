// SPDX-License-Identifier: GPL-3.0-or-later
// Storing the chosen port: both values with their types, values missing, storage that cannot be
// opened or written. Always in a file made here, never the user's settings.
#include "link/PortStore.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using namespace tarnel;

class TestPortStore : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { PortStore::setFileForTesting({}); }
    void writeThenRead_data();
    void writeThenRead();
    void storedText_data();
    void storedText();
    void storageThatCannotBeUsed();
    void environmentNamesTheFile();
};

void TestPortStore::writeThenRead_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("position");
    QTest::newRow("COM3") << "COM3" << 2;
    QTest::newRow("ttyUSB0 first") << "ttyUSB0" << 0;
    QTest::newRow("demo dialer") << "Demo dialer (simulated)" << 5;
    QTest::newRow("path") << "/dev/pts/7" << 1;
}

void TestPortStore::writeThenRead() {
    QFETCH(QString, name);
    QFETCH(int, position);
    QTemporaryDir dir;
    const QString file = dir.filePath("ports.ini");
    PortStore::setFileForTesting(file);
    QCOMPARE(PortStore::location(), file);
    QCOMPARE(PortStore::read(), std::optional<StoredPort>(StoredPort{"", -1})); // nothing stored yet
    QVERIFY(PortStore::write({name.toStdString(), position}));
    QCOMPARE(PortStore::read(), std::optional<StoredPort>(StoredPort{name.toStdString(), position}));
    // A string and an integer, as the registry keeps them.
    const QSettings raw(file, QSettings::IniFormat);
    QCOMPARE(raw.value("COM").toString(), name);
    QCOMPARE(raw.value("COMI").toString(), QString::number(position));
}

void TestPortStore::storedText_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("position");
    QTest::newRow("both") << QByteArray("[General]\nCOM=COM2\nCOMI=1\n") << "COM2" << 1;
    QTest::newRow("name only") << QByteArray("[General]\nCOM=COM2\n") << "COM2" << -1;
    QTest::newRow("position only") << QByteArray("[General]\nCOMI=4\n") << "" << 4;
    QTest::newRow("position not a number") << QByteArray("[General]\nCOM=COM2\nCOMI=two\n") << "COM2" << -1;
    QTest::newRow("other keys only") << QByteArray("[General]\nLanguage=sk\n") << "" << -1;
}

void TestPortStore::storedText() {
    QFETCH(QByteArray, text);
    QFETCH(QString, name);
    QFETCH(int, position);
    QTemporaryDir dir;
    QFile f(dir.filePath("ports.ini"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
    f.close();
    PortStore::setFileForTesting(f.fileName());
    QCOMPARE(PortStore::read(), std::optional<StoredPort>(StoredPort{name.toStdString(), position}));
}

void TestPortStore::storageThatCannotBeUsed() {
    QTemporaryDir dir;
    // A folder where the file should be: nothing can be read from or written to it.
    PortStore::setFileForTesting(dir.path());
    QCOMPARE(PortStore::read(), std::nullopt);
    QVERIFY(!PortStore::write({"COM1", 0}));
    // Under a plain file, no folder can be made for it.
    QFile plain(dir.filePath("plain"));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    PortStore::setFileForTesting(dir.filePath("plain/ports.ini"));
    QVERIFY(!PortStore::write({"COM1", 0}));
}

void TestPortStore::environmentNamesTheFile() {
    QTemporaryDir dir;
    const QString file = dir.filePath("env.ini");
    qputenv("TARNEL_PORT_SETTINGS", file.toLocal8Bit());
    QCOMPARE(PortStore::location(), file);
    QVERIFY(PortStore::write({"ttyACM0", 3}));
    QVERIFY(QFile::exists(file));
    QCOMPARE(PortStore::read(), std::optional<StoredPort>(StoredPort{"ttyACM0", 3}));
    qunsetenv("TARNEL_PORT_SETTINGS");
}

QTEST_GUILESS_MAIN(TestPortStore)
#include "tst_portstore.moc"
