// SPDX-License-Identifier: GPL-3.0-or-later
// Comparing two forms: which settings count as different in each scope, and the values shown.
#include "form/FormCompare.h"

#include <QtTest>

using namespace tarnel;

// Each test builds two default Settings, changes one or both, and reads the list compareForms
// returns for a scope. An entry holds the setting's index and its value in the first and the
// second form as text, so indexes are turned into names through Settings::info. The two scopes are
// set against each other in scopes().
class TestFormCompare : public QObject {
    Q_OBJECT
private slots:
    void equalFormsHaveNoDifferences();
    void differencesInInventoryOrder();
    void scopes_data();
    void scopes();
};

void TestFormCompare::equalFormsHaveNoDifferences() {
    Settings a;
    Settings b;
    QVERIFY(compareForms(a, b, CompareScope::EverySetting).empty());
    // Equal values that are no longer the defaults must also give an empty list: the forms are
    // compared with each other, not with a fresh form.
    a.setText("editPOV2_1", "0905");
    b.setText("editPOV2_1", "0905");
    QVERIFY(compareForms(a, b, CompareScope::DialerMemory).empty());
}

void TestFormCompare::differencesInInventoryOrder() {
    Settings a;
    Settings b;
    b.setText("editPOO1_1", "12");
    b.setText("editTCV1_1", "34");
    b.setText("spinCas", "7");
    const auto d = compareForms(a, b, CompareScope::EverySetting);
    QCOMPARE(d.size(), std::size_t{3});
    // The values were set as editPOO1_1, editTCV1_1, spinCas, yet editTCV1_1 comes first: the list
    // follows the index, not the order of the changes.
    QVERIFY(d[0].index < d[1].index && d[1].index < d[2].index);
    QCOMPARE(Settings::info(d[0].index).name, std::string("editTCV1_1"));
    QCOMPARE(d[0].left, std::string());
    QCOMPARE(d[0].right, std::string("34"));
    const int hour = Settings::require("spinCas");
    // Only the first place is fixed by name, so the hour is searched for by its index. Its left
    // value is the default "0", not an empty string as for a number.
    const auto it =
        std::find_if(d.begin(), d.end(), [&](const SettingDifference& x) { return x.index == hour; });
    QVERIFY(it != d.end());
    QCOMPARE(it->left, std::string("0"));
    QCOMPARE(it->right, std::string("7"));
}

void TestFormCompare::scopes_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("inFile");
    QTest::addColumn<bool>("inDialer");
    QTest::newRow("number") << "editTCZSSMS_1"
                            << "5" << true << true;
    QTest::newRow("text") << "memoSMSVYP2"
                          << "off" << true << true;
    QTest::newRow("spin") << "SpinCASRELE2"
                          << "30" << true << true;
    QTest::newRow("hidden spin") << "spinKREDIT"
                                 << "4" << true << true;
    // The one row whose change the dialer scope leaves out.
    QTest::newRow("DTMF code") << "MemoDTMFZAP1"
                               << "123" << true << false;
    QTest::newRow("normal close") << "rbVST2_2"
                                  << "1" << true << true;
}

void TestFormCompare::scopes() {
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(bool, inFile);
    QFETCH(bool, inDialer);
    Settings a;
    Settings b;
    const int index = Settings::require(name.toStdString());
    // Checking rbVST2_2 also changes its partner rbVST2_1, so two settings then differ; the checks
    // below look for a name instead of expecting a list of one.
    if (Settings::info(index).kind == SettingKind::RadioButton)
        b.setChecked(index, value == "1");
    else
        b.setText(index, value.toStdString());
    auto names = [](const std::vector<SettingDifference>& d) {
        QStringList out;
        for (const auto& x : d)
            out << QString::fromStdString(Settings::info(x.index).name);
        return out;
    };
    const QStringList file = names(compareForms(a, b, CompareScope::EverySetting));
    const QStringList dialer = names(compareForms(a, b, CompareScope::DialerMemory));
    QCOMPARE(file.contains(name), inFile);
    QCOMPARE(dialer.contains(name), inDialer);
    // The dialer knows an input's type by one bit: its "Normal open" button is not compared there.
    if (name == "rbVST2_2") {
        QVERIFY(file.contains("rbVST2_1"));
        QVERIFY(!dialer.contains("rbVST2_1"));
    }
}

QTEST_APPLESS_MAIN(TestFormCompare)
#include "tst_formcompare.moc"
