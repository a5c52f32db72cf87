// SPDX-License-Identifier: GPL-3.0-or-later
// The field widgets at their edge to the form model: every way the shown text changes reaches the
// model and the model holds what the field shows; a text keeps every byte the user did not change;
// pastes and drops are filtered and cut like typing; the editing keys work in the SMS texts; a spin
// field tells a screen reader its number and range. Runs offscreen and, as a second test, on X11.
#include "app/NumberEdit.h"
#include "app/PageControl.h"
#include "app/SpinField.h"
#include "app/TextMemo.h"
#include "app/TfHlavny.h"
#include "files/DisplayText.h"
#include "form/Clear.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <memory>

using namespace tarnel;

namespace {

bool g_noXServer = false; // asked for X11 with no display to be had

QString shownText(QWidget* w) {
    if (auto* memo = qobject_cast<TextMemo*>(w))
        return memo->text();
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->text();
    if (auto* spin = qobject_cast<SpinField*>(w))
        return spin->text();
    return {};
}

QLineEdit* lineEditOf(QWidget* w) {
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit;
    return w->findChild<QLineEdit*>();
}

// The window shown and active with the page of `name` in front and the field focused.
struct Window {
    TfHlavny w;
    explicit Window(const char* name = nullptr) {
        w.show();
        w.activateWindow();
        if (!QTest::qWaitForWindowActive(&w))
            qWarning("window not active");
        if (name)
            focus(name);
    }
    QWidget* field(const std::string& name) { return w.settingWidget(name); }
    QString model(const std::string& name) { return toDisplayText(w.settings().text(name)); }
    QWidget* focus(const std::string& name) {
        const bool second = name.back() == '2' || name.find("2_") != std::string::npos;
        w.PageControl1->setCurrentIndex(second ? 1 : 0);
        w.PageControl2->setCurrentIndex(second ? 1 : 0);
        w.PageControl3->setCurrentIndex(name.rfind("editPOO", 0) == 0 ? (second ? 3 : 2) : (second ? 1 : 0));
        QWidget* f = field(name);
        f->setFocus(Qt::OtherFocusReason);
        return f;
    }
};

void moveToEnd(QWidget* w) {
    if (auto* memo = qobject_cast<TextMemo*>(w)) {
        memo->moveCursor(QTextCursor::End);
        return;
    }
    lineEditOf(w)->end(false);
}

// Ctrl+letter as the keyboard sends it: the key code, the Control modifier and the control character.
void ctrlKey(QWidget* w, Qt::Key key, Qt::KeyboardModifiers more = Qt::NoModifier) {
    const QString text = (key >= Qt::Key_A && key <= Qt::Key_Z && !(more & Qt::ShiftModifier))
                             ? QString(QChar(char16_t(key - Qt::Key_A + 1)))
                             : QString();
    QTest::sendKeyEvent(QTest::Click, w, key, text, Qt::ControlModifier | more);
}

// Opens the field's context menu and chooses the entry `caption` ("Paste", "Undo", "Delete"). A
// menu run by exec() is served from the event loop.
void chooseFromContextMenu(QWidget* w, const QString& caption) {
    bool chosen = false;
    auto choose = [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* a : menu->actions()) {
            if (a->text().section(u'\t', 0, 0).remove(u'&') == caption) {
                a->trigger();
                chosen = true;
                break;
            }
        }
        menu->close();
    };
    QTimer::singleShot(0, w, choose);
    QWidget* target = qobject_cast<TextMemo*>(w) ? static_cast<TextMemo*>(w)->viewport() : w;
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(4, 4), target->mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(target, &event);
    QTRY_VERIFY(chosen);
}

void dropText(QWidget* w, const QString& text) {
    QWidget* target = qobject_cast<TextMemo*>(w) ? static_cast<TextMemo*>(w)->viewport() : w;
    QMimeData data;
    data.setText(text);
    const QPointF at(target->width() - 3, target->height() - 3); // after the last character
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

// X11 pastes its selection where the middle button is released.
void middleClickPaste(QWidget* w, const QString& text) {
    QApplication::clipboard()->setText(text, QClipboard::Selection);
    QWidget* target = qobject_cast<TextMemo*>(w) ? static_cast<TextMemo*>(w)->viewport() : lineEditOf(w);
    QTest::mouseClick(target, Qt::MiddleButton, {}, QPoint(target->width() - 3, target->height() - 3));
}

} // namespace

