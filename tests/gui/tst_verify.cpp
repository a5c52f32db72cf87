// SPDX-License-Identifier: GPL-3.0-or-later
// Send with "Verify after sending", the read that enters the form only when complete, "Read again",
// "Save trace...", "Open backup..." and the checks before Send, in the main window over the demo
// dialer (unpaced), with the boxes and file choices answered by the test.
#include "app/TfHlavny.h"
#include "app/TfNacitat.h"
#include "app/TfOdoslat.h"
#include "app/TransferFlow.h"
#include "files/Backups.h"
#include "files/FileCommands.h"
#include "files/SaveFile.h"
#include "form/FormCompare.h"
#include "image/Verify.h"
#include "link/PortList.h"
#include "sim/DemoPort.h"
#include "support/AnsweringDialogs.h"
#include "support/ModalKeys.h"
#include "support/ProgrammerWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <deque>
#include <memory>

using namespace tarnel;
using namespace tarnel::test;

namespace {

// Runs sends and reads through a real main window against the in-process demo dialer, then checks
// the boxes shown, the form, the files kept and the handshakes counted. Programmer owns one window
// set to the demo port, and Boxes, where a test makes one, stands in for the message boxes and
// answers them from its queue. The dialer is shared by all windows, so a test can write with one
// window and read back with another. Faults and queued answers have to be in place before the
// button press, because the press returns only when the transfer dialogs are done.
struct Programmer {
    // The window is activated because keyboard focus can only be checked in an active one. The
    // result is stored, not asserted, so that a desktop that refuses activation fails only the
    // tests that look at focus.
    Programmer() {
        showWithTransferDialogs(window);
        window.activateWindow();
        active = QTest::qWaitForWindowActive(&window);
        window.comboPort->setCurrentIndex(window.comboPort->findText(DemoPortName));
    }
    // pressGuarded returns true when it had to close a transfer that did not end. QVERIFY2 returns
    // from this helper only: the test is marked failed, but its remaining lines still run.
    void press(QPushButton* button) {
        QVERIFY2(!pressGuarded(window, button), "the transfer did not end by itself");
    }
    TfHlavny window;
    bool active = false;
};

// Every box, answered from a queue (Ok when it runs dry).
struct Boxes : AnsweringBoxes {
    // Replaces the base class's fallback, the box's Escape answer. A test that expects a question
    // must queue its answer, since Ok is given whether or not the box offers it.
    Boxes() {
        otherwise = [](const Message&) { return Answer::Ok; };
    }
    QStringList texts() const { return shownTexts(); }
};

// Fills in values that pass the checks before Send without a box, so a test sees only the boxes it
// provokes. The number in editPOV1_1 is also the one that the duplicate-number tests repeat in
// editPOV1_2.
void cleanForm(Settings& s) {
    s.setText("editTCV1_1", "+421900111222");
    s.setText("memoSMSV1", "ALARM 1");
    s.setText("editPOV1_1", "0900123");
    s.setText("spinKREDIT", "5");
}

// Replaces the dialer's options as a whole, so faults do not add up over calls and a null fault
// leaves none. If the text does not parse, QVERIFY returns before setOptions and the dialer keeps
// its earlier options.
void faults(const char* fault) {
    SimOptions options{0, {}};
    if (fault)
        QVERIFY(!parseFault(fault, options.faults));
    DemoPort::sharedDialer().setOptions(options);
}

// Takes the wording from the settings table, so the expected messages follow a renamed label.
QString label(const char* setting) {
    return QString::fromStdString(Settings::info(Settings::require(setting)).accessibleName);
}

} // namespace

class TestVerify : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void verifyIsOnByDefaultAndRemembered();
    void sendVerifies();
    void weakCellIsListed();
    void dialerAsleepAfterTheWrite();
    void noVerifyWhenUnchecked();
    void failedReadLeavesTheFormAndOffersReadAgain();
    void saveTraceAfterAFailedSend();
    void openBackup();
    void backupCarriesTheFilesName();
    void checksBeforeSend_data();
    void checksBeforeSend();
    void enterOrEscapeAtTheWarningSendsNothing_data();
    void enterOrEscapeAtTheWarningSendsNothing();

