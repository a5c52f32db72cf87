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
    void ownOptionsWithoutADisplay_data();
    void ownOptionsWithoutADisplay();
};

void TestProgrammerStart::fileArgumentIsOpened_data() {
    QTest::addColumn<QStringList>("arguments"); // @: the temporary folder
    QTest::addColumn<QString>("opened");
    QTest::newRow("no argument") << QStringList() << "";
    QTest::newRow("a file") << QStringList{"@/site.tnl"} << "@/site.tnl";
    QTest::newRow("a Qt option first") << QStringList{"-reverse", "@/site.tnl"} << "@/site.tnl";
    QTest::newRow("a Qt option with its value first")
        << QStringList{"-style", "fusion", "@/site.tnl"} << "@/site.tnl";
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
    programmer.setProcessEnvironment(env);
    programmer.start(TARNEL_PROGRAMMER, arguments);
    QVERIFY(programmer.waitForFinished(60000));
    QCOMPARE(programmer.exitCode(), 0);
    QVERIFY(programmer.readAllStandardOutput().contains("first window shown"));
    const QSettings recent(dir.filePath("ports.ini"), QSettings::IniFormat); // the one preferences store
    QCOMPARE(recent.value("RecentFiles").toStringList(),
             opened.isEmpty() ? QStringList() : QStringList{opened});
}

void TestProgrammerStart::ownOptionsWithoutADisplay_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out"); // the start of stdout
    QTest::addColumn<QByteArray>("err"); // the start of stderr
    QTest::newRow("--help") << QStringList{"--help"} << 0 << QByteArray("Usage: tarnel-programmer [FILE]\n")
                            << QByteArray();
    QTest::newRow("-h") << QStringList{"-h"} << 0 << QByteArray("Usage: tarnel-programmer [FILE]\n")
                        << QByteArray();
    QTest::newRow("--version") << QStringList{"--version"} << 0
                               << QByteArray("tarnel-programmer " TARNEL_VERSION "\n") << QByteArray();
    QTest::newRow("-v") << QStringList{"-v"} << 0 << QByteArray("tarnel-programmer " TARNEL_VERSION "\n")
                        << QByteArray();
    QTest::newRow("--bogus") << QStringList{"--bogus"} << 2 << QByteArray()
                             << QByteArray("tarnel-programmer: unknown option '--bogus'");
    QTest::newRow("-x FILE") << QStringList{"-x", "site.tnl"} << 2 << QByteArray()
                             << QByteArray("tarnel-programmer: unknown option '-x'");
}

// The programmer's own options print and end before anything needs a display, and an option it does
// not know is a usage error: with no display at all, where opening the window would abort.
void TestProgrammerStart::ownOptionsWithoutADisplay() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    QProcess programmer;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "TARNEL_EXIT_AFTER_SHOW"})
        env.remove(name);
    programmer.setProcessEnvironment(env);
    programmer.start(TARNEL_PROGRAMMER, arguments);
    QVERIFY(programmer.waitForFinished(60000));
    QCOMPARE(programmer.exitStatus(), QProcess::NormalExit);
    QCOMPARE(programmer.exitCode(), exitCode);
    const QByteArray stdoutText = programmer.readAllStandardOutput();
    const QByteArray stderrText = programmer.readAllStandardError();
    QVERIFY2(stdoutText.startsWith(out) && (!out.isEmpty() || stdoutText.isEmpty()), stdoutText.constData());
    QVERIFY2(stderrText.startsWith(err) && (!err.isEmpty() || stderrText.isEmpty()), stderrText.constData());
}

QTEST_GUILESS_MAIN(TestProgrammerStart)
#include "tst_programmerstart.moc"