class TestFieldEditing : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void textKeepsItsBytes_data();
    void textKeepsItsBytes();
    void textLineBreaksAsShown();
    void textLimitCountsEveryByte();

    void everyChangeReachesModel_data();
    void everyChangeReachesModel();

    void undoBringsBackWhatWasThere_data();
    void undoBringsBackWhatWasThere();

    void pasteFilteredAndCut_data();
    void pasteFilteredAndCut();
    void typingAndPasteLimits_data();
    void typingAndPasteLimits();

    void textEditingKeys();
    void textCtrlTabMovesOn_data();
    void textCtrlTabMovesOn();

    void spinFieldValueForScreenReader_data();
    void spinFieldValueForScreenReader();
    void spinFieldScreenReaderSetsValue();
    void spinFieldScreenReaderEditsText();

    void spinFieldHintFitsItsText_data();
    void spinFieldHintFitsItsText();

    void cleanupTestCase();

private:
    std::unique_ptr<Window> m_window; // one window for the many rows of the limit test
};

void TestFieldEditing::initTestCase() {
    if (g_noXServer)
        QSKIP("no X server for the xcb platform");
    // The offscreen platform cannot raise the tooltip or menu window and says so each time.
    static QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
            if (!message.contains(QStringLiteral("does not support raise()")))
                previous(type, context, message);
        });
}

void TestFieldEditing::cleanupTestCase() {
    m_window.reset();
}

void TestFieldEditing::init() {
    QApplication::clipboard()->clear();
}

// ---- a text keeps every byte ----

void TestFieldEditing::textKeepsItsBytes_data() {
    QTest::addColumn<QString>("edit"); // what the user does at the end of the text
    QTest::addColumn<QString>("expectedEnd");
    QTest::newRow("one typed character") << "type"
                                         << "D!";
    QTest::newRow("Backspace") << "backspace"
                               << "";
    QTest::newRow("paste") << "paste"
                           << "Dxy";
    QTest::newRow("paste by the menu") << "menu paste"
                                       << "Dxy";
    QTest::newRow("drop") << "drop"
                          << "Dxy";
    QTest::newRow("typed and undone") << "undo"
                                      << "D";
}

void TestFieldEditing::textKeepsItsBytes() {
    // A text as Open leaves it: CR LF between lines, a lone CR and a no-break space (0xA0).
    QFETCH(QString, edit);
    QFETCH(QString, expectedEnd);
    const std::string bytes = "ON\r\nNOW\rA\xA0"
                              "D";
    for (const char* name : {"memoSMSV1", "memoSMSZAP2"}) {
        Window win(name);
        win.w.settings().setText(name, bytes);
        auto* memo = static_cast<TextMemo*>(win.field(name));
        QCOMPARE(memo->text(), toDisplayText(bytes));
        moveToEnd(memo);
        QApplication::clipboard()->setText(QStringLiteral("xy"));
        if (edit == "type") {
            QTest::keyClicks(memo, QStringLiteral("!"));
        } else if (edit == "backspace") {
            QTest::keyClick(memo, Qt::Key_Backspace);
        } else if (edit == "paste") {
            ctrlKey(memo, Qt::Key_V);
        } else if (edit == "menu paste") {
            chooseFromContextMenu(memo, QStringLiteral("Paste"));
        } else if (edit == "drop") {
            dropText(memo, QStringLiteral("xy"));
        } else if (edit == "undo") {
            QTest::keyClicks(memo, QStringLiteral("zz"));
            ctrlKey(memo, Qt::Key_Z);
        }
        const std::string expected = "ON\r\nNOW\rA\xA0" + fromDisplayText(expectedEnd);
        QCOMPARE(win.w.settings().text(name), expected);
        QCOMPARE(memo->text(), toDisplayText(expected));
    }
}

