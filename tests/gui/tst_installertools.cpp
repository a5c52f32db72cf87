// SPDX-License-Identifier: GPL-3.0-or-later
// The window's installer tools, offscreen: several numbers pasted into an entry, the lists exported
// and imported through the "More..." menu, comparing with the demo dialer without touching the
// form, taking the dialer's values, and the sheet.
#include "app/InstallerTools.h"
#include "app/NumberEdit.h"
#include "app/TfHlavny.h"
#include "app/TfNacitat.h"
#include "app/TfOdoslat.h"
#include "app/TransferFlow.h"
#include "files/SaveFile.h"
#include "sim/DemoPort.h"
#include "support/AnsweringDialogs.h"
#include "support/ModalKeys.h"
#include "support/ProgrammerWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace tarnel;
using namespace tarnel::test;

// QTest keeps data columns as QVariant values, so Answer must be a registered metatype before
// addColumn<Answer> and QFETCH(Answer, ...) in the spreadsheet test can use it.
Q_DECLARE_METATYPE(tarnel::Answer)

namespace {

// The boxes shown, and the file dialogs answered.
struct Messages : AnsweringBoxes {
    // Tests that use this double declare it before their Programmer. Locals are destroyed in
    // reverse order, so the window goes first, while its boxes are still being answered here.
    Messages() {
        // Questions, such as the one about unsaved changes, are left out of texts. An empty texts
        // therefore means that no warning, error or other notice came up, not that no box was
        // shown.
        onAsk = [this](const Message& m) {
            if (m.icon != QMessageBox::Question)
                texts << m.text;
        };
        // Answers the boxes for which a test has queued nothing in answers, so that an unexpected
        // question does not stop the run.
        otherwise = &AnsweringBoxes::goOn;
    }
    QStringList texts;
    AnsweringFileDialogs files;
};

struct Programmer {
    // Shows the window first, then adds the demo port at the end of the list and selects it by
    // that position: with two ports already listed, it becomes index 2. Every send, read and
    // compare in these tests then goes to the simulated dialer.
    Programmer() {
        showWithTransferDialogs(window);
        window.comboPort->addItem(QString::fromLatin1(DemoPortName));
        window.comboPort->setCurrentIndex(window.comboPort->count() - 1);
    }
    InstallerTools& tools() { return *window.installerTools(); }
    TfHlavny window;
};

// Reads a list from position 1 up to its first empty entry, so numbers behind a gap do not appear:
// "1", "", "3" gives just "1". The length is tested before the text, which keeps the index within
// the list.
std::vector<std::string> listOf(const Settings& s, ListId list) {
    std::vector<std::string> out;
    for (int k = 1; k <= numberList(list).length && !s.text(numberEntryIndex(list, k)).empty(); ++k)
        out.push_back(s.text(numberEntryIndex(list, k)));
    return out;
}

// The status hour sent to the demo dialer as 7 (the real boxes, no question before the send), then
// changed to 9 in the form: one difference for Compare to show. False when the send failed.
bool sendThenChangeTheHour(Programmer& p) {
    p.window.settings().setText("spinCas", "7");
    {
        // Lives only for the send. It must be gone before the caller opens the compare box,
        // because the tests using this helper press keys in the real one.
        AnsweringBoxes quiet;
        quiet.otherwise = &AnsweringBoxes::goOn;
        p.window.btnOdoslatClick();
    }
    p.window.settings().setText("spinCas", "9");
    // The outcome is optional: a transfer that left none compares unequal to Completed, and gives
    // false just as a failed one does.
    return p.window.fOdoslat->outcome() == std::optional(TransferOutcome::Completed);
}

} // namespace

// Most tests fill the form through Settings, run one tool through Programmer::tools(), then check
// the model and the recorded boxes. The compare tests first send the form to the demo dialer, so
// the dialer holds known values, and then change the form to create differences. That dialer is
// shared by every window in the process.
class TestInstallerTools : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        TransferFlow::rememberVerify(false); // verify after sending has tests of its own (tst_verify_window)
    }
    // QTest calls this before each test function and again before each data row. Without the
    // reset, values sent by one test would still be in the shared dialer when the next one
    // compares or reads.
    void init() {
        DemoPort::sharedDialer().setOptions(SimOptions{0, {}});
        DemoPort::sharedDialer().setMemory({});
    }
    void menuHoldsTheTools();
    void pasteSeveralNumbers_data();
    void pasteSeveralNumbers();
    void exportThenImport();
    void badImportChangesNothing();
    void spreadsheetWarningsBeforeImport_data();
    void spreadsheetWarningsBeforeImport();
    void compareLeavesTheFormAlone();
    void takeTheDialersValues();
    void enterOrEscapeInCompareTakesNothing_data();
    void enterOrEscapeInCompareTakesNothing();
    void tabReachesTheCompareButtons();
    void printToPdf_data();
    void printToPdf();
    void exportStartsInTheOpenFilesFolder();
};

