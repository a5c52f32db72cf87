// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as the user meets it: initial states, typing, tooltips, focus order, spin keys,
// Clear, the radio pairs and the hidden settings, offscreen.
#include "app/PageControl.h"
#include "app/SpinField.h"
#include "app/TextMemo.h"
#include "app/TfHlavny.h"
#include "form/Clear.h"
#include "link/PortList.h"
#include "support/AnsweringDialogs.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHelpEvent>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTest>
#include <QToolTip>

using namespace tarnel;

namespace {

// Background colours the tests expect of entries in use (White) and of entries or texts that do
// not count at the moment (Grey). QCOMPARE matches them exactly, so a new shade in the window
// needs the same change here.
const QColor White(255, 255, 255);
const QColor Grey(212, 208, 200);

// Tries the three text-holding widget types in turn, so one helper serves every kind of entry.
// Anything else, a null pointer included, gives a null QString, which compares equal to an empty
// one; an expected empty text therefore says nothing about the widget's type.
QString textOf(QWidget* w) {
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->text();
    if (auto* memo = qobject_cast<TextMemo*>(w))
        return memo->text();
    if (auto* spin = qobject_cast<SpinField*>(w))
        return spin->text();
    return {};
}

// Types text as key presses; characters without an ASCII key arrive as the platform sends them,
// a key press with no key code of its own.
void typeText(QWidget* w, const QString& text) {
    // One character at a time keeps a mixed text in order: in "1ž2" the ž goes out between the two
    // digits, by the other route.
    for (QChar c : text) {
        if (c.unicode() < 128)
            QTest::keyClicks(w, QString(c));
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// The colour group is fixed to Active because palette() by itself switches to the Disabled or
// Inactive group with the widget's state. The answer then depends on the colour the window has set
// and not on whether the entry is enabled.
QColor baseOf(QWidget* w) {
    return w->palette().color(QPalette::Active, QPalette::Base);
}

// The tooltip the user sees when the mouse rests on w (Qt hands the request to the parents of a
// widget without a tooltip of its own).
QString shownTooltip(QWidget* w) {
    QToolTip::hideText();
    // The event carries the same point twice, in the widget's own coordinates and on the screen.
    // Sending it directly spares the wait for the mouse to come to rest.
    QHelpEvent event(QEvent::ToolTip, QPoint(2, 2), w->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(w, &event);
    // With no tip on show the result is empty, so a widget without a hint on its whole chain of
    // parents fails the comparison with an expected text.
    const QString text = QToolTip::isVisible() ? QToolTip::text() : QString();
    QToolTip::hideText();
    return text;
}

} // namespace

// Qt Test runs the private slots as tests, in the order declared here. A slot named x_data fills a
// table first, and x then runs once for each row, fetching the columns with QFETCH. Each test
// builds a window of its own, so entries and edits do not carry over; the message handler, the
// clipboard and the SpinField beep hook belong to the whole process and do.
class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void initialStates();
    void windowFrame();
    void namesLabelsAndAccessibleNames();
    void lookupIgnoresCase_data();
    void lookupIgnoresCase();
    void typing_data();
    void typing();
    void typingOpensNextEntry();
    void typingIntoGreyText();
    void memoDropsEnterAndTab();
    void inputMethodText_data();
    void inputMethodText();
    void programmaticWriteKeptWhole();
    void pasteCutToLimit();
    void refreshIsNoEdit();
    void tooltips_data();
    void tooltips();
    void ringingFocusOrder();
    void sendHasFocusAtOpen();
    void spinKeys_data();
    void spinKeys();
    void spinArrowButtons();
    void spinKeepsTextWhenWindowDeactivates();
    void clearButton();
    void altShortcuts_data();
    void altShortcuts();
    void radioPairs();
    void hiddenSettings();
    void commandButtons_data();
    void commandButtons();
};

// Runs once, before the first test. qInstallMessageHandler returns the handler that was in place,
// and it is kept in a static: only a lambda without captures converts to a handler, and such a
// lambda can still reach a static.
void TestMainWindow::initTestCase() {
    // The offscreen platform cannot raise the tooltip window and says so each time.
    static QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
            // Filters out that one message by its wording; all others go on to the earlier handler
            // and so still reach the log.
            if (!message.contains(QStringLiteral("does not support raise()")))
                previous(type, context, message);
        });
}

