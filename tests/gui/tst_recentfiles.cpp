// SPDX-License-Identifier: GPL-3.0-or-later
// Files around the main window: the file named at start-up, the recent files kept between runs and
// offered from the Open button's right-click menu (a missing one greyed), offscreen.
#include "app/RecentFiles.h"
#include "app/TfHlavny.h"
#include "link/PortStore.h"
#include "support/AnsweringDialogs.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace tarnel;

namespace {

// Checks how the main window opens files named at start-up or picked from the recent list, and how
// that list is kept. Before each test init points the port store into a new temporary folder and
// installs handlers that answer message boxes and file dialogs, so nothing waits for a user. The
// tests then drive TfHlavny or RecentFiles and compare the form, title, list and menu. Box texts
// are collected as questions or messages, which also lets a test show that nothing was asked. A
// name that a file dialog is to return must be queued in m_files before the click that opens the
// dialog.
void writeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    // QVERIFY returns from this helper only: a failed open marks the running test as failed, but
    // the caller goes on.
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The data is flushed and the file closed when f goes out of scope, so the caller can have it
    // read at once.
    f.write(data);
}

} // namespace

class TestRecentFiles : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void startupFile_data();
    void startupFile();
    void listKeepsEightMostRecent();
    void menuOffersThemMissingGreyed();
    void menuEntryAsksThenOpens();
    void rightClickShowsTheMenu();
    void menuKeyShowsTheMenu_data();
    void menuKeyShowsTheMenu();

private:
    // Needs m_dir, which exists only between init and cleanup. Qt Test calls the _data functions
    // before init, so their rows hold bare names and the test itself calls path.
    QString path(const QString& name) const { return m_dir->filePath(name); }
    std::unique_ptr<QTemporaryDir> m_dir;
    QStringList m_messages;
    QStringList m_questions;
    std::unique_ptr<test::AnsweringBoxes> m_boxes;
    std::unique_ptr<test::AnsweringFileDialogs> m_files;
};

void TestRecentFiles::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    PortStore::setFileForTesting(path("ports.ini"));
    m_files = std::make_unique<test::AnsweringFileDialogs>();
    m_messages.clear();
    m_questions.clear();
    m_boxes = std::make_unique<test::AnsweringBoxes>();
    // The icon decides where a text goes: Question to m_questions, all other icons to m_messages.
    m_boxes->onAsk = [this](const Message& m) {
        (m.icon == QMessageBox::Question ? m_questions : m_messages) << m.text;
    };
    // Unless a test changes this, a question about unsaved changes is answered with Discard, and
    // other boxes as if Escape were pressed.
    m_boxes->otherwise = [](const Message& m) {
        return m.icon == QMessageBox::Question ? Answer::Discard : m.escapeAnswer;
    };
}

// The store is turned away from the folder before m_dir goes, because resetting m_dir deletes the
// folder with its files.
void TestRecentFiles::cleanup() {
    m_boxes.reset();
    PortStore::setFileForTesting({});
    m_files.reset();
    m_dir.reset();
}

void TestRecentFiles::startupFile_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("readable");
    QTest::newRow("a configuration file") << "site.tnl" << true;
    QTest::newRow("missing") << "none.tnl" << false;
    // A folder exists under its name yet cannot be read as a file, so it must end like the missing
    // name.
    QTest::newRow("a folder") << "folder.tnl" << false;
}

void TestRecentFiles::startupFile() {
    QFETCH(QString, name);
    QFETCH(bool, readable);
    // Written for every row, so the failing rows fail because of the name they pass and not
    // because the folder is empty.
    writeFile(path("site.tnl"), "[TCV]\r\neditTCV1_1=222\r\n[CAS]\r\nspinCas=5\r\n");
    QVERIFY(QDir(m_dir->path()).mkdir("folder.tnl"));
    TfHlavny w;
    w.openStartupFile(path(name));
    QCoreApplication::processEvents();
    if (readable) {
        QCOMPARE(m_messages, QStringList());
        QCOMPARE(w.settings().text("editTCV1_1"), std::string("222"));
        // Qt shows its modified mark in place of [*]; windowTitle() returns the text with the
        // placeholder still in it.
        QCOMPARE(w.windowTitle(), QStringLiteral("[*]site.tnl - Programmer for Tarnel"));
        QCOMPARE(RecentFiles::list(), QStringList{path("site.tnl")});
    } else {
        QCOMPARE(m_messages, QStringList{"Unable to read " + path(name)});
        // The form as at start-up, not the empty form an Open of a missing name leaves.
        QCOMPARE(w.settings().text("spinCas"), std::string("0"));
        QVERIFY(w.settings().isChecked("rbVST1_1"));
        QCOMPARE(w.windowTitle(), QStringLiteral("[*]Untitled - Programmer for Tarnel"));
        QVERIFY(!w.isWindowModified());
        QCOMPARE(RecentFiles::list(), QStringList());
    }
    QCOMPARE(m_questions, QStringList());
}