void TestInstallerTools::menuHoldsTheTools() {
    Programmer p;
    // The button is found by its object name. A missing one gives null, which the next check tests
    // before asking whether it is visible.
    QToolButton* more = p.window.findChild<QToolButton*>(QStringLiteral("btnMore"));
    QVERIFY(more && more->isVisible());
    QStringList texts;
    for (QAction* a : more->menu()->actions())
        if (!a->isSeparator())
            texts << a->text().section(QLatin1Char('\t'), 0, 0); // without the shortcut
    QCOMPARE(texts,
             (QStringList{"&Export lists...", "&Import lists...", "&Compare with dialer...", "&Print..."}));
    // In the command row beside the port list, clear of it and of the five buttons.
    const auto inWindow = [&p](QWidget* c) { return QRect(c->mapTo(&p.window, QPoint(0, 0)), c->size()); };
    // Both rectangles are in window coordinates, so they can be compared whatever the parents of
    // the two controls. The centres may lie up to two pixels apart.
    QVERIFY(qAbs(inWindow(more).center().y() - inWindow(p.window.comboPort).center().y()) <= 2);
    QVERIFY(inWindow(more).left() > inWindow(p.window.comboPort).right());
    QVERIFY(!inWindow(more).intersects(inWindow(p.window.btnVycistit)));
}

void TestInstallerTools::pasteSeveralNumbers_data() {
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<QString>("message"); // empty: none
    // The line break after 222 must not count as a third, empty number.
    QTest::newRow("column of a sheet") << "111\r\n222\r\n" << QStringList{"111", "222"} << QString();
    // The bad middle line leaves no gap: 222 moves up to position 2. The message column is only a
    // fragment, looked for inside the text of the box.
    QTest::newRow("bad one reported")
        << "111\nabc\n222" << QStringList{"111", "222"} << "'abc': characters other";
    // With one number the second field must stay empty. The test gets that expectation from
    // list.value(1), which yields an empty string past the end of the list.
    QTest::newRow("one number pastes as typing") << "+421" << QStringList{"+421"} << QString();
}

void TestInstallerTools::pasteSeveralNumbers() {
    QFETCH(QString, clipboard);
    QFETCH(QStringList, list);
    QFETCH(QString, message);
    Messages messages;
    Programmer p;
    auto* edit = qobject_cast<NumberEdit*>(p.window.settingWidget("editPZS2_1"));
    QVERIFY(edit);
    // The paste goes through the real Ctrl+V key handling of the entry rather than a direct call,
    // so both the clipboard and the focus have to be set first.
    edit->setFocus();
    QApplication::clipboard()->setText(clipboard);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QStringList got;
    for (const std::string& n : listOf(p.window.settings(), ListId::PZS2))
        got << QString::fromStdString(n);
    QCOMPARE(got, list);
    // The window shows what the model holds.
    QCOMPARE(qobject_cast<NumberEdit*>(p.window.settingWidget("editPZS2_2"))->text(), list.value(1));
    if (message.isEmpty()) {
        QCOMPARE(messages.texts, QStringList());
    } else {
        QCOMPARE(messages.texts.size(), 1);
        QVERIFY2(messages.texts[0].contains(message), qPrintable(messages.texts[0]));
    }
}