// Walks the settings table instead of a list of names, so a setting added to the table is checked
// here without a new line, provided it is of one of the kinds below.
void TestMainWindow::initialStates() {
    TfHlavny w;
    for (int i = 0; i < Settings::count(); ++i) {
        const SettingInfo& s = Settings::info(i);
        QWidget* c = w.settingWidget(i);
        // Must come before the switch, which uses c unchecked. The message names the setting,
        // since the loop index alone would tell little.
        QVERIFY2(c, s.name.c_str());
        switch (s.kind) {
        case SettingKind::NumberEntry:
            QCOMPARE(textOf(c), QString());
            // In a number list the first entry alone is open at the start; the others are disabled
            // and grey until the entry before them gets a character, as typingOpensNextEntry
            // shows.
            QCOMPARE(c->isEnabled(), s.item == 1);
            QCOMPARE(baseOf(c), s.item == 1 ? White : Grey);
            break;
        case SettingKind::TextEntry:
            QCOMPARE(textOf(c), QString());
            QVERIFY(c->isEnabled());
            // White although no number has been entered yet. The texts turn grey when a list is
            // emptied or the form is cleared, so a new window and a cleared one differ here;
            // compare clearButton.
            QCOMPARE(baseOf(c), White);
            break;
        case SettingKind::CodeEntry:
            QCOMPARE(textOf(c), QString());
            break;
        case SettingKind::SpinField:
            // A new spin field holds "0" and not an empty text. Empty is a state of its own, which
            // spinKeys also covers.
            QCOMPARE(textOf(c), QStringLiteral("0"));
            break;
        case SettingKind::RadioButton:
            // The last character of the name decides: rbVST1_1 ends in 1 and starts checked,
            // rbVST1_2 starts unchecked.
            QCOMPARE(static_cast<QRadioButton*>(c)->isChecked(), s.name.back() == '1');
            break;
        }
    }
    QCOMPARE(w.PageControl1->tabText(w.PageControl1->currentIndex()), QStringLiteral("1st input"));
    QCOMPARE(w.PageControl2->tabText(w.PageControl2->currentIndex()), QStringLiteral("1st output"));
    QCOMPARE(w.PageControl3->tabText(w.PageControl3->currentIndex()), QStringLiteral("1st output - ringing"));
    // The system's ports, the demo dialer and "Other..."; nothing remembered, so the first USB
    // adapter, or the first entry.
    QCOMPARE(w.comboPort->count(), int(portChoices().size()) + 1);
    // The last two places are fixed whatever ports the machine has: the demo dialer, then
    // "Other...". Counting from the end keeps the test independent of the number of real ports.
    QCOMPARE(w.comboPort->itemText(w.comboPort->count() - 2), QString(DemoPortName));
    QCOMPARE(w.comboPort->itemText(w.comboPort->count() - 1), QStringLiteral("Other..."));
    // The expected index is worked out from the ports of the machine running the test. A negative
    // result, for no preferred port, becomes 0, the first entry.
    QCOMPARE(w.comboPort->currentIndex(), std::max(0, preferredPortIndex(systemPorts())));
}

void TestMainWindow::windowFrame() {
    TfHlavny w;
    // "[*]" is Qt's placeholder for the mark of unsaved changes. windowTitle() returns it as it
    // was set, while the title bar shows an asterisk or nothing in its place.
    QCOMPARE(w.windowTitle(), QStringLiteral("[*]Untitled - Programmer for Tarnel"));
    const Qt::WindowFlags flags = w.windowFlags();
    // The flags are tested bit by bit because windowFlags() also holds the window type and other
    // hints, which a comparison of the whole value would drag in.
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowSystemMenuHint);
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QCOMPARE(w.palette().color(QPalette::Window), QColor(221, 255, 238));
    // The three columns: inputs, then status above output texts, then the controlling numbers,
    // their tops in line and the two outer columns of one height.
    auto box = [&](QWidget* b) { return QRect(b->mapTo(&w, QPoint(0, 0)), b->size()); };
    // All four rectangles are in the window's coordinates, so they can be compared whatever the
    // boxes' parents are. They are taken before show(), so the layout has to be in place once the
    // constructor is done.
    const QRect g1 = box(w.GroupBox1), g4 = box(w.GroupBox4), g5 = box(w.GroupBox5), g6 = box(w.GroupBox6);
    QCOMPARE(g1.top(), g4.top());
    QCOMPARE(g1.top(), g6.top());
    // QRect::right() is left + width - 1, so neighbours that touch pass and an overlap of one
    // pixel fails: a box at 10 with width 100 ends at 109, and the next may start at 110 but not
    // at 109.
    QVERIFY(g1.right() < g4.left());
    QCOMPARE(g4.left(), g5.left());
    QVERIFY(g4.bottom() < g5.top());
    QVERIFY(g5.right() < g6.left());
    QCOMPARE(g1.bottom(), g6.bottom());
    QCOMPARE(g5.bottom(), g6.bottom());
    // Captions are compared character for character, down to the blank at the end of the first
    // one.
    QCOMPARE(w.GroupBox1->title(), QStringLiteral("Ph. num. for SMS "));
    QCOMPARE(w.GroupBox5->title(), QStringLiteral("SMS for otputs contolling"));
    QCOMPARE(w.GroupBox1->palette().color(QPalette::Window), QColor(255, 225, 230));
    QCOMPARE(w.GroupBox4->palette().color(QPalette::Window), QColor(255, 255, 223));
    QCOMPARE(w.GroupBox6->palette().color(QPalette::Window), QColor(223, 223, 255));
    const QStringList tabs = {"1st output - ringing", "2nd output - ringing", "1st output - SMS",
                              "2nd output - SMS"};
    // Checked ahead of the loop, so that four turns cover every page and tabs[i] stays in range.
    QCOMPARE(w.PageControl3->count(), 4);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(w.PageControl3->tabText(i), tabs[i]);
    // Every control lies inside the window's content (which scrolls on a screen too small for it).
    w.show();
    auto* content = w.findChild<QWidget*>(QStringLiteral("content"));
    // QVERIFY returns from the test when it fails, which keeps the loop below from using a null
    // pointer.
    QVERIFY(content);
    for (int i = 0; i < Settings::count(); ++i) {
        QWidget* c = w.settingWidget(i);
        // mapTo() adds up positions along the chain of parents and needs content to be one of
        // them. Settings on tabs behind the front one are measured too, since this does not depend
        // on their being visible.
        const QRect r(c->mapTo(content, QPoint(0, 0)), c->size());
        QVERIFY2(content->rect().contains(r), Settings::info(i).name.c_str());
    }
    // A ringing tab's third column starts with entry 45; entry 23 heads the second.
    auto at = [&](const char* name) { return w.settingWidget(name)->geometry(); };
    // The 64 entries stand in columns of 22: 1 to 22, 23 to 44 and 45 to 64, the last with 20. The
    // three heads share one top edge, and the step to the next column comes after 22 and after 44.
    // geometry() is relative to the parent, so such comparisons hold between entries of one page.
    QCOMPARE(at("editPOV1_23").top(), at("editPOV1_1").top());
    QCOMPARE(at("editPOV1_45").top(), at("editPOV1_1").top());
    QVERIFY(at("editPOV1_23").left() > at("editPOV1_22").left());
    QVERIFY(at("editPOV1_45").left() > at("editPOV1_44").left());
    QCOMPARE(at("editPOV1_22").left(), at("editPOV1_1").left());
    // Entry 22 ends the first full column. bottom() is top + height - 1, so being less than the
    // page height means that the last row of pixels still lies on the page.
    QVERIFY(at("editPOV1_22").bottom() < w.PageControl3->page(0)->height());
    QVERIFY(at("rbVST1_2").bottom() < w.PageControl1->page(0)->height());
    QVERIFY(at("SpinCASRELE1").bottom() < w.PageControl2->page(0)->height());
}

