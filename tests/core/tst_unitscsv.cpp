// SPDX-License-Identifier: GPL-3.0-or-later
// The batch station's units file: the overrides each unit gets over the template, and every problem
// of the file reported with its line before anything is programmed.
#include "files/UnitsCsv.h"

#include <QtTest>

using namespace tarnel;

// Feeds small units files, held in memory, to readUnitsCsv and checks what comes out: units with
// their overrides, or problems and no units at all. Units that pass are laid over a template form
// with applyUnit, or weighed against it with judgeUnit, which finds the faults that show up only
// together with the template. Reading therefore judges a cell by itself, and judging looks at the
// whole form. The later tests cover the queue that hands units out and the writer, whose text must
// read back as the same units. Each test builds its own forms, so none depends on another having
// run.
class TestUnitsCsv : public QObject {
    Q_OBJECT
private slots:
    void unitsAndOverrides();
    // Qt runs the slot named with _data first and then the plain one once for each row it made.
    // The pairing is by name alone, so both must be renamed together, or the test's fetches find
    // no columns.
    void problems_data();
    void problems();
    void textsInTheDialersCodePage_data();
    void textsInTheDialersCodePage();
    void refusedValues_data();
    void refusedValues();
    void judgedOverTheTemplate_data();
    void judgedOverTheTemplate();
    void givenBackIsNext();
    void writtenBackReadsTheSame();
};

// The cell ="0042" is the way a spreadsheet is made to keep leading zeros; it must come out as
// 0042, with neither the sign nor the quotes. The header also shows that a setting's name is
// matched whatever its case, and that a separator within quotes belongs to the text.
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
    // Copied before the first unit is applied: each unit starts from the template, and nothing of
    // site-1 may leak into site-2.
    Settings second = s;
    applyUnit(file.units[0], s);
    QCOMPARE(s.text("editPOV1_1"), std::string("+421"));
    QCOMPARE(s.text("editPOV1_2"), std::string("0042"));
    // Checking one button of the input must leave the other unchecked, although the row says
    // nothing of rbVST1_1.
    QVERIFY(s.isChecked("rbVST1_2"));
    QVERIFY(!s.isChecked("rbVST1_1"));
    QCOMPARE(s.text("memoSMSV1"), std::string("ON; NOW"));
    applyUnit(file.units[1], second);
    QCOMPARE(second.text("editPOV1_1"), std::string("+422"));
    // The template has no second number and the cell is empty, so the text stays empty; site-1's
    // 0042 here would mean that the two forms share state.
    QCOMPARE(second.text("editPOV1_2"), std::string());
    QCOMPARE(second.text("memoSMSV1"), std::string("template"));
}

