// SPDX-License-Identifier: GPL-3.0-or-later
// The main window for keyboard and screen-reader users: the window is a window, each page control
// a list of page tabs with their captions and the one in front, each input's radio pair one Tab
// stop whose arrow keys check, Tab from a tab strip into its own page, and a named gauge.
#include "app/PageControl.h"
#include "app/TfHlavny.h"
#include "app/TfNacitat.h"
#include "app/TfOdoslat.h"

#include <QAccessible>
#include <QApplication>
#include <QProgressBar>
#include <QRadioButton>
#include <QTest>

using namespace tarnel;

class TestAccess : public QObject {
    Q_OBJECT
private slots:
    void windowIsWindow();
    void tabStripsAreTabLists_data();
    void tabStripsAreTabLists();
    void radioPairIsOneTabStop();
    void tabOrderFollowsTheGroups_data();
    void tabOrderFollowsTheGroups();
    void gaugeHasName();
};

namespace {

// The last control of a page that Tab stops at, by the inventory: the last shown one, and of an
// input type's pair the button checked at start-up.
QString lastTabStop(Place place) {
    int last = -1;
    for (int i = 0; i < Settings::count(); ++i)
        if (Settings::info(i).place == place && Settings::info(i).visible)
            last = i;
    if (Settings::info(last).kind == SettingKind::RadioButton && !Settings::info(last).initiallyChecked)
        last = radioPartner(last);
    return QString::fromStdString(Settings::info(last).name);
}

bool showAndActivate(TfHlavny& w) {
    w.show();
    w.activateWindow();
    return QTest::qWaitForWindowActive(&w);
}

QString focusName() {
    QWidget* f = QApplication::focusWidget();
    return f ? f->objectName() : QString();
}

} // namespace

void TestAccess::windowIsWindow() {
    TfHlavny w;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&w);
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::Window);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Untitled - Programmer for Tarnel"));
}

void TestAccess::tabStripsAreTabLists_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QStringList>("captions");
    QTest::newRow("inputs") << "PageControl1" << QStringList{"1st input", "2nd input"};
    QTest::newRow("output texts") << "PageControl2" << QStringList{"1st output", "2nd output"};
    QTest::newRow("controlling numbers") << "PageControl3"
                                         << QStringList{"1st output - ringing", "2nd output - ringing",
                                                        "1st output - SMS", "2nd output - SMS"};
}

void TestAccess::tabStripsAreTabLists() {
    QFETCH(QString, control);
    QFETCH(QStringList, captions);
    TfHlavny w;
    QVERIFY(showAndActivate(w));
    auto* pc = w.findChild<PageControl*>(control);
    QVERIFY(pc);
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(pc);
    QVERIFY(list);
    QCOMPARE(list->role(), QAccessible::PageTabList);
    QVERIFY(list->childCount() >= captions.size());
    auto selectedTabs = [&] {
        QList<int> selected;
        for (int i = 0; i < captions.size(); ++i)
            if (list->child(i)->state().selected)
                selected.append(i);
        return selected;
    };
    for (int i = 0; i < captions.size(); ++i) {
        QAccessibleInterface* tab = list->child(i);
        QVERIFY(tab);
        QCOMPARE(tab->role(), QAccessible::PageTab);
        QCOMPARE(tab->text(QAccessible::Name), captions[i]);
        QCOMPARE(tab->parent(), list);
        QCOMPARE(list->indexOfChild(tab), i);
        QVERIFY(tab->state().selectable);
    }
    QCOMPARE(selectedTabs(), QList<int>{0});
    // The arrow keys on the focused strip bring the next page to the front; the selection follows.
    pc->setFocus(Qt::TabFocusReason);
    QTest::keyClick(pc, Qt::Key_Right);
    QCOMPARE(pc->currentIndex(), 1);
    QCOMPARE(selectedTabs(), QList<int>{1});
    QVERIFY(list->child(1)->state().focused);
    // A screen reader's press on the last tab does the same.
    QAccessibleInterface* last = list->child(int(captions.size()) - 1);
    QVERIFY(last->actionInterface());
    last->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(pc->currentIndex(), captions.size() - 1);
    QCOMPARE(selectedTabs(), QList<int>{int(captions.size()) - 1});
    // The page in front is a child too, after the tabs.
    QAccessibleInterface* pageChild = list->child(int(captions.size()));
    QVERIFY(pageChild);
}