void TestMainWindow::namesLabelsAndAccessibleNames() {
    TfHlavny w;
    QSet<QString> accessible;
    for (int i = 0; i < Settings::count(); ++i) {
        const SettingInfo& s = Settings::info(i);
        QWidget* c = w.settingWidget(i);
        // The object name has to equal the name in the table, because findChild() and the
        // comparisons of names in these tests go by it.
        QCOMPARE(c->objectName(), QString::fromStdString(s.name));
        QCOMPARE(c->accessibleName(), QString::fromStdString(s.accessibleName));
        QVERIFY(!c->accessibleName().isEmpty());
        accessible.insert(c->accessibleName());
        if (s.kind == SettingKind::NumberEntry) {
            // Number entries must have a label of their own. The buddy link ties the label to its
            // entry, which is also how assistive tools can connect the two.
            QLabel* label = w.settingLabel(i);
            QVERIFY2(label, s.name.c_str());
            QCOMPARE(label->text(), QString::fromStdString(s.label));
            QCOMPARE(label->buddy(), c);
        }
    }
    // A QSet keeps equal strings once, so two settings sharing an accessible name would leave it
    // smaller than the table.
    QCOMPARE(accessible.size(), Settings::count());
    // A one-digit number is followed by a blank and a two-digit number is not, which makes both
    // seven characters long: "8. num." and "45.num.". The editTCV1 list spells the word out
    // instead.
    QCOMPARE(w.settingLabel(findSetting("editPOV2_45"))->text(), QStringLiteral("45.num."));
    QCOMPARE(w.settingLabel(findSetting("editPOO1_8"))->text(), QStringLiteral("8. num."));
    QCOMPARE(w.settingLabel(findSetting("editPOV1_10"))->text(), QStringLiteral("10.num."));
    QCOMPARE(w.settingLabel(findSetting("editTCV1_1"))->text(), QStringLiteral("1. number"));
}

void TestMainWindow::lookupIgnoresCase_data() {
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("found");
    // The found column holds the spelling of the table, which the widget keeps whatever case was
    // asked for. An empty string there means that no widget is expected, as for entry 65 of a list
    // of 64.
    QTest::newRow("spinCAS") << "spinCAS"
                             << "spinCas";
    QTest::newRow("memoDTMFVYP2") << "memoDTMFVYP2"
                                  << "MemoDTMFVYP2";
    QTest::newRow("upper case") << "EDITPOV2_64"
                                << "editPOV2_64";
    QTest::newRow("unknown") << "editPOV2_65"
                             << "";
}

void TestMainWindow::lookupIgnoresCase() {
    QFETCH(QString, asked);
    QFETCH(QString, found);
    TfHlavny w;
    QWidget* c = w.settingWidget(asked.toStdString());
    // An unknown name gives a null widget. It is turned into a null QString, which equals the
    // empty string in the table.
    QCOMPARE(c ? c->objectName() : QString(), found);
}

void TestMainWindow::typing_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("expected");
    // Digits and the plus sign stay; blanks, brackets, the minus sign and the letter are dropped
    // one by one, and what follows them is still taken.
    QTest::newRow("digits and plus") << "editTCV1_1"
                                     << "+421 (900) 12-34a"
                                     << "+4219001234";
    // Of 20 digits the first 14 stay. Further keys are ignored and do not push out earlier ones.
    QTest::newRow("14-character limit") << "editPOV2_1"
                                        << "12345678901234567890"
                                        << "12345678901234";
    QTest::newRow("status list") << "editTCZSSMS_1"
                                 << "0905.111"
                                 << "0905111";
    QTest::newRow("sms text printable") << "memoSMSV1"
                                        << "Alarm ON ~!"
                                        << "Alarm ON ~!";
    // The ý is left out and not replaced by a plain y, so "výstup" becomes "vstup".
    QTest::newRow("sms text national letters dropped")
        << "memoSMSZAP2" << QString::fromUtf8("Zapni výstup") << "Zapni vstup";
    QTest::newRow("number entry national letter") << "editPOO2_1" << QString::fromUtf8("1ž2") << "12";
    // Three characters more than fit: of 130 typed, 127 remain.
    QTest::newRow("sms text 127-character limit")
        << "memoSMSNV2" << QString(130, QChar('x')) << QString(127, QChar('x'));
}