void TestInstallerTools::exportThenImport() {
    Messages messages;
    QTemporaryDir dir;
    Programmer p;
    Settings& s = p.window.settings();
    // The plus sign and the leading zeros show whether numbers make the round trip as text: read
    // as integers, they would come back as 421905 and 42.
    s.setText("editPOV2_1", "+421905");
    s.setText("editPOV2_2", "0042");
    const QString csv = dir.filePath("lists.csv");
    messages.files.names.push_back(csv);
    p.tools().exportLists();
    QVERIFY(QFile::exists(csv));
    // Both edits have to be undone by the import: the emptied entry gets its number back, and the
    // 5 disappears because TCV1 was empty when the file was written.
    s.setText("editPOV2_1", "");
    s.setText("editTCV1_1", "5");
    messages.files.names.push_back(csv);
    p.tools().importLists();
    QCOMPARE(messages.texts, QStringList());
    QCOMPARE(listOf(s, ListId::POV2), (std::vector<std::string>{"+421905", "0042"}));
    QVERIFY(listOf(s, ListId::TCV1).empty()); // every list is in the exported file
    // With two numbers imported, the third entry is the next one to fill, so the import must leave
    // it enabled.
    QVERIFY(p.window.settingWidget("editPOV2_3")->isEnabled());
}

void TestInstallerTools::badImportChangesNothing() {
    Messages messages;
    QTemporaryDir dir;
    Programmer p;
    Settings& s = p.window.settings();
    s.setText("editPOV1_1", "1");
    const QString csv = dir.filePath("bad.csv");
    // The result of write is false on success, hence the negation. The second line is valid and
    // would put 2 in position 1, so a form that still holds 1 proves that good rows are not
    // applied when another is bad. In the third line "editPOV1_,2," takes 12 characters, which
    // puts the x at column 13.
    QVERIFY(!SaveFile::write(csv, "list,position,number\neditPOV1_,1,2\neditPOV1_,2,x\n"));
    messages.files.names.push_back(csv);
    p.tools().importLists();
    QCOMPARE(s.text("editPOV1_1"), std::string("1"));
    QCOMPARE(messages.texts.size(), 1);
    QVERIFY2(messages.texts[0].contains("1 bad row; nothing was changed") &&
                 messages.texts[0].contains("line 3, column 13: number 'x'"),
             qPrintable(messages.texts[0]));
}

void TestInstallerTools::spreadsheetWarningsBeforeImport_data() {
    QTest::addColumn<Answer>("answer");
    QTest::newRow("Cancel") << Answer::Cancel;
    QTest::newRow("OK") << Answer::Ok;
}

// Numbers a spreadsheet stripped of their + and zeros are shown before anything changes; Cancel
// keeps the form, OK imports the file as it is.
void TestInstallerTools::spreadsheetWarningsBeforeImport() {
    QFETCH(Answer, answer);
    Messages messages;
    QTemporaryDir dir;
    Programmer p;
    Settings& s = p.window.settings();
    // The warnings come from comparing the file with these values, so the form must hold the full
    // numbers before the import.
    s.setText("editPOV2_1", "+421905");
    s.setText("editPOV2_2", "0042");
    const QString csv = dir.filePath("plain.csv");
    QVERIFY(!SaveFile::write(csv, "list;position;number\r\neditPOV2_;1;421905\r\neditPOV2_;2;42\r\n"));
    messages.files.names.push_back(csv);
    // Answers the first box only, the warning. The question that follows an OK falls to the
    // otherwise rule.
    messages.answers = {answer};
    p.tools().importLists();
    QCOMPARE(messages.messageTexts().size(), 1); // then, after OK, the unsaved-changes question
    const Message& box = messages.shown[0];
    QCOMPARE(box.icon, QMessageBox::Warning);
    QCOMPARE(box.buttons, (std::vector<Answer>{Answer::Ok, Answer::Cancel}));
    // Enter and Escape both mean Cancel, so a stray key cannot replace the full numbers with the
    // stripped ones.
    QCOMPARE(box.defaultAnswer, Answer::Cancel);
    QCOMPARE(box.escapeAnswer, Answer::Cancel);
    QVERIFY2(
        box.text.contains(
            "line 2: editPOV2_ position 1: 421905 is the form's +421905 without its leading +") &&
            box.text.contains("line 3: editPOV2_ position 2: 42 is the form's 0042 without its leading 00"),
        qPrintable(box.text));
    QCOMPARE(listOf(s, ListId::POV2), answer == Answer::Ok ? (std::vector<std::string>{"421905", "42"})
                                                           : (std::vector<std::string>{"+421905", "0042"}));
}

