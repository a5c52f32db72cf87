// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's layout in the user's font: under several families and sizes every page shows
// its controls side by side without overlap, every caption has the room its text needs, every
// control lies on its page, and the window opens at a size that fits a small laptop screen.
#include "app/Language.h"
#include "app/PageControl.h"
#include "app/TfHlavny.h"
#include "form/Settings.h"
#include "form/SettingsInventory.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <cmath>

using namespace tarnel;

namespace {

QRect rectIn(const QWidget* w, const QWidget* ancestor) {
    return {w->mapTo(ancestor, QPoint(0, 0)), w->size()};
}

// A caption as the user sees it: the mnemonic's '&' takes no room.
QStringList shownLines(const QString& text) {
    QString shown = text;
    shown.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    shown.remove(QLatin1Char('&'));
    shown.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return shown.split(QLatin1Char('\n'));
}

// The first fault of a label whose text does not fit its room; empty when it fits.
QString labelFault(const QLabel* label) {
    const QFontMetrics fm = label->fontMetrics();
    const QRect room = label->contentsRect();
    const QStringList lines = shownLines(label->text());
    for (const QString& line : lines)
        if (fm.horizontalAdvance(line) > room.width())
            return QStringLiteral("\"%1\" needs %2 px, has %3")
                .arg(line)
                .arg(fm.horizontalAdvance(line))
                .arg(room.width());
    const int height = static_cast<int>(lines.size()) * fm.height();
    if (height > room.height())
        return QStringLiteral("\"%1\" needs %2 px high, has %3")
            .arg(label->text())
            .arg(height)
            .arg(room.height());
    return {};
}

// WCAG 2 relative luminance and contrast ratio.
double luminance(const QColor& c) {
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A desktop's dark palette: light text on dark faces.
QPalette darkPalette() {
    QPalette p;
    p.setColor(QPalette::Window, QColor(45, 45, 45));
    p.setColor(QPalette::WindowText, QColor(235, 235, 235));
    p.setColor(QPalette::Base, QColor(30, 30, 30));
    p.setColor(QPalette::AlternateBase, QColor(50, 50, 50));
    p.setColor(QPalette::Text, QColor(235, 235, 235));
    p.setColor(QPalette::Button, QColor(55, 55, 55));
    p.setColor(QPalette::ButtonText, QColor(235, 235, 235));
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, QColor(130, 130, 130));
    return p;
}

// The colour an area is painted in: the nearest ancestor (or itself) that fills its background.
QColor areaColour(const QWidget* w) {
    for (const QWidget* a = w; a; a = a->parentWidget())
        if (a->autoFillBackground())
            return a->palette().color(QPalette::Window);
    return w->palette().color(QPalette::Window);
}

} // namespace

class TestLayout : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void everyPageFits_data();
    void everyPageFits();
    void opensAtItsSize();
    void largerWindowLeavesArrangement();
    void coloursReadable_data();
    void coloursReadable();

private:
    QFont m_defaultFont;
    QPalette m_defaultPalette;
};

void TestLayout::initTestCase() {
    m_defaultFont = QApplication::font();
    m_defaultPalette = QApplication::palette();
    // The offscreen platform cannot raise the tooltip window and says so each time.
    static QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
            if (!message.contains(QStringLiteral("propagateSizeHints")))
                previous(type, context, message);
        });
}

void TestLayout::cleanup() {
    QApplication::setFont(m_defaultFont);
    QApplication::setPalette(m_defaultPalette);
    removeTranslators();
}

void TestLayout::everyPageFits_data() {
    QTest::addColumn<QString>("family"); // "" keeps the platform's font
    QTest::addColumn<int>("points");     // 0 keeps its size
    QTest::addColumn<bool>("slovak");    // with the Slovak translation's longer texts
    QTest::newRow("system font") << QString() << 0 << false;
    QTest::newRow("system font, Slovak") << QString() << 0 << true;
    QTest::newRow("DejaVu Sans 12, Slovak") << "DejaVu Sans" << 12 << true;
    QTest::newRow("DejaVu Sans 9") << "DejaVu Sans" << 9 << false;
    QTest::newRow("DejaVu Sans 10") << "DejaVu Sans" << 10 << false;
    QTest::newRow("DejaVu Serif 10") << "DejaVu Serif" << 10 << false;
    QTest::newRow("Liberation Serif 11") << "Liberation Serif" << 11 << false;
    QTest::newRow("DejaVu Sans 12") << "DejaVu Sans" << 12 << false;
    QTest::newRow("DejaVu Sans 14") << "DejaVu Sans" << 14 << false;
    QTest::newRow("Liberation Sans 14") << "Liberation Sans" << 14 << false;
}

