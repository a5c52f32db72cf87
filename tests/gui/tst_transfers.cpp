// SPDX-License-Identifier: GPL-3.0-or-later
// Send and Read from the main window as a user does them: the buttons, the modal progress dialogs,
// the demo dialer at the end of the port list (without line pacing here), the port choice and
// where it is remembered, and every way a transfer refuses to start or ends early.
#include "app/SpinField.h"
#include "app/TfHlavny.h"
#include "app/TfNacitat.h"
#include "app/TfOdoslat.h"
#include "app/TransferFlow.h"
#include "files/ConfigFile.h"
#include "link/PortList.h"
#include "link/PortStore.h"
#include "sim/DemoPort.h"
#include "support/AnsweringDialogs.h"
#include "support/ProgrammerWindow.h"
#include "support/PtyPair.h"
#include "support/RandomForm.h"

#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QStyleOptionSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

#include <fcntl.h>
#include <termios.h>

using namespace tarnel;
using namespace tarnel::test;

namespace {

// The main window with its two dialogs, as the start-up makes them, on the demo dialer.
struct Programmer {
    Programmer() { showWithTransferDialogs(window); }
    // Selects `name`, appending it first if the list lacks it; an appended entry lands after
    // "Other...", so the indexes of the entries already there stay as they were. Returns false if
    // the box does not show the name afterwards.
    bool choose(const QString& name) {
        int index = window.comboPort->findText(name);
        if (index < 0) {
            window.comboPort->addItem(name);
            index = window.comboPort->count() - 1;
        }
        window.comboPort->setCurrentIndex(index);
        return window.comboPort->currentText() == name;
    }
    // Presses a button whose handler runs a modal dialog; a transfer that never ends is closed
    // after `guardMs` so the test fails instead of hanging.
    void press(QPushButton* button, int guardMs = 30000) {
        // QVERIFY2 in a helper records the failure and returns from press() only. The calling test
        // runs on to its own checks, so those must hold up after a transfer the guard had to
        // close.
        QVERIFY2(!pressGuarded(window, button, guardMs), "the transfer did not end by itself");
    }
    TfHlavny window;
};

} // namespace

// Each test builds its own Programmer, so nothing in a window carries over. The demo dialer, the
// port store's path and the remembered verify choice are shared by the whole process, which is why
// init() sets them before each test.
class TestTransfers : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void sendThenReadGivesBackTheForm_data();
    void sendThenReadGivesBackTheForm();
    void startRefused_data();
    void startRefused();
    void spinValueAboveItsTop_data();
    void spinValueAboveItsTop();
    void outlinedSpinFieldKeepsItsArrows();
    void cancelWhilePolling_data();
    void cancelWhilePolling();
    void silentDialerEndsWithMessage();
    void cablePulledMidTransfer();
    void writingNotCompleteBox();
    void cancelAfterWritingNotComplete_data();
    void cancelAfterWritingNotComplete();
    void portChoiceIsRemembered();
    void startupSelectsRememberedPort();

private:
    // Holds ports.ini and the file that spinValueAboveItsTop() writes. A new directory for each
    // test means no remembered port or saved form leaks into the next one.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Qt Test runs this before each test function and again before each data row. The port store must
// be redirected before a Programmer exists, because the window picks its port from the store at
// start-up.
void TestTransfers::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    PortStore::setFileForTesting(m_dir->filePath("ports.ini"));
    DemoPort::sharedDialer().setOptions(SimOptions{0, {}});
    // The shared dialer keeps its memory between transfers, so bytes sent by an earlier test would
    // otherwise still be there to read.
    DemoPort::sharedDialer().setMemory({});
    TransferFlow::rememberVerify(false); // verify has tests of its own (tst_verify)
}

// Runs after a failed test too. The store is pointed away from the directory before the directory
// is removed.
void TestTransfers::cleanup() {
    PortStore::setFileForTesting({});
    DemoPort::sharedDialer().setOptions(SimOptions{0, {}});
    m_dir.reset();
}

