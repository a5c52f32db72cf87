// SPDX-License-Identifier: GPL-3.0-or-later
// The batch station's units file: the overrides each unit gets over the template, and every problem
// of the file reported with its line before anything is programmed.
#include "files/UnitsCsv.h"

#include <QtTest>

using namespace tarnel;

class TestUnitsCsv : public QObject {
    Q_OBJECT
private slots:
    void unitsAndOverrides();
    void problems_data();
    void problems();
};

void TestUnitsCsv::unitsAndOverrides() {
    // Columns in any order, list entries given before their predecessors, an empty cell keeps the template.
    const UnitsCsv file = readUnitsCsv("\xEF\xBB\xBF"
                                       "editPOV1_2;unit;EDITPOV1_1;rbVST1_2;memoSMSV1\r\n"
                                       "=\"0042\";site-1;+421;1;\"ON; NOW\"\r\n"
                                       ";site-2;+422;;\r\n");
    QVERIFY(file.problems.empty());
    QCOMPARE(file.units.size(), std::size_t(2));
    QCOMPARE(file.units[0].name, std::string("site-1"));
    QCOMPARE(file.units[1].line, 3);
    Settings s;
    s.setText("memoSMSV1", "template");
    s.setText("editTCV1_1", "1");
    Settings second = s;
    applyUnit(file.units[0], s);
    QCOMPARE(s.text("editPOV1_1"), std::string("+421"));
    QCOMPARE(s.text("editPOV1_2"), std::string("0042"));
    QVERIFY(s.isChecked("rbVST1_2"));
    QVERIFY(!s.isChecked("rbVST1_1"));
    QCOMPARE(s.text("memoSMSV1"), std::string("ON; NOW"));
    applyUnit(file.units[1], second);
    QCOMPARE(second.text("editPOV1_1"), std::string("+422"));
    QCOMPARE(second.text("editPOV1_2"), std::string());
    QCOMPARE(second.text("memoSMSV1"), std::string("template"));
}

void TestUnitsCsv::problems_data() {
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no unit column") << QByteArray("name,spinCas\na,1\n") << 1 << "names no setting";
    QTest::newRow("unknown setting") << QByteArray("unit,spinCas,spinFoo\na,1,2\n") << 1
                                     << "'spinFoo' names no setting";
    QTest::newRow("setting twice") << QByteArray("unit,spinCas,SPINCAS\na,1,2\n") << 1 << "given twice";
    QTest::newRow("unit without name") << QByteArray("unit,spinCas\na,1\n,2\n") << 3 << "names no unit";
    QTest::newRow("unit twice") << QByteArray("unit,spinCas\na,1\nb,1\na,2\n") << 4 << "also on line 2";
    QTest::newRow("too many fields") << QByteArray("unit,spinCas\na,1,2\n") << 2 << "more fields";
    QTest::newRow("empty") << QByteArray("\n\n") << 1 << "no header";
}

void TestUnitsCsv::problems() {
    QFETCH(QByteArray, csv);
    QFETCH(int, line);
    QFETCH(QString, reason);
    const UnitsCsv file = readUnitsCsv(std::string_view(csv.constData(), std::size_t(csv.size())));
    QVERIFY(file.units.empty());
    QVERIFY(!file.problems.empty());
    QCOMPARE(file.problems.front().line, line);
    QVERIFY2(QString::fromStdString(file.problems.front().reason).contains(reason),
             file.problems.front().reason.c_str());
}

QTEST_APPLESS_MAIN(TestUnitsCsv)
#include "tst_unitscsv.moc"