void TestLayout::everyPageFits() {
    QFETCH(QString, family);
    QFETCH(int, points);
    QFETCH(bool, slovak);
    if (slovak)
        QVERIFY(installTranslators(QLocale(QLocale::Slovak, QLocale::Slovakia)));
    QFont font = m_defaultFont;
    if (!family.isEmpty())
        font.setFamily(family);
    if (points > 0)
        font.setPointSize(points);
    QApplication::setFont(font);
    if (!family.isEmpty())
        QVERIFY2(QFontInfo(QApplication::font()).family() == family,
                 qPrintable(family + QStringLiteral(" is not installed (tools/packages.txt)")));

    TfHlavny w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    // Group titles, buttons and the port row have their room.
    for (QGroupBox* box : {w.GroupBox1, w.GroupBox4, w.GroupBox5, w.GroupBox6})
        QVERIFY2(box->fontMetrics().horizontalAdvance(box->title()) < box->width(), qPrintable(box->title()));
    for (QPushButton* b : w.findChildren<QPushButton*>()) {
        QVERIFY2(b->width() >= b->sizeHint().width(), qPrintable(b->objectName()));
        QVERIFY2(b->height() >= b->sizeHint().height(), qPrintable(b->objectName()));
    }
    // The four groups side by side in the form, none over another; the port list and the buttons
    // in the command row under the form's scroll area (which the window may show a part of), in
    // the window, none over another.
    QWidget* content = w.findChild<QWidget*>(QStringLiteral("content"));
    QVERIFY(content);
    const QList<QWidget*> groups = {w.GroupBox1, w.GroupBox4, w.GroupBox5, w.GroupBox6};
    const QList<QWidget*> row = {w.comboPort,  w.btnOpenBackup, w.btnVycistit, w.btnUlozit,
                                 w.btnOtvorit, w.btnNacitat,    w.btnOdoslat,  w.chkVerify};
    auto apart = [](const QList<QWidget*>& widgets, QWidget* in) {
        for (QWidget* a : widgets) {
            QVERIFY2(in->rect().contains(rectIn(a, in)), qPrintable(a->objectName()));
            for (QWidget* b : widgets)
                if (a != b)
                    QVERIFY2(!rectIn(a, in).intersects(rectIn(b, in)),
                             qPrintable(a->objectName() + QStringLiteral(" overlaps ") + b->objectName()));
        }
    };
    apart(groups, content);
    apart(row, &w);
    QWidget* scroll = w.findChild<QWidget*>(QStringLiteral("scrollArea"));
    for (QWidget* c : row)
        QVERIFY2(!rectIn(c, &w).intersects(rectIn(scroll, &w)), qPrintable(c->objectName()));

    // Every page in front in turn: the status group is a page of its own.
    std::vector<std::pair<PageControl*, int>> pages = {{nullptr, 0}};
    for (PageControl* pc : {w.PageControl1, w.PageControl2, w.PageControl3}) {
        for (int i = 0; i < pc->count(); ++i) {
            pages.emplace_back(pc, i);
            // Every tab in one row, inside its control, with room for its caption.
            const QRect tab = pc->tabRect(i);
            QVERIFY2(pc->rect().contains(tab), qPrintable(pc->tabText(i)));
            QVERIFY2(pc->fontMetrics().horizontalAdvance(pc->tabText(i)) <= tab.width(),
                     qPrintable(pc->tabText(i)));
        }
        QCOMPARE(pc->rowCount(), 1);
    }
    for (const auto& [pc, index] : pages) {
        QWidget* page = w.GroupBox4;
        if (pc) {
            pc->setCurrentIndex(index);
            page = pc->page(index);
        }
        QVERIFY(QTest::qWaitFor([&] { return page->isVisible(); }));
        const QString where = pc ? pc->tabText(index) : w.GroupBox4->title();
        QList<QWidget*> shown;
        for (QWidget* c : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (c->isVisibleTo(page))
                shown.append(c);
        QVERIFY2(shown.size() >= 6, qPrintable(where));
        const QRect inside = pc ? page->rect() : page->contentsRect();
        for (qsizetype a = 0; a < shown.size(); ++a) {
            QWidget* c = shown[a];
            const QString name =
                where + QStringLiteral(": ") +
                (c->objectName().isEmpty() ? static_cast<QLabel*>(c)->text() : c->objectName());
            QVERIFY2(inside.contains(c->geometry()), qPrintable(name + QStringLiteral(" off its page")));
            if (auto* label = qobject_cast<QLabel*>(c)) {
                const QString fault = labelFault(label);
                QVERIFY2(fault.isEmpty(), qPrintable(name + QStringLiteral(": ") + fault));
            } else {
                QVERIFY2(c->width() >= c->minimumSizeHint().width(), qPrintable(name));
            }
            for (qsizetype b = a + 1; b < shown.size(); ++b)
                QVERIFY2(!c->geometry().intersects(shown[b]->geometry()),
                         qPrintable(name + QStringLiteral(" overlaps ") + shown[b]->objectName() +
                                    QLatin1Char(' ') +
                                    (qobject_cast<QLabel*>(shown[b]) ? static_cast<QLabel*>(shown[b])->text()
                                                                     : QString())));
        }
    }
}

void TestLayout::opensAtItsSize() {
    TfHlavny w;
    // Room for a title bar and a frame on a 1366 x 768 screen at 100 %.
    const QSize hint = w.sizeHint();
    QVERIFY2(hint.width() <= 1366 - 16 && hint.height() <= 768 - 48,
             qPrintable(QStringLiteral("%1 x %2").arg(hint.width()).arg(hint.height())));
    QCOMPARE(w.size(), hint);
    // The frame stays sizeable.
    QVERIFY(w.minimumWidth() < hint.width() && w.maximumWidth() > hint.width());
}

void TestLayout::largerWindowLeavesArrangement() {
    TfHlavny w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.resize(w.sizeHint()); // from the size it needs (the test screen is smaller)
    QTest::qWait(10);
    QCoreApplication::sendPostedEvents();
    const QList<QWidget*> watched = {static_cast<QWidget*>(w.GroupBox1),
                                     w.GroupBox4,
                                     w.GroupBox5,
                                     w.GroupBox6,
                                     w.btnOdoslat,
                                     w.comboPort,
                                     w.settingWidget("editPOV1_64"),
                                     w.settingWidget("memoSMSV1")};
    std::vector<QRect> before;
    for (QWidget* c : watched)
        before.push_back(rectIn(c, &w));
    w.resize(w.size() + QSize(300, 200));
    QTest::qWait(10);
    QCoreApplication::sendPostedEvents();
    for (qsizetype i = 0; i < watched.size(); ++i)
        QCOMPARE(rectIn(watched[i], &w), before[static_cast<std::size_t>(i)]);
}

void TestLayout::coloursReadable_data() {
    QTest::addColumn<bool>("dark");
    QTest::newRow("light palette") << false;
    QTest::newRow("dark palette") << true;
}

void TestLayout::coloursReadable() {
    QFETCH(bool, dark);
    if (dark)
        QApplication::setPalette(darkPalette());
    TfHlavny w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The column colours stay.
    QCOMPARE(areaColour(w.GroupBox1), QColor(255, 225, 230));
    QCOMPARE(areaColour(w.GroupBox4), QColor(255, 255, 223));
    QCOMPARE(areaColour(w.GroupBox5), QColor(223, 223, 255));
    QCOMPARE(areaColour(w.GroupBox6), QColor(223, 223, 255));
    QCOMPARE(areaColour(w.PageControl3->page(0)), QColor(223, 223, 255));
    QCOMPARE(areaColour(w.comboPort->parentWidget()), QColor(221, 255, 238));

    // Captions, group titles, tab captions and the input-type buttons read on their area.
    QList<QWidget*> onArea;
    for (QLabel* l : w.findChildren<QLabel*>())
        onArea.append(l);
    for (QGroupBox* b : w.findChildren<QGroupBox*>())
        onArea.append(b);
    for (PageControl* pc : w.findChildren<PageControl*>())
        onArea.append(pc);
    for (QRadioButton* r : w.findChildren<QRadioButton*>())
        onArea.append(r);
    for (QWidget* c : onArea) {
        const double ratio =
            contrast(c->palette().color(QPalette::Active, QPalette::WindowText), areaColour(c));
        QVERIFY2(ratio >= 4.5, qPrintable(c->objectName() + QStringLiteral(" %1").arg(ratio)));
    }
    // Entries: enabled text reads on white; a disabled entry is clBtnFace with a text of its own grey.
    for (int i = 0; i < Settings::count(); ++i) {
        QWidget* c = w.settingWidget(i);
        const SettingKind kind = Settings::info(i).kind;
        if (kind == SettingKind::RadioButton || !c->isVisibleTo(&w))
            continue;
        const QPalette p = c->palette();
        const QColor base = p.color(c->isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Base);
        if (c->isEnabled()) {
            QCOMPARE(base, QColor(255, 255, 255));
            QVERIFY2(contrast(p.color(QPalette::Active, QPalette::Text), base) >= 4.5,
                     Settings::info(i).name.c_str());
        } else {
            QCOMPARE(base, QColor(212, 208, 200));
            QVERIFY(p.color(QPalette::Disabled, QPalette::Text) != p.color(QPalette::Active, QPalette::Text));
        }
    }
    // The buttons' caption colours stand on a light face in either palette.
    for (QPushButton* b : w.findChildren<QPushButton*>())
        QVERIFY2(contrast(b->palette().color(QPalette::ButtonText), b->palette().color(QPalette::Button)) >=
                     3.0,
                 qPrintable(b->objectName()));
    if (qEnvironmentVariableIsSet("TARNEL_LAYOUT_GRAB"))
        w.grab().save(qEnvironmentVariable("TARNEL_LAYOUT_GRAB") +
                      (dark ? QStringLiteral("-dark.png") : QStringLiteral("-light.png")));
}

QTEST_MAIN(TestLayout)
#include "tst_layout.moc"