// An empty fault means a dialer without faults. The two faulty rows expect the same result as the
// first: the transfer completes and the form comes back whole.
void TestTransfers::sendThenReadGivesBackTheForm_data() {
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<QString>("fault");
    QTest::newRow("seed 1") << 1u << "";
    QTest::newRow("seed 2, answers in pieces") << 2u << "split";
    QTest::newRow("seed 3, wrong echoes") << 3u << "wrong-echo-every=17";
}

void TestTransfers::sendThenReadGivesBackTheForm() {
    QFETCH(quint32, seed);
    QFETCH(QString, fault);
    SimOptions options{0, {}};
    if (!fault.isEmpty())
        QVERIFY(!parseFault(fault.toStdString(), options.faults));
    // Set before the transfer starts; cleanup() puts the options without faults back, so the
    // faults do not reach the next row.
    DemoPort::sharedDialer().setOptions(options);

    AnsweringBoxes messages;
    messages.otherwise = &AnsweringBoxes::goOn;
    Programmer p;
    QVERIFY(p.choose(DemoPortName));
    randomForm(p.window.settings(), seed);
    Settings sent;
    // randomForm() gives the same form for the same seed, so this is a second copy of what the
    // window holds. It is needed because the window's own form is cleared before the read.
    randomForm(sent, seed);

    p.press(p.window.btnOdoslat);
    // A random form may draw the checks' warnings, which the test answers with Send anyway.
    QCOMPARE(messages.messageTexts().filter(QRegularExpression("^(?!Warning: )")), QStringList());
    QCOMPARE(p.window.fOdoslat->outcome(), std::optional(TransferOutcome::Completed));
    QVERIFY(p.window.fOdoslat->isHidden());
    // A finished send leaves the gauge at 251, the block total that the error in
    // silentDialerEndsWithMessage() also names.
    QCOMPARE(p.window.fOdoslat->Gauge1->value(), 251);
    QVERIFY(!p.window.VaComm.isOpen());

    // Clearing the form first means that a match after the read can only come from the dialer's
    // memory, where the send put it.
    p.window.btnVycistitClick();
    p.press(p.window.btnNacitat);
    // The pattern keeps the texts that do not start with "Warning: ", so an empty list means no
    // errors and no other boxes. `messages` still holds the texts from the send, so this covers
    // both transfers.
    QCOMPARE(messages.messageTexts().filter(QRegularExpression("^(?!Warning: )")), QStringList());
    QCOMPARE(p.window.fNacitat->outcome(), std::optional(TransferOutcome::Completed));
    QCOMPARE(p.window.fNacitat->Gauge1->value(), 257);
    QVERIFY(!p.window.VaComm.isOpen());
    // An empty string means that the stored settings are equal; otherwise the text says what
    // differs and becomes the failure message.
    const std::string difference = storedSettingsDifference(sent, p.window.settings());
    QVERIFY2(difference.empty(), difference.c_str());
}

// The window does not show the low-credit threshold: the error says what sets it.
const char* const HiddenHint =
    "Low-credit warning threshold is not shown in the window: Clear sets it to 0 (and "
    "clears the whole form); Open or Read sets it from a file or the dialer that holds "
    "it.";