// Each row holds a whole file, the line its first problem must be reported on, and a part of the
// reason. The reason is matched as a substring, so the wording around it may change without
// breaking a row.
void TestUnitsCsv::problems_data() {
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("reason");
    // Without a unit column the first heading is taken as a setting's name, so 'name' is what gets
    // reported.
    QTest::newRow("no unit column") << QByteArray("name,spinCas\na,1\n") << 1 << "names no setting";
    QTest::newRow("unknown setting") << QByteArray("unit,spinCas,spinFoo\na,1,2\n") << 1
                                     << "'spinFoo' names no setting";
    QTest::newRow("setting twice") << QByteArray("unit,spinCas,SPINCAS\na,1,2\n") << 1 << "given twice";
    QTest::newRow("unit without name") << QByteArray("unit,spinCas\na,1\n,2\n") << 3 << "names no unit";
    QTest::newRow("a control character in a name")
        << QByteArray("unit,spinCas\na\x1b[2J,1\n") << 2 << "holds the control character '\\x1b'";
    QTest::newRow("unit twice") << QByteArray("unit,spinCas\na,1\nb,1\na,2\n") << 4 << "also on line 2";
    // Without its closing quote the cell swallows the rest of the file, so the end would be a
    // useless place to report. The line wanted is 2, where the quote opens, not the last one.
    QTest::newRow("a quote never closed") << QByteArray("unit;memoSMSV1\nU1;\"ALARM\nU2;on\nU3;off\n") << 2
                                          << "a quote opens here and is never closed";
    // The separator is settled by the header, here a semicolon. A row written with commas is then
    // a single field against the header's three, and is refused rather than split in another way.
    QTest::newRow("the wrong separator") << QByteArray("unit;editPOV1_1;memoSMSV1\nU1,0905111,Alarm\n") << 2
                                         << "the row has 1 fields, the header 3";
    QTest::newRow("too few fields") << QByteArray("unit;editPOV1_1;memoSMSV1\nU1;0905111\n") << 2
                                    << "the row has 2 fields, the header 3";
    // The length is given because the text has NUL bytes in it, and QByteArray would otherwise
    // stop at the first: two bytes of mark and five characters of two bytes make 12.
    QTest::newRow("UTF-16") << QByteArray("\xff\xfeu\0n\0i\0t\0\n\0", 12) << 1 << "UTF-16 (little-endian)";
    // With no mark to go by, the encoding has to be told from the bytes themselves, seven
    // characters of two bytes each.
    QTest::newRow("UTF-16 without a mark")
        << QByteArray("u\0n\0i\0t\0;\0s\0\n\0", 14) << 1 << "UTF-16 (little-endian)";
    QTest::newRow("Windows-1250") << QByteArray("unit;memoSMSV1\nU1;Poplach \xe8\n") << 2
                                  << "byte 0xE8 is not UTF-8: the file is in another encoding";
    QTest::newRow("too many fields") << QByteArray("unit,spinCas\na,1,2\n") << 2 << "3 fields, the header 2";
    // Blank lines do not count as a header, and the problem still gets a line number, 1.
    QTest::newRow("empty") << QByteArray("\n\n") << 1 << "no header";
}

// Only the first problem is compared, as one mistake may lead to others after it. Whatever the
// problem, the list of units must be empty: a file with one bad row gives no unit, not even from
// its good rows.
void TestUnitsCsv::problems() {
    QFETCH(QByteArray, csv);
    QFETCH(int, line);
    QFETCH(QString, reason);
    // The view is built with an explicit size so that the rows with NUL bytes reach the reader
    // whole.
    const UnitsCsv file = readUnitsCsv(std::string_view(csv.constData(), std::size_t(csv.size())));
    QVERIFY(file.units.empty());
    QVERIFY(!file.problems.empty());
    QCOMPARE(file.problems.front().line, line);
    QVERIFY2(QString::fromStdString(file.problems.front().reason).contains(reason),
             file.problems.front().reason.c_str());
}

// A units file in UTF-8, with or without a byte-order mark, reaches the dialer in its code page, as
// --set converts a value; a character the code page has no byte for is refused.
void TestUnitsCsv::textsInTheDialersCodePage_data() {
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QByteArray>("bytes");
    // The letters C4 8D and C5 88 take two bytes each in UTF-8 and one in the code page, E8 and
    // F2. The literals are split before the last 'a' because a hex escape takes in every hex digit
    // after it, and 'a' is one.
    QTest::newRow("UTF-8") << QByteArray("unit;memoSMSV1\nU1;Poplach \xc4\x8d kuchy\xc5\x88"
                                         "a\n")
                           << QByteArray("Poplach \xe8 kuchy\xf2"
                                         "a");
    // The mark must be dropped before the header is read, or the first heading would not be
    // 'unit'. The quoted cell then gives 8A ED.
    QTest::newRow("UTF-8 with a mark")
        << QByteArray("\xef\xbb\xbfunit;memoSMSV1\r\nU1;\"\xc5\xa0\xc3\xad\"\r\n") << QByteArray("\x8a\xed");
    // A bare line feed within quotes becomes a carriage return and a line feed in the setting's
    // text, and does not end the row.
    QTest::newRow("a line break") << QByteArray("unit;memoSMSV1\nU1;\"on\nnow\"\n")
                                  << QByteArray("on\r\nnow");
}