void TestInstallerTools::compareLeavesTheFormAlone() {
    Messages messages;
    Programmer p;
    Settings& s = p.window.settings();
    s.setText("editTCV1_1", "0905");
    s.setText("spinCas", "7");
    p.window.btnOdoslatClick();
    QCOMPARE(p.window.fOdoslat->outcome(), std::optional(TransferOutcome::Completed));
    // Changed after the send, so the dialer still holds 7 and an empty second TCV1 entry. Those
    // are the two expected rows, form value before dialer value: "2|" and "9|7". editTCV1_1 is
    // equal on both sides and is not listed.
    s.setText("spinCas", "9");
    s.setText("editTCV1_2", "2");
    messages.answers = {Answer::Close};
    p.tools().compareWithDialer();
    QCOMPARE(messages.shown.size(), std::size_t(1));
    const Message& compared = messages.shown[0];
    const int rows = static_cast<int>(compared.rows.size());
    QStringList cells;
    for (const QStringList& row : compared.rows)
        cells << row.value(1) + "|" + row.value(2);
    messages.texts.clear();
    QCOMPARE(messages.texts, QStringList());
    QCOMPARE(rows, 2);
    QCOMPARE(cells, (QStringList{"2|", "9|7"}));
    QCOMPARE(s.text("spinCas"), std::string("9"));
    QCOMPARE(s.text("editTCV1_2"), std::string("2"));
    // The window's link has its port back: a Read after the compare still works.
    p.window.btnNacitatClick();
    QCOMPARE(p.window.fNacitat->outcome(), std::optional(TransferOutcome::Completed));
    // The read replaces the form's 9 with the 7 sent earlier, which also shows that the compare
    // left the dialer's memory as it was.
    QCOMPARE(s.text("spinCas"), std::string("7"));
}

void TestInstallerTools::takeTheDialersValues() {
    Messages messages;
    Programmer p;
    Settings& s = p.window.settings();
    for (int k = 1; k <= 5; ++k)
        s.setText(numberEntryIndex(ListId::POV1, k), std::to_string(k));
    s.setText("memoSMSZAP1", "ON");
    s.setChecked("rbVST1_2", true);
    p.window.btnOdoslatClick();
    // Emptying the first entry makes listOf return nothing for POV1, although positions 2 to 5 are
    // still filled. The full list at the end therefore depends on the dialer's 1 coming back.
    s.setText("editPOV1_1", "");
    s.setChecked("rbVST1_1", true);
    s.setText("MemoDTMFZAP1", "77"); // not in the dialer: stays
    messages.answers = {Answer::TakeDialerValues};
    p.tools().compareWithDialer();
    QCOMPARE(messages.texts.size(), 1);
    messages.texts.clear();
    QCOMPARE(listOf(s, ListId::POV1), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    QCOMPARE(s.text("memoSMSZAP1"), std::string("ON"));
    QVERIFY(s.isChecked("rbVST1_2") && !s.isChecked("rbVST1_1"));
    QCOMPARE(s.text("MemoDTMFZAP1"), std::string("77"));
}

void TestInstallerTools::enterOrEscapeInCompareTakesNothing_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
}

// The real compare box, no double: Enter and Escape close it and take nothing.
void TestInstallerTools::enterOrEscapeInCompareTakesNothing() {
    QFETCH(int, key);
    Programmer p;
    Settings& s = p.window.settings();
    QVERIFY(sendThenChangeTheHour(p));
    QString title;
    // Armed before the compare, because compareWithDialer does not return until its modal box
    // closes. The two names are the transfer dialogs, which open on the way and must not receive
    // the key.
    std::unique_ptr<QTimer> press(pressInNextModal(Qt::Key(key), &title, {"fOdoslat", "fNacitat"}));
    p.tools().compareWithDialer();
    // Confirms that the key reached the compare box and not some other modal window. Taking the
    // dialer's values would have turned the 9 into 7.
    QCOMPARE(title, QStringLiteral("Compare with dialer"));
    QCOMPARE(s.text("spinCas"), std::string("9"));
}