// The window is not shown: the keys go straight to the widget and need no focus. Number entries in
// the table are first ones of their lists, since a disabled widget ignores key presses.
void TestMainWindow::typing() {
    QFETCH(QString, name);
    QFETCH(QString, keys);
    QFETCH(QString, expected);
    TfHlavny w;
    QWidget* c = w.settingWidget(name.toStdString());
    typeText(c, keys);
    QCOMPARE(textOf(c), expected);
    // Looks at the model as well, because the widget could show the right text without having
    // passed it on.
    QCOMPARE(QString::fromStdString(w.settings().text(name.toStdString())), expected);
}

void TestMainWindow::typingOpensNextEntry() {
    TfHlavny w;
    QWidget* second = w.settingWidget("editTCV1_2");
    QVERIFY(!second->isEnabled());
    // One character is enough to open the next entry, and it opens just that one: entry 3 stays
    // disabled and grey.
    QTest::keyClicks(w.settingWidget("editTCV1_1"), "7");
    QVERIFY(second->isEnabled());
    QCOMPARE(baseOf(second), White);
    QVERIFY(!w.settingWidget("editTCV1_3")->isEnabled());
    QCOMPARE(baseOf(w.settingWidget("editTCV1_3")), Grey);

    // Deleting the only character closes everything after it again and greys the input's texts.
    QTest::keyClicks(second, "55");
    QTest::keyClicks(w.settingWidget("editTCV1_3"), "1");
    // The entry holds "7" with the cursor behind it, so one Backspace empties it. That must also
    // clear the "55" and the "1" further down, not merely disable their entries.
    QTest::keyClick(w.settingWidget("editTCV1_1"), Qt::Key_Backspace);
    QCOMPARE(textOf(second), QString());
    QVERIFY(!second->isEnabled());
    QCOMPARE(textOf(w.settingWidget("editTCV1_3")), QString());
    // A text without any number is greyed but stays enabled, so it can be written before the
    // numbers are; typingIntoGreyText relies on this.
    QVERIFY(w.settingWidget("memoSMSV1")->isEnabled());
    QCOMPARE(baseOf(w.settingWidget("memoSMSV1")), Grey);
}

void TestMainWindow::typingIntoGreyText() {
    TfHlavny w;
    // The number is written and taken away again because the text of a new window is white;
    // emptying the list is what turns it grey.
    w.settings().setText("editTCV2_1", "1");
    w.settings().setText("editTCV2_1", "");
    QWidget* memo = w.settingWidget("memoSMSNV2");
    QCOMPARE(baseOf(memo), Grey);
    // Typing into the grey text reaches the model like any other edit.
    QTest::keyClicks(memo, "Off");
    QCOMPARE(w.settings().text("memoSMSNV2"), std::string("Off"));
    // The first number makes the text count again: the colour goes back to white and the "Off"
    // typed meanwhile is kept.
    QTest::keyClicks(w.settingWidget("editTCV2_1"), "9");
    QCOMPARE(baseOf(memo), White);
    QCOMPARE(textOf(memo), QStringLiteral("Off"));
}

void TestMainWindow::memoDropsEnterAndTab() {
    TfHlavny w;
    QWidget* memo = w.settingWidget("memoSMSVYP1");
    QTest::keyClicks(memo, "ab");
    // Return and Enter are two different key codes, the main key and the one on the keypad, so
    // both are tried. Neither may add a character, and Ctrl+C may not leave a "c".
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClick(memo, Qt::Key_Enter);
    QTest::keyClick(memo, Qt::Key_C, Qt::ControlModifier);
    // This "c" goes in and Backspace takes it out again: "abc", "ab", then "abd". Had one of the
    // keys before it left something behind, it would still stand between "b" and "d".
    QTest::keyClicks(memo, "c");
    QTest::keyClick(memo, Qt::Key_Backspace);
    QTest::keyClicks(memo, "d");
    QCOMPARE(textOf(memo), QStringLiteral("abd"));
}

// Text from an input method arrives as one committed string and not as key presses, so the filters
// have to work on this route too.
void TestMainWindow::inputMethodText_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("commit");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("beeps");
    QTest::newRow("number entry") << "editTCV1_1" << QString::fromUtf8("+4č2") << "+42" << 0;
    // Only the ž goes; the blank before it stays, at the end of the text.
    QTest::newRow("sms text") << "memoSMSV2" << QString::fromUtf8("Poplach ž") << "Poplach " << 0;
    QTest::newRow("spin digits") << "spinINTERVAL"
                                 << "12"
                                 << "12" << 0;
    // A spin field beeps at a character it refuses, while the number and text entries above drop
    // theirs silently.
    QTest::newRow("spin letter beeps") << "spinINTERVAL" << QString::fromUtf8("é") << "" << 1;
}

void TestMainWindow::inputMethodText() {
    QFETCH(QString, name);
    QFETCH(QString, commit);
    QFETCH(QString, expected);
    QFETCH(int, beeps);
    int beeped = 0;
    SpinField::setBeepHook([&] { ++beeped; });
    TfHlavny w;
    // Spin fields start with "0", so the field is emptied first to make the result the committed
    // text alone.
    w.settings().setText(name.toStdString(), "");
    QWidget* c = w.settingWidget(name.toStdString());
    QInputMethodEvent event;
    event.setCommitString(commit);
    QApplication::sendEvent(c, &event);
    // The hook holds a reference to the local beeped. It is removed ahead of the comparisons,
    // because a failing QCOMPARE returns from the function at once.
    SpinField::setBeepHook({});
    QCOMPARE(textOf(c), expected);
    QCOMPARE(QString::fromStdString(w.settings().text(name.toStdString())), expected);
    QCOMPARE(beeped, beeps);
}