// The refusals come from two places: opening a port that does not exist, for Send and Read alike,
// and the checks on the form, which concern Send only. In both cases the user sees one box and no
// progress dialog.
void TestTransfers::startRefused_data() {
    QTest::addColumn<bool>("send");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("spinText"); // put into spinKREDIT first
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("portOpenAfter");
    QTest::newRow("send, no such device") << true << "ttyNOSUCH9"
                                          << ""
                                          << "Specified device not found (ttyNOSUCH9)." << false;
    QTest::newRow("read, no such device") << false << "ttyNOSUCH9"
                                          << ""
                                          << "Specified device not found (ttyNOSUCH9)." << false;
    // A spin field with no number stops Send at the checks, naming the field; the port stays closed.
    QTest::newRow("send, spin field holding a word") << true << QString(DemoPortName) << "lots"
                                                     << "Error: Low-credit warning threshold: \"lots\" is "
                                                        "not a whole number from 0 to 9.\n" +
                                                            QString(HiddenHint) + "\n\nNothing was sent."
                                                     << false;
    QTest::newRow("send, emptied spin field")
        << true << QString(DemoPortName) << ""
        << "Error: Low-credit warning threshold: empty; the dialer needs a whole number from 0 to 9.\n" +
               QString(HiddenHint) + "\n\nNothing was sent."
        << false;
}

void TestTransfers::startRefused() {
    QFETCH(bool, send);
    QFETCH(QString, port);
    QFETCH(QString, spinText);
    QFETCH(QString, message);
    QFETCH(bool, portOpenAfter);
    AnsweringBoxes messages;
    messages.otherwise = &AnsweringBoxes::goOn;
    Programmer p;
    QVERIFY(p.choose(port));
    // The rows with a missing device carry an empty spinText that means "leave the field alone".
    // Setting it there would empty the field and bring in a second reason to refuse.
    if (port == DemoPortName)
        p.window.settings().setText("spinKREDIT", spinText.toStdString());
    // The difference from default settings serves as a snapshot of the form. The same text after
    // the press shows that the refusal changed nothing.
    const std::string before = storedSettingsDifference(Settings{}, p.window.settings());

    p.press(send ? p.window.btnOdoslat : p.window.btnNacitat);
    QCOMPARE(messages.messageTexts(), QStringList{message});
    QCOMPARE(messages.shown.front().icon, QMessageBox::Critical);
    QCOMPARE(messages.shown.front().caption, applicationTitle());
    // The cast gives both branches of the conditional the common type ProgressDialog*; two
    // unrelated pointer types would not compile.
    ProgressDialog* dialog = send ? static_cast<ProgressDialog*>(p.window.fOdoslat) : p.window.fNacitat;
    // outcome() holds a value once a transfer has ended, so an empty one shows that the dialog was
    // not run.
    QVERIFY2(!dialog->outcome(), "no dialog was shown");
    QCOMPARE(p.window.VaComm.isOpen(), portOpenAfter);
    QCOMPARE(storedSettingsDifference(Settings{}, p.window.settings()), before);
}

// A spin field's value above its top, brought by a file opened or read from a dialer (the window's
// own typing clamps): shown as it stands, and Send refuses it naming the field, so the dialer never
// gets it as another number; the top itself is sent as its byte.
void TestTransfers::spinValueAboveItsTop_data() {
    QTest::addColumn<bool>("read"); // else a file opened
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("top");
    // Counted from 1, so position 1 is the byte at ParametersAddress itself.
    QTest::addColumn<int>("position"); // of its byte in the parameters block
    QTest::addColumn<int>("byte");     // the value's byte: what the dialer holds, or is to hold
    // A byte whose top is the byte's own, one whose top lies below, and the packed-decimal hour.
    QTest::newRow("file opened, relay time at its top") << false << "SpinCASRELE1" << 255 << 255 << 4 << 255;
    // The byte is -1 where a file brings a value above the top: the send is refused, so the test
    // returns no byte to compare and does not look at this column.
    QTest::newRow("file opened, relay time one above") << false << "SpinCASRELE1" << 256 << 255 << 4 << -1;
    QTest::newRow("file opened, interval at its top") << false << "spinINTERVAL" << 180 << 180 << 2 << 180;
    QTest::newRow("file opened, interval one above") << false << "spinINTERVAL" << 181 << 180 << 2 << -1;
    // Packed decimal puts each decimal digit in its own half of the byte: 23 is 2 and 3, hence
    // 0x23 (35), not 0x17.
    QTest::newRow("file opened, hour at its top") << false << "spinCas" << 23 << 23 << 3 << 0x23;
    QTest::newRow("file opened, hour one above") << false << "spinCas" << 24 << 23 << 3 << -1;
    // In the read rows the byte is put into the dialer beforehand. A byte can hold 181 although
    // the field's top is 180, so a dialer can hand over a value that Send then refuses.
    QTest::newRow("read, interval one above") << true << "spinINTERVAL" << 181 << 180 << 2 << 181;
    QTest::newRow("read, hour one above") << true << "spinCas" << 24 << 23 << 3 << 0x24;
}