void TestUnitsCsv::textsInTheDialersCodePage() {
    QFETCH(QByteArray, csv);
    QFETCH(QByteArray, bytes);
    const UnitsCsv file = readUnitsCsv(std::string_view(csv.constData(), std::size_t(csv.size())));
    // The report is the failure message, so a row that is wrongly refused says why.
    QVERIFY2(file.problems.empty(), csvReport(file.problems).c_str());
    QCOMPARE(file.units.size(), std::size_t(1));
    Settings s;
    applyUnit(file.units[0], s);
    QCOMPARE(QByteArray::fromStdString(s.text("memoSMSV1")), bytes);
}

// Values the field would not take, each reported with its line and column (and the setting), the
// value shown with what cannot be shown escaped; no unit at all comes of the file.
void TestUnitsCsv::refusedValues_data() {
    // Each row puts one bad cell under a setting. The expected reason starts with the setting's
    // name where the row checks the name too, and is otherwise just the part that tells this
    // refusal from the others.
    QTest::addColumn<QByteArray>("header"); // after "unit;"
    QTest::addColumn<QByteArray>("cell");
    QTest::addColumn<QString>("reason");
    // Six bytes: four digits, the NUL and a 1. The literal is split so that the 1 is not read as
    // part of the octal escape; in the reason the NUL is shown as \0 with the 1 after it.
    QTest::newRow("NUL in a number") << QByteArray("editPOV1_1")
                                     << QByteArray("0905\0"
                                                   "1",
                                                   6)
                                     << "editPOV1_1: a number is digits and '+' only, not '0905\\01'";
    // A mark is dropped at the start of the file only. Within a cell it is a character like any
    // other, and one the code page has no byte for.
    QTest::newRow("a byte-order mark in a number")
        << QByteArray("editPOV1_1")
        << QByteArray("\xef\xbb\xbf"
                      "0905")
        << "editPOV1_1: the dialer's code page (Windows-1250) has no '\xef\xbb\xbf' (U+FEFF)";
    QTest::newRow("letters in a number") << QByteArray("editTCV1_1") << QByteArray("0905abc")
                                         << "editTCV1_1: a number is digits and '+' only, not '0905abc'";
    // Fifteen digits, one more than the field takes.
    QTest::newRow("a number too long") << QByteArray("editTCV1_1") << QByteArray("123456789012345")
                                       << "editTCV1_1: '123456789012345' is longer than the 14 characters";
    QTest::newRow("NUL in an SMS text")
        << QByteArray("memoSMSV1") << QByteArray("ALARM\0!", 7)
        << "memoSMSV1: an SMS text holds no control character, and 'ALARM\\0!' has '\\0'";
    QTest::newRow("escape in an SMS text")
        << QByteArray("memoSMSV1") << QByteArray("a\x1b[2Jb") << "has '\\x1b'";
    // One character over the limit of 127. A long value is cut short in the reason, which gives
    // its full length instead.
    QTest::newRow("a text too long")
        << QByteArray("memoSMSZAP1") << QByteArray(128, 'x')
        << "memoSMSZAP1: 'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...' "
           "(128 characters) is longer than the 127 characters";
    QTest::newRow("no byte for it") << QByteArray("memoSMSV1") << QByteArray("\xc5\xb5")
                                    << "the dialer's code page (Windows-1250) has no";
    QTest::newRow("a word in a spin field")
        << QByteArray("spinCas") << QByteArray("seven") << "spinCas: takes a whole number from 0 to 23";
    QTest::newRow("over the maximum") << QByteArray("SpinCASRELE1") << QByteArray("300")
                                      << "SpinCASRELE1: takes a whole number from 0 to 255";
    // The value 5 would be in range, but a spin field takes digits only, so even a plus sign is
    // refused.
    QTest::newRow("a sign") << QByteArray("spinINTERVAL") << QByteArray("+5")
                            << "spinINTERVAL: takes a whole number";
    // The number is 7 and within 0 to 23, yet three digits are more than the field holds. The
    // digits are limited apart from the value; 07 passes in the judging test below.
    QTest::newRow("more digits than the field")
        << QByteArray("spinCas") << QByteArray("007") << "(at most 2 digits), not '007'";
    QTest::newRow("a radio button") << QByteArray("rbVST1_2") << QByteArray("yes")
                                    << "rbVST1_2: takes 1 or 0";
}

