// SPDX-License-Identifier: GPL-3.0-or-later
// The two transfer dialogs' look at start-up, and their place over the main window.
#include "app/TfHlavny.h"
#include "app/TfNacitat.h"
#include "app/TfOdoslat.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace tarnel;

// Checks the two transfer dialogs as widgets, without running a transfer: captions, fixed size,
// gauge colours, cancelling, window buttons and place over the main window. Each test builds its
// own TfHlavny and gives it to the dialog as parent, since that is the window the dialog is
// centred on and, in look, the one that lends the transfer machine. Tests of the place on screen,
// of text widths and of painted pixels wait until the dialog is exposed. The font and the palette
// belong to the whole application, so the tests that change them put the former one back at their
// end.
class TestProgressDialogs : public QObject {
    Q_OBJECT

private slots:
    void look_data();
    void look();
    void cancelOnlyWhileShown();
    void fitsItsTexts_data();
    void fitsItsTexts();
    void noTitleBarButtons();
    void neverMinimized();
    void centredOnTheMainWindow();
    void percentageReadableInADarkPalette();
};

// Qt Test runs look once for each row. The last two columns are what the dialog must take over
// from its machine: a gauge up to 251 with a 500 ms timer for sending, up to 257 with 250 ms for
// reading.
void TestProgressDialogs::look_data() {
    QTest::addColumn<bool>("send");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("interval");
    QTest::newRow("send") << true << "Send data to dialer" << 251 << 500;
    QTest::newRow("read") << false << "Read data from dialer" << 257 << 250;
}

void TestProgressDialogs::look() {
    QFETCH(bool, send);
    QFETCH(QString, caption);
    QFETCH(int, maximum);
    QFETCH(int, interval);
    TfHlavny main;
    // Both branches of the conditional need one type, so the first is cast to the base class and
    // the second converts to it. The dialog is on the heap with main as parent, so main deletes it
    // when the function is left, after a failed check too.
    ProgressDialog* d = send ? static_cast<ProgressDialog*>(new TfOdoslat(&main)) : new TfNacitat(&main);
    // The gauge's scale and the poll interval are its machine's.
    d->setMachine(send ? static_cast<TransferMachine*>(&main.link().writeTransfer())
                       : &main.link().readTransfer());
    QCOMPARE(d->objectName(), send ? QStringLiteral("fOdoslat") : QStringLiteral("fNacitat"));
    QCOMPARE(d->windowTitle(), caption);
    QVERIFY(d->isHidden());
    // A fixed size: the room its contents need (fitsItsTexts).
    QCOMPARE(d->minimumSize(), d->maximumSize());
    // Equal limits leave nothing to resize, and the dialog must already have that size before it
    // is first shown.
    QCOMPARE(d->size(), d->minimumSize());
    const Qt::WindowFlags flags = d->windowFlags();
    // The masked value is non-zero as soon as one of the four hints is set, so the negation
    // demands that none is.
    QVERIFY(!(flags & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                       Qt::WindowMaximizeButtonHint | Qt::WindowSystemMenuHint)));
    QCOMPARE(d->Gauge1->maximum(), maximum);
    QCOMPARE(d->Gauge1->value(), 0);
    QVERIFY(d->Gauge1->width() >= 225 && d->Gauge1->height() >= 20);
    // Compared with a constant, so the bar's colour may not follow the desktop's highlight colour.
    QCOMPARE(d->Gauge1->palette().color(QPalette::Highlight), QColor(0, 0, 128));
    QCOMPARE(d->btnStorno->text(), QStringLiteral("Cancel"));
    QCOMPARE(d->Label1->objectName(), QStringLiteral("Label1"));
    QCOMPARE(d->timerStart->interval(), interval);
    // Being given a machine sets the interval but must not start the polling.
    QVERIFY(!d->timerStart->isActive());
    d->setMachine(nullptr); // only its place is looked at below, with no transfer

    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d));
    const QPoint offset = d->frameGeometry().center() - main.frameGeometry().center();
    // manhattanLength is |dx| + |dy|: a centre 12 to the right and 9 down gives 21 and passes, 20
    // and 15 gives 35 and fails.
    QVERIFY2(offset.manhattanLength() <= 30, "centred on the main window");
    d->hide();
}