void TestTransfers::spinValueAboveItsTop() {
    QFETCH(bool, read);
    QFETCH(QString, field);
    QFETCH(int, value);
    QFETCH(int, top);
    QFETCH(int, position);
    QFETCH(int, byte);
    const bool refused = value > top;
    const std::string name = field.toStdString();
    // For the hour, position 3 gives ParametersAddress + 2.
    const std::size_t at = ParametersAddress + static_cast<std::size_t>(position) - 1;
    AnsweringBoxes messages;
    messages.otherwise = &AnsweringBoxes::goOn;
    test::AnsweringFileDialogs files;
    Programmer p;
    QVERIFY(p.choose(DemoPortName));
    if (read) {
        // All bytes are zero except the one under test, so the rest of the form reads the same in
        // each row.
        DialerSimulator::Memory memory{};
        memory[at] = static_cast<std::uint8_t>(byte);
        DemoPort::sharedDialer().setMemory(memory);
        p.press(p.window.btnNacitat);
        QCOMPARE(p.window.fNacitat->outcome(), std::optional(TransferOutcome::Completed));
        // Emptied again after the read, so that the memory check after the refused Send can tell
        // "nothing was written" from "the old byte is still there".
        DemoPort::sharedDialer().setMemory({});
    } else {
        // A default form with just this field changed. It goes through configFileText(), so the
        // value reaches the window by the same text format a saved file has.
        Settings form;
        form.setText(name, std::to_string(value));
        QFile file(m_dir->filePath("site.tnl"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(configFileText(form, {})));
        // Closing flushes the buffered text to disk before the window opens the file by name.
        file.close();
        // The name the file dialog is answered with when btnOtvoritClick() asks for one.
        files.names = {file.fileName()};
        p.window.btnOtvoritClick();
    }
    auto* spin = qobject_cast<SpinField*>(p.window.settingWidget(name));
    QVERIFY(spin);
    // The stored text and the text on screen are checked separately: a spin box that clamped 181
    // to 180 would show one number while the form held another.
    QCOMPARE(p.window.settings().text(name), std::to_string(value));
    QCOMPARE(spin->text(), QString::number(value));
    // Bringing in the value is accepted without a box; only the Send below may complain.
    QCOMPARE(messages.messageTexts(), QStringList());

    p.press(p.window.btnOdoslat);
    // A value equal to its top is not refused. It must arrive as its byte, for example 180 as 180
    // and hour 23 as 0x23.
    if (!refused) {
        QCOMPARE(messages.messageTexts(), QStringList());
        QCOMPARE(p.window.fOdoslat->outcome(), std::optional(TransferOutcome::Completed));
        QCOMPARE(int(DemoPort::sharedDialer().memory()[at]), byte);
        return;
    }
    // The message uses the field's accessible name from the settings table, not its internal name,
    // so the expected text is built from the same entry.
    const QString caption = QString::fromStdString(Settings::info(Settings::require(name)).accessibleName);
    QCOMPARE(
        messages.messageTexts(),
        QStringList{QString("Error: %1: \"%2\" is outside what the dialer holds: a whole number from 0 to "
                            "%3.\n\nNothing was sent.")
                        .arg(caption)
                        .arg(value)
                        .arg(top)});
    QCOMPARE(messages.shown.front().icon, QMessageBox::Critical);
    QVERIFY2(!p.window.fOdoslat->outcome(), "no dialog was shown");
    QVERIFY(DemoPort::sharedDialer().memory() == DialerSimulator::Memory{});
    // The field is named, marked and given the focus, and keeps its value for the user to mend.
    QCOMPARE(p.window.focusWidget(), static_cast<QWidget*>(spin));
    QVERIFY(spin->property("writeCheck").toBool());
    QCOMPARE(spin->text(), QString::number(value));
    QCOMPARE(p.window.settings().text(name), std::to_string(value));
}

// A spin field the checks before Send outline keeps its arrow buttons as they were drawn; the red
// outline goes round its text.
void TestTransfers::outlinedSpinFieldKeepsItsArrows() {
    AnsweringBoxes messages;
    messages.otherwise = &AnsweringBoxes::goOn;
    Programmer p;
    QVERIFY(p.choose(DemoPortName));
    auto* spin = qobject_cast<SpinField*>(p.window.settingWidget("spinCas"));
    QVERIFY(spin);
    // An empty hour is enough for the checks to refuse Send and outline the field.
    p.window.settings().setText("spinCas", "");
    // Focus can change how a style draws the field. Setting it before the first picture leaves the
    // outline as the only expected change.
    spin->setFocus(); // as the checks leave it
    // The style option is filled by hand because QSpinBox keeps initStyleOption() protected. The
    // style needs it to say where this field's arrow buttons lie.
    QStyleOptionSpinBox option;
    option.initFrom(spin);
    option.frame = true;
    option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
    QRect arrows =
        spin->style()
            ->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, spin)
            .united(spin->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxDown, spin));
    // Inside the frame, where the outline goes.
    arrows = arrows.adjusted(0, 3, -3, -3);
    // An empty area would make the comparison of pictures below say nothing about the arrows.
    QVERIFY(!arrows.isEmpty());
    const QImage before = spin->grab(arrows).toImage();
    p.press(p.window.btnOdoslat);
    QCOMPARE(messages.shown.size(), std::size_t(1));
    QVERIFY(spin->property("writeCheck").toBool());
    QCOMPARE(p.window.focusWidget(), static_cast<QWidget*>(spin));
    QVERIFY2(spin->grab(arrows).toImage() == before, "the arrows were drawn otherwise");
    // The second half of the check: without an outline the arrows would be unchanged as well, so
    // at least one clearly red pixel must be found in the whole field. A pixel of (200, 0, 0)
    // counts, a pale (200, 80, 80) does not.
    const QImage whole = spin->grab().toImage();
    bool red = false;
    for (int y = 0; y < whole.height() && !red; ++y)
        for (int x = 0; x < whole.width() && !red; ++x) {
            const QRgb c = whole.pixel(x, y);
            red = qRed(c) > 180 && qGreen(c) < 60 && qBlue(c) < 60;
        }
    QVERIFY2(red, "no outline");
}