void TestFieldEditing::textLineBreaksAsShown() {
    // CR LF is one line break on screen: one Backspace takes both bytes; a lone CR or LF is one
    // visible character of its own. Copying gives the bytes.
    Window win("memoSMSNV1");
    auto* memo = static_cast<TextMemo*>(win.field("memoSMSNV1"));
    win.w.settings().setText("memoSMSNV1", "a\r\nb\nc\rd");
    QCOMPARE(memo->document()->lineCount() > 0, true);
    QTextCursor c = memo->textCursor();
    c.setPosition(2); // after the line break
    memo->setTextCursor(c);
    QTest::keyClick(memo, Qt::Key_Backspace);
    QCOMPARE(win.w.settings().text("memoSMSNV1"), std::string("ab\nc\rd"));
    c.setPosition(3); // after the lone LF
    memo->setTextCursor(c);
    QTest::keyClick(memo, Qt::Key_Backspace);
    QCOMPARE(win.w.settings().text("memoSMSNV1"), std::string("abc\rd"));

    win.w.settings().setText("memoSMSNV1", "x\r\ny\xA0z");
    memo->selectAll();
    ctrlKey(memo, Qt::Key_C);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("x\r\ny") + QChar(0xA0) + QStringLiteral("z"));
}

void TestFieldEditing::textLimitCountsEveryByte() {
    // 125 bytes, a CR LF among them: two more characters reach the 127-byte limit.
    Window win("memoSMSVYP1");
    auto* memo = static_cast<TextMemo*>(win.field("memoSMSVYP1"));
    const std::string start = std::string(60, 'a') + "\r\n" + std::string(63, 'b');
    win.w.settings().setText("memoSMSVYP1", start);
    moveToEnd(memo);
    QTest::keyClicks(memo, QStringLiteral("xyz"));
    QCOMPARE(win.w.settings().text("memoSMSVYP1"), start + "xy");
    QTest::keyClick(memo, Qt::Key_Backspace);
    QApplication::clipboard()->setText(QStringLiteral("123"));
    ctrlKey(memo, Qt::Key_V);
    QCOMPARE(win.w.settings().text("memoSMSVYP1"), start + "x1");
}

// ---- every change of the shown text reaches the model ----

void TestFieldEditing::everyChangeReachesModel_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("start"); // the model's text first
    QTest::addColumn<QString>("typed"); // then typed at its end
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("shown"); // what the field then shows; "*" where the platform decides
    const struct {
        const char* name;
        const char* start;
        const char* typed;
    } fields[] = {{"spinCas", "", "17"},     {"SpinCASRELE2", "", "255"}, {"editTCV1_1", "", "0905"},
                  {"editPOO2_1", "", "+42"}, {"memoSMSV2", "", "Alarm"},  {"memoSMSVYP1", "", "Off"}};
    for (const auto& f : fields) {
        const bool spin = QByteArray(f.name).startsWith("spin") || QByteArray(f.name).startsWith("Spin");
        auto row = [&](const char* action, const QString& shown) {
            QTest::addRow("%s %s", f.name, action) << f.name << f.start << f.typed << action << shown;
        };
        // Ctrl+U empties the line where the platform binds it (X11); either way the model follows.
        row("ctrl+u", QStringLiteral("*"));
        row("select all, Delete", QString());
        row("select all, Backspace", QString());
        row("undo", QString());
        row("undo, redo by Ctrl+Shift+Z", QString::fromLatin1(f.typed));
        row("undo, redo by Ctrl+Y", QString::fromLatin1(f.typed));
        row("select all, cut", QString());
        row("menu select all, delete", QString());
        row("menu undo", QString());
        row("clear()", QString());
        if (spin)
            row("step up, undo", QString::fromLatin1(f.typed));
    }
}

