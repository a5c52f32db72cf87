// SPDX-License-Identifier: GPL-3.0-or-later
// Backups of every read and every configuration sent, and the serial traces beside them: names,
// contents, pruning after a year, the newest ten traces, and a failure that is only reported.
#include "files/Backups.h"
#include "files/FileCommands.h"
#include "support/ToolProcess.h"

#include <QtTest>

using namespace tarnel;

// Exercises the backup folder through Backups::save, saveTrace and prune, checking file names,
// contents and which files survive. Qt Test calls init before and cleanup after each test function
// and data row, so a test starts with TARNEL_BACKUP_DIR pointing at a "backups" path inside a new
// temporary folder, where nothing exists yet. Times are passed in as offsets from the constant
// Now, which makes the expected names and ages independent of the clock.
class TestBackups : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void folderDefaultsToTheDataFolder();
    void savedWithDateTimeAndKind_data();
    void savedWithDateTimeAndKind();
    void sameSecondGetsANumber();
    void pruneRemovesOnlyOldBackups();
    void tracesKeepTheNewestTen();
    void tracesOfTheUserStay();
    void failureIsAMessage();

private:
    // Assigning a new folder in init destroys the previous one, which deletes that test's files
    // from the disk.
    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {
// The seconds stand after a hyphen in the file names: 14:30:05 becomes "1430-05".
const QDateTime Now(QDate(2026, 12, 20), QTime(14, 30, 5));
}

void TestBackups::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    qputenv("TARNEL_BACKUP_DIR", m_dir->filePath("backups").toUtf8());
}

void TestBackups::cleanup() {
    qunsetenv("TARNEL_BACKUP_DIR");
}

void TestBackups::folderDefaultsToTheDataFolder() {
    // Takes back what init set, so that folder() falls through to its default.
    qunsetenv("TARNEL_BACKUP_DIR");
    // Must come before folder() is asked. The mode stays on for the rest of the process, but later
    // tests get their folder from the variable again.
    QStandardPaths::setTestModeEnabled(true);
    QCOMPARE(Backups::folder(),
             QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/tarnel/backups");
    // The test mode's folder, never the user's own (".qttest" in it on Linux, "qttest" on Windows).
    QVERIFY(Backups::folder().contains("qttest"));
}

void TestBackups::savedWithDateTimeAndKind_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("file"); // the form's own file
    QTest::addColumn<QString>("name");
    QTest::newRow("read") << int(Backups::Kind::Read) << QString() << "2026-12-20_1430-05_read.tnl";
    QTest::newRow("sent") << int(Backups::Kind::Sent) << QString() << "2026-12-20_1430-05_sent.tnl";
    // Only the base name "site" is carried into the backup's name, after the kind; the folder and
    // the suffix of the form's file are dropped.
    QTest::newRow("sent, from site.tnl") << int(Backups::Kind::Sent) << "/anywhere/site.tnl"
                                         << "2026-12-20_1430-05_sent_site.tnl";
}

void TestBackups::savedWithDateTimeAndKind() {
    QFETCH(int, kind);
    QFETCH(QString, file);
    QFETCH(QString, name);
    Settings form;
    form.setText("editTCV1_1", "+421900123456");
    const auto result = Backups::save(form, Backups::Kind(kind), Now, file);
    QVERIFY2(!result.error, result.error ? result.error->c_str() : "");
    QCOMPARE(result.path, m_dir->filePath("backups/" + name));
    Settings back;
    openSettingsFile(result.path, back);
    QCOMPARE(back.text("editTCV1_1"), std::string("+421900123456"));
}

void TestBackups::sameSecondGetsANumber() {
    Settings form;
    // The same instant and kind three times over would give one name; the number starts at 2 for
    // the second file, and the first keeps the plain name.
    const QString first = Backups::save(form, Backups::Kind::Sent, Now).path;
    const QString second = Backups::save(form, Backups::Kind::Sent, Now).path;
    const QString third = Backups::save(form, Backups::Kind::Sent, Now).path;
    QVERIFY(first.endsWith("_sent.tnl"));
    QVERIFY(second.endsWith("_sent-2.tnl"));
    QVERIFY(third.endsWith("_sent-3.tnl"));
    QVERIFY(QFile::exists(first) && QFile::exists(second) && QFile::exists(third));
}