// pollByte is what the program repeats on the line while it waits for a dialer to answer; Send and
// Read use different ones.
void TestTransfers::cancelWhilePolling_data() {
    QTest::addColumn<bool>("send");
    QTest::addColumn<int>("pollByte");
    QTest::newRow("send") << true << 0xAA;
    QTest::newRow("read") << false << 0x60;
}

void TestTransfers::cancelWhilePolling() {
    QFETCH(bool, send);
    QFETCH(int, pollByte);
    PtyPair pty; // a cable with no dialer on it
    QVERIFY(pty.isValid());
    pty.closeSlave();
    AnsweringBoxes messages;
    messages.otherwise = &AnsweringBoxes::goOn;
    Programmer p;
    QVERIFY(p.choose(QString::fromStdString(pty.slavePath())));
    randomForm(p.window.settings(), 7);
    // The same seed as the window's form, kept to show at the end that a cancelled transfer leaves
    // the form alone.
    Settings before;
    randomForm(before, 7);
    ProgressDialog* dialog = send ? static_cast<ProgressDialog*>(p.window.fOdoslat) : p.window.fNacitat;

    Bytes polls;
    bool cancelVisibleWhilePolling = false;
    // press() blocks until the modal dialog closes, so the far end and the user's click both have
    // to run from a timer inside the dialog's event loop.
    QTimer far;
    QObject::connect(&far, &QTimer::timeout, [&] {
        const Bytes got = drain(pty.master(), 0);
        polls.insert(polls.end(), got.begin(), got.end());
        // Two bytes show that the poll is repeated and not sent just once. Only then is Cancel
        // clicked.
        if (polls.size() >= 2 && dialog->isVisible()) {
            // Read before the click, since the button is no longer visible once the dialog has
            // closed.
            cancelVisibleWhilePolling = dialog->btnStorno->isVisible();
            QTest::mouseClick(dialog->btnStorno, Qt::LeftButton);
        }
    });
    far.start(20);
    p.press(send ? p.window.btnOdoslat : p.window.btnNacitat);
    far.stop();

    QVERIFY(cancelVisibleWhilePolling);
    QCOMPARE(dialog->Label1->text(), QStringLiteral("Waiting for answer..."));
    QCOMPARE(dialog->outcome(), std::optional(TransferOutcome::Cancelled));
    QCOMPARE(messages.messageTexts().filter(QRegularExpression("^(?!Warning: )")), QStringList());
    QVERIFY(!p.window.VaComm.isOpen());
    // A timer still running here would go on after the port was closed.
    QVERIFY(!dialog->timerStart->isActive());
    QVERIFY(polls.size() >= 2);
    // Nothing but the poll byte may have gone out: with no answer, no block of the form is sent.
    for (std::uint8_t b : polls)
        QCOMPARE(int(b), pollByte);
    QCOMPARE(storedSettingsDifference(before, p.window.settings()), std::string());
}

