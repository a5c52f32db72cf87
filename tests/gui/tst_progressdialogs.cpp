// The two transfer dialogs' look at start-up, and their place over the main window.
#include "app/TfHlavny.h"
#include "link/TfNacitat.h"
#include "link/TfOdoslat.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace tarnel;

class TestProgressDialogs : public QObject {
    Q_OBJECT

private slots:
    void look_data();
    void look();
    void cancelOnlyWhileShown();
};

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
    ProgressDialog* d = send ? static_cast<ProgressDialog*>(new TfOdoslat(&main)) : new TfNacitat(&main);
    QCOMPARE(d->objectName(), send ? QStringLiteral("fOdoslat") : QStringLiteral("fNacitat"));
    QCOMPARE(d->windowTitle(), caption);
    QVERIFY(d->isHidden());
    QCOMPARE(d->size(), QSize(241, 72));
    QCOMPARE(d->minimumSize(), d->maximumSize());
    const Qt::WindowFlags flags = d->windowFlags();
    QVERIFY(!(flags & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                       Qt::WindowMaximizeButtonHint | Qt::WindowSystemMenuHint)));
    QCOMPARE(d->Gauge1->maximum(), maximum);
    QCOMPARE(d->Gauge1->value(), 0);
    QCOMPARE(d->Gauge1->size(), QSize(225, 20));
    QCOMPARE(d->Gauge1->palette().color(QPalette::Highlight), QColor(0, 0, 128));
    QCOMPARE(d->btnStorno->text(), QStringLiteral("Cancel"));
    QCOMPARE(d->Label1->objectName(), QStringLiteral("Label1"));
    QCOMPARE(d->timerStart->interval(), interval);
    QVERIFY(!d->timerStart->isActive());

    main.show();
    d->show();
    const QPoint offset = d->frameGeometry().center() - main.frameGeometry().center();
    QVERIFY2(offset.manhattanLength() <= 30, "centred on the main window");
    d->hide();
}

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

    d.show();
    QTest::mouseClick(d.btnStorno, Qt::LeftButton);
    QVERIFY(!d.isVisible());
    QCOMPARE(d.result(), int(QDialog::Rejected));
}

QTEST_MAIN(TestProgressDialogs)
#include "tst_progressdialogs.moc"
