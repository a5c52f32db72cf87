// SPDX-License-Identifier: GPL-3.0-or-later
// Unsaved work in the main window: the file in the title and the mark while the form differs from
// it, and the Save / Discard / Cancel question before Close, Open, Read, a drop and Clear replace
// or leave the form; a transfer cannot be left by closing the window. Offscreen.
#include "app/TfHlavny.h"
#include "app/TfNacitat.h"
#include "app/TfOdoslat.h"
#include "app/TransferFlow.h"
#include "link/PortList.h"
#include "link/PortStore.h"
#include "sim/DemoPort.h"
#include "support/AnsweringDialogs.h"
#include "support/ProgrammerWindow.h"
#if !defined(_WIN32)
#include "support/PtyPair.h"
#endif

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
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

// The main window with its two dialogs, as the start-up makes them.
struct Programmer {
    Programmer() { showWithTransferDialogs(window); }
    void choose(const QString& name) {
        int index = window.comboPort->findText(name);
        if (index < 0) {
            window.comboPort->addItem(name);
            index = window.comboPort->count() - 1;
        }
        window.comboPort->setCurrentIndex(index);
    }
    // Presses a button whose handler may run a modal transfer dialog; one that does not end by
    // itself is closed after guardMs.
    void press(QPushButton* button, int guardMs = 30000) { pressGuarded(window, button, guardMs); }
    QString title() {
        QCoreApplication::processEvents(); // the mark follows model changes from the event loop
        return window.windowTitle();
    }
    TfHlavny window;
};

void dropFile(QWidget* target, const QString& path) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    QCoreApplication::processEvents(); // the question comes after the drop has ended
}

} // namespace

class TestUnsaved : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void titleAndMark();
    void typedAndTakenBackIsNoChange();
    void replaceOrLeaveTheForm_data();
    void replaceOrLeaveTheForm();
    void failedSaveStops();
    void clearAsksOnlyWhenSomethingIsLost_data();
    void clearAsksOnlyWhenSomethingIsLost();
    void dropOfOtherFilesIgnored();
    void closeRefusedDuringTransfer();
    void readLeavesTheMark();

private:
    QString path(const QString& name) const { return m_dir->filePath(name); }
    std::unique_ptr<QTemporaryDir> m_dir;
    QStringList m_questions;
    QStringList m_messages;
    std::deque<Answer> m_answers; // Cancel when none is left
    std::unique_ptr<AnsweringBoxes> m_boxes;
    std::unique_ptr<AnsweringFileDialogs> m_files;
    DialerSimulator::Memory m_dialerMemory;
};

void TestUnsaved::initTestCase() {
    TransferFlow::rememberVerify(false); // verify after sending has tests of its own (tst_verify_window)
    // The demo dialer's memory for the reads: 333 as the first SMS number of input 1.
    DemoPort::sharedDialer().setOptions(SimOptions{0, {}});
    DemoPort::sharedDialer().setMemory({});
    auto boxes = std::make_unique<AnsweringBoxes>();
    boxes->onAsk = [this](const Message& m) { m_messages << m.text; };
    Programmer sender;
    sender.choose(DemoPortName);
    sender.window.settings().setText("editTCV1_1", "333");
    sender.press(sender.window.btnOdoslat);
    boxes.reset();
    QCOMPARE(m_messages, QStringList());
    m_dialerMemory = DemoPort::sharedDialer().memory();
}

void TestUnsaved::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    PortStore::setFileForTesting(path("ports.ini"));
    m_files = std::make_unique<AnsweringFileDialogs>();
    m_questions.clear();
    m_messages.clear();
    m_answers.clear();
    m_boxes = std::make_unique<AnsweringBoxes>();
    m_boxes->onAsk = [this](const Message& m) {
        (m.icon == QMessageBox::Question ? m_questions : m_messages) << m.text;
    };
    m_boxes->otherwise = [this](const Message& m) {
        if (m.icon != QMessageBox::Question || m_answers.empty())
            return m.escapeAnswer;
        const Answer a = m_answers.front();
        m_answers.pop_front();
        return a;
    };
    DemoPort::sharedDialer().setMemory(m_dialerMemory);
}