void TestTransfers::silentDialerEndsWithMessage() {
    SimOptions options{0, {}};
    // The dialer answers 40 blocks and then falls silent, so the first block without an answer is
    // 41, the number the message must name.
    QVERIFY(!parseFault("silence=40", options.faults));
    DemoPort::sharedDialer().setOptions(options);
    AnsweringBoxes messages;
    messages.otherwise = &AnsweringBoxes::goOn;
    Programmer p;
    QVERIFY(p.choose(DemoPortName));
    p.press(p.window.btnOdoslat);
    QCOMPARE(p.window.fOdoslat->outcome(), std::optional(TransferOutcome::Failed));
    QCOMPARE(messages.shown.size(), std::size_t(1));
    QVERIFY2(messages.shown.front().text.contains("stopped answering at block 41 of 251"),
             qPrintable(messages.shown.front().text));
    QCOMPARE(messages.shown.front().icon, QMessageBox::Critical);
    QVERIFY(p.window.fOdoslat->isHidden());
    QVERIFY(!p.window.VaComm.isOpen());
}

void TestTransfers::cablePulledMidTransfer() {
    // The far end answers the read handshake, sends one frame, then the cable goes.
    PtyPair pty;
    QVERIFY(pty.isValid());
    pty.closeSlave();
    AnsweringBoxes messages;
    messages.otherwise = &AnsweringBoxes::goOn;
    Programmer p;
    QVERIFY(p.choose(QString::fromStdString(pty.slavePath())));
    // Counts the 0x1F bytes the program sends: the first is answered with a frame, the second with
    // the cable being pulled.
    int acks = 0;
    bool answered = false;
    QTimer far;
    QObject::connect(&far, &QTimer::timeout, [&] {
        // The timer keeps ticking after the master side is closed, until press() returns, so later
        // ticks must do nothing.
        if (pty.master() < 0)
            return;
        for (std::uint8_t b : drain(pty.master(), 0)) {
            // Only the first poll is answered. Further 0x60 bytes already on the line match no
            // branch and are dropped.
            if (b == 0x60 && !answered) {
                answered = true;
                writeBytes(pty.master(), Bytes(16, 0x60));
            } else if (b == 0x1F && ++acks == 1) {
                // Six bytes are given and resize() adds twelve zeros, making the 18 bytes of one
                // frame.
                Bytes frame{0x00, 0x00, 0x03, '1', '2', '3'};
                frame.resize(18, 0x00);
                writeBytes(pty.master(), frame);
            } else if (b == 0x1F) {
                // Returning at once leaves the rest of the drained bytes alone, as there is no
                // longer a line to answer on.
                pty.closeMaster();
                return;
            }
        }
    });
    far.start(5);
    p.press(p.window.btnNacitat);
    far.stop();

    QCOMPARE(p.window.fNacitat->outcome(), std::optional(TransferOutcome::Failed));
    QCOMPARE(messages.shown.size(), std::size_t(1));
    // The message must name the port, so that the user knows which cable to look at.
    QVERIFY2(messages.shown.front().text.contains(QString::fromStdString(pty.slavePath())),
             qPrintable(messages.shown.front().text));
    QVERIFY(p.window.fNacitat->isHidden());
    QVERIFY(!p.window.VaComm.isOpen());
    // A read that did not complete leaves the form as it was, and says so.
    QVERIFY2(messages.shown.front().text.endsWith("\n\nThe form was left as it was before the read."),
             qPrintable(messages.shown.front().text));
    // One frame with the digits 123 did arrive, yet the field is still empty: data from an
    // unfinished read does not reach the form.
    QCOMPARE(p.window.settings().text("editPOV1_1"), std::string());
}