void TestFieldEditing::everyChangeReachesModel() {
    QFETCH(QString, name);
    QFETCH(QString, start);
    QFETCH(QString, typed);
    QFETCH(QString, action);
    QFETCH(QString, shown);
    Window win;
    const std::string n = name.toStdString();
    win.w.settings().setText(n, start.toStdString());
    QWidget* f = win.focus(n);
    QTest::keyClicks(f, typed);
    QCOMPARE(win.model(n), typed);
    QLineEdit* line = qobject_cast<TextMemo*>(f) ? nullptr : lineEditOf(f);
    auto* memo = qobject_cast<TextMemo*>(f);
    auto selectAll = [&] { ctrlKey(f, Qt::Key_A); };
    if (action == "ctrl+u") {
        ctrlKey(f, Qt::Key_U);
        if (QGuiApplication::platformName() == QLatin1String("xcb") && line)
            QCOMPARE(shownText(f), QString());
    } else if (action == "select all, Delete") {
        selectAll();
        QTest::keyClick(f, Qt::Key_Delete);
    } else if (action == "select all, Backspace") {
        selectAll();
        QTest::keyClick(f, Qt::Key_Backspace);
    } else if (action == "undo") {
        ctrlKey(f, Qt::Key_Z);
    } else if (action == "undo, redo by Ctrl+Shift+Z") {
        ctrlKey(f, Qt::Key_Z);
        QCOMPARE(win.model(n), QString());
        ctrlKey(f, Qt::Key_Z, Qt::ShiftModifier);
    } else if (action == "undo, redo by Ctrl+Y") {
        ctrlKey(f, Qt::Key_Z);
        QCOMPARE(win.model(n), QString());
        ctrlKey(f, Qt::Key_Y);
    } else if (action == "select all, cut") {
        selectAll();
        ctrlKey(f, Qt::Key_X);
        QCOMPARE(QApplication::clipboard()->text(), typed);
    } else if (action == "menu select all, delete") {
        if (memo)
            memo->selectAll();
        else
            line->selectAll();
        chooseFromContextMenu(f, QStringLiteral("Delete"));
    } else if (action == "menu undo") {
        chooseFromContextMenu(f, QStringLiteral("Undo"));
    } else if (action == "clear()") {
        if (memo)
            memo->clear();
        else if (auto* spin = qobject_cast<SpinField*>(f))
            spin->clear();
        else
            line->clear();
    } else if (action == "step up, undo") {
        QTest::keyClick(f, Qt::Key_Down);
        QTest::keyClick(f, Qt::Key_Up);
        ctrlKey(f, Qt::Key_Z);
    }
    if (shown != "*")
        QCOMPARE(shownText(f), shown);
    QCOMPARE(win.model(n), shownText(f));
    // Leaving the field changes nothing more than the spin field's clamp.
    win.w.btnOdoslat->setFocus();
    QCOMPARE(win.model(n), shownText(f));
}

void TestFieldEditing::undoBringsBackWhatWasThere_data() {
    // A text from a file that typing could not give (over the limit, characters the filter drops):
    // undoing the user's Backspace brings every character back, unfiltered and uncut.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("afterBackspace");
    QTest::newRow("number entry, a minus sign") << "editTCV2_1"
                                                << "+421-"
                                                << "+421";
    QTest::newRow("number entry, over the limit") << "editPOV1_1"
                                                  << "1234567890123456-7"
                                                  << "1234567890123456-";
    QTest::newRow("spin field, a word") << "spinINTERVAL"
                                        << "a.b"
                                        << "a.";
    QTest::newRow("spin field, over the limit") << "spinCas"
                                                << "0999"
                                                << "099";
    QTest::newRow("text, national letters and CR LF")
        << "memoSMSNV2" << QString::fromUtf8("Ž\r\nť") << QString::fromUtf8("Ž\r\n");
}

void TestFieldEditing::undoBringsBackWhatWasThere() {
    QFETCH(QString, name);
    QFETCH(QString, start);
    QFETCH(QString, afterBackspace);
    Window win;
    const std::string n = name.toStdString();
    win.w.settings().setText(n, fromDisplayText(start));
    QWidget* f = win.focus(n);
    moveToEnd(f);
    QTest::keyClick(f, Qt::Key_Backspace);
    QCOMPARE(win.model(n), afterBackspace);
    ctrlKey(f, Qt::Key_Z);
    QCOMPARE(shownText(f), start);
    QCOMPARE(win.model(n), start);
    ctrlKey(f, Qt::Key_Y);
    QCOMPARE(win.model(n), afterBackspace);
}

// ---- paste and drop: filtered and cut like typing ----

