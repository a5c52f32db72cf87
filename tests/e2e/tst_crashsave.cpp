// SPDX-License-Identifier: GPL-3.0-or-later
// Saving is crash-safe: a save killed at any moment, one killed after its whole new text was written, and
// saves that the system refuses (a read-only file or folder, a limit on the size of written files), leave the
// old file byte for byte. The saves run in a helper process (save_helper), so the test can kill one and run
// one as another user: a test run as root would otherwise ignore every read-only bit. Failures of the save
// seam, missing folders and directories in the file's place are covered by tst_savefile.
#include "files/ConfigFile.h"
#include "files/FileCommands.h"
#include "files/SaveFile.h"
#include "support/RandomForm.h"
#include "support/ToolProcess.h"

#include <QtTest>

#include <chrono>
#include <random>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

using namespace tarnel;
using namespace tarnel::test;

namespace {

const QString Helper = QStringLiteral(SAVE_HELPER);
constexpr uid_t Nobody = 65534;

// Root saves as nobody, so that read-only bits count; anyone else saves as themselves.
bool asOtherUser() {
    return ::geteuid() == 0;
}

// Owned by the user the helper runs as, with the mode.
bool prepare(const QString& path, mode_t mode) {
    const QByteArray p = QFile::encodeName(path);
    if (asOtherUser() && ::chown(p.constData(), Nobody, Nobody) != 0)
        return false;
    return ::chmod(p.constData(), mode) == 0;
}

ProcessRun saveHelper(const QString& path, const QStringList& options) {
    QStringList args{path};
    args += options;
    if (asOtherUser())
        args << "--as-nobody";
    ProcessRun r = runProcess(Helper, args, 60000);
    r.out = r.out.trimmed();
    return r;
}

// Every setting of the two forms, by text and checked state: "" when equal.
QString difference(const Settings& a, const Settings& b) {
    for (int i = 0; i < Settings::count(); ++i)
        if (a.text(i) != b.text(i) || a.isChecked(i) != b.isChecked(i))
            return QString::fromStdString(Settings::info(i).name);
    return {};
}

} // namespace

class TestCrashSave : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void killedBeforeCommit_data();
    void killedBeforeCommit();
    void killedAtAnyMoment();
    void refusedSave_data();
    void refusedSave();

private:
    QTemporaryDir* m_dir = nullptr;
    QString path(const QString& name) const { return m_dir->filePath(name); }
};

void TestCrashSave::init() {
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    QVERIFY(prepare(m_dir->path(), 0755));
}