void TestAccess::radioPairIsOneTabStop() {
    TfHlavny w;
    QVERIFY(showAndActivate(w));
    auto* open = static_cast<QRadioButton*>(w.settingWidget("rbVST1_1"));
    auto* close = static_cast<QRadioButton*>(w.settingWidget("rbVST1_2"));
    QWidget* lastEntry = w.settingWidget("editPZS1_1"); // the later voice entries are disabled
    auto tabFrom = [&](QWidget* from) {
        from->setFocus(Qt::TabFocusReason);
        QTest::keyClick(from, Qt::Key_Tab);
        return focusName();
    };
    // Tab reaches the checked button and leaves the pair at the next Tab.
    QCOMPARE(tabFrom(lastEntry), QStringLiteral("rbVST1_1"));
    QTest::keyClick(open, Qt::Key_Tab);
    QCOMPARE(focusName(), QStringLiteral("editTCZSSMS_1"));
    // An arrow key moves to the other button and checks it in the model.
    open->setFocus(Qt::TabFocusReason);
    QTest::keyClick(open, Qt::Key_Right);
    QCOMPARE(focusName(), QStringLiteral("rbVST1_2"));
    QVERIFY(w.settings().isChecked("rbVST1_2"));
    QVERIFY(!w.settings().isChecked("rbVST1_1"));
    QVERIFY(close->isChecked() && !open->isChecked());
    QTest::keyClick(close, Qt::Key_Up);
    QCOMPARE(focusName(), QStringLiteral("rbVST1_1"));
    QVERIFY(w.settings().isChecked("rbVST1_1"));
    QVERIFY(!w.settings().isChecked("rbVST1_2"));
    // Now the stop is the checked second button.
    w.settings().setChecked("rbVST1_2", true);
    QCOMPARE(tabFrom(lastEntry), QStringLiteral("rbVST1_2"));
    QTest::keyClick(close, Qt::Key_Backtab);
    QCOMPARE(focusName(), QStringLiteral("editPZS1_1"));
    // A file left both unchecked: the first button is the stop, and Space checks it.
    w.settings().setChecked("rbVST1_2", false);
    QVERIFY(!w.settings().isChecked("rbVST1_1") && !w.settings().isChecked("rbVST1_2"));
    QCOMPARE(tabFrom(lastEntry), QStringLiteral("rbVST1_1"));
    QTest::keyClick(open, Qt::Key_Space);
    QVERIFY(w.settings().isChecked("rbVST1_1"));
    // The other input's pair is untouched.
    QVERIFY(w.settings().isChecked("rbVST2_1"));
}

void TestAccess::tabOrderFollowsTheGroups_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("back");
    QTest::newRow("input strip into its page") << "PageControl1"
                                               << "editTCV1_1" << false;
    QTest::newRow("back to the input strip") << "editTCV1_1"
                                             << "PageControl1" << true;
    QTest::newRow("input page to status group") << lastTabStop(Place::Input1) << "editTCZSSMS_1" << false;
    QTest::newRow("status group to output strip") << lastTabStop(Place::Status) << "PageControl2" << false;
    QTest::newRow("output strip into its page") << "PageControl2"
                                                << "memoSMSZAP1" << false;
    QTest::newRow("output page to numbers strip")
        << lastTabStop(Place::OutputTexts1) << "PageControl3" << false;
    QTest::newRow("numbers strip into its page") << "PageControl3"
                                                 << "editPOV1_1" << false;
    // The command row left to right, then round to the first tab strip with no stop between.
    const char* row[] = {"comboPort",  "btnMore",    "btnOpenBackup", "btnVycistit", "btnUlozit",
                         "btnOtvorit", "btnNacitat", "btnOdoslat",    "chkVerify",   "PageControl1"};
    for (std::size_t i = 0; i + 1 < std::size(row); ++i) {
        QTest::addRow("%s to %s", row[i], row[i + 1]) << row[i] << row[i + 1] << false;
        QTest::addRow("%s back to %s", row[i + 1], row[i]) << row[i + 1] << row[i] << true;
    }
    QTest::newRow("numbers page to the port list") << "editPOV1_1"
                                                   << "comboPort" << false;
}

void TestAccess::tabOrderFollowsTheGroups() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, back);
    TfHlavny w;
    QVERIFY(showAndActivate(w));
    auto* start = w.findChild<QWidget*>(from);
    QVERIFY(start);
    start->setFocus(Qt::TabFocusReason);
    QCOMPARE(focusName(), from);
    QTest::keyClick(start, back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
    QCOMPARE(focusName(), to);
}

void TestAccess::gaugeHasName() {
    TfHlavny main;
    TfOdoslat send(&main);
    TfNacitat read(&main);
    for (ProgressDialog* d : {static_cast<ProgressDialog*>(&send), static_cast<ProgressDialog*>(&read)}) {
        QAccessibleInterface* gauge = QAccessible::queryAccessibleInterface(d->Gauge1);
        QVERIFY(gauge);
        QCOMPARE(gauge->role(), QAccessible::ProgressBar);
        QCOMPARE(gauge->text(QAccessible::Name), QStringLiteral("Transfer progress"));
    }
}

QTEST_MAIN(TestAccess)
#include "tst_access.moc"
