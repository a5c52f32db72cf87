// SPDX-License-Identifier: GPL-3.0-or-later
// Saving is crash-safe: a save killed at any moment, one killed after its whole new text was written, and
// saves that the system refuses (a read-only file or folder, a limit on the size of written files, on Windows
// a file another program holds open), leave the old file byte for byte, and the next save leaves nothing
// beside the file but the temporary files of saves still running. The saves run in a helper process
// (save_helper), so the test can kill one (SIGKILL; TerminateProcess on Windows) and run one as another
// user: a test run as root would otherwise ignore every read-only bit. Failures of the save seam, missing
// folders and directories in the file's place are covered by tst_savefile.
#include "files/ConfigFile.h"
#include "files/FileCommands.h"
#include "files/SaveFile.h"
#include "support/RandomForm.h"
#include "support/ToolProcess.h"

#include <QtTest>

#include <algorithm>
#include <chrono>
#include <optional>
#include <random>
#include <thread>
#include <utility>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace tarnel;
using namespace tarnel::test;

namespace {

const QString Helper = QStringLiteral(SAVE_HELPER);

#if defined(_WIN32)
bool asOtherUser() {
    return false;
}

// Windows has no modes: what the tests make read-only, they make so with the attribute.
bool prepare(const QString&, int) {
    return true;
}

// The file held open by this process, as another program holds it: reading, sharing reading and
// writing, and its deletion (a rename over it) only when asked.
class HeldOpen {
public:
    HeldOpen(const QString& path, bool shareDeletion)
        : m_handle(::CreateFileW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(path).utf16()),
                                 GENERIC_READ,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | (shareDeletion ? FILE_SHARE_DELETE : 0),
                                 nullptr, OPEN_EXISTING, 0, nullptr)) {}
    ~HeldOpen() {
        if (isOpen())
            ::CloseHandle(m_handle);
    }
    HeldOpen(const HeldOpen&) = delete;
    HeldOpen& operator=(const HeldOpen&) = delete;
    bool isOpen() const { return m_handle != INVALID_HANDLE_VALUE; }

private:
    HANDLE m_handle;
};

DWORD attributes(const QString& path) {
    return ::GetFileAttributesW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(path).utf16()));
}

bool setAttributes(const QString& path, DWORD value) {
    return ::SetFileAttributesW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(path).utf16()),
                                value) != 0;
}
#else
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
#endif

// A helper that stopped in a save, once its whole text is in the temporary file, until killed
// ("--stop-at-commit") or told to go on ("--pause-at-commit", a line on its input).
bool startStoppedSave(QProcess& helper, const QString& path,
                      const QStringList& options = {"--stop-at-commit"}) {
    QStringList args{path};
    args += options;
    if (asOtherUser())
        args << "--as-nobody";
    helper.start(Helper, args);
    if (!helper.waitForStarted(10000))
        return false;
    while (!helper.canReadLine())
        if (!helper.waitForReadyRead(60000))
            return false;
    return helper.readLine().trimmed() == "commit";
}

bool kill(QProcess& helper) {
    helper.kill(); // SIGKILL, TerminateProcess: no handler, no clean-up
    return helper.waitForFinished(10000) && helper.exitStatus() == QProcess::CrashExit;
}