void TestUnitsCsv::refusedValues() {
    QFETCH(QByteArray, header);
    QFETCH(QByteArray, cell);
    QFETCH(QString, reason);
    // The cell goes in quotes so that whatever it holds stays one field. None of the cells has a
    // quote of its own, which would need doubling.
    const QByteArray csv = "unit;spinKREDIT;" + header + "\nU1;1;\nU2;2;\"" + cell + "\"\n";
    const UnitsCsv file = readUnitsCsv(std::string_view(csv.constData(), std::size_t(csv.size())));
    QVERIFY(file.units.empty());
    QCOMPARE(file.problems.size(), std::size_t(1));
    QCOMPARE(file.problems[0].line, 3);
    QCOMPARE(file.problems[0].column, 6);
    QVERIFY2(QString::fromStdString(file.problems[0].reason).contains(reason),
             file.problems[0].reason.c_str());
    QVERIFY(csvReport(file.problems).starts_with("line 3, column 6: "));
    // A NUL left in the report would cut it short wherever it is handled as a C string, so it must
    // have been escaped.
    QVERIFY(csvReport(file.problems).find('\0') == std::string::npos);
}

// Over the template: a value that would not stay is an error, and so is whatever the image build or
// the checks before a write refuse; the checks' warnings are kept apart.
void TestUnitsCsv::judgedOverTheTemplate_data() {
    // An empty error or warning means that the report must have none, not that it goes unchecked.
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("warning");
    // The leading zero of 07 is no fault: the value fits the two digits of the field and is the
    // hour 7.
    QTest::newRow("as the dialer stores it") << QByteArray("unit;spinCas;editTCV1_1\nU1;07;0905\n") << ""
                                             << "";
    // The template fills editPOV1_1 and the row editPOV1_3, which leaves a gap at editPOV1_2. The
    // cell is sound by itself, so the reader accepts it, and only judging over the template can
    // find this.
    QTest::newRow("a list entry behind an empty one")
        << QByteArray("unit;editPOV1_3\nU1;0905\n")
        << "line 2, column 4: unit 'U1': editPOV1_3: the entry before it, editPOV1_2, is empty"
        << "";
    // Each 1 is a valid cell, but only one button of an input can stay checked, so the other
    // cell's value would be lost.
    QTest::newRow("both buttons of an input") << QByteArray("unit;rbVST1_1;rbVST1_2\nU1;1;1\n")
                                              << "rbVST1_1: the row checks the other button of the input too"
                                              << "";
    QTest::newRow("a letter the field's typing would not let through")
        << QByteArray("unit;editTCV1_1;memoSMSV1\nU1;0905;\xc4\x8d\n") << ""
        << "line 2, column 9: unit 'U1': warning: 1st input, SMS text when activated: holds byte 0xE8";
    QTest::newRow("a text no number sends") << QByteArray("unit;memoSMSNV2\nU1;off\n") << ""
                                            << "no SMS number is set for this input";
}