void TestMainWindow::programmaticWriteKeptWhole() {
    TfHlavny w;
    // The limits are for what the user types or pastes. A value written through the model is shown
    // and kept as it is, even with too many characters or one that typing would refuse.
    const std::string longNumber = "+421900123456789-0"; // 18 characters, one a minus sign
    w.settings().setText("editPZS1_1", longNumber);
    QWidget* c = w.settingWidget("editPZS1_1");
    QCOMPARE(textOf(c), QString::fromStdString(longNumber));
    // Moves the cursor to the end without selecting, so the digit would be appended and not
    // replace anything.
    static_cast<QLineEdit*>(c)->end(false);
    QTest::keyClicks(c, "5"); // no room left: dropped
    QCOMPARE(w.settings().text("editPZS1_1"), longNumber);
    // Deleting works although the text is over the limit. It takes one character, from 18 to 17,
    // and the rest is neither cut to 14 nor freed of its minus sign.
    QTest::keyClick(c, Qt::Key_Backspace);
    QCOMPARE(w.settings().text("editPZS1_1"), longNumber.substr(0, 17));

    const std::string longText(200, 'T');
    // The same for the texts: 200 characters stay whole where typing stops at 127.
    w.settings().setText("memoSMSZAP1", longText);
    QCOMPARE(textOf(w.settingWidget("memoSMSZAP1")), QString::fromStdString(longText));
}

void TestMainWindow::pasteCutToLimit() {
    TfHlavny w;
    auto* edit = static_cast<QLineEdit*>(w.settingWidget("editPOO1_1"));
    // Two characters are in place, so 12 of the 18 pasted digits fit, which makes 14. The paste is
    // cut and not refused as a whole.
    QTest::keyClicks(edit, "12");
    QApplication::clipboard()->setText(QStringLiteral("345678901234567890"));
    edit->paste();
    QCOMPARE(edit->text(), QStringLiteral("12345678901234"));
    QCOMPARE(w.settings().text("editPOO1_1"), std::string("12345678901234"));
}

void TestMainWindow::refreshIsNoEdit() {
    // Writes through the model cost exactly the change events the model alone raises: a widget
    // refresh never comes back as an edit.
    Settings bare;
    // The same writes go to a bare model and to one with a window attached, and their event counts
    // must agree in the end. If refreshing a widget were taken for an edit, the count on the
    // window's side would be higher.
    TfHlavny w;
    for (int k = 1; k <= 64; ++k) {
        const std::string name = "editPOV1_" + std::to_string(k);
        bare.setText(name, "1");
        w.settings().setText(name, "1");
    }
    // Emptying the first of 64 filled entries clears the 63 behind it, so a great many refreshes
    // hang on this one write.
    bare.setText("editPOV1_1", "");
    w.settings().setText("editPOV1_1", "");
    clearSettings(bare);
    // Called directly, without answering boxes, unlike the mouse click in clearButton. It is the
    // counterpart of clearSettings() on the bare model.
    w.btnVycistitClick();
    QCOMPARE(w.settings().changeEvents(), bare.changeEvents());
}

// The rows cover both sources of a hint: the widget itself, and a tab page or group box above it.
// With onLabel the entry's label is asked instead of the entry, and it must lead to the same text.
void TestMainWindow::tooltips_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("onLabel");
    QTest::addColumn<QString>("tooltip");
    const QString ringing1 = "Phone numbers which will control the 1st output relay by ringing";
    const QString status = "Phone number to which will be sent SMS with the status of GSM dialer";
    QTest::newRow("own hint") << "editTCV2_3" << false
                              << "Phone number to which SMS will be sent when changing status 2nd input";
    QTest::newRow("ringing entry inherits the tab's") << "editPOV1_5" << false << ringing1;
    QTest::newRow("ringing label inherits the tab's") << "editPOV1_5" << true << ringing1;
    QTest::newRow("second ringing tab")
        << "editPOV2_64" << false << "Phone numbers which will control the 2nd output relay by ringing";
    QTest::newRow("status entry inherits the group's") << "editTCZSSMS_3" << false << status;
    QTest::newRow("status label inherits the group's") << "editTCZSSMS_3" << true << status;
    QTest::newRow("SMS control 1") << "editPOO1_2" << false
                                   << "Phone numbers which will control the 1st output relay by SMS";
    QTest::newRow("spin") << "SpinCASRELE2" << false
                          << "Output set time in seconds, max. 255 (0=bistable mode)";
    QTest::newRow("radio") << "rbVST2_2" << false << "Input will be activated by disconnect from 0V (GND).";
    QTest::newRow("port") << "comboPort" << false << "Port, used for connecting GSM dialer programming cable";
    QTest::newRow("send") << "btnOdoslat" << false << "Sends configuration data to the GSM dialer (Alt+E)";
}