// Escape has to follow the Cancel button: with btnStorno hidden the key leaves the dialog open,
// with it shown the same key closes it as Rejected, just as a click does.
void TestProgressDialogs::cancelOnlyWhileShown() {
    TfHlavny main;
    TfOdoslat d(&main);
    d.show();
    d.btnStorno->hide(); // as while blocks are going out
    QTest::keyClick(&d, Qt::Key_Escape);
    QVERIFY(d.isVisible());
    d.btnStorno->show();
    QTest::keyClick(&d, Qt::Key_Escape);
    QVERIFY(!d.isVisible());
    QCOMPARE(d.result(), int(QDialog::Rejected));

    // The same object is shown again, so a dialog that was cancelled once must still open and
    // cancel a second time.
    d.show();
    QTest::mouseClick(d.btnStorno, Qt::LeftButton);
    QVERIFY(!d.isVisible());
    QCOMPARE(d.result(), int(QDialog::Rejected));
}

// 0 means the font the application already has; fitsItsTexts sets a font only for a value above 0.
void TestProgressDialogs::fitsItsTexts_data() {
    QTest::addColumn<int>("points");
    QTest::newRow("system font") << 0;
    QTest::newRow("14 point") << 14;
}

void TestProgressDialogs::fitsItsTexts() {
    QFETCH(int, points);
    const QFont before = QApplication::font();
    if (points > 0) {
        QFont f = before;
        f.setPointSize(points);
        // Set before the windows are built, so that the dialog is laid out with this font from the
        // start.
        QApplication::setFont(f);
    }
    TfHlavny main;
    TfOdoslat d(&main);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    for (const char* status :
         {"Waiting for answer...", "Sending data to dialer...", "Reading data from dialer..."}) {
        d.setStatus(status);
        // Lets layout work queued by the new text finish before the label is measured.
        QCoreApplication::processEvents();
        QVERIFY2(d.Label1->fontMetrics().horizontalAdvance(d.Label1->text()) <=
                     d.Label1->contentsRect().width(),
                 status);
    }
    // Status, gauge and Cancel one under another inside the dialog, Cancel's caption in full;
    // hiding Cancel leaves the dialog's size alone.
    const QSize size = d.size();
    // bottom() is the last row inside a rectangle, so a label at y 10 with height 20 ends at 29
    // and a gauge starting at 30 passes, while one starting at 29 overlaps and fails.
    QVERIFY(d.Label1->geometry().bottom() < d.Gauge1->mapTo(&d, QPoint(0, 0)).y());
    QVERIFY(d.Gauge1->geometry().bottom() < d.btnStorno->geometry().top());
    QVERIFY(d.rect().contains(QRect(d.btnStorno->mapTo(&d, QPoint(0, 0)), d.btnStorno->size())));
    QVERIFY(d.btnStorno->width() >= d.btnStorno->sizeHint().width());
    d.setCancelVisible(false);
    QCoreApplication::processEvents();
    QCOMPARE(d.size(), size);
    d.hide();
    QApplication::setFont(before);
}

void TestProgressDialogs::noTitleBarButtons() {
    TfHlavny main;
    TfNacitat d(&main);
    const Qt::WindowFlags flags = d.windowFlags();
    QVERIFY(!(flags & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                       Qt::WindowMaximizeButtonHint | Qt::WindowSystemMenuHint)));
    // Only a dialog that draws its own title has a child of this name; elsewhere the search must
    // give null, as the other branch checks.
    auto* caption = d.findChild<QLabel*>(QStringLiteral("caption"));
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        // X11 window managers put their buttons on any frame: the dialog has none and draws its caption.
        QVERIFY(flags & Qt::FramelessWindowHint);
        QVERIFY(caption);
        QCOMPARE(caption->text(), QStringLiteral("Read data from dialer"));
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QVERIFY(caption->isVisible());
        // The caption's geometry is relative to its parent, so the label's top is mapped to that
        // same parent before the two are compared.
        QVERIFY(caption->geometry().bottom() < d.Label1->mapTo(caption->parentWidget(), QPoint(0, 0)).y());
    } else {
        QVERIFY(!(flags & Qt::FramelessWindowHint));
        QVERIFY(flags & Qt::WindowTitleHint);
        QVERIFY(!caption);
    }
}

