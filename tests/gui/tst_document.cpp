// SPDX-License-Identifier: GPL-3.0-or-later
// The window's document, offscreen: every way of replacing the form goes through one door that asks
// the unsaved-changes question and names the form's file in the title; a backup is shown as itself
// and never saved over the site's file unasked; Save proposes the open file, however it was opened;
// Ctrl+S, Ctrl+O, Ctrl+P and Ctrl+Q; the printed sheet names the open file.
#include "app/Document.h"
#include "app/InstallerTools.h"
#include "app/RecentFiles.h"
#include "app/TfHlavny.h"
#include "files/Backups.h"
#include "files/ConfigSheet.h"
#include "link/PortStore.h"
#include "support/AnsweringDialogs.h"
#include "support/ProgrammerWindow.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <memory>

using namespace tarnel;
using namespace tarnel::test;

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

void dropFile(QWidget* target, const QString& path) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    QCoreApplication::processEvents(); // the question comes after the drop has ended
}

QString title(TfHlavny& w) {
    QCoreApplication::processEvents(); // the mark follows model changes from the event loop
    return w.windowTitle();
}

} // namespace

class TestDocument : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void backupIsShownAsItselfAndNeverSavedOverTheSite();
    void saveProposesTheOpenFile_data();
    void saveProposesTheOpenFile();
    void saveOfAnUntitledFormStartsInTheLastFolder();
    void everyReplacementAsks_data();
    void everyReplacementAsks();
    void shortcuts_data();
    void shortcuts();
    void sheetNamesTheOpenFile();

private:
    QString path(const QString& name) const { return m_dir->filePath(name); }
    QStringList questions() const {
        QStringList q;
        for (const Message& m : m_boxes->shown)
            if (m.icon == QMessageBox::Question)
                q << m.text;
        return q;
    }
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AnsweringBoxes> m_boxes;
    std::unique_ptr<AnsweringFileDialogs> m_files;
};

void TestDocument::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    PortStore::setFileForTesting(path("prefs.ini"));
    qputenv("TARNEL_BACKUP_DIR", path("backups").toUtf8());
    m_boxes = std::make_unique<AnsweringBoxes>();
    m_files = std::make_unique<AnsweringFileDialogs>();
    writeFile(path("site.tnl"), "[TCV]\r\neditTCV1_1=111\r\n");
    writeFile(path("hall-2.tnl"), "[TCV]\r\neditTCV1_1=222\r\n");
}

void TestDocument::cleanup() {
    m_boxes.reset();
    m_files.reset();
    PortStore::setFileForTesting({});
    m_dir.reset();
}

// Open backup asks first, names the backup, and Save (or the closing question's Save) asks where.
void TestDocument::backupIsShownAsItselfAndNeverSavedOverTheSite() {
    QDir().mkpath(Backups::folder());
    const QString backup = QDir(Backups::folder()).filePath("2026-12-21_0930-15_sent.tnl");
    writeFile(backup, "[TCV]\r\neditTCV1_1=999\r\n");
    const QByteArray site = readAll(path("site.tnl"));
    TfHlavny w;
    w.show();
    w.openFile(path("site.tnl"));
    w.settings().setText("editTCV1_2", "5"); // unsaved work in site.tnl's form
    m_boxes->answers = {Answer::Discard};
    m_files->names = {backup};
    QTest::mouseClick(w.btnOpenBackup, Qt::LeftButton);
    QCOMPARE(questions(), QStringList{"Save changes to site.tnl?"});
    QCOMPARE(w.settings().text("editTCV1_1"), std::string("999"));
    QCOMPARE(title(w), QStringLiteral("[*]2026-12-21_0930-15_sent.tnl - Programmer for Tarnel"));
    QVERIFY(!w.isWindowModified());

    // The question before closing: Save goes through the dialog, which proposes no site file.
    w.settings().setText("editTCV1_2", "6");
    m_boxes->answers = {Answer::Save};
    m_files->requests.clear();
    m_files->names = {QString()}; // the user cancels the dialog
    QVERIFY(!w.close());
    QCOMPARE(m_files->requests.size(), std::size_t(1));
    QVERIFY(m_files->requests[0].save);
    QCOMPARE(m_files->requests[0].name, QString());
    // Save itself: the dialog again.
    m_files->requests.clear();
    m_files->names = {QString()};
    QTest::mouseClick(w.btnUlozit, Qt::LeftButton);
    QCOMPARE(m_files->requests.size(), std::size_t(1));
    QCOMPARE(readAll(path("site.tnl")), site);
    QCOMPARE(readAll(backup), QByteArray("[TCV]\r\neditTCV1_1=999\r\n"));
}

void TestDocument::saveProposesTheOpenFile_data() {
    QTest::addColumn<QString>("how");
    for (const char* how : {"open", "recent", "drop", "start-up"})
        QTest::newRow(how) << QString::fromLatin1(how);
}

// hall-2.tnl opened after site.tnl was saved in this run: Save proposes hall-2.tnl.
void TestDocument::saveProposesTheOpenFile() {
    QFETCH(QString, how);
    TfHlavny w;
    m_files->names = {path("site.tnl")};
    w.btnUlozitClick();
    RecentFiles::add(path("hall-2.tnl"));
    if (how == "open") {
        m_files->names = {path("hall-2.tnl")};
        w.btnOtvoritClick();
    } else if (how == "recent") {
        w.recentFilesMenu()->actions().value(0)->trigger();
    } else if (how == "drop") {
        dropFile(&w, path("hall-2.tnl"));
    } else {
        w.openStartupFile(path("hall-2.tnl"));
    }
    QCOMPARE(w.settings().text("editTCV1_1"), std::string("222"));
    w.settings().setText("editTCV1_2", "5");
    m_files->requests.clear();
    m_files->names = {QString()};
    w.btnUlozitClick();
    QCOMPARE(m_files->requests.size(), std::size_t(1));
    QVERIFY(m_files->requests[0].save);
    QCOMPARE(m_files->requests[0].name, path("hall-2.tnl"));
}