void TestMainWindow::tooltips() {
    QFETCH(QString, name);
    QFETCH(bool, onLabel);
    QFETCH(QString, tooltip);
    TfHlavny w;
    // Brings forward the page that holds the entry: editPOV2 is on page 1 and editPOO1 on page 2,
    // the order of tabs that windowFrame checks. The other rows leave page 0 in front.
    w.PageControl3->setCurrentIndex(name.startsWith("editPOV2") ? 1 : name.startsWith("editPOO1") ? 2 : 0);
    w.show();
    QWidget* c = w.settingWidget(name.toStdString());
    // The port list and the command buttons are not in the settings table, so they are looked up
    // by object name.
    if (!c)
        c = w.findChild<QWidget*>(name);
    QVERIFY(c);
    if (onLabel)
        c = w.settingLabel(findSetting(name.toStdString()));
    QVERIFY(c);
    QCOMPARE(shownTooltip(c), tooltip);
}

void TestMainWindow::ringingFocusOrder() {
    TfHlavny w;
    // All 64 entries get a text because Tab passes over disabled ones; with an empty list there
    // would be nothing to walk through.
    for (int k = 1; k <= 64; ++k)
        w.settings().setText("editPOV1_" + std::to_string(k), std::to_string(k));
    w.show();
    w.activateWindow();
    // Keyboard focus exists only in an active window. Until then focusWidget() can be null and
    // setFocus() is merely remembered.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.settingWidget("editPOV1_1")->setFocus();
    QCOMPARE(QApplication::focusWidget(), w.settingWidget("editPOV1_1"));
    for (int k = 2; k <= 64; ++k) {
        // The key goes to whichever widget has the focus, so the walk follows the real tab order.
        // It has to run down the columns, from 22 to 23 and from 44 to 45, and not across the
        // rows.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("editPOV1_%1").arg(k));
    }
}

void TestMainWindow::sendHasFocusAtOpen() {
    TfHlavny w;
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // The cast gives both sides of QCOMPARE the same pointer type.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.btnOdoslat));
}

// Each row gives the text twice: shown while the field still has the focus, and afterLeaving once
// it has lost it. A value above the maximum is put right on leaving or by an arrow key, not while
// it is being typed.
void TestMainWindow::spinKeys_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("keys"); // characters; "v" and "^" stand for the Down and Up keys
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("afterLeaving");
    QTest::addColumn<int>("beeps");
    QTest::newRow("999 clamps to 255") << "SpinCASRELE1"
                                       << ""
                                       << "999"
                                       << "999"
                                       << "255" << 0;
    QTest::newRow("down on 0 stays 0") << "SpinCASRELE1"
                                       << "0"
                                       << "v"
                                       << "0"
                                       << "0" << 0;
    QTest::newRow("up steps") << "spinINTERVAL"
                              << "0"
                              << "^^"
                              << "2"
                              << "2" << 0;
    QTest::newRow("up on the maximum") << "spinCas"
                                       << "23"
                                       << "^"
                                       << "23"
                                       << "23" << 0;
    // Down from 99 goes to the maximum of 23 and not to 98: the step is taken first and its result
    // then brought into range.
    QTest::newRow("down from above the maximum") << "spinCas"
                                                 << "99"
                                                 << "v"
                                                 << "23"
                                                 << "23" << 0;
    QTest::newRow("minus beeps") << "spinCas"
                                 << "5"
                                 << "-"
                                 << "5"
                                 << "5" << 1;
    QTest::newRow("full stop beeps") << "SpinCASRELE2"
                                     << "5"
                                     << "."
                                     << "5"
                                     << "5" << 1;
    // Each refused character beeps by itself: a, the blank and b make three.
    QTest::newRow("letters and blank beep") << "spinINTERVAL"
                                            << "1"
                                            << "a b"
                                            << "1"
                                            << "1" << 3;
    QTest::newRow("Enter beeps") << "spinINTERVAL"
                                 << "7"
                                 << "\r"
                                 << "7"
                                 << "7" << 1;
    // This field takes two characters. The third is dropped without a beep, unlike a character of
    // the wrong kind.
    QTest::newRow("typing limit") << "spinCas"
                                  << ""
                                  << "123"
                                  << "12"
                                  << "12" << 0;
    // Leaving an empty field does not turn it into "0".
    QTest::newRow("empty stays empty") << "SpinCASRELE2"
                                       << ""
                                       << ""
                                       << ""
                                       << "" << 0;
    // A text that is not a number, which a write through the model can put there, has no value to
    // bring into range, so leaving keeps it.
    QTest::newRow("a word stays") << "spinINTERVAL"
                                  << "abc"
                                  << ""
                                  << "abc"
                                  << "abc" << 0;
    // For a step such a text counts as 0, so Up gives 1.
    QTest::newRow("a word steps from 0") << "spinINTERVAL"
                                         << "abc"
                                         << "^"
                                         << "1"
                                         << "1" << 0;
}

void TestMainWindow::spinKeys() {
    QFETCH(QString, name);
    QFETCH(QString, start);
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    QFETCH(QString, afterLeaving);
    QFETCH(int, beeps);
    int beeped = 0;
    SpinField::setBeepHook([&] { ++beeped; });
    TfHlavny w;
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // A field on a page behind the front one cannot take the focus. The last character of the name
    // picks the page: SpinCASRELE2 is on the second one, and other names leave the first in front.
    w.PageControl2->setCurrentIndex(name.endsWith('2') ? 1 : 0);
    w.settings().setText(name.toStdString(), start.toStdString());
    auto* spin = static_cast<SpinField*>(w.settingWidget(name.toStdString()));
    spin->setFocus();
    spin->selectAll();
    QTest::keyClick(spin, Qt::Key_End); // type after the start text
    for (QChar k : keys) {
        if (k == 'v')
            QTest::keyClick(spin, Qt::Key_Down);
        else if (k == '^')
            QTest::keyClick(spin, Qt::Key_Up);
        else if (k == '\r')
            QTest::keyClick(spin, Qt::Key_Return);
        else
            QTest::keyClicks(spin, QString(k));
    }
    QCOMPARE(spin->text(), shown);
    // The model follows every key, so it holds the same value out of range, such as "999", as long
    // as the field has the focus.
    QCOMPARE(QString::fromStdString(w.settings().text(name.toStdString())), shown);
    // Losing the focus to another widget brings the value into range, and the model must receive
    // the corrected text as well.
    w.btnOdoslat->setFocus(); // leave the field
    QCOMPARE(spin->text(), afterLeaving);
    QCOMPARE(QString::fromStdString(w.settings().text(name.toStdString())), afterLeaving);
    // Counted after leaving, so a beep caused by the correction itself would show up too.
    QCOMPARE(beeped, beeps);
    SpinField::setBeepHook({});
}