void TestUnsaved::cleanup() {
    m_boxes.reset();
    m_files.reset();
    PortStore::setFileForTesting({});
    m_dir.reset();
}

void TestUnsaved::titleAndMark() {
    Programmer p;
    TfHlavny& w = p.window;
    QCOMPARE(p.title(), QStringLiteral("[*]Untitled - Programmer for Tarnel"));
    QVERIFY(!w.isWindowModified());
    w.settings().setText("memoSMSV1", "on");
    QCOMPARE(p.title(), QStringLiteral("[*]Untitled - Programmer for Tarnel"));
    QVERIFY(w.isWindowModified());

    m_files->names.push_back(path("site.tnl"));
    w.btnUlozitClick();
    QCOMPARE(p.title(), QStringLiteral("[*]site.tnl - Programmer for Tarnel"));
    QVERIFY(!w.isWindowModified());
    QCOMPARE(w.currentFile(), path("site.tnl"));

    w.settings().setText("spinCas", "5");
    p.title();
    QVERIFY(w.isWindowModified());
    w.settings().setText("spinCas", "0"); // back to what the file holds
    p.title();
    QVERIFY(!w.isWindowModified());

    // Open of another file names it; the form then is what it holds.
    writeFile(path("other.tnl"), "[CAS]\r\nspinCas=7\r\n");
    m_files->names.push_back(path("other.tnl"));
    w.btnOtvoritClick();
    QCOMPARE(p.title(), QStringLiteral("[*]other.tnl - Programmer for Tarnel"));
    QVERIFY(!w.isWindowModified());
    QCOMPARE(m_questions, QStringList()); // the form was what site.tnl holds: nothing to ask
}

void TestUnsaved::typedAndTakenBackIsNoChange() {
    Programmer p;
    TfHlavny& w = p.window;
    QWidget* entry = w.settingWidget("editTCV1_1");
    QTest::keyClicks(entry, "5");
    QVERIFY(w.isWindowModified());
    QTest::keyClick(entry, Qt::Key_Backspace);
    QVERIFY(!w.isWindowModified());

    auto* normalClose = static_cast<QRadioButton*>(w.settingWidget("rbVST2_2"));
    auto* normalOpen = static_cast<QRadioButton*>(w.settingWidget("rbVST2_1"));
    QTest::mouseClick(normalClose, Qt::LeftButton);
    p.title();
    QVERIFY(w.isWindowModified());
    QTest::mouseClick(normalOpen, Qt::LeftButton);
    p.title();
    QVERIFY(!w.isWindowModified());

    // Nothing changed: closing asks nothing.
    QVERIFY(w.close());
    QCOMPARE(m_questions, QStringList());
}

void TestUnsaved::replaceOrLeaveTheForm_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("titled");
    QTest::addColumn<QString>("key"); // empty: the answer's button is clicked; else the key pressed
    for (const char* command : {"close", "open", "read", "drop", "clear"}) {
        for (const auto& [answer, name] :
             {std::pair{Answer::Save, "save"}, std::pair{Answer::Discard, "discard"},
              std::pair{Answer::Cancel, "cancel"}}) {
            QTest::addRow("%s, %s, untitled", command, name) << command << int(answer) << false << QString();
            QTest::addRow("%s, %s, site.tnl", command, name) << command << int(answer) << true << QString();
        }
        // Neither key loses the work: Enter saves it, Escape keeps the form as it is.
        for (const auto& [answer, key] :
             {std::pair{Answer::Save, "Enter"}, std::pair{Answer::Cancel, "Escape"}}) {
            QTest::addRow("%s, %s, untitled", command, key)
                << command << int(answer) << false << QString(key);
            QTest::addRow("%s, %s, site.tnl", command, key) << command << int(answer) << true << QString(key);
        }
    }
}