// Tab leaves the list of differences for the buttons, so the keyboard reaches "Take the dialer's
// values" (the arrow keys move within the list).
void TestInstallerTools::tabReachesTheCompareButtons() {
    Programmer p;
    Settings& s = p.window.settings();
    QVERIFY(sendThenChangeTheHour(p));
    s.setText("spinINTERVAL", "3"); // two rows: more cells than one Tab passes
    QStringList focused;
    QTimer timer;
    // Runs inside the modal loop of compareWithDialer, polling until the active modal window is
    // neither transfer dialog and has a focus widget.
    connect(&timer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal->objectName() == QLatin1String("fOdoslat") ||
            modal->objectName() == QLatin1String("fNacitat") || !modal->focusWidget())
            return; // not yet shown with its focus given
        // Stopped before any key is sent, so that a later tick cannot send the sequence again.
        timer.stop();
        // The keys go to the widget the dialog gives the focus, as in a real dialog.
        auto at = [modal] { return modal->focusWidget() ? modal->focusWidget() : modal; };
        for (int i = 0; i < 2; ++i) {
            QTest::keyClick(at(), Qt::Key_Tab);
            auto* button = qobject_cast<QPushButton*>(modal->focusWidget());
            focused << (button ? button->text() : QStringLiteral("(not a button)"));
        }
        // Closes the box without taking anything. Without it the modal loop would go on and
        // compareWithDialer would never return.
        QTest::keyClick(at(), Qt::Key_Escape);
    });
    timer.start(20);
    p.tools().compareWithDialer();
    // Must come before the indexing below: the list is empty if the compare box never appeared.
    QCOMPARE(focused.size(), 2);
    QCOMPARE(focused[0], answerText(Answer::TakeDialerValues));
    QVERIFY2(focused[1] != QLatin1String("(not a button)"), qPrintable(focused.join(QLatin1Char(','))));
    QCOMPARE(s.text("spinCas"), std::string("9"));
}

void TestInstallerTools::printToPdf_data() {
    QTest::addColumn<bool>("opened");
    QTest::addColumn<bool>("edited");
    QTest::addColumn<QString>("fileLine");
    QTest::newRow("untitled") << false << false << "File: (not saved)";
    QTest::newRow("as saved") << true << false << "File: site.tnl";
    // The sheet of an edited form must not pass for the file's.
    QTest::newRow("edited") << true << true << "File: site.tnl (changes not saved)";
}

void TestInstallerTools::printToPdf() {
    QFETCH(bool, opened);
    QFETCH(bool, edited);
    QFETCH(QString, fileLine);
    Messages messages;
    QTemporaryDir dir;
    QVERIFY(!SaveFile::write(dir.filePath("site.tnl"), "[TCV]\r\neditTCV1_1=1\r\n"));
    Programmer p;
    if (opened)
        p.window.openFile(dir.filePath("site.tnl"));
    if (edited) {
        auto* field = p.window.findChild<QLineEdit*>("editTCV1_1");
        QVERIFY(field);
        // Typed through the widget, as a user would edit, so that the window counts the form as
        // changed since the file was opened.
        QTest::keyClicks(field, "2");
    }
    const QString pdf = dir.filePath("sheet.pdf");
    messages.files.pdf = pdf;
    p.tools().printSheet();
    QCOMPARE(messages.files.printDialogs, 1);
    QCOMPARE(messages.texts, QStringList());
    QFile f(pdf);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.readAll().startsWith("%PDF"));
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // Skips only the text check of this row. The print dialog, the absence of messages and the PDF
    // signature have already been verified.
    if (pdftotext.isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    QProcess text;
    text.start(pdftotext, {pdf, QStringLiteral("-")});
    QVERIFY(text.waitForFinished());
    const QStringList lines = QString::fromUtf8(text.readAllStandardOutput()).split(QLatin1Char('\n'));
    // Matches a whole line, so "File: site.tnl" does not pass when the sheet says "File: site.tnl
    // (changes not saved)". The first four lines are shown on failure.
    QVERIFY2(lines.contains(fileLine), qPrintable(lines.mid(0, 4).join(QLatin1String(" | "))));
}

void TestInstallerTools::exportStartsInTheOpenFilesFolder() {
    Messages messages;
    QTemporaryDir dir;
    QVERIFY(!SaveFile::write(dir.filePath("site.tnl"), "[TCV]\r\neditTCV1_1=1\r\n"));
    Programmer p;
    p.window.openFile(dir.filePath("site.tnl"));
    // An empty name cancels the dialog. The request is still recorded, which is all this test
    // needs, and no list is exported.
    messages.files.names = {QString()};
    p.tools().exportLists();
    QCOMPARE(messages.files.requests.size(), std::size_t(1));
    QVERIFY(messages.files.requests[0].save);
    // Compared as QDir objects rather than strings, so two spellings of the same folder count as
    // equal.
    QCOMPARE(QDir(messages.files.requests[0].folder), QDir(dir.path()));
}

QTEST_MAIN(TestInstallerTools)
#include "tst_installertools.moc"