private:
    // Holds the preferences, backups and files of one test. It is replaced in init and is null
    // between tests.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Runs before each test and each data row. The new folder has no preferences file and no backups,
// so an unticked verify box or a kept file cannot carry over, and tests may count backups from
// zero.
void TestVerify::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    qputenv("TARNEL_PORT_SETTINGS", m_dir->filePath("prefs.ini").toUtf8());
    qputenv("TARNEL_BACKUP_DIR", m_dir->filePath("backups").toUtf8());
    DemoPort::sharedDialer().setOptions(SimOptions{0, {}});
    DemoPort::sharedDialer().setMemory({});
}

// Runs after a failed test too, so a fault cannot reach the next one. The dialer's memory is left
// as it is here, since init empties it.
void TestVerify::cleanup() {
    DemoPort::sharedDialer().setOptions(SimOptions{0, {}});
    m_dir.reset();
}

void TestVerify::verifyIsOnByDefaultAndRemembered() {
    {
        // This window is gone before the next is made, so the unticked box can only have come from
        // the stored preference.
        Programmer p;
        QVERIFY(p.window.chkVerify->isChecked());
        QCOMPARE(p.window.chkVerify->text(), QString("&Verify after sending"));
        p.window.chkVerify->click();
    }
    Programmer again;
    QVERIFY(!again.window.chkVerify->isChecked());
    again.window.chkVerify->click();
    // The second window is still open here, so the tick must have been stored at the click and not
    // when a window closes.
    Programmer third;
    QVERIFY(third.window.chkVerify->isChecked());
}

void TestVerify::sendVerifies() {
    Boxes boxes;
    Programmer p;
    cleanForm(p.window.settings());
    // A copy taken before the press, to compare with the form after the verifying read.
    const Settings before = p.window.settings();
    p.press(p.window.btnOdoslat);
    QCOMPARE(boxes.texts(), QStringList{"The dialer holds exactly this configuration."});
    QCOMPARE(boxes.shown[0].icon, QMessageBox::Information);
    // The send dialog went on into the read; the form was never touched.
    QCOMPARE(p.window.fNacitat->outcome(), std::optional(TransferOutcome::Completed));
    QVERIFY(compareForms(before, p.window.settings(), CompareScope::EverySetting).empty());
    // What was sent is kept among the backups; a verify keeps no read.
    const QStringList kept = QDir(Backups::folder()).entryList({"*.tnl"});
    QCOMPARE(kept.size(), 1);
    QVERIFY(kept[0].endsWith("_sent.tnl"));
}

void TestVerify::weakCellIsListed() {
    // The number "+421900111222" has 13 characters. Read back with length 12 it loses its last
    // digit and becomes "+42190011122", which is the dialer's value in the expected text.
    faults("weak-cell=161"); // the first SMS number of the first input, its length 13 stored as 12
    Boxes boxes;
    Programmer p;
    cleanForm(p.window.settings());
    p.press(p.window.btnOdoslat);
    QCOMPARE(boxes.shown.size(), std::size_t(1));
    QCOMPARE(boxes.shown[0].icon, QMessageBox::Warning);
    QCOMPARE(boxes.shown[0].text,
             "The dialer does not hold exactly this configuration. 1 setting differs:\n\n" +
                 label("editTCV1_1") + ": form \"+421900111222\", dialer \"+42190011122\"");
    // The form keeps all 13 characters: the verifying read is compared with the form and not
    // entered into it.
    QCOMPARE(p.window.settings().text("editTCV1_1"), std::string("+421900111222"));
}

void TestVerify::dialerAsleepAfterTheWrite() {
    faults("deaf-after-write=5000");
    Boxes boxes;
    Programmer p;
    cleanForm(p.window.settings());
    QString said;
    bool cancelShown = false;
    QTimer look;
    // The press blocks until the transfer ends, so the notice can only be seen by a timer running
    // inside the dialog's event loop. The text and the Cancel button are sampled in the same tick;
    // if the notice never appears, said stays empty and the test fails.
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (p.window.fNacitat->isVisible() &&
            p.window.fNacitat->Label1->text() == QString::fromUtf8(ProgrammingModeNotice)) {
            said = p.window.fNacitat->Label1->text();
            cancelShown = p.window.fNacitat->btnStorno->isVisible();
        }
    });
    look.start(100);
    p.press(p.window.btnOdoslat);
    QCOMPARE(said, QString::fromUtf8(ProgrammingModeNotice));
    QVERIFY(cancelShown);
    QCOMPARE(boxes.texts(), QStringList{"The dialer holds exactly this configuration."});
}