void TestUnsaved::replaceOrLeaveTheForm() {
    QFETCH(QString, command);
    QFETCH(int, answer);
    QFETCH(bool, titled);
    QFETCH(QString, key);
    const auto button = Answer(answer);

    // The dialer holds 333 as the first SMS number; other.tnl holds 222.
    writeFile(path("other.tnl"), "[TCV]\r\neditTCV1_1=222\r\n");

    Programmer p;
    TfHlavny& w = p.window;
    p.choose(DemoPortName);
    if (titled) {
        m_files->names.push_back(path("site.tnl"));
        w.btnUlozitClick();
        QCOMPARE(m_questions, QStringList());
    }
    const QByteArray fileBefore = readAll(path("site.tnl"));
    w.settings().setText("editTCV1_1", "111");
    QVERIFY(w.isFormModified());

    if (key.isEmpty())
        m_answers = {button};
    else
        m_boxes->otherwise = [key](const Message& m) {
            return key == "Enter" && m.icon == QMessageBox::Question ? m.defaultAnswer : m.escapeAnswer;
        };
    if (button == Answer::Save && !titled)
        m_files->names.push_back(path("saved.tnl")); // the Save dialog of the untitled form
    bool closed = false;
    if (command == "close") {
        closed = w.close();
    } else if (command == "open") {
        m_files->names.push_back(path("other.tnl"));
        w.btnOtvoritClick();
    } else if (command == "read") {
        p.press(w.btnNacitat);
    } else if (command == "drop") {
        dropFile(&w, path("other.tnl"));
    } else {
        w.btnVycistitClick();
    }

    const QString name = titled ? QStringLiteral("site.tnl") : QStringLiteral("Untitled");
    QCOMPARE(m_questions, QStringList{"Save changes to " + name + "?"});
    QCOMPARE(m_messages, QStringList());
    const bool goesOn = button != Answer::Cancel;
    const QString savedTo = path(titled ? "site.tnl" : "saved.tnl");
    if (button == Answer::Save) {
        QVERIFY2(readAll(savedTo).contains("editTCV1_1=111"), readAll(savedTo).constData());
    } else {
        QCOMPARE(readAll(path("site.tnl")), fileBefore);
        QVERIFY(!QFile::exists(path("saved.tnl")));
    }

    std::string expected = "111";
    if (goesOn) {
        if (command == "open" || command == "drop")
            expected = "222";
        else if (command == "read")
            expected = "333";
        else if (command == "clear")
            expected = "";
    }
    QCOMPARE(w.settings().text("editTCV1_1"), expected);
    if (command == "close")
        QCOMPARE(closed, goesOn);
    if (command == "read")
        QCOMPARE(bool(w.fNacitat->outcome()), goesOn);
    if (goesOn && (command == "open" || command == "drop")) {
        QCOMPARE(p.title(), QStringLiteral("[*]other.tnl - Programmer for Tarnel"));
        QVERIFY(!w.isWindowModified());
    }
    if (button == Answer::Save && command == "close")
        QCOMPARE(w.currentFile(), savedTo);
    if (goesOn && (command == "clear" || command == "read")) {
        // A new form, or the dialer's: from no file, so no later Save can land on site.tnl unasked.
        QCOMPARE(w.currentFile(), QString());
        QCOMPARE(p.title(), QStringLiteral("[*]Untitled - Programmer for Tarnel"));
        QCOMPARE(w.isWindowModified(), command == "read");
    }
    if (!goesOn) {
        p.title();
        QVERIFY(w.isWindowModified()); // still differs from its file
    }
}

void TestUnsaved::failedSaveStops() {
    // Save onto a folder's name fails: the error box, and the window stays open with its form.
    QVERIFY(QDir(m_dir->path()).mkdir("folder.tnl"));
    Programmer p;
    TfHlavny& w = p.window;
    w.settings().setText("editTCV1_1", "111");
    m_answers = {Answer::Save};
    m_files->names.push_back(path("folder.tnl"));
    QVERIFY(!w.close());
    QCOMPARE(m_messages, QStringList{"Unable to write to " + path("folder.tnl") + ": it is a folder"});
    // A cancelled Save dialog stops too, without a message.
    m_answers = {Answer::Save};
    m_files->names.push_back(QString());
    QVERIFY(!w.close());
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_questions.size(), 2);
    QCOMPARE(w.settings().text("editTCV1_1"), std::string("111"));
}