void TestFieldEditing::pasteFilteredAndCut_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("beeps");
    const struct {
        const char* label;
        const char* name;
        const char* start;
        QString pasted;
        const char* expected;
        int beeps;
    } cases[] = {
        // One number: several lines or a spreadsheet row fill the list's entries instead.
        {"number: digits and + only", "editTCV1_1", "", QString::fromUtf8("+421 (900) 12-34 ž"),
         "+4219001234", 0},
        {"number: cut to 14", "editPOO1_1", "12", QStringLiteral("345678901234567890"), "12345678901234", 0},
        {"number: filtered, then cut", "editPZS2_1", "", QStringLiteral("1-2-3-4-5-6-7-8-9-0-1-2-3-4-5-6"),
         "12345678901234", 0},
        {"number: over-long file text takes nothing", "editTCZSSMS_1", "123456789012345", QStringLiteral("9"),
         "123456789012345", 0},
        {"text: 32..127 only", "memoSMSV1", "A",
         QString::fromUtf8("la\r\nrm\tž~") + QChar(0x7F) + QChar(0xA0), "Alarm~\x7f", 0},
        {"text: cut to 127", "memoSMSZAP1", "", QString(130, QChar(u'p')), nullptr, 0},
        {"spin: cut to 2", "spinCas", "", QStringLiteral("012345"), "01", 0},
        {"spin: digits only, a beep", "SpinCASRELE1", "", QStringLiteral("1a2 "), "12", 1},
        {"spin: full takes nothing", "spinINTERVAL", "180", QStringLiteral("5"), "180", 0},
    };
    for (const auto& c : cases) {
        const bool memo = QByteArray(c.name).startsWith("memo");
        const bool spin = !memo && !QByteArray(c.name).startsWith("edit");
        const QString expected =
            c.expected ? QString::fromLatin1(c.expected) : QString(127, QChar(u'p')); // the one long row
        QStringList ways = {QStringLiteral("Ctrl+V"), QStringLiteral("Shift+Insert"), QStringLiteral("menu"),
                            QStringLiteral("paste()")};
        if (!spin) // a spin field takes no drops
            ways << QStringLiteral("drop");
        if (QGuiApplication::clipboard()->supportsSelection()) // X11: the selection, by the middle button
            ways << QStringLiteral("middle click");
        for (const QString& how : ways)
            QTest::addRow("%s, %s", c.label, qPrintable(how))
                << c.name << c.start << c.pasted << how << expected << c.beeps;
    }
}

void TestFieldEditing::pasteFilteredAndCut() {
    QFETCH(QString, name);
    QFETCH(QString, start);
    QFETCH(QString, pasted);
    QFETCH(QString, how);
    QFETCH(QString, expected);
    QFETCH(int, beeps);
    int beeped = 0;
    SpinField::setBeepHook([&] { ++beeped; });
    Window win;
    const std::string n = name.toStdString();
    win.w.settings().setText(n, start.toStdString());
    QWidget* f = win.focus(n);
    moveToEnd(f);
    QApplication::clipboard()->setText(pasted);
    if (how == "Ctrl+V")
        ctrlKey(f, Qt::Key_V);
    else if (how == "Shift+Insert")
        QTest::keyClick(f, Qt::Key_Insert, Qt::ShiftModifier);
    else if (how == "menu")
        chooseFromContextMenu(f, QStringLiteral("Paste"));
    else if (how == "paste()")
        qobject_cast<TextMemo*>(f) ? static_cast<TextMemo*>(f)->paste() : lineEditOf(f)->paste();
    else if (how == "drop")
        dropText(f, pasted);
    else if (how == "middle click")
        middleClickPaste(f, pasted);
    SpinField::setBeepHook({});
    QCOMPARE(shownText(f), expected);
    QCOMPARE(win.model(n), expected);
    QCOMPARE(beeped, beeps);
}