// What is in the folder, in sorted order.
QStringList entries(const QString& folder) {
    QStringList names =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

QStringList sorted(QStringList names) {
    names.sort();
    return names;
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
    void runningSaveKeepsItsTemporary();
#if defined(_WIN32)
    void refusedSave_data();
    void refusedSave();
    void leftoverUnderALiveProcessId();
    void keepsAttributes_data();
    void keepsAttributes();
#else
    void refusedSave_data();
    void refusedSave();
#endif

private:
    QTemporaryDir* m_dir = nullptr;
    QString path(const QString& name) const {
        return m_dir->filePath(name);
    }
};

void TestCrashSave::init() {
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    QVERIFY(prepare(m_dir->path(), 0755));
    QVERIFY(entries(m_dir->path()).isEmpty());
}

void TestCrashSave::cleanup() {
#if !defined(_WIN32)
    // Folders made read-only must be removable again.
    for (const QString& sub : QDir(m_dir->path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        ::chmod(QFile::encodeName(path(sub)).constData(), 0755);
#endif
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
    QVERIFY2(startStoppedSave(helper, target), "the helper did not reach the commit");
    QVERIFY(kill(helper));

    const QStringList left = entries(m_dir->path());
    qInfo("left in the folder after the kill: %s", qPrintable(left.join(", ")));
    for (const QString& name : left)
        QVERIFY2(name == "a.tnl" || name.startsWith(SaveFile::temporaryPrefix("a.tnl")), qPrintable(name));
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
    QCOMPARE(entries(m_dir->path()), QStringList{"a.tnl"});
    Settings full;
    test::fullForm(full, 1);
    Settings opened;
    openSettingsFile(target, opened);
    QCOMPARE(difference(opened, full), QString());
    if (existing)
        QVERIFY(readAll(target).startsWith("; kept by hand\r\n"));
}

// A helper saving two forms by turns, killed (SIGKILL; TerminateProcess on Windows) at random
// moments, again and again: after every kill the file is one of the saved texts whole, and nothing
// else is in the folder but what a save killed in the moment of its rename leaves (a whole text),
// which the next save removes.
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
    // Kills land anywhere in the next few saves: the helper says how long one takes here (about a
    // millisecond on Linux, several under Wine).
    const ProcessRun timed = saveHelper(target, {"--time", "20"});
    QCOMPARE(timed.exitCode, 0);
    const int oneSave = timed.out.toInt();
    const int window = std::max(4000, 4 * oneSave);
    qInfo("one save takes %d us: kills within %d us of the first", oneSave, window);
    QVERIFY(writeFile(target, texts[1]));
    std::mt19937 rng(20261221);
    int leftWhole = 0;
    int leftEmpty = 0;
    int removed = 0; // leftovers of one kill gone after the next: a later save removed them
    QStringList leftovers;
    int saved[2] = {};
    for (int k = 0; k < kills; ++k) {
        QProcess helper;
        QStringList args{target, "--loop"};
        if (asOtherUser())
            args << "--as-nobody";
        // Under Wine on a loaded machine a start can fail now and then before the program runs
        // (CreateProcess, not the save); such a start is said and tried again, twice at most.
        for (int attempt = 1;; ++attempt) {
            helper.start(Helper, args);
            if (helper.waitForStarted(10000))
                break;
            const QString why = helper.errorString();
            QVERIFY2(attempt < 3, qPrintable(QStringLiteral("the helper did not start: ") + why));
            qWarning("kill %d: the helper did not start (%s); starting it again", k, qPrintable(why));
        }
        while (!helper.canReadLine())
            QVERIFY2(helper.waitForReadyRead(60000), "the helper did not start saving");
        QCOMPARE(helper.readLine().trimmed(), QByteArray("saving"));
        // Anywhere in the next few saves.
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, window)(rng)));
        QVERIFY(kill(helper));

        const QByteArray now = readAll(target);
        QVERIFY2(now == texts[0] || now == texts[1],
                 qPrintable(QString("kill %1: the file is neither save").arg(k)));
        ++saved[now == texts[0] ? 0 : 1];
        const QStringList left = entries(m_dir->path());
        const QStringList before = std::exchange(leftovers, {});
        for (const QString& name : before)
            removed += left.contains(name) ? 0 : 1;
        for (const QString& name : left) {
            QVERIFY2(name == "a.tnl" || name.startsWith(prefix),
                     qPrintable("kill " + QString::number(k) + ": " + name));
            if (name == "a.tnl")
                continue;
            leftovers << name;
            // A temporary file being written goes with the killed save (on Windows it is marked for
            // deletion until its rename, and the mark follows its creation: a kill between the two
            // leaves it empty). What is left is that, or the whole text in the moment of the rename.
            const QByteArray leftover = readAll(path(name));
            QVERIFY2(leftover.isEmpty() || leftover == texts[0] || leftover == texts[1],
                     qPrintable(QString("kill %1: %2 holds %3 bytes").arg(k).arg(name).arg(leftover.size())));
            if (!before.contains(name)) // not one still there from an earlier kill
                ++(leftover.isEmpty() ? leftEmpty : leftWhole);
        }
        QVERIFY(left.size() <= 2);
    }
    const ProcessRun last = saveHelper(target, {});
    QCOMPARE(last.exitCode, 0);
    QCOMPARE(entries(m_dir->path()), QStringList{"a.tnl"});
    removed += static_cast<int>(leftovers.size());
    qInfo("%d kills: %d left the first form, %d the second; %d left a whole temporary file and %d an "
          "empty one; %d temporary files removed by the next saves, none left",
          kills, saved[0], saved[1], leftWhole, leftEmpty, removed);
}