void TestTransfers::writingNotCompleteBox() {
    AnsweringBoxes messages;
    messages.otherwise = &AnsweringBoxes::goOn;
    Programmer p;
    // Called through the TransferHost interface with no transfer running, so this checks the box
    // alone: its text, caption, icon and parent.
    TransferHost& host = *p.window.fOdoslat;
    host.showWritingNotComplete();
    QCOMPARE(messages.shown.size(), std::size_t(1));
    QCOMPARE(messages.shown.front().text, QStringLiteral("Writing not complete!"));
    QCOMPARE(messages.shown.front().caption, QStringLiteral("Error"));
    QCOMPARE(messages.shown.front().icon, QMessageBox::Critical);
    QCOMPARE(messages.shown.front().parent, static_cast<QWidget*>(p.window.fOdoslat));
}

void TestTransfers::cancelAfterWritingNotComplete_data() {
    QTest::addColumn<bool>("send");
    QTest::newRow("send") << true;
    QTest::newRow("read") << false;
}

// A terminal whose output is stopped: the first poll cannot go out, "Writing not complete!" is
// shown, Cancel stays, and pressing it ends the transfer and closes the port.
void TestTransfers::cancelAfterWritingNotComplete() {
    QFETCH(bool, send);
    PtyPair pty;
    QVERIFY(pty.isValid());
    // O_NOCTTY keeps the terminal from becoming the controlling terminal of the test process. The
    // descriptor stays open through the transfer, so the terminal can be released afterwards.
    int slave = ::open(pty.slavePath().c_str(), O_RDWR | O_NOCTTY);
    QVERIFY(slave >= 0);
    // TCOOFF suspends output for the terminal, not just for this descriptor, so what the program
    // writes through its own descriptor is held back too.
    QCOMPARE(::tcflow(slave, TCOOFF), 0);
    AnsweringBoxes messages;
    messages.otherwise = &AnsweringBoxes::goOn;
    Programmer p;
    QVERIFY(p.choose(QString::fromStdString(pty.slavePath())));
    ProgressDialog* dialog = send ? static_cast<ProgressDialog*>(p.window.fOdoslat) : p.window.fNacitat;
    bool cancelShown = false;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        // Clicks only once the box has been shown and the dialog is still up, which is the state
        // under test. Any other list of messages means no click, and the guard then ends the
        // transfer.
        if (messages.messageTexts() == QStringList{"Writing not complete!"} && dialog->isVisible()) {
            cancelShown = dialog->btnStorno->isVisible();
            QTest::mouseClick(dialog->btnStorno, Qt::LeftButton);
        }
    });
    user.start(20);
    p.press(send ? p.window.btnOdoslat : p.window.btnNacitat, 10000);
    user.stop();
    ::tcflow(slave, TCOON);
    ::close(slave);
    QVERIFY(cancelShown);
    QCOMPARE(dialog->outcome(), std::optional(TransferOutcome::Cancelled));
    // Cancelling adds no second box.
    QCOMPARE(messages.messageTexts(), QStringList{"Writing not complete!"});
    QVERIFY(dialog->isHidden());
    QVERIFY(!dialog->timerStart->isActive());
    QVERIFY(!p.window.VaComm.isOpen());
}