void TestDocument::saveOfAnUntitledFormStartsInTheLastFolder() {
    TfHlavny w;
    w.openFile(path("site.tnl"));
    m_boxes->answers = {Answer::Discard};
    w.btnVycistitClick(); // a new form
    m_files->names = {QString()};
    w.btnUlozitClick();
    QCOMPARE(m_files->requests.size(), std::size_t(1));
    QCOMPARE(m_files->requests[0].name, QString());
    QCOMPARE(QDir(m_files->requests[0].folder), QDir(m_dir->path()));
    // Remembered with the preferences: the next run starts there too.
    TfHlavny next;
    m_files->names = {QString()};
    next.btnUlozitClick();
    QCOMPARE(m_files->requests.size(), std::size_t(2));
    QCOMPARE(QDir(m_files->requests[1].folder), QDir(m_dir->path()));
}

void TestDocument::everyReplacementAsks_data() {
    QTest::addColumn<QString>("how");
    for (const char* how : {"open", "recent", "drop", "backup", "import", "clear"})
        QTest::newRow(how) << QString::fromLatin1(how);
}

// With unsaved work, each way asks; Cancel keeps the form, its file and its mark.
void TestDocument::everyReplacementAsks() {
    QFETCH(QString, how);
    QDir().mkpath(Backups::folder());
    writeFile(QDir(Backups::folder()).filePath("b.tnl"), "[TCV]\r\neditTCV1_1=999\r\n");
    writeFile(path("lists.csv"), "list;position;number\neditTCV1_;1;444\n");
    RecentFiles::add(path("hall-2.tnl"));
    TfHlavny w;
    w.openFile(path("site.tnl"));
    w.settings().setText("editTCV1_2", "5");
    m_boxes->answers = {Answer::Cancel};
    if (how == "open") {
        m_files->names = {path("hall-2.tnl")};
        w.btnOtvoritClick();
    } else if (how == "recent") {
        w.recentFilesMenu()->actions().value(0)->trigger();
    } else if (how == "drop") {
        dropFile(&w, path("hall-2.tnl"));
    } else if (how == "backup") {
        m_files->names = {QDir(Backups::folder()).filePath("b.tnl")};
        w.btnOpenBackup->click();
    } else if (how == "import") {
        m_files->names = {path("lists.csv")};
        w.installerTools()->importLists();
    } else {
        w.btnVycistitClick();
    }
    QCOMPARE(questions(), QStringList{"Save changes to site.tnl?"});
    QCOMPARE(w.settings().text("editTCV1_1"), std::string("111"));
    QCOMPARE(w.settings().text("editTCV1_2"), std::string("5"));
    QCOMPARE(w.currentFile(), path("site.tnl"));
    QCOMPARE(title(w), QStringLiteral("[*]site.tnl - Programmer for Tarnel"));
    QVERIFY(w.isWindowModified());
}

void TestDocument::shortcuts_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("does");
    QTest::newRow("Ctrl+S") << int(Qt::Key_S) << "save";
    QTest::newRow("Ctrl+O") << int(Qt::Key_O) << "open";
    QTest::newRow("Ctrl+P") << int(Qt::Key_P) << "print";
    QTest::newRow("Ctrl+Q") << int(Qt::Key_Q) << "quit";
}

// From a field, as from anywhere in the window.
void TestDocument::shortcuts() {
    QFETCH(int, key);
    QFETCH(QString, does);
    TfHlavny w;
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QWidget* field = w.settingWidget("editTCV1_1");
    field->setFocus();
    QTest::keyClicks(field, "12");
    m_boxes->answers = {Answer::Cancel};
    m_files->names = {QString()};
    QTest::keyClick(field, Qt::Key(key), Qt::ControlModifier);
    if (does == "save" || does == "open") {
        QCOMPARE(m_files->requests.size(), std::size_t(does == "save" ? 1 : 0));
        if (does == "open") // asked first, then cancelled
            QCOMPARE(questions(), QStringList{"Save changes to Untitled?"});
        else
            QVERIFY(m_files->requests[0].save);
    } else if (does == "print") {
        QCOMPARE(m_files->printDialogs, 1);
    } else {
        QCOMPARE(questions(), QStringList{"Save changes to Untitled?"}); // asked, and Cancel stays
        QVERIFY(w.isVisible());
        m_boxes->answers = {Answer::Discard};
        QTest::keyClick(field, Qt::Key(key), Qt::ControlModifier);
        QVERIFY(!w.isVisible());
    }
    QCOMPARE(w.settings().text("editTCV1_1"), std::string("12")); // the key typed nothing
}

// A file from the command line: the sheet names it; after Clear, the form is "not saved".
void TestDocument::sheetNamesTheOpenFile() {
    TfHlavny w;
    w.openStartupFile(path("hall-2.tnl"));
    QCOMPARE(w.installerTools()->sheetHeader().fileName, QStringLiteral("hall-2.tnl"));
    m_files->names = {path("site.tnl")};
    w.btnUlozitClick();
    m_files->names = {path("hall-2.tnl")};
    w.btnOtvoritClick();
    QCOMPARE(w.installerTools()->sheetHeader().fileName, QStringLiteral("hall-2.tnl"));
    w.btnVycistitClick();
    QCOMPARE(w.installerTools()->sheetHeader().fileName, QString());
}

QTEST_MAIN(TestDocument)
#include "tst_document.moc"