void TestUnsaved::clearAsksOnlyWhenSomethingIsLost_data() {
    QTest::addColumn<bool>("fromFile"); // the form is what its file holds
    QTest::addColumn<bool>("edited");
    QTest::addColumn<bool>("asks");
    QTest::newRow("clear form, untitled") << false << false << false;
    QTest::newRow("clear form, edited back") << false << true << false;
    QTest::newRow("form as its file holds it") << true << false << false;
    QTest::newRow("file's form edited") << true << true << true;
}

void TestUnsaved::clearAsksOnlyWhenSomethingIsLost() {
    QFETCH(bool, fromFile);
    QFETCH(bool, edited);
    QFETCH(bool, asks);
    writeFile(path("site.tnl"), "[TCV]\r\neditTCV1_1=222\r\n[AKT-DEAKT]\r\nrbVST1_1=1\r\nrbVST2_1=1\r\n");
    Programmer p;
    TfHlavny& w = p.window;
    if (fromFile) {
        m_files->names.push_back(path("site.tnl"));
        w.btnOtvoritClick();
    }
    if (edited) {
        // Typed and taken back leaves a clear form clear; on the file's form it is a change.
        w.settings().setText("editTCV1_2", "5");
        if (!fromFile)
            w.settings().setText("editTCV1_2", "");
    }
    m_answers = {Answer::Discard};
    w.btnVycistitClick();
    QCOMPARE(m_questions.size(), asks ? 1 : 0);
    QCOMPARE(w.settings().text("editTCV1_1"), std::string());
    QCOMPARE(w.currentFile(), QString()); // a new form
    QVERIFY(!w.isFormModified());
}

void TestUnsaved::dropOfOtherFilesIgnored() {
    writeFile(path("notes.txt"), "[TCV]\r\neditTCV1_1=222\r\n");
    Programmer p;
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path("notes.txt"))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&p.window, &enter);
    QVERIFY(!enter.isAccepted());
    dropFile(&p.window, path("notes.txt"));
    QCOMPARE(p.window.settings().text("editTCV1_1"), std::string());
    QCOMPARE(p.window.currentFile(), QString());
}

void TestUnsaved::closeRefusedDuringTransfer() {
#if defined(_WIN32)
    QSKIP("a cable with no dialer is a pseudo-terminal, which Windows has not");
#else
    PtyPair pty; // a cable with no dialer: the read polls until cancelled
    QVERIFY(pty.isValid());
    pty.closeSlave();
    Programmer p;
    TfHlavny& w = p.window;
    p.choose(QString::fromStdString(pty.slavePath()));
    bool tried = false;
    bool closedDuring = true;
    QTimer far;
    QObject::connect(&far, &QTimer::timeout, [&] {
        if (!w.fNacitat->isVisible() || tried)
            return;
        tried = true;
        w.settings().setText("editTCV1_1", "1"); // unsaved work too: still no question
        closedDuring = w.close();
        w.fNacitat->done(QDialog::Rejected);
    });
    far.start(20);
    p.press(w.btnNacitat, 10000);
    far.stop();
    QVERIFY(tried);
    QVERIFY(!closedDuring);
    QVERIFY(w.isVisible());
    QCOMPARE(m_questions, QStringList());
#endif
}

void TestUnsaved::readLeavesTheMark() {
    // What a read brings differs from the file: the mark stays until it is saved.
    Programmer p;
    p.choose(DemoPortName);
    p.press(p.window.btnNacitat);
    QCOMPARE(p.window.settings().text("editTCV1_1"), std::string("333"));
    QCOMPARE(p.title(), QStringLiteral("[*]Untitled - Programmer for Tarnel"));
    QVERIFY(p.window.isWindowModified());
    QCOMPARE(m_questions, QStringList());
}

QTEST_MAIN(TestUnsaved)
#include "tst_unsaved.moc"