void TestProgressDialogs::neverMinimized() {
    TfHlavny main;
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    TfOdoslat d(&main);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    // The minimized bit is added to the present state, as a window manager's minimize would do it,
    // since the dialog offers no button for it.
    d.setWindowState(d.windowState() | Qt::WindowMinimized);
    // The dialog has to undo the state itself; the wait keeps events running meanwhile, so the
    // undoing may come later than the call. The main window must not be minimized along with it.
    QVERIFY(QTest::qWaitFor([&] { return !d.isMinimized(); }));
    QVERIFY(d.isVisible());
    QVERIFY(!main.isMinimized());
    d.hide();
}

// Wherever the main window stands, each time the dialog shows.
void TestProgressDialogs::centredOnTheMainWindow() {
    TfHlavny main;
    main.resize(600, 400);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    TfOdoslat send(&main);
    // The second position is the telling one: a dialog centred only at its first show would still
    // stand over the old place, 120 + 80 = 200 away, far over the 10 allowed.
    for (const QPoint at : {QPoint(30, 40), QPoint(150, 120)}) {
        main.move(at);
        // A window manager may carry out the move later, so the dialog is shown only once the new
        // position is reported.
        QTRY_COMPARE(main.pos(), at);
        send.show();
        QVERIFY(QTest::qWaitForWindowExposed(&send));
        QVERIFY2((send.frameGeometry().center() - main.frameGeometry().center()).manhattanLength() <= 10,
                 qPrintable(QStringLiteral("%1,%2 %3x%4 on %5,%6 %7x%8")
                                .arg(send.frameGeometry().x())
                                .arg(send.frameGeometry().y())
                                .arg(send.frameGeometry().width())
                                .arg(send.frameGeometry().height())
                                .arg(main.frameGeometry().x())
                                .arg(main.frameGeometry().y())
                                .arg(main.frameGeometry().width())
                                .arg(main.frameGeometry().height())));
        send.hide();
    }
}

// The percentage on the white part of the gauge is dark there, under a dark desktop palette too.
void TestProgressDialogs::percentageReadableInADarkPalette() {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(45, 45, 45));
    dark.setColor(QPalette::WindowText, QColor(235, 235, 235));
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::Text, QColor(235, 235, 235));
    dark.setColor(QPalette::Highlight, QColor(60, 120, 200));
    dark.setColor(QPalette::HighlightedText, QColor(250, 250, 250));
    const QPalette before = QApplication::palette();
    QApplication::setPalette(dark);
    {
        // The inner block destroys both windows before the former palette is put back.
        TfHlavny main;
        TfOdoslat send(&main);
        send.Gauge1->setMaximum(251);
        // At 0 nothing of the gauge is filled, so the percentage stands wholly on the white part.
        // The scale is set by hand because this dialog gets no machine.
        send.Gauge1->setValue(0);
        send.show();
        QVERIFY(QTest::qWaitForWindowExposed(&send));
        const QImage image = send.Gauge1->grab().toImage();
        int darkPixels = 0, light = 0;
        // Inside the frame, around the middle, where the percentage stands.
        for (int y = image.height() / 4; y < 3 * image.height() / 4; ++y)
            for (int x = image.width() / 3; x < 2 * image.width() / 3; ++x) {
                // qGray gives 0 for black to 255 for white. The palette's text colour, 235 in each
                // channel, counts as light, so text drawn with it would add no dark pixels; values
                // from 100 to 200, such as smoothed edges, count as neither.
                const int v = qGray(image.pixel(x, y));
                darkPixels += v < 100;
                light += v > 200;
            }
        // Both halves are needed: some dark pixels prove that the text is readable, and more light
        // ones prove that the ground is still white. A ground in the palette's Base, grey 30,
        // would count as dark and fail the second half.
        QVERIFY2(darkPixels > 10 && light > darkPixels,
                 qPrintable(QStringLiteral("%1 dark, %2 light").arg(darkPixels).arg(light)));
    }
    QApplication::setPalette(before);
}

QTEST_MAIN(TestProgressDialogs)
#include "tst_progressdialogs.moc"