void TestBackups::pruneRemovesOnlyOldBackups() {
    Settings form;
    // The two ages lie on either side of a 365-day year: 366 days before Now is 2025-12-19 and
    // goes, 364 days is 2025-12-21 and stays.
    const QString old = Backups::save(form, Backups::Kind::Read, Now.addDays(-366)).path;
    const QString oldNumbered = Backups::save(form, Backups::Kind::Read, Now.addDays(-366)).path;
    const QString kept = Backups::save(form, Backups::Kind::Sent, Now.addDays(-364)).path;
    const QString recent = Backups::save(form, Backups::Kind::Sent, Now).path;
    // A form name that itself ends in "-2" looks like a same-second number, and must still be
    // recognised as a backup.
    const QString oldNamed = Backups::save(form, Backups::Kind::Sent, Now.addDays(-400), "hall-2.tnl").path;
    // Dated well over a year back, but "mine" is not a kind that save writes, so prune must leave
    // it.
    const QString foreign = m_dir->filePath("backups/2001-01-01_0000-00_mine.tnl");
    QFile f(foreign);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    // The three are old, oldNumbered and oldNamed.
    QCOMPARE(Backups::prune(Now), 3);
    QVERIFY(!QFile::exists(oldNamed));
    QVERIFY(!QFile::exists(old));
    QVERIFY(!QFile::exists(oldNumbered));
    QVERIFY(QFile::exists(kept));
    QVERIFY(QFile::exists(recent));
    QVERIFY(QFile::exists(foreign));
}

void TestBackups::tracesKeepTheNewestTen() {
    QStringList paths;
    for (int i = 0; i < 13; ++i)
        paths << Backups::saveTrace("trace " + std::to_string(i) + "\n", "write", Now.addSecs(i)).path;
    const QDir dir(Backups::folder());
    QCOMPARE(dir.entryList({"*.trace"}, QDir::Files).size(), TraceKeepCount);
    // Saving alone prunes, with no call to prune: of traces 0 to 12 the oldest three go, 13 - 10 =
    // 3.
    for (int i = 0; i < 13; ++i)
        QCOMPARE(QFile::exists(paths[i]), i >= 3);
    QFile last(paths.last());
    QVERIFY(last.open(QIODevice::ReadOnly));
    QCOMPARE(last.readAll(), QByteArray("trace 12\n"));
}

// Only the program's own automatic traces are pruned: the user's traces in the folder (saved there
// with "Save trace...", or named with --trace) stay, however many there are.
void TestBackups::tracesOfTheUserStay() {
    const QDir dir(Backups::folder());
    // Nothing has been saved yet, so the folder must be made before files are written into it
    // directly.
    QVERIFY(QDir().mkpath(dir.path()));
    QStringList users;
    // Eleven files, more than the number kept, would crowd out automatic traces if they were
    // counted with them.
    for (int i = 1; i <= 11; ++i)
        users << dir.filePath(QString("site-visit-%1.trace").arg(i, 2, 10, QLatin1Char('0')));
    // Two near misses of the automatic pattern: one has a further suffix, the other a word that is
    // neither "read" nor "write".
    users << dir.filePath("2026-01-01_0000-00_write.trace.txt")
          << dir.filePath("2020-01-01_0000-00_other.trace");
    for (const QString& u : users)
        QVERIFY(test::writeFile(u, "mine\n"));
    // Named by the user in the automatic pattern, and spared as the run's own --trace.
    const QString named = dir.filePath("2000-01-01_0000-00_write.trace");
    QVERIFY(test::writeFile(named, "mine too\n"));
    QStringList automatic;
    for (int i = 0; i < 12; ++i)
        automatic << Backups::saveTrace("trace\n", "write", Now.addSecs(i), named).path;
    for (const QString& u : users)
        QVERIFY2(QFile::exists(u), qPrintable(u));
    QVERIFY(QFile::exists(named));
    // The spared file takes none of the ten places: 12 - 10 = 2 traces go, where counting it would
    // have cost a third.
    for (int i = 0; i < 12; ++i)
        QCOMPARE(QFile::exists(automatic[i]), i >= 2);
}

void TestBackups::failureIsAMessage() {
    // The folder's name is taken by a file.
    QFile blocker(m_dir->filePath("backups"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Settings form;
    const auto result = Backups::save(form, Backups::Kind::Read, Now);
    // QVERIFY leaves the function on failure, so the error can be dereferenced below.
    QVERIFY(result.error);
    QVERIFY2(QString::fromStdString(*result.error).contains("backup"), result.error->c_str());
    QVERIFY(Backups::saveTrace("x", "read", Now).error);
    // With no usable folder, prune reports nothing removed.
    QCOMPARE(Backups::prune(Now), 0);
}

QTEST_GUILESS_MAIN(TestBackups)
#include "tst_backups.moc"