// A save still running (paused with its whole text in its temporary file) keeps its temporary file
// while another process saves the same file, and completes when it goes on; names that are not a
// save's own temporary, however near, stay as they are. A running save killed there leaves its
// temporary file, which the next save removes.
void TestCrashSave::runningSaveKeepsItsTemporary() {
    const QString target = path("a.tnl");
    const QString prefix = SaveFile::temporaryPrefix("a.tnl");
    QVERIFY(writeFile(target, "; old\r\n"));
    QVERIFY(prepare(target, 0644));
    const QStringList others{prefix,
                             prefix + "12a",
                             prefix + "99999.bak",
                             prefix + "12345678901",
                             prefix.mid(1) + "99999",
                             SaveFile::temporaryPrefix("b.tnl") + "99999",
                             SaveFile::temporaryPrefix("a.tnl.bak") + "99999"};
    for (const QString& name : others)
        QVERIFY(writeFile(path(name), "not a save's"));
    QVERIFY(QDir(m_dir->path()).mkdir(prefix + "99999")); // a folder, whatever its name
    const QStringList before = entries(m_dir->path());
    Settings forms[2];
    test::fullForm(forms[0], 1);
    test::fullForm(forms[1], 2);

    for (const bool goesOn : {true, false}) {
        QProcess running;
        QVERIFY2(startStoppedSave(running, target,
                                  {goesOn ? "--pause-at-commit" : "--stop-at-commit", "--seed", "2"}),
                 "the helper did not reach the commit");
        const QString itsTemporary = prefix + QString::number(running.processId());
        QVERIFY2(QFileInfo::exists(path(itsTemporary)), qPrintable(entries(m_dir->path()).join(", ")));
#if defined(_WIN32)
        // Its name starts with a dot, and Windows shows a dot as any other character: hidden.
        QVERIFY(attributes(path(itsTemporary)) & FILE_ATTRIBUTE_HIDDEN);
#endif

        const ProcessRun saved = saveHelper(target, {});
        QCOMPARE(saved.out, QByteArray());
        QCOMPARE(saved.exitCode, 0);
        Settings opened;
        openSettingsFile(target, opened);
        QCOMPARE(difference(opened, forms[0]), QString());
        QCOMPARE(entries(m_dir->path()), sorted(QStringList(before) << itsTemporary));

        if (goesOn) {
            running.write("go on\n");
            QVERIFY(running.waitForFinished(60000));
            QCOMPARE(running.readAll().trimmed(), QByteArray());
            QCOMPARE(running.exitCode(), 0);
            openSettingsFile(target, opened);
            QCOMPARE(difference(opened, forms[1]), QString());
            QCOMPARE(entries(m_dir->path()), before);
        } else {
            QVERIFY(kill(running));
            QCOMPARE(saveHelper(target, {}).exitCode, 0);
            QCOMPARE(entries(m_dir->path()), before);
        }
    }
    QVERIFY(readAll(target).startsWith("; old\r\n["));
    for (const QString& name : others)
        QCOMPARE(readAll(path(name)), QByteArray("not a save's"));
}

#if defined(_WIN32)

void TestCrashSave::refusedSave_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("read-only file") << "read-only";
    QTest::newRow("held open by another program, deletion not shared") << "held";
}

