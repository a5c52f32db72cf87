// SPDX-License-Identifier: GPL-3.0-or-later
// The window on small screens: on a 1366 x 768 screen at 100 % with an 11 point font, at 120 dpi and
// at 150 %, the window opens within the screen's available area, the command row (Port ... Verify
// after sending) lies whole inside it below the form's scroll area, and a field that takes the focus
// scrolls into view; at 100 % with 11 points the whole form fits, no scroll bar. TARNEL_TEST_SCREEN
// names the screen as WIDTHxHEIGHT@SCALE (physical pixels) and TARNEL_TEST_FONT the font's point
// size; the test gives the offscreen platform that screen.
#include "app/Language.h"
#include "app/TfHlavny.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace tarnel;

namespace {

QRect rectIn(const QWidget* w, const QWidget* ancestor) {
    return {w->mapTo(ancestor, QPoint(0, 0)), w->size()};
}

struct Screen {
    int width = 1366, height = 768; // physical pixels
    double scale = 1.0;
};

Screen screenFromEnvironment() {
    Screen s;
    const QString given = qEnvironmentVariable("TARNEL_TEST_SCREEN", QStringLiteral("1366x768@1"));
    const QStringList size = given.section(QLatin1Char('@'), 0, 0).split(QLatin1Char('x'));
    s.width = size.value(0).toInt();
    s.height = size.value(1).toInt();
    s.scale = given.section(QLatin1Char('@'), 1, 1).toDouble();
    return s;
}

} // namespace

class TestScreens : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void opensWithinTheScreen();
    void commandRowWhole();
    void focusScrollsIntoView();
    void formFitsWithoutScrolling();
    void wrappedRowLeavesNoEmptyBand();

private:
    QList<QWidget*> rowControls(TfHlavny& w) const {
        return {static_cast<QWidget*>(w.comboPort),
                w.findChild<QToolButton*>(QStringLiteral("btnMore")),
                w.btnOpenBackup,
                w.btnVycistit,
                w.btnUlozit,
                w.btnOtvorit,
                w.btnNacitat,
                w.btnOdoslat,
                w.chkVerify};
    }
};

void TestScreens::initTestCase() {
    const Screen s = screenFromEnvironment();
    QScreen* screen = QGuiApplication::primaryScreen();
    QCOMPARE(screen->devicePixelRatio(), s.scale);
    QVERIFY(qAbs(screen->geometry().width() * s.scale - s.width) <= 1);
    const int points = qEnvironmentVariableIntValue("TARNEL_TEST_FONT");
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(points > 0 ? points : 9);
    QApplication::setFont(font);
    QVERIFY2(QFontInfo(QApplication::font()).family() == QStringLiteral("DejaVu Sans"),
             "DejaVu Sans is not installed (tools/packages.txt)");
}

void TestScreens::opensWithinTheScreen() {
    TfHlavny w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QRect available = w.screen()->availableGeometry();
    QVERIFY2(available.contains(w.frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3 x %4 on %5 x %6")
                                                                   .arg(w.frameGeometry().x())
                                                                   .arg(w.frameGeometry().y())
                                                                   .arg(w.frameGeometry().width())
                                                                   .arg(w.frameGeometry().height())
                                                                   .arg(available.width())
                                                                   .arg(available.height())));
}

void TestScreens::commandRowWhole() {
    TfHlavny w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto* scroll = w.findChild<QScrollArea*>(QStringLiteral("scrollArea"));
    QVERIFY(scroll);
    const QList<QWidget*> row = rowControls(w);
    std::vector<QRect> before;
    for (QWidget* c : row) {
        QVERIFY(c);
        QVERIFY2(c->isVisible(), qPrintable(c->objectName()));
        QVERIFY2(w.rect().contains(rectIn(c, &w)), qPrintable(c->objectName()));
        QVERIFY2(!rectIn(c, &w).intersects(rectIn(scroll, &w)), qPrintable(c->objectName()));
        before.push_back(rectIn(c, &w));
    }
    // Scrolling the form leaves the row where it is.
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    scroll->horizontalScrollBar()->setValue(scroll->horizontalScrollBar()->maximum());
    QCoreApplication::processEvents();
    for (qsizetype i = 0; i < row.size(); ++i)
        QCOMPARE(rectIn(row[i], &w), before[static_cast<std::size_t>(i)]);
}

void TestScreens::focusScrollsIntoView() {
    TfHlavny w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto* scroll = w.findChild<QScrollArea*>(QStringLiteral("scrollArea"));
    // The last field of the inputs' page and the last ringing entry of the first column.
    for (const char* name : {"rbVST1_1", "editPOV1_22", "editTCV1_1"}) {
        QWidget* field = w.settingWidget(name);
        field->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        const QRect shown = rectIn(field, scroll->viewport());
        QVERIFY2(scroll->viewport()->rect().contains(shown), name);
    }
}

// Where TARNEL_TEST_FITS is set (a 1366 x 768 screen at 100 % less a title bar, 11 point): the whole
// form is in view, with no scroll bar.
void TestScreens::formFitsWithoutScrolling() {
    if (qEnvironmentVariableIntValue("TARNEL_TEST_FITS") != 1)
        QSKIP("the form scrolls on this screen");
    TfHlavny w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto* scroll = w.findChild<QScrollArea*>(QStringLiteral("scrollArea"));
    QCOMPARE(scroll->verticalScrollBar()->maximum(), 0);
    QCOMPARE(scroll->horizontalScrollBar()->maximum(), 0);
}

int main(int argc, char** argv) {
    // The offscreen platform with the screen asked for: its size in device-independent pixels.
    const Screen s = screenFromEnvironment();
    // Named relative to the working folder: the platform's arguments are split at each ':', and a
    // Windows path has one after its drive letter.
    QTemporaryDir dir(QDir::current().filePath(QStringLiteral("tst_screens-XXXXXX")));
    const QString config = QDir::current().relativeFilePath(dir.filePath(QStringLiteral("screen.json")));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return 2;
    file.write(QStringLiteral(R"({"screens": [{"name": "test", "x": 0, "y": 0, "width": %1, "height": %2,
        "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": %3}]})")
                   .arg(qRound(s.width / s.scale))
                   .arg(qRound(s.height / s.scale))
                   .arg(s.scale)
                   .toUtf8());
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toUtf8());
    QApplication app(argc, argv);
    TestScreens test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_screens.moc" // A command row too wide for the screen takes two lines; the window is then no wider than the form
// or the row's wider line needs, with no empty band beside the form. In Slovak, whose row is the
// wider one.
void TestScreens::wrappedRowLeavesNoEmptyBand() {
    struct Slovak {
        Slovak() { installTranslators(QLocale(QLocale::Slovak, QLocale::Slovakia)); }
        ~Slovak() { removeTranslators(); }
    } slovak;
    TfHlavny w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const auto* row = w.findChild<QWidget*>(QStringLiteral("commandRow"));
    const auto* content = w.findChild<QWidget*>(QStringLiteral("content"));
    QVERIFY(row && content);
    if (row->sizeHint().width() <= w.width())
        QSKIP("the row takes one line on this screen");
    const int bar = w.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &w);
    const int needed = std::max(content->sizeHint().width() + 2 + bar, row->minimumSizeHint().width());
    QVERIFY2(w.width() <= needed + 1,
             qPrintable(QStringLiteral("%1 wide, %2 needed").arg(w.width()).arg(needed)));
}