void TestTransfers::portChoiceIsRemembered() {
    AnsweringBoxes messages;
    messages.otherwise = &AnsweringBoxes::goOn;
    Programmer p;
    const int demo = p.window.comboPort->findText(DemoPortName);
    QCOMPARE(demo, p.window.comboPort->count() - 2); // before "Other..."
    // Before any choice is made the store reads as a default StoredPort, not as an empty optional.
    // It also shows that start-up itself stores no choice.
    QCOMPARE(PortStore::read(), std::optional(StoredPort{}));

    p.window.comboPort->setCurrentIndex(demo);
    // The handler is called directly because selecting an entry from code does not report a port:
    // startRefused() selects a missing device and sees only the message from the press.
    p.window.comboPortChange();
    QCOMPARE(messages.messageTexts(), QStringList());
    QVERIFY2(p.window.VaComm.isOpen(), "a chosen port stays open until a transfer closes it");
    QCOMPARE(PortStore::read(), std::optional(StoredPort{DemoPortName, demo}));

    // The demo port is still open at this point, so the checks below also show that a failed
    // choice closes the port that was open before.
    QVERIFY(p.choose("ttyNOSUCH9"));
    p.window.comboPortChange();
    QCOMPARE(messages.messageTexts(), QStringList{"Specified device not found (ttyNOSUCH9)."});
    QCOMPARE(p.window.comboPort->currentText(), QStringLiteral("ttyNOSUCH9"));
    QVERIFY(!p.window.VaComm.isOpen());
    // Only a port that could be opened is remembered; the failed name stays in the box but does
    // not replace the stored one.
    QCOMPARE(PortStore::read(), std::optional(StoredPort{DemoPortName, demo}));
}

void TestTransfers::startupSelectsRememberedPort() {
    const std::vector<std::string> names = portChoices();
    // The demo dialer is the last of portChoices(), and the window adds "Other..." after it. With
    // 5 names its index is 4 and the box has 6 entries.
    const int demo = static_cast<int>(names.size()) - 1;
    QVERIFY(PortStore::write(StoredPort{DemoPortName, demo}));
    {
        Programmer p;
        QCOMPARE(p.window.comboPort->count(), int(names.size()) + 1); // and "Other..."
        QCOMPARE(p.window.comboPort->currentIndex(), demo);
        QVERIFY2(!p.window.VaComm.isOpen(), "selecting at start-up opens nothing");
    }
    // The name is still in the list but the stored index is one too high. Name and index have to
    // agree, so the window falls back to the first entry.
    QVERIFY(PortStore::write(StoredPort{DemoPortName, demo + 1})); // the list has changed since
    Programmer p;
    QCOMPARE(p.window.comboPort->currentIndex(), 0);
}

QTEST_MAIN(TestTransfers)
#include "tst_transfers.moc"