// The save says "Unable to write to <name>", the old file stays byte for byte with its attributes,
// and nothing else is left in the folder. A file held open without sharing its deletion cannot be
// renamed over: the final step itself fails.
void TestCrashSave::refusedSave() {
    QFETCH(QString, how);
    const QString target = path("a.tnl");
    const QByteArray old = "; mine\r\n[CAS]\r\nspinCas=5\r\n";
    QVERIFY(writeFile(target, old));
    std::optional<HeldOpen> holder;
    if (how == "read-only")
        QVERIFY(setAttributes(target, FILE_ATTRIBUTE_READONLY));
    else
        QVERIFY(holder.emplace(target, false).isOpen());
    const DWORD attributesBefore = attributes(target);

    const ProcessRun r = saveHelper(target, {});
    QVERIFY(!r.crashed);
    QCOMPARE(r.out, ("Unable to write to " + target).toLocal8Bit());
    QCOMPARE(r.exitCode, 1);
    holder.reset();
    QCOMPARE(readAll(target), old);
    QCOMPARE(attributes(target), attributesBefore);
    QCOMPARE(entries(m_dir->path()), QStringList{"a.tnl"});
    QVERIFY(setAttributes(target, FILE_ATTRIBUTE_NORMAL));
}

// Windows gives a dead process's id to the next process: a leftover whose name has the id of a
// living process that is not saving (this test) goes all the same, while a temporary file held
// open, as a running save holds its own, stays.
void TestCrashSave::leftoverUnderALiveProcessId() {
    const QString target = path("a.tnl");
    QVERIFY(writeFile(target, "; old\r\n"));
    const QString prefix = SaveFile::temporaryPrefix("a.tnl");
    const QString leftover = prefix + QString::number(::GetCurrentProcessId());
    const QString inUse = prefix + "4294967295";
    QVERIFY(writeFile(path(leftover), "left by a killed save"));
    QVERIFY(writeFile(path(inUse), "a save's, still running"));
    {
        HeldOpen running(path(inUse), true);
        QVERIFY(running.isOpen());
        const ProcessRun r = saveHelper(target, {});
        QCOMPARE(r.out, QByteArray());
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(entries(m_dir->path()), sorted({inUse, "a.tnl"}));
    }
    // Not deleted behind the holder's back either, to vanish once it lets go.
    QCOMPARE(readAll(path(inUse)), QByteArray("a save's, still running"));
    QCOMPARE(saveHelper(target, {}).exitCode, 0);
    QCOMPARE(entries(m_dir->path()), QStringList{"a.tnl"});
}

void TestCrashSave::keepsAttributes_data() {
    QTest::addColumn<bool>("existing");
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::newRow("a new file") << false << 0 << int(FILE_ATTRIBUTE_ARCHIVE);
    QTest::newRow("a plain file") << true << int(FILE_ATTRIBUTE_NORMAL) << int(FILE_ATTRIBUTE_ARCHIVE);
    QTest::newRow("hidden") << true << int(FILE_ATTRIBUTE_HIDDEN)
                            << int(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE);
    QTest::newRow("hidden and system")
        << true << int(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)
        << int(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE);
}

// The saved file has the attributes the file had (the archive bit set: it changed), not the hidden
// of the temporary file it was written in.
void TestCrashSave::keepsAttributes() {
    QFETCH(bool, existing);
    QFETCH(int, before);
    QFETCH(int, after);
    const QString target = path("a.tnl");
    if (existing) {
        QVERIFY(writeFile(target, "; old\r\n"));
        QVERIFY(setAttributes(target, DWORD(before)));
    }
    QCOMPARE(saveHelper(target, {}).exitCode, 0);
    QCOMPARE(int(attributes(target)), after);
    QVERIFY(readAll(target).contains("[CAS]"));
    QCOMPARE(entries(m_dir->path()), QStringList{"a.tnl"});
    QVERIFY(setAttributes(target, FILE_ATTRIBUTE_NORMAL));
}

#else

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

#endif

QTEST_GUILESS_MAIN(TestCrashSave)
#include "tst_crashsave.moc"