// Ten files are saved and the fifth is opened again, so the list must be f5, f10, f9, f8, f7, f6,
// f4, f3; f2 and f1 have dropped out.
void TestRecentFiles::listKeepsEightMostRecent() {
    QStringList expected;
    {
        TfHlavny w;
        for (int k = 1; k <= 10; ++k) {
            const QString name = path(QStringLiteral("f%1.tnl").arg(k));
            // Each click uses up one queued name as the answer to its file dialog.
            m_files->names.push_back(name);
            w.btnUlozitClick();
            expected.prepend(name);
        }
        // Opening one again moves it to the front without a second place.
        m_files->names.push_back(path("f5.tnl"));
        w.btnOtvoritClick();
        // Removed before it is put in front, so the expected list has f5 once, as the real one
        // must.
        expected.removeAll(path("f5.tnl"));
        expected.prepend(path("f5.tnl"));
    }
    QCOMPARE(RecentFiles::list(), expected.mid(0, 8));
    // A relative name is kept absolute, so it means the same file from any folder.
    const QString cwd = QDir::currentPath();
    // The name has to be made absolute during add, while the temporary folder is current; the list
    // is read after the old folder is back. No rel.tnl exists, so add must accept a name without a
    // file, and the list stays at eight.
    QDir::setCurrent(m_dir->path());
    RecentFiles::add(QStringLiteral("rel.tnl"));
    QDir::setCurrent(cwd);
    QCOMPARE(RecentFiles::list().value(0), path("rel.tnl"));
    QCOMPARE(RecentFiles::list().size(), 8);
    QCOMPARE(m_questions, QStringList());
}

void TestRecentFiles::menuOffersThemMissingGreyed() {
    TfHlavny w;
    QMenu* menu = w.recentFilesMenu();
    // An empty list still gives one entry, a disabled line of text, so the menu is never blank.
    QCOMPARE(menu->actions().size(), 1);
    QCOMPARE(menu->actions()[0]->text(), QStringLiteral("No recent files"));
    QVERIFY(!menu->actions()[0]->isEnabled());

    writeFile(path("a&b.tnl"), "");
    writeFile(path("gone.tnl"), "");
    RecentFiles::add(path("gone.tnl"));
    RecentFiles::add(path("a&b.tnl"));
    // Removed only after it was added: the entry stays in the list, and the menu must notice the
    // missing file when it is asked for again.
    QVERIFY(QFile::remove(path("gone.tnl")));
    menu = w.recentFilesMenu();
    QCOMPARE(menu->actions().size(), 2);
    // In menu text a single & marks the shortcut key and && shows one &, so the digit gets a
    // shortcut and the & in the file name is doubled.
    QCOMPARE(menu->actions()[0]->text(), "&1 " + QDir::toNativeSeparators(path("a&&b.tnl")));
    QVERIFY(menu->actions()[0]->isEnabled());
    QCOMPARE(menu->actions()[1]->text(), "&2 " + QDir::toNativeSeparators(path("gone.tnl")));
    QVERIFY(!menu->actions()[1]->isEnabled());
}

void TestRecentFiles::menuEntryAsksThenOpens() {
    writeFile(path("site.tnl"), "[TCV]\r\neditTCV1_1=222\r\n");
    RecentFiles::add(path("site.tnl"));
    TfHlavny w;
    // An edit makes the form modified, which is what brings up the question; Discard then lets the
    // file's 222 replace 111.
    w.settings().setText("editTCV1_1", "111");
    QMenu* menu = w.recentFilesMenu();
    menu->actions()[0]->trigger();
    QCOMPARE(m_questions, QStringList{"Save changes to Untitled?"});
    QCOMPARE(w.settings().text("editTCV1_1"), std::string("222"));
    QCOMPARE(w.currentFile(), path("site.tnl"));
    // Cancel keeps the form.
    m_boxes->otherwise = {}; // Escape: Cancel
    // The form was fresh from site.tnl, so it takes a new edit to be asked again. The 5 surviving
    // shows that the file was not loaded over it.
    w.settings().setText("editTCV1_2", "5");
    w.recentFilesMenu()->actions()[0]->trigger();
    QCOMPARE(w.settings().text("editTCV1_2"), std::string("5"));
}

void TestRecentFiles::rightClickShowsTheMenu() {
    RecentFiles::add(path("x.tnl"));
    TfHlavny w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The event carries the point twice, in the button's coordinates and on the screen, and is
    // sent straight to the button.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), w.btnOtvorit->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(w.btnOtvorit, &event);
    auto* menu = w.findChild<QMenu*>(QStringLiteral("recentFilesMenu"));
    QVERIFY(menu);
    QTRY_VERIFY(menu->isVisible());
    QCOMPARE(menu->actions().size(), 1);
    menu->hide();
    // A left click is still the Open command itself.
    writeFile(path("y.tnl"), "");
    m_files->names.push_back(path("y.tnl")); // chosen in its dialog
    QTest::mouseClick(w.btnOtvorit, Qt::LeftButton);
    QVERIFY(!menu->isVisible());
    QCOMPARE(w.currentFile(), path("y.tnl"));
}

void TestRecentFiles::menuKeyShowsTheMenu_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Menu key") << int(Qt::Key_Menu) << int(Qt::NoModifier);
    QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
}

// The keys are tried with the window active and the focus on the button, as a keyboard user would
// have it. The columns are plain ints, so both values are cast back to Qt's types for keyClick.
void TestRecentFiles::menuKeyShowsTheMenu() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    RecentFiles::add(path("x.tnl"));
    TfHlavny w;
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.btnOtvorit->setFocus(Qt::TabFocusReason);
    QTest::keyClick(w.btnOtvorit, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    auto* menu = w.findChild<QMenu*>(QStringLiteral("recentFilesMenu"));
    QVERIFY(menu);
    // The menu may open after the key event has returned, so its visibility is polled instead of
    // checked once.
    QTRY_VERIFY(menu->isVisible());
    QCOMPARE(menu->actions().size(), 1);
    menu->hide();
}

QTEST_MAIN(TestRecentFiles)
#include "tst_recentfiles.moc"