void TestCrashSave::cleanup() {
    // Folders made read-only must be removable again.
    for (const QString& sub : QDir(m_dir->path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        ::chmod(QFile::encodeName(path(sub)).constData(), 0755);
    delete m_dir;
    m_dir = nullptr;
}

void TestCrashSave::killedBeforeCommit_data() {
    QTest::addColumn<bool>("existing");
    QTest::newRow("over an existing file") << true;
    QTest::newRow("a new file") << false;
}

// The helper stops once the whole temporary file is written, just before it replaces the file,
// and is killed there. The old file is as it was (or there is still none); whatever the killed save
// left beside it is not the file. A save after that works and opens as saved.
void TestCrashSave::killedBeforeCommit() {
    QFETCH(bool, existing);
    const QString target = path("a.tnl");
    Settings old;
    test::randomForm(old, 5);
    QByteArray oldBytes;
    if (existing) {
        QVERIFY(!saveSettingsFile(target, old));
        oldBytes = "; kept by hand\r\n" + readAll(target);
        QVERIFY(writeFile(target, oldBytes));
        QVERIFY(prepare(target, 0644));
    }

    QProcess helper;
    QStringList args{target, "--stop-at-commit"};
    if (asOtherUser())
        args << "--as-nobody";
    helper.start(Helper, args);
    QVERIFY(helper.waitForStarted(10000));
    while (!helper.canReadLine())
        QVERIFY2(helper.waitForReadyRead(60000), "the helper did not reach the commit");
    QCOMPARE(helper.readLine().trimmed(), QByteArray("commit"));
    helper.kill(); // SIGKILL: no handler, no clean-up
    QVERIFY(helper.waitForFinished(10000));
    QCOMPARE(helper.exitStatus(), QProcess::CrashExit);

    const QStringList left =
        QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    qInfo("left in the folder after the kill: %s", qPrintable(left.join(", ")));
    if (existing) {
        QCOMPARE(readAll(target), oldBytes);
        Settings opened;
        openSettingsFile(target, opened);
        QCOMPARE(difference(opened, old), QString());
    } else {
        QVERIFY(!QFileInfo::exists(target));
        QVERIFY(!left.contains("a.tnl"));
    }

    const ProcessRun saved = saveHelper(target, {});
    QCOMPARE(saved.out, QByteArray());
    QCOMPARE(saved.exitCode, 0);
    // What the killed save left beside the file is gone with the next save.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"a.tnl"});
    Settings full;
    test::fullForm(full, 1);
    Settings opened;
    openSettingsFile(target, opened);
    QCOMPARE(difference(opened, full), QString());
    if (existing)
        QVERIFY(readAll(target).startsWith("; kept by hand\r\n"));
}

// A helper saving two forms by turns, killed (SIGKILL) at random moments, again and again: after
// every kill the file is one of the saved texts whole, and nothing else is in the folder but what a
// save killed in the moment of its rename leaves, which the next save removes.
void TestCrashSave::killedAtAnyMoment() {
    const QString target = path("a.tnl");
    Settings forms[2];
    test::fullForm(forms[0], 1);
    test::fullForm(forms[1], 2);
    QVERIFY(!saveSettingsFile(target, forms[1]));
    QVERIFY(prepare(target, 0644));
    const QByteArray texts[2] = {
        QByteArray::fromStdString(configFileText(forms[0], readAll(target).toStdString())), readAll(target)};
    QVERIFY(texts[0] != texts[1]);
    const QString prefix = SaveFile::temporaryPrefix("a.tnl");
    const int kills =
        qEnvironmentVariableIntValue("TARNEL_KILLS") > 0 ? qEnvironmentVariableIntValue("TARNEL_KILLS") : 240;
    std::mt19937 rng(20261221);
    int leftBehind = 0;
    int saved[2] = {};
    for (int k = 0; k < kills; ++k) {
        QProcess helper;
        QStringList args{target, "--loop"};
        if (asOtherUser())
            args << "--as-nobody";
        helper.start(Helper, args);
        QVERIFY(helper.waitForStarted(10000));
        while (!helper.canReadLine())
            QVERIFY2(helper.waitForReadyRead(60000), "the helper did not start saving");
        QCOMPARE(helper.readLine().trimmed(), QByteArray("saving"));
        // Anywhere in the next few saves (one takes about a millisecond).
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 4000)(rng)));
        helper.kill();
        QVERIFY(helper.waitForFinished(10000));
        QCOMPARE(helper.exitStatus(), QProcess::CrashExit);

        const QByteArray now = readAll(target);
        QVERIFY2(now == texts[0] || now == texts[1],
                 qPrintable(QString("kill %1: the file is neither save").arg(k)));
        ++saved[now == texts[0] ? 0 : 1];
        const QStringList left =
            QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        for (const QString& name : left)
            QVERIFY2(name == "a.tnl" || name.startsWith(prefix),
                     qPrintable("kill " + QString::number(k) + ": " + name));
        leftBehind += static_cast<int>(left.size()) - 1;
        QVERIFY(left.size() <= 2);
    }
    qInfo("%d kills: %d left the first form, %d the second; %d left a temporary file for the next save "
          "to remove",
          kills, saved[0], saved[1], leftBehind);
    const ProcessRun last = saveHelper(target, {});
    QCOMPARE(last.exitCode, 0);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"a.tnl"});
}

void TestCrashSave::refusedSave_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("existing");
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<int>("fileMode");
    QTest::addColumn<int>("maxFileSize"); // 0: no limit
    QTest::newRow("read-only file") << "rw" << true << 0755 << 0444 << 0;
    QTest::newRow("read-only folder") << "ro" << true << 0555 << 0644 << 0;
    QTest::newRow("read-only folder, new file") << "ro" << false << 0555 << 0 << 0;
    // The largest form's text is many times this; the old file is smaller.
    QTest::newRow("file size limit, as a full disk") << "rw" << true << 0755 << 0644 << 1024;
    QTest::newRow("file size limit, new file") << "rw" << false << 0755 << 0 << 1024;
}

// The save says "Unable to write to <name>", the old file stays byte for byte (or there is still
// none), and nothing else is left in the folder.
void TestCrashSave::refusedSave() {
    QFETCH(QString, folder);
    QFETCH(bool, existing);
    QFETCH(int, folderMode);
    QFETCH(int, fileMode);
    QFETCH(int, maxFileSize);
    QVERIFY(QDir(m_dir->path()).mkdir(folder));
    const QString target = path(folder + "/a.tnl");
    const QByteArray old = "; mine\r\n[CAS]\r\nspinCas=5\r\n";
    if (existing) {
        QVERIFY(writeFile(target, old));
        QVERIFY(prepare(target, mode_t(fileMode)));
    }
    QVERIFY(prepare(path(folder), mode_t(folderMode)));

    QStringList options;
    if (maxFileSize > 0)
        options << "--max-file-size" << QString::number(maxFileSize);
    const ProcessRun r = saveHelper(target, options);
    if (r.exitCode == 2)
        QSKIP("the helper cannot run as another user here");
    QVERIFY(!r.crashed);
    QCOMPARE(r.out, ("Unable to write to " + target).toLocal8Bit());
    QCOMPARE(r.exitCode, 1);
    if (existing)
        QCOMPARE(readAll(target), old);
    else
        QVERIFY(!QFileInfo::exists(target));
    const QStringList left =
        QDir(path(folder)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    QCOMPARE(left, existing ? QStringList{"a.tnl"} : QStringList{});
}

QTEST_GUILESS_MAIN(TestCrashSave)
#include "tst_crashsave.moc"