void TestVerify::noVerifyWhenUnchecked() {
    Boxes boxes;
    Programmer p;
    p.window.chkVerify->setChecked(false);
    cleanForm(p.window.settings());
    p.press(p.window.btnOdoslat);
    QCOMPARE(boxes.texts(), QStringList());
    // No outcome means the read dialog never ran, so the send did not go on into a verify.
    QCOMPARE(p.window.fNacitat->outcome(), std::nullopt);
}

void TestVerify::failedReadLeavesTheFormAndOffersReadAgain() {
    // The dialer holds a configuration; the form holds another.
    Settings stored;
    cleanForm(stored);
    {
        // Must be destroyed before the next Boxes is made: its destructor uninstalls whatever
        // double is installed, which would otherwise be the newer one.
        Boxes quiet;
        Programmer writer;
        writer.window.chkVerify->setChecked(false);
        cleanForm(writer.window.settings());
        writer.press(writer.window.btnOdoslat);
    }
    // Set only after the configuration was written, so the fault meets the read. It strikes once,
    // which lets Read again complete.
    faults("repeat-frame=100"); // frame 100 of the first read comes twice, once
    Boxes boxes;
    Programmer p;
    // A value the dialer does not hold. It makes the form modified, so the save question comes
    // first, and its absence at the end shows that the second read replaced the form.
    p.window.settings().setText("editPZS1_1", "777");
    const Settings before = p.window.settings();
    bool unchangedAtTheBox = false;
    // Runs for both boxes and overwrites the flag each time, so what remains is the state at the
    // last one, the failure box.
    boxes.onAsk = [&](const Message&) {
        unchangedAtTheBox = compareForms(before, p.window.settings(), CompareScope::EverySetting).empty();
    };
    boxes.answers = {Answer::Discard, Answer::ReadAgain}; // "Save changes to Untitled?" first
    p.press(p.window.btnNacitat);
    QCOMPARE(boxes.shown.size(), std::size_t(2));
    // Drops the save question, so that index 0 is the failure box in the checks below.
    boxes.shown.erase(boxes.shown.begin());
    // Where it stopped: at the frame sent twice (both copies in one answer), or at the one after it.
    static const QRegularExpression where("^The read stopped at frame (100 of 256 \\(99 taken, the next "
                                          "expected from address 0x0630\\)|101 of 256 "
                                          "\\(100 taken, the next expected from address 0x0640\\)): ");
    // Each frame carries 16 bytes: after 99 frames the next address is 99 * 16 = 1584 = 0x0630,
    // after 100 it is 0x0640. Either is accepted, depending on whether the second copy is met with
    // the first or while waiting for frame 101.
    QVERIFY2(where.match(boxes.shown[0].text).hasMatch(), qPrintable(boxes.shown[0].text));
    QVERIFY(boxes.shown[0].text.endsWith("\n\nThe form was left as it was before the read."));
    QCOMPARE(boxes.shown[0].buttons, (std::vector<Answer>{Answer::ReadAgain, Answer::SaveTrace, Answer::Ok}));
    QVERIFY(unchangedAtTheBox);
    // Read again completed: the form is the dialer's now.
    QCOMPARE(p.window.fNacitat->outcome(), std::optional(TransferOutcome::Completed));
    QVERIFY(compareForms(stored, p.window.settings(), CompareScope::DialerMemory).empty());
    QCOMPARE(p.window.settings().text("editPZS1_1"), std::string());
}

