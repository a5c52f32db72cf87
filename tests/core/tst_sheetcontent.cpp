// SPDX-License-Identifier: GPL-3.0-or-later
// What the configuration sheet says: every shown setting once, in its part's section, in the
// window's order, taken from the inventory; empty lists and texts left out, hidden settings never.
#include "files/SheetContent.h"

#include <QtTest>

#include <map>
#include <set>

using namespace tarnel;

namespace {

// Every list with two numbers, every text and spin field set, input 2 normal close.
Settings filledForm() {
    // Only entries 1 and 2 of each list are filled, and the list id is appended to make the
    // numbers differ between lists: id 3 gives "+4213" and "00423".
    Settings s;
    for (const NumberListInfo& list : numberLists()) {
        s.setText(numberEntryIndex(list.id, 1), "+421" + std::to_string(int(list.id)));
        s.setText(numberEntryIndex(list.id, 2), "0042" + std::to_string(int(list.id)));
    }
    // Number entries are passed over here because the loop above has set them. Spin fields get the
    // last digit of their index, so index 27 holds "7" and no field is left empty.
    for (int i = 0; i < Settings::count(); ++i) {
        const SettingInfo& info = Settings::info(i);
        if (info.kind == SettingKind::TextEntry || info.kind == SettingKind::CodeEntry)
            s.setText(i, "text of " + info.name);
        else if (info.kind == SettingKind::SpinField)
            s.setText(i, std::to_string(i % 10));
    }
    s.setChecked("rbVST2_2", true);
    return s;
}

// Returns the first item carrying this index, or null when the sheet leaves the setting out. The
// pointer refers into the caller's vector, which must outlive it.
const SheetItem* itemFor(const std::vector<SheetItem>& items, int index) {
    for (const SheetItem& item : items)
        if (item.index == index)
            return &item;
    return nullptr;
}

} // namespace

// Qt Test runs each private slot as a test, except that values_data() is tied to values() by its
// name: it builds the table first, then values() runs once per row.
class TestSheetContent : public QObject {
    Q_OBJECT
private slots:
    void everyShownSettingOnce();
    void sectionsFollowTheParts();
    void itemsInTheWindowsOrder();
    void values_data();
    void values();
};

void TestSheetContent::everyShownSettingOnce() {
    // The form has to be filled, since empty texts and lists would be missing from the sheet and
    // count as 0.
    const std::vector<SheetItem> items = sheetContent(filledForm());
    std::map<int, int> seen;
    for (const SheetItem& item : items)
        if (item.index >= 0)
            ++seen[item.index];
    for (int i = 0; i < Settings::count(); ++i) {
        const SettingInfo& info = Settings::info(i);
        const QByteArray name = QByteArray::fromStdString(info.name);
        // A list stands once, at its first entry; a radio pair once, at its first button.
        const bool heads = (info.kind != SettingKind::NumberEntry || info.item == 1) &&
                           (info.kind != SettingKind::RadioButton || radioPartner(i) > i);
        // An exact count catches both a setting that is missing and one that appears twice. Hidden
        // settings and the later members of a list or radio pair must count 0; looking up an index
        // never seen also yields 0.
        QVERIFY2(seen[i] == (info.visible && heads ? 1 : 0), name);
    }
}

void TestSheetContent::sectionsFollowTheParts() {
    QStringList headings;
    // Default settings suffice, as a section is expected even when no text or number was entered
    // in it.
    for (const SheetItem& item : sheetContent(Settings()))
        if (item.kind == SheetItem::Kind::Heading)
            headings << QString::fromStdString(item.label);
    QCOMPARE(headings, QStringList({"1st input", "2nd input", "Status SMS", "1st output", "2nd output"}));
}

void TestSheetContent::itemsInTheWindowsOrder() {
    const std::vector<SheetItem> items = sheetContent(filledForm());
    std::string part;
    int last = -1;
    for (const SheetItem& item : items) {
        // Headings are handled before the lookup below, which needs a real setting index.
        // Resetting to -1 lets index 0 pass and demands rising order only within a section.
        if (item.kind == SheetItem::Kind::Heading) {
            part = item.label;
            last = -1;
            continue;
        }
        const SettingInfo& info = Settings::info(item.index);
        QCOMPARE(std::string(placeInfo(info.place).part), part);
        QVERIFY2(item.index > last, info.name.c_str());
        last = item.index;
    }
    // The first input's section as its tab shows it, top to bottom.
    std::vector<std::string> firstInput;
    // Starts at 1 to step over the first heading and stops at the next one. The list and the radio
    // pair each appear under their first member's name.
    for (std::size_t i = 1; i < items.size() && items[i].kind != SheetItem::Kind::Heading; ++i)
        firstInput.push_back(Settings::info(items[i].index).name);
    QCOMPARE(firstInput,
             (std::vector<std::string>{"editTCV1_1", "memoSMSV1", "memoSMSNV1", "editPZS1_1", "rbVST1_1"}));
}