void TestFieldEditing::typingAndPasteLimits_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("limit");
    QTest::addColumn<bool>("paste");
    auto rows = [](const QString& name, int limit) {
        for (bool paste : {false, true})
            QTest::addRow("%s %s", qPrintable(name), paste ? "paste" : "typing") << name << limit << paste;
    };
    const char* lists[][2] = {{"editTCV1_", "8"},  {"editTCV2_", "8"},    {"editPZS1_", "8"},
                              {"editPZS2_", "8"},  {"editTCZSSMS_", "8"}, {"editPOV1_", "64"},
                              {"editPOV2_", "64"}, {"editPOO1_", "8"},    {"editPOO2_", "8"}};
    for (const auto& list : lists)
        for (int k = 1; k <= atoi(list[1]); ++k)
            rows(QStringLiteral("%1%2").arg(QLatin1String(list[0])).arg(k), 14);
    for (const char* memo : {"memoSMSV1", "memoSMSV2", "memoSMSNV1", "memoSMSNV2", "memoSMSZAP1",
                             "memoSMSZAP2", "memoSMSVYP1", "memoSMSVYP2"})
        rows(QLatin1String(memo), 127);
    rows(QStringLiteral("spinINTERVAL"), 3);
    rows(QStringLiteral("spinCas"), 2);
    rows(QStringLiteral("SpinCASRELE1"), 3);
    rows(QStringLiteral("SpinCASRELE2"), 3);
}

void TestFieldEditing::typingAndPasteLimits() {
    // Every visible field takes its limit and not one character more, typed or pasted, and when full
    // it takes what replaces a selection.
    QFETCH(QString, name);
    QFETCH(int, limit);
    QFETCH(bool, paste);
    if (!m_window)
        m_window = std::make_unique<Window>();
    Window* win = m_window.get();
    const std::string n = name.toStdString();
    // The list entries before this one hold a number, so this one is open.
    const auto underscore = n.rfind('_');
    if (underscore != std::string::npos)
        for (int k = 1; k < std::stoi(n.substr(underscore + 1)); ++k)
            win->w.settings().setText(n.substr(0, underscore + 1) + std::to_string(k), "1");
    win->w.settings().setText(n, "");
    QWidget* f = win->focus(n);
    QVERIFY(f->isEnabled());
    const QString more(limit + 3, QChar(u'1'));
    if (paste) {
        QApplication::clipboard()->setText(more);
        ctrlKey(f, Qt::Key_V);
    } else {
        QTest::keyClicks(f, more);
    }
    QCOMPARE(shownText(f), more.left(limit));
    QCOMPARE(win->model(n), more.left(limit));
    ctrlKey(f, Qt::Key_A);
    if (paste) {
        QApplication::clipboard()->setText(QStringLiteral("2"));
        ctrlKey(f, Qt::Key_V);
    } else {
        QTest::keyClicks(f, QStringLiteral("2"));
    }
    QCOMPARE(win->model(n), QStringLiteral("2"));
    if (paste) { // and a paste the field does not see coming (a program's)
        ctrlKey(f, Qt::Key_A);
        QApplication::clipboard()->setText(more);
        qobject_cast<TextMemo*>(f) ? static_cast<TextMemo*>(f)->paste() : lineEditOf(f)->paste();
        QCOMPARE(win->model(n), more.left(limit));
    }
    clearSettings(
        win->w.settings()); // the form only: Clear's question about unsaved work is not under test here
}

// ---- editing keys in the SMS texts ----

void TestFieldEditing::textEditingKeys() {
    Window win("memoSMSZAP1");
    QWidget* memo = win.field("memoSMSZAP1");
    QTest::keyClicks(memo, QStringLiteral("Relay ON"));
    ctrlKey(memo, Qt::Key_A);
    ctrlKey(memo, Qt::Key_C);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Relay ON"));
    ctrlKey(memo, Qt::Key_X);
    QCOMPARE(win.model("memoSMSZAP1"), QString());
    ctrlKey(memo, Qt::Key_V);
    QCOMPARE(win.model("memoSMSZAP1"), QStringLiteral("Relay ON"));
    ctrlKey(memo, Qt::Key_Z);
    QCOMPARE(win.model("memoSMSZAP1"), QString());
    ctrlKey(memo, Qt::Key_Z, Qt::ShiftModifier);
    QCOMPARE(win.model("memoSMSZAP1"), QStringLiteral("Relay ON"));
    ctrlKey(memo, Qt::Key_Z);
    ctrlKey(memo, Qt::Key_Y);
    QCOMPARE(win.model("memoSMSZAP1"), QStringLiteral("Relay ON"));
    ctrlKey(memo, Qt::Key_End);
    ctrlKey(memo, Qt::Key_V);
    QCOMPARE(win.model("memoSMSZAP1"), QStringLiteral("Relay ONRelay ON"));
    // Select all, then typing replaces; Ctrl with a letter that is no command types nothing.
    ctrlKey(memo, Qt::Key_A);
    QTest::keyClicks(memo, QStringLiteral("Z"));
    ctrlKey(memo, Qt::Key_B);
    ctrlKey(memo, Qt::Key_G);
    QCOMPARE(win.model("memoSMSZAP1"), QStringLiteral("Z"));
    ctrlKey(memo, Qt::Key_A);
    QTest::keyClick(memo, Qt::Key_Delete);
    QCOMPARE(win.model("memoSMSZAP1"), QString());
}

