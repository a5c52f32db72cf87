// SPDX-License-Identifier: GPL-3.0-or-later
// The programmer's start-up with a file named on the command line: the file is opened (it becomes
// the first recent file) before the window is first shown. Run as a child process, offscreen.
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

class TestProgrammerStart : public QObject {
    Q_OBJECT

private slots:
    void fileArgumentIsOpened_data();
    void fileArgumentIsOpened();
};

void TestProgrammerStart::fileArgumentIsOpened_data() {
    QTest::addColumn<QStringList>("arguments"); // @: the temporary folder
    QTest::addColumn<QString>("opened");
    QTest::newRow("no argument") << QStringList() << "";
    QTest::newRow("a file") << QStringList{"@/site.tnl"} << "@/site.tnl";
    QTest::newRow("an option first") << QStringList{"-x", "@/site.tnl"} << "@/site.tnl";
}

void TestProgrammerStart::fileArgumentIsOpened() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, opened);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath("site.tnl"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[TCV]\r\neditTCV1_1=222\r\n");
    file.close();
    for (QString& a : arguments)
        a.replace("@", dir.path());
    opened.replace("@", dir.path());

    QProcess programmer;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("TARNEL_EXIT_AFTER_SHOW", "1"); // quits at the first paint of the window
    env.insert("TARNEL_PORT_SETTINGS", dir.filePath("ports.ini"));
    env.insert("TARNEL_RECENT_FILES", dir.filePath("recent.ini"));
    programmer.setProcessEnvironment(env);
    programmer.start(TARNEL_PROGRAMMER, arguments);
    QVERIFY(programmer.waitForFinished(60000));
    QCOMPARE(programmer.exitCode(), 0);
    QVERIFY(programmer.readAllStandardOutput().contains("first window shown"));
    const QSettings recent(dir.filePath("recent.ini"), QSettings::IniFormat);
    QCOMPARE(recent.value("RecentFiles").toStringList(),
             opened.isEmpty() ? QStringList() : QStringList{opened});
}

QTEST_GUILESS_MAIN(TestProgrammerStart)
#include "tst_programmerstart.moc"