// All rows are judged over the same template, with only the first number set. The file itself must
// read without problems, as these faults belong to judging and not to reading.
void TestUnitsCsv::judgedOverTheTemplate() {
    QFETCH(QByteArray, csv);
    QFETCH(QString, error);
    QFETCH(QString, warning);
    const UnitsCsv file = readUnitsCsv(std::string_view(csv.constData(), std::size_t(csv.size())));
    QVERIFY2(file.problems.empty(), csvReport(file.problems).c_str());
    Settings templateForm;
    templateForm.setText("editPOV1_1", "0911");
    // at() throws if the file gave no unit, where plain indexing would be undefined.
    const UnitJudgement j = judgeUnit(templateForm, file.units.at(0));
    const QString errors = QString::fromStdString(csvReport(j.errors));
    const QString warnings = QString::fromStdString(csvReport(j.warnings));
    QVERIFY2(error.isEmpty() ? errors.isEmpty() : errors.contains(error), qPrintable(errors));
    QVERIFY2(warning.isEmpty() ? warnings.isEmpty() : warnings.contains(warning), qPrintable(warnings));

    // A template the image cannot be built from stops every unit.
    Settings noNumber;
    // The empty threshold comes from the template and not from a cell, so the error names the unit
    // and its line but no column. No row overrides spinKREDIT, so the fault stays whichever row is
    // running.
    noNumber.setText("spinKREDIT", "");
    QVERIFY(QString::fromStdString(csvReport(judgeUnit(noNumber, file.units.at(0)).errors))
                .contains(
                    "line 2: unit 'U1': Low-credit warning threshold (spinKREDIT): '' is not a valid integer "
                    "value"));
}

// A unit whose dialer went before its write began is the next one handed out, not the last.
void TestUnitsCsv::givenBackIsNext() {
    // A file with the unit column alone is valid: its units are the template as it stands.
    const UnitsCsv file = readUnitsCsv("unit\nA\nB\nC\n");
    UnitQueue queue(file.units);
    std::optional<BatchUnit> a = queue.take();
    QCOMPARE(a->name, std::string("A"));
    // The unit is moved back into the queue, so its name must not be read from 'a' after this.
    queue.giveBack(std::move(*a));
    QCOMPARE(queue.left(), std::size_t(3));
    QCOMPARE(queue.take()->name, std::string("A"));
    QCOMPARE(queue.take()->name, std::string("B"));
    QCOMPARE(queue.take()->name, std::string("C"));
    // Taking from an empty queue gives an empty optional, not an error.
    QVERIFY(queue.empty() && !queue.take());
}

void TestUnitsCsv::writtenBackReadsTheSame() {
    // The first unit needs every kind of quoting: a separator in the name, and doubled quotes, a
    // line break and a letter outside ASCII in the text. The second has empty cells beside a 0,
    // which is a value and not an empty cell.
    const UnitsCsv file = readUnitsCsv("unit;memoSMSV1;editPOV1_1;rbVST2_2;spinCas\n"
                                       "\"a;b\";\"ON \"\"NOW\"\"\r\n\xc4\x8d\";+421;1;23\n"
                                       "c;;;0;\n"
                                       // Texts that themselves look as a spreadsheet keeps text.
                                       "=\"=\"\"d\"\"\";=\"=\"\"ON\"\"\";;;\n");
    QVERIFY2(file.problems.empty(), csvReport(file.problems).c_str());
    // The outer sign and quotes are taken off once and the doubled quotes halved, which leaves
    // ="d" as the real name. Written out bare it would be unwrapped again and come back as d, so
    // the writer has to protect such texts.
    QCOMPARE(file.units.at(2).name, std::string("=\"d\""));
    QCOMPARE(file.units.at(2).overrides.at(0).value, std::string("=\"ON\""));
    const UnitsCsv again = readUnitsCsv(unitsCsvText(file.units));
    QVERIFY2(again.problems.empty(), csvReport(again.problems).c_str());
    QCOMPARE(again.units.size(), file.units.size());
    // Units and overrides are compared by position, so their order must survive as well. The
    // counts are checked first, which keeps the indexing below within bounds.
    for (std::size_t u = 0; u < file.units.size(); ++u) {
        QCOMPARE(again.units[u].name, file.units[u].name);
        QCOMPARE(again.units[u].overrides.size(), file.units[u].overrides.size());
        for (std::size_t v = 0; v < file.units[u].overrides.size(); ++v) {
            QCOMPARE(again.units[u].overrides[v].index, file.units[u].overrides[v].index);
            QCOMPARE(again.units[u].overrides[v].value, file.units[u].overrides[v].value);
        }
    }
}

// Runs the tests without an application object, so nothing here may rely on an event loop.
QTEST_APPLESS_MAIN(TestUnitsCsv)
#include "tst_unitscsv.moc"