// Tab and Shift+Tab move on and back; Ctrl+Tab and Ctrl+Shift+Tab switch the page around the text,
// as from a number entry; no tab goes into the text.
void TestFieldEditing::textCtrlTabMovesOn_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("pages");
    QTest::newRow("an input's text") << "memoSMSV1"
                                     << "PageControl1";
    QTest::newRow("an output's text") << "memoSMSVYP2"
                                      << "PageControl2";
    QTest::newRow("a number entry") << "editTCV1_1"
                                    << "PageControl1";
}

void TestFieldEditing::textCtrlTabMovesOn() {
    QFETCH(QString, name);
    QFETCH(QString, pages);
    Window win(qPrintable(name));
    QWidget* field = win.field(name.toStdString());
    auto* control = win.w.findChild<PageControl*>(pages);
    QVERIFY(control);
    const int front = control->currentIndex();
    QTest::keyClick(field, Qt::Key_Tab);
    QWidget* afterTab = QApplication::focusWidget();
    QVERIFY(afterTab && afterTab != field);
    QTest::keyClick(afterTab, Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), field);
    QTest::keyClick(field, Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(control->currentIndex(), (front + 1) % control->count());
    QVERIFY(QApplication::focusWidget() && QApplication::focusWidget()->isVisible());
    win.focus(name.toStdString());
    QTest::keyClick(field, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(control->currentIndex(), (front + control->count() - 1) % control->count());
    QCOMPARE(win.model(name.toStdString()), QString()); // no tab went into the text
}

// ---- screen reader ----

void TestFieldEditing::spinFieldValueForScreenReader_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("maximum");
    QTest::newRow("a number") << "spinCas"
                              << "17" << QVariant(17) << 23;
    QTest::newRow("zero") << "spinINTERVAL"
                          << "0" << QVariant(0) << 180;
    QTest::newRow("above the maximum, not yet left") << "SpinCASRELE1"
                                                     << "999" << QVariant(999) << 255;
    QTest::newRow("leading zero") << "SpinCASRELE2"
                                  << "07" << QVariant(7) << 255;
    QTest::newRow("empty: no value") << "spinCas"
                                     << "" << QVariant() << 23;
    QTest::newRow("a word: no value") << "spinINTERVAL"
                                      << "abc" << QVariant() << 180;
    QTest::newRow("hidden credit field") << "spinKREDIT"
                                         << "5" << QVariant(5) << 9;
}

void TestFieldEditing::spinFieldValueForScreenReader() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QVariant, value);
    QFETCH(int, maximum);
    TfHlavny w;
    w.settings().setText(name.toStdString(), text.toStdString());
    QAccessibleInterface* spin = QAccessible::queryAccessibleInterface(w.settingWidget(name.toStdString()));
    QVERIFY(spin);
    QCOMPARE(spin->role(), QAccessible::SpinBox);
    QAccessibleValueInterface* v = spin->valueInterface();
    QVERIFY(v);
    QCOMPARE(v->currentValue().isValid(), value.isValid());
    if (value.isValid())
        QCOMPARE(v->currentValue().toLongLong(), value.toLongLong());
    QCOMPARE(v->minimumValue().toInt(), 0);
    QCOMPARE(v->maximumValue().toInt(), maximum);
    QCOMPARE(v->minimumStepSize().toInt(), 1);
    QCOMPARE(spin->text(QAccessible::Value), text);
    QCOMPARE(spin->text(QAccessible::Name), w.settingWidget(name.toStdString())->accessibleName());
    // Its text as a plain spin box gives it, for a screen reader to read as the user types.
    QAccessibleTextInterface* t = spin->textInterface();
    QVERIFY(t);
    QCOMPARE(t->characterCount(), int(text.size()));
    QCOMPARE(t->text(0, t->characterCount()), text);
    QVERIFY(spin->editableTextInterface());
}