void TestVerify::saveTraceAfterAFailedSend() {
    faults("wrong-echo-every=1");
    Boxes boxes;
    // One queued answer only: the box comes back after the trace is saved, and the empty queue
    // then answers Ok, which ends it. That is why the same text is expected twice.
    boxes.answers = {Answer::SaveTrace};
    const QString traceFile = m_dir->filePath("failed.trace");
    AnsweringFileDialogs files;
    files.names = {traceFile};
    Programmer p;
    cleanForm(p.window.settings());
    p.press(p.window.btnOdoslat);
    // After Save trace... the box is there again, until it is closed.
    const QString failure = "The dialer answered block 1 of 251 wrongly 21 times in a row.";
    QCOMPARE(boxes.texts(), (QStringList{failure, failure}));
    QCOMPARE(boxes.shown[0].buttons, (std::vector<Answer>{Answer::SaveTrace, Answer::Ok}));
    QCOMPARE(files.requests[0].suffix, QStringLiteral("trace"));
    QCOMPARE(files.requests.size(), std::size_t(1));
    QVERIFY(files.requests[0].save);
    QCOMPARE(files.requests[0].folder, Backups::folder());
    QFile f(traceFile);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    QVERIFY(text.startsWith("# serial trace: write\n"));
    // As many frames went out as the message counts tries, so block 1 was repeated and no later
    // block was sent.
    QCOMPARE(text.count(" out frame "), 21);
    QVERIFY(text.contains(" in  handshake "));
    // Nothing was sent whole: no backup.
    QVERIFY(QDir(Backups::folder()).entryList({"*.tnl"}).isEmpty());
}

void TestVerify::openBackup() {
    Boxes boxes;
    Programmer p;
    p.window.chkVerify->setChecked(false);
    cleanForm(p.window.settings());
    p.press(p.window.btnOdoslat);
    const QStringList kept = QDir(Backups::folder()).entryList({"*.tnl"});
    QCOMPARE(kept.size(), 1);
    // Queued only now, after the send, so that no earlier box can use it up.
    boxes.answers = {Answer::Discard}; // "Save changes to Untitled?"
    // Empties the form, so the number found at the end must have come from the backup file.
    p.window.btnVycistitClick();
    AnsweringFileDialogs files;
    // entryList gives bare file names, so the folder has to be put in front.
    files.names = {QDir(Backups::folder()).filePath(kept[0])};
    QTest::mouseClick(p.window.btnOpenBackup, Qt::LeftButton);
    QCOMPARE(files.requests.size(), std::size_t(1));
    QVERIFY(!files.requests[0].save);
    QCOMPARE(files.requests[0].folder, Backups::folder());
    QCOMPARE(p.window.settings().text("editTCV1_1"), std::string("+421900111222"));
}

// A form from site.tnl is kept as ..._sent_site.tnl; an unsaved one as ..._sent.tnl (sendVerifies).
void TestVerify::backupCarriesTheFilesName() {
    Boxes boxes;
    Programmer p;
    p.window.chkVerify->setChecked(false);
    cleanForm(p.window.settings());
    AnsweringFileDialogs files;
    // Answers the Save dialog of a form that has no file yet. The save must come before the send,
    // as it gives the form the name that the backup carries. The file lies outside the backup
    // folder and does not add to the count.
    files.names = {m_dir->filePath("site.tnl")};
    p.window.btnUlozitClick();
    p.press(p.window.btnOdoslat);
    const QStringList kept = QDir(Backups::folder()).entryList({"*.tnl"});
    QCOMPARE(kept.size(), 1);
    QVERIFY2(kept[0].endsWith("_sent_site.tnl"), qPrintable(kept[0]));
}