void TestMainWindow::spinArrowButtons() {
    TfHlavny w;
    w.show();
    auto* spin = static_cast<SpinField*>(w.settingWidget("SpinCASRELE1"));
    // Both points lie 4 pixels inside the right edge, one near the top and one near the bottom,
    // where the arrows are. Moving or narrowing the arrows in the field can make these clicks
    // miss.
    const QPoint up(spin->width() - 4, 4);
    const QPoint down(spin->width() - 4, spin->height() - 4);
    // From the starting "0", Down changes nothing, two clicks on Up give 2, and Down then gives 1.
    QTest::mouseClick(spin, Qt::LeftButton, {}, down);
    QCOMPARE(w.settings().text("SpinCASRELE1"), std::string("0"));
    QTest::mouseClick(spin, Qt::LeftButton, {}, up);
    QTest::mouseClick(spin, Qt::LeftButton, {}, up);
    QCOMPARE(w.settings().text("SpinCASRELE1"), std::string("2"));
    QTest::mouseClick(spin, Qt::LeftButton, {}, down);
    QCOMPARE(w.settings().text("SpinCASRELE1"), std::string("1"));
}

void TestMainWindow::spinKeepsTextWhenWindowDeactivates() {
    TfHlavny w;
    auto* spin = w.settingWidget("SpinCASRELE1");
    w.settings().setText("SpinCASRELE1", "999");
    // With this reason the window as a whole has lost the focus and the user has not left the
    // field, so "999" must survive a switch to another program and back.
    QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(spin, &away);
    QCOMPARE(w.settings().text("SpinCASRELE1"), std::string("999"));
    // Tab does leave the field, and the same text now becomes 255.
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(spin, &leave);
    QCOMPARE(w.settings().text("SpinCASRELE1"), std::string("255"));
}

void TestMainWindow::clearButton() {
    TfHlavny w;
    Settings& s = w.settings();
    for (int k = 1; k <= 8; ++k)
        s.setText("editTCZSSMS_" + std::to_string(k), "5");
    s.setText("editTCV1_1", "1");
    s.setText("memoSMSV1", "on");
    // Not a number, so a Clear that merely brought values into range would leave it; the field has
    // to return to "0".
    s.setText("spinCas", "x");
    s.setText("MemoDTMFZAP2", "123");
    // Both pairs are taken out of their starting state in different ways: the first has its second
    // button checked, the other has none checked at all.
    s.setChecked("rbVST1_2", true);
    s.setChecked("rbVST2_1", false);
    test::AnsweringBoxes boxes;
    // The edits above count as unsaved changes, so the click leads to a question first. The answer
    // has to be in place before it.
    boxes.answers = {Answer::Discard}; // "Save changes to Untitled?"
    QTest::mouseClick(w.btnVycistit, Qt::LeftButton);
    for (int k = 1; k <= 8; ++k) {
        QWidget* c = w.settingWidget("editTCZSSMS_" + std::to_string(k));
        QCOMPARE(textOf(c), QString());
        // Back to the starting state, with the first entry open and the other seven closed.
        QCOMPARE(c->isEnabled(), k == 1);
    }
    QCOMPARE(textOf(w.settingWidget("memoSMSV1")), QString());
    // Grey after Clear, where initialStates finds the same text white.
    QCOMPARE(baseOf(w.settingWidget("memoSMSV1")), Grey);
    QCOMPARE(textOf(w.settingWidget("spinCas")), QStringLiteral("0"));
    QCOMPARE(textOf(w.settingWidget("MemoDTMFZAP2")), QString());
    QVERIFY(static_cast<QRadioButton*>(w.settingWidget("rbVST1_1"))->isChecked());
    QVERIFY(!static_cast<QRadioButton*>(w.settingWidget("rbVST1_2"))->isChecked());
    QVERIFY(static_cast<QRadioButton*>(w.settingWidget("rbVST2_1"))->isChecked());
}

// The keys are the letters marked with & in the captions that commandButtons_data lists, such as L
// in "C&lear" and E in "S&end". A new caption may need a new key here.
void TestMainWindow::altShortcuts_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::newRow("clear") << "btnVycistit" << int(Qt::Key_L);
    QTest::newRow("save") << "btnUlozit" << int(Qt::Key_S);
    QTest::newRow("open") << "btnOtvorit" << int(Qt::Key_O);
    QTest::newRow("read") << "btnNacitat" << int(Qt::Key_R);
    QTest::newRow("send") << "btnOdoslat" << int(Qt::Key_E);
}