void TestSheetContent::values_data() {
    // Each row must supply its values in this column order, and values() fetches them by these
    // names and types. Rows with shown false leave the last three blank because the test returns
    // before reading them.
    QTest::addColumn<QStringList>("set"); // NAME=VALUE, or NAME for a radio button checked
    QTest::addColumn<QString>("setting"); // the item's setting
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("value"); // a list: its numbers joined by blanks
    QTest::addColumn<QString>("unit");
    QTest::newRow("spin with unit") << QStringList{"spinINTERVAL=7"} << "spinINTERVAL" << true << "Send every"
                                    << "7"
                                    << "(days)";
    QTest::newRow("spin caption on one line")
        << QStringList{"SpinCASRELE2=300"} << "SpinCASRELE2" << true << "Output set time (sec.)"
        << "300"
        << "";
    // A spin field without a value still gets its line, unlike an empty text, which is dropped.
    QTest::newRow("empty spin") << QStringList{"spinCas="} << "spinCas" << true << "Time"
                                << ""
                                << "(hour)";
    QTest::newRow("text") << QStringList{"memoSMSZAP1=ON"} << "memoSMSZAP1" << true << "Text SMS - switch on"
                          << "ON"
                          << "";
    QTest::newRow("text keeps its bytes")
        << QStringList{"memoSMSNV2=\x9A\r\nx"} << "memoSMSNV2" << true << "Text SMS when input deactivated"
        << "\x9A\r\nx"
        << "";
    QTest::newRow("empty text") << QStringList{} << "memoSMSV1" << false << ""
                                << ""
                                << "";
    // Entry 3 is unset, so the list ends after "1 22" and the 4 in the fourth entry is not
    // printed.
    QTest::newRow("list up to its first empty entry")
        << QStringList{"editPOO2_1=1", "editPOO2_2=22", "editPOO2_4=4"} << "editPOO2_1" << true
        << "Phone numbers controlling by SMS"
        << "1 22"
        << "";
    QTest::newRow("empty list") << QStringList{} << "editTCZSSMS_1" << false << ""
                                << ""
                                << "";
    QTest::newRow("normal open") << QStringList{} << "rbVST1_1" << true << "Input type"
                                 << "Normal open"
                                 << "";
    // The second button is checked, yet the item is looked up under the first, which stands for
    // the pair.
    QTest::newRow("normal close") << QStringList{"rbVST2_2"} << "rbVST2_1" << true << "Input type"
                                  << "Normal close"
                                  << "";
    // Unchecking the default button leaves the pair with no choice; the item stays and says so.
    QTest::newRow("neither") << QStringList{"rbVST1_1=0"} << "rbVST1_1" << true << "Input type"
                             << "not set"
                             << "";
}

void TestSheetContent::values() {
    QFETCH(QStringList, set);
    QFETCH(QString, setting);
    QFETCH(bool, shown);
    Settings s;
    for (const QString& entry : set) {
        const QByteArray bytes = entry.toLatin1();
        // Splits at the first '=', so a value may itself contain one. Without any, eq is -1 and
        // the whole entry is the name: "rbVST2_2" checks that button, while "rbVST1_1=0" unchecks
        // it.
        const qsizetype eq = bytes.indexOf('=');
        const std::string name = bytes.left(eq < 0 ? bytes.size() : eq).toStdString();
        if (Settings::info(Settings::require(name)).kind == SettingKind::RadioButton)
            s.setChecked(name, eq < 0 || bytes.mid(eq + 1) == "1");
        else
            s.setText(name, bytes.mid(eq + 1).toStdString());
    }
    const std::vector<SheetItem> items = sheetContent(s);
    const SheetItem* item = itemFor(items, Settings::require(setting.toStdString()));
    // A mismatch ends the test here, so a null item never reaches the comparisons below; a rightly
    // absent one leaves at the next check.
    QCOMPARE(item != nullptr, shown);
    if (!item)
        return;
    QFETCH(QString, label);
    QFETCH(QString, value);
    QFETCH(QString, unit);
    QCOMPARE(QString::fromStdString(item->label), label);
    // Plain values and lists share one column: the blank goes in only once something precedes it,
    // so "1" and "22" become "1 22" with no leading blank.
    std::string got = item->value;
    for (const std::string& n : item->numbers)
        got += (got.empty() ? "" : " ") + n;
    QCOMPARE(QByteArray::fromStdString(got), value.toLatin1());
    QCOMPARE(QString::fromStdString(item->unit), unit);
}

// Runs the tests without creating an application object. The moc output is included because the
// Q_OBJECT class is defined in this source file.
QTEST_APPLESS_MAIN(TestSheetContent)
#include "tst_sheetcontent.moc"