void TestVerify::checksBeforeSend_data() {
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("answer"); // to the warning box
    QTest::addColumn<bool>("sent");
    QTest::addColumn<QString>("box");
    // cleanForm has already put 0900123 into editPOV1_1. The message names the later field first,
    // then the one it repeats.
    const QString dup =
        "Warning: " + label("editPOV1_2") + ": the same number as " + label("editPOV1_1") + ".";
    QTest::newRow("warning, Cancel") << "editPOV1_2"
                                     << "0900123" << int(Answer::Cancel) << false << dup;
    QTest::newRow("warning, Send anyway") << "editPOV1_2"
                                          << "0900123" << int(Answer::SendAnyway) << true << dup;
    // Fifteen digits, one more than the limit of 14. An error offers no way to send, unlike the
    // warnings above.
    QTest::newRow("error") << "editPOV1_2"
                           << "123456789012345" << int(Answer::Ok) << false
                           << "Error: " + label("editPOV1_2") +
                                  ": a number of 15 characters; the dialer holds at most 14.\n\n" +
                                  "Nothing was sent.";
    // A character shown as itself (the code page's Ä), not as its byte.
    QTest::newRow("a foreign character, as itself")
        << "editPOV1_2"
        << "09\\xC4" << int(Answer::Cancel) << false
        << "Warning: " + label("editPOV1_2") + ": holds \"\u00c4\"; a number holds digits and '+' only.";
    // The row holds the escape as plain text, a backslash and three characters; checksBeforeSend
    // turns it into the single byte.
    QTest::newRow("a character that cannot be shown, by its code")
        << "memoSMSV1"
        << "ALARM\\x01" << int(Answer::Cancel) << false
        << "Warning: " + label("memoSMSV1") +
               ": holds a character that cannot be shown (0x01), which the field's typing would not let "
               "through.";
}

void TestVerify::checksBeforeSend() {
    QFETCH(QString, setting);
    QFETCH(QString, value);
    QFETCH(int, answer);
    QFETCH(bool, sent);
    QFETCH(QString, box);
    Boxes boxes;
    boxes.answers = {Answer(answer)};
    Programmer p;
    p.window.chkVerify->setChecked(false);
    cleanForm(p.window.settings());
    QByteArray bytes = value.toLatin1();
    // Turns the spelled-out escapes into bytes: the six characters of 09\xC4 become three bytes,
    // the last being 0xC4.
    bytes.replace("\\xC4", "\xC4").replace("\\x01", "\x01");
    p.window.settings().setText(setting.toStdString(), bytes.toStdString());
    // The dialer is shared and init does not visibly restart its count, so the test compares
    // against the count before the press.
    const int handshakes = DemoPort::sharedDialer().handshakesSent();
    p.press(p.window.btnOdoslat);
    QVERIFY(!boxes.shown.empty());
    QCOMPARE(boxes.shown[0].text, box);
    QCOMPARE(DemoPort::sharedDialer().handshakesSent() > handshakes, sent);
    QWidget* field = p.window.settingWidget(setting.toStdString());
    // A field without the property reads as false, so this also holds for a field that was never
    // outlined.
    QCOMPARE(field->property("writeCheck").toBool(), !sent); // outlined while it stands in the way
    if (!sent) {
        // Without an active window there is no focus widget, so this tells a desktop problem from
        // a focus that went to the wrong field.
        QVERIFY(p.active);
        QVERIFY(field->isVisible()); // its tab brought forward
        QCOMPARE(QApplication::focusWidget(), field);
    }
}

void TestVerify::enterOrEscapeAtTheWarningSendsNothing_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
}

// The real box, no double: Enter and Escape take Cancel, not "Send anyway".
void TestVerify::enterOrEscapeAtTheWarningSendsNothing() {
    QFETCH(int, key);
    Programmer p;
    p.window.chkVerify->setChecked(false);
    cleanForm(p.window.settings());
    p.window.settings().setText("editPOV1_2", "0900123"); // the same number twice: a warning
    const int handshakes = DemoPort::sharedDialer().handshakesSent();
    QString title;
    // Started before the press, which blocks while the box is open. No Boxes is made in this test,
    // so the key reaches a real message box with its own default and Escape buttons.
    std::unique_ptr<QTimer> press(pressInNextModal(Qt::Key(key), &title, {"fOdoslat", "fNacitat"}));
    p.press(p.window.btnOdoslat);
    // The title is filled in when the box is met. Without this check the test would also pass if
    // no warning had appeared and nothing had been sent for another reason.
    QCOMPARE(title, QStringLiteral("Programmer for Tarnel"));
    QCOMPARE(DemoPort::sharedDialer().handshakesSent(), handshakes);
    QCOMPARE(p.window.fOdoslat->outcome(), std::nullopt);
}

// Supplies main with a QApplication and runs the private slots in the order declared, each with
// the rows of its _data slot. The moc file is included below because the Q_OBJECT class is
// declared in a source file.
QTEST_MAIN(TestVerify)
#include "tst_verify.moc"