void TestMainWindow::altShortcuts() {
    QFETCH(QString, button);
    QFETCH(int, key);
    TfHlavny w;
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.settingWidget("editTCV1_1")->setFocus(); // a shortcut works from anywhere in the window
    // Nothing runs the event loop between this key and the checks below, so the button is still
    // down when they look at it. All push buttons are checked, so a letter that pressed a second
    // one would fail.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::AltModifier);
    // The shortcut presses the button at once (its release, and so the click, follow on Qt's timer).
    for (auto* b : w.findChildren<QPushButton*>())
        QCOMPARE(b->isDown(), b->objectName() == button);
}

void TestMainWindow::radioPairs() {
    TfHlavny w;
    auto* open = static_cast<QRadioButton*>(w.settingWidget("rbVST1_1"));
    auto* close = static_cast<QRadioButton*>(w.settingWidget("rbVST1_2"));
    // Radio buttons to screen readers too.
    for (QRadioButton* b : {open, close})
        QCOMPARE(QAccessible::queryAccessibleInterface(b)->role(), QAccessible::RadioButton);
    QTest::mouseClick(close, Qt::LeftButton);
    QVERIFY(close->isChecked());
    QVERIFY(!open->isChecked());
    // The model holds the two buttons as separate settings, so one click has to change both.
    QVERIFY(w.settings().isChecked("rbVST1_2"));
    QVERIFY(!w.settings().isChecked("rbVST1_1"));
    QTest::mouseClick(close, Qt::LeftButton); // a checked button stays checked
    QVERIFY(close->isChecked());
    QVERIFY(w.settings().isChecked("rbVST1_2"));
    // A file can leave both unchecked; the window shows that.
    w.settings().setChecked("rbVST1_2", false);
    // Qt refuses to uncheck the checked button of an exclusive group with a plain
    // setChecked(false), so showing this state takes more than that call in the window's refresh.
    QVERIFY(!open->isChecked());
    QVERIFY(!close->isChecked());
    QVERIFY(static_cast<QRadioButton*>(w.settingWidget("rbVST2_1"))->isChecked());
}

// These settings have widgets that the user cannot see or reach, yet they take part in the model
// like the others.
void TestMainWindow::hiddenSettings() {
    TfHlavny w;
    w.show();
    for (const char* name : {"spinKREDIT", "MemoDTMFZAP1", "MemoDTMFVYP1", "MemoDTMFZAP2", "MemoDTMFVYP2"}) {
        QWidget* c = w.settingWidget(name);
        QVERIFY2(c, name);
        // isVisibleTo() leaves the state of the window itself out of the answer.
        QVERIFY2(!c->isVisibleTo(&w), name);
        // Without this, Tab or a click could put the focus on a field.
        QCOMPARE(c->focusPolicy(), Qt::NoFocus);
        // A hidden widget still has to follow the model, and its value must not be changed on the
        // way.
        w.settings().setText(name, "7");
        QCOMPARE(textOf(c), QStringLiteral("7"));
        QCOMPARE(w.settings().text(name), std::string("7"));
    }
    QVERIFY(!w.settingWidget("spinKREDIT")->isEnabled());
    for (const QString& caption : {QStringLiteral("Upozornenie na"), QString::fromUtf8("kredit nižší ako"),
                                   QString::fromUtf8("(€)")}) {
        // The label must exist and be hidden. Without this flag a missing or reworded label would
        // pass, because the check inside the loop would never run.
        bool found = false;
        for (QLabel* label : w.GroupBox4->findChildren<QLabel*>()) {
            if (label->text() == caption) {
                found = true;
                QVERIFY(!label->isVisibleTo(&w));
            }
        }
        QVERIFY2(found, qPrintable(caption));
    }
}

void TestMainWindow::commandButtons_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("points"); // the size against the window's 8 point
    QTest::addColumn<QColor>("colour");
    QTest::newRow("read") << "btnNacitat"
                          << "&Read" << 11 << QColor(175, 105, 1);
    QTest::newRow("send") << "btnOdoslat"
                          << "S&end" << 11 << QColor(255, 0, 128);
    QTest::newRow("open") << "btnOtvorit"
                          << "&Open" << 8 << QColor(0, 128, 255);
    QTest::newRow("save") << "btnUlozit"
                          << "&Save" << 8 << QColor(58, 110, 165);
    QTest::newRow("clear") << "btnVycistit"
                           << "C&lear" << 8 << QColor(0, 128, 128);
}

void TestMainWindow::commandButtons() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(int, points);
    QFETCH(QColor, colour);
    TfHlavny w;
    auto* b = w.findChild<QPushButton*>(name);
    QVERIFY(b);
    QCOMPARE(b->text(), caption);
    QVERIFY(b->font().bold());
    // In the window's own font, bold, the transfer buttons as 11 point stands to 8.
    QCOMPARE(b->font().family(), w.font().family());
    // Works with the ratio and not with fixed sizes, since the window's font can differ between
    // systems: with a window font of 9 point a transfer button needs 9 * 11 / 8 = 12.375. The
    // tolerance allows for rounding in the font size.
    QVERIFY(qAbs(b->font().pointSizeF() - w.font().pointSizeF() * points / 8.0) < 0.01);
    QCOMPARE(b->palette().color(QPalette::ButtonText), colour);
    // The five buttons are of one size, each large enough for its caption.
    QCOMPARE(b->size(), w.btnNacitat->size());
    QVERIFY(b->width() >= b->sizeHint().width() && b->height() >= b->sizeHint().height());
}

// Supplies a main() that creates the QApplication and runs the slots. The class is declared in a
// .cpp file, so the output of moc has to be included below it, under the name of this source file.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