// Text put in over the editable-text interface passes the typing filter as typed text does.
void TestFieldEditing::spinFieldScreenReaderEditsText() {
    Window win("spinCas");
    QAccessibleInterface* spin = QAccessible::queryAccessibleInterface(win.field("spinCas"));
    QAccessibleEditableTextInterface* e = spin->editableTextInterface();
    QVERIFY(e);
    e->replaceText(0, spin->textInterface()->characterCount(), QStringLiteral("12"));
    QCOMPARE(win.model("spinCas"), QStringLiteral("12"));
}

void TestFieldEditing::spinFieldScreenReaderSetsValue() {
    Window win("SpinCASRELE1");
    QWidget* f = win.field("SpinCASRELE1");
    QAccessibleValueInterface* v = QAccessible::queryAccessibleInterface(f)->valueInterface();
    v->setCurrentValue(42);
    QCOMPARE(win.model("SpinCASRELE1"), QStringLiteral("42"));
    v->setCurrentValue(300);
    QCOMPARE(win.model("SpinCASRELE1"), QStringLiteral("255"));
    v->setCurrentValue(-4);
    QCOMPARE(win.model("SpinCASRELE1"), QStringLiteral("0"));
    QTest::keyClick(f, Qt::Key_Up);
    QCOMPARE(v->currentValue().toInt(), 1);
}

// ---- size ----

void TestFieldEditing::spinFieldHintFitsItsText_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("limit");
    for (const auto& [family, size] : {std::pair{"DejaVu Sans", 8}, std::pair{"DejaVu Sans", 14},
                                       std::pair{"DejaVu Serif", 12}, std::pair{"Liberation Sans", 11}})
        for (const auto& [name, limit] : {std::pair{"spinINTERVAL", 3}, std::pair{"spinCas", 2},
                                          std::pair{"SpinCASRELE1", 3}, std::pair{"spinKREDIT", 1}})
            QTest::addRow("%s %d pt, %s", family, size, name) << family << size << name << limit;
}

void TestFieldEditing::spinFieldHintFitsItsText() {
    // A layout that gives a spin field its size hint shows its widest text whole.
    QFETCH(QString, family);
    QFETCH(int, pointSize);
    QFETCH(QString, name);
    QFETCH(int, limit);
    TfHlavny w;
    auto* placed = static_cast<SpinField*>(w.settingWidget(name.toStdString()));
    QCOMPARE(placed->typingLimit(), limit);
    // On its own, so that the new size reaches the line edit at once.
    auto spin = std::make_unique<SpinField>(limit, placed->maximum());
    spin->setFont(QFont(family, pointSize));
    spin->resize(spin->sizeHint());
    spin->show();
    QCOMPARE(spin->minimumSizeHint(), spin->sizeHint());
    QLineEdit* edit = lineEditOf(spin.get());
    const QFontMetrics metrics(edit->font());
    int widest = 0;
    for (const QString& text :
         {QString(limit, QChar(u'0')), QString(limit, QChar(u'8')), QString(limit, QChar(u'4'))})
        widest = std::max(widest, metrics.horizontalAdvance(text));
    const int room =
        edit->contentsRect().width() - edit->textMargins().left() - edit->textMargins().right() - 4;
    QVERIFY2(room >= widest, qPrintable(QStringLiteral("room %1, text %2").arg(room).arg(widest)));
    QVERIFY(spin->sizeHint().height() >= edit->sizeHint().height());
}

int main(int argc, char** argv) {
    // The same tests run on X11 as a second ctest entry; without an X server they are skipped.
    if (qgetenv("QT_QPA_PLATFORM") == "xcb" && qEnvironmentVariableIsEmpty("DISPLAY")) {
        g_noXServer = true;
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    TestFieldEditing test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_fieldediting.moc"
