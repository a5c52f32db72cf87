// SPDX-License-Identifier: GPL-3.0-or-later
// The number lists as CSV and pasted into an entry: what a spreadsheet gets, what comes back, every
// bad row reported with its line, and the form left alone until the whole file is valid.
#include "files/ListsCsv.h"
#include "form/FormCompare.h"
#include "form/ListPaste.h"
#include "support/RandomForm.h"

#include <QStringDecoder>
#include <QtTest>

#include <algorithm>

using namespace tarnel;

namespace {

// Entries count from 1 and are filled upwards without gaps. The entry's position is added to the
// stem: entry 3 gets 09053 and entry 10 gets 090510.
void fillList(Settings& s, ListId list, int count, const std::string& stem = "0905") {
    for (int k = 1; k <= count; ++k)
        s.setText(numberEntryIndex(list, k), stem + std::to_string(k));
}

std::vector<std::string> listNumbers(const Settings& s, ListId list) {
    std::vector<std::string> out;
    for (int k = 1; k <= numberList(list).length; ++k)
        out.push_back(s.text(numberEntryIndex(list, k)));
    // Only empty entries at the end are dropped. One between two numbers stays as an empty string,
    // so a gap left by an import or a paste shows up in a comparison.
    while (!out.empty() && out.back().empty())
        out.pop_back();
    return out;
}

} // namespace

// Most tests go one way: CSV text through readListsCsv() to a parsed import, then applyListsCsv()
// to put it in a form. The parse does not touch a form, so problems can be checked before anything
// changes.
class TestListsCsv : public QObject {
    Q_OBJECT
private slots:
    void exportKeepsNumbersAsText();
    void exportedCellIsAFormulaOfTheNumber_data();
    void exportedCellIsAFormulaOfTheNumber();
    void roundTrip_data();
    void roundTrip();
    void readsSpreadsheetForms_data();
    void readsSpreadsheetForms();
    void badRows_data();
    void badRows();
    void badFileChangesNothing();
    void namedListReplacedOthersKept();
    void exportIsUtf8();
    void problemsQuoteTextSafely_data();
    void problemsQuoteTextSafely();
    void fileInAnotherEncoding();
    void spreadsheetWarnings_data();
    void spreadsheetWarnings();
    void paste_data();
    void paste();
    void pasteStartsAtFirstEmptyEntry();
};

void TestListsCsv::exportKeepsNumbersAsText() {
    Settings s;
    s.setText("editPOV1_1", "+421905");
    s.setText("editPOV1_2", "0042");
    const std::string csv = listsCsvText(s);
    // The mark tells a spreadsheet that the file is UTF-8, and the semicolon is the separator used
    // on export. Import also takes commas and tabs.
    QVERIFY(csv.starts_with("\xEF\xBB\xBFlist;position;number\r\n"));
    // Two layers of quoting: the number becomes the formula ="+421905", then the CSV field doubles
    // each quote and gets a pair around it. A bare +421905 would be taken for a value and lose its
    // plus.
    QVERIFY(csv.find("editPOV1_;1;\"=\"\"+421905\"\"\"\r\n") != std::string::npos);
    QVERIFY(csv.find("editPOV1_;2;\"=\"\"0042\"\"\"\r\n") != std::string::npos);
    // An empty list is one row without a number, so importing the file empties it.
    QVERIFY(csv.find("editPOV2_;1;\r\n") != std::string::npos);
    // Rows stop after the last number, so the list's empty entries are not exported.
    QVERIFY(csv.find("editPOV1_;3;") == std::string::npos);
}

// A number read from a dialer may hold any byte. The spreadsheet gets a formula ="..." whose
// string has every quote doubled (a lone one would end the string), and so shows the number.
void TestListsCsv::exportedCellIsAFormulaOfTheNumber_data() {
    QTest::addColumn<QByteArray>("number");
    QTest::newRow("plain") << QByteArray("+421905");
    // The formula is ="12""3", and the CSV layer doubles its quotes once more, giving
    // "=""12""""3""" in the file.
    QTest::newRow("a quote") << QByteArray("12\"3");
    QTest::newRow("two quotes") << QByteArray("1\"\"2");
    QTest::newRow("quotes at both ends") << QByteArray("\"12\"");
    // The separator and, in the next row, the line end must stay inside one quoted field, or the
    // record would break into more fields or lines.
    QTest::newRow("a separator") << QByteArray("12;3");
    QTest::newRow("a line end") << QByteArray("12\r\n3");
}

void TestListsCsv::exportedCellIsAFormulaOfTheNumber() {
    QFETCH(QByteArray, number);
    Settings s;
    s.setText("editPZS2_1", number.toStdString());
    // readCsvFile() undoes only the CSV quoting and leaves the formula, which is then taken apart
    // by hand as a spreadsheet would evaluate it.
    const CsvFile file = readCsvFile(listsCsvText(s));
    QVERIFY(file.problems.empty());
    // The first record with this name is position 1. The check for an empty record comes before
    // fields[0] is touched.
    const auto row = std::find_if(file.records.begin(), file.records.end(), [](const CsvRecord& r) {
        return !r.fields.empty() && r.fields[0] == "editPZS2_";
    });
    QVERIFY(row != file.records.end());
    // Exactly three fields show that a semicolon inside the number did not split it.
    QCOMPARE(row->fields.size(), std::size_t(3));
    const std::string& cell = row->fields[2];
    // The length is checked as well, because =" alone both starts with and ends in the right
    // characters, and the subtraction below would wrap around.
    QVERIFY2(cell.size() >= 3 && cell.starts_with("=\"") && cell.ends_with('"'), cell.c_str());
    // Drops the =" in front and the quote at the end, three characters in all.
    const std::string literal = cell.substr(2, cell.size() - 3);
    std::string shown;
    for (std::size_t i = 0; i < literal.size(); ++i) {
        if (literal[i] == '"') {
            // Inside the string a quote must be followed by a second one. The pair counts as one
            // character, so the index skips the second; a lone quote would have ended the string
            // early.
            QVERIFY2(i + 1 < literal.size() && literal[i + 1] == '"', cell.c_str());
            ++i;
        }
        shown.push_back(literal[i]);
    }
    QCOMPARE(shown, number.toStdString());
}

void TestListsCsv::roundTrip_data() {
    QTest::addColumn<int>("seed");
    // Fixed seeds give the same forms in each run, so a failing row can be repeated.
    for (int seed : {1, 2, 3, 17, 99})
        QTest::addRow("random form %d", seed) << seed;
}

void TestListsCsv::roundTrip() {
    QFETCH(int, seed);
    Settings source;
    test::randomForm(source, std::uint32_t(seed));
    Settings target;
    // The target starts with other numbers, so the import has to replace and clear entries, not
    // just fill empty ones.
    test::randomForm(target, std::uint32_t(seed + 1000));
    const ListsCsvImport import = readListsCsv(listsCsvText(source));
    QVERIFY2(import.problems.empty(), listsCsvReport(import.problems).c_str());
    // All lists are in the file, because an empty one is exported as a single row without a
    // number.
    QCOMPARE(import.lists.size(), std::size_t(NumberListCount));
    applyListsCsv(import, target);
    for (const NumberListInfo& list : numberLists())
        QCOMPARE(listNumbers(target, list.id), listNumbers(source, list.id));
}

void TestListsCsv::readsSpreadsheetForms_data() {
    QTest::addColumn<QByteArray>("csv");
    QTest::newRow("comma, no BOM, plain")
        << QByteArray("list,position,number\neditPOO2_,1,+421\neditPOO2_,2,0042\n");
    QTest::newRow("semicolon, BOM, CRLF")
        << QByteArray("\xEF\xBB\xBFlist;position;number\r\neditPOO2_;1;+421\r\n"
                      "editPOO2_;2;0042\r\n");
    // Columns are found by their header names in any order and letter case, and the extra column
    // is ignored. A formula cell is accepted with or without CSV quoting around it.
    QTest::newRow("quoted, formula, case, order")
        << QByteArray("Number;LIST;Position;note\n\"+421\";editpoo2_;1;x\n=\"0042\";EDITPOO2_;\"2\";\n");
    // Blanks around fields are trimmed, and rows that are empty or hold only separators are
    // skipped without breaking the list.
    QTest::newRow("tab, blank rows, no final line end")
        << QByteArray("list\tposition\tnumber\n\n editPOO2_ \t 1 \t +421 \n\t\t\neditPOO2_\t2\t0042");
    // Row order does not matter, since the position column decides where a number goes.
    QTest::newRow("rows out of order")
        << QByteArray("list,position,number\neditPOO2_,2,0042\neditPOO2_,1,+421\n");
}

void TestListsCsv::readsSpreadsheetForms() {
    QFETCH(QByteArray, csv);
    const ListsCsvImport import = readListsCsv(std::string_view(csv.constData(), std::size_t(csv.size())));
    QVERIFY2(import.problems.empty(), listsCsvReport(import.problems).c_str());
    Settings s;
    applyListsCsv(import, s);
    // Comparing the whole list also shows that no third entry was filled.
    QCOMPARE(listNumbers(s, ListId::POO2), (std::vector<std::string>{"+421", "0042"}));
}

void TestListsCsv::badRows_data() {
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("reason");
    const QByteArray h("list;position;number\n");
    QTest::newRow("unknown list") << h + "editFOO_;1;1\n" << 2 << "unknown list 'editFOO_'";
    // The range comes from the list: TCV1 has 8 entries, while POV1 in the next row has 64.
    QTest::newRow("position past the end") << h + "editTCV1_;9;1\n" << 2 << "from 1 to 8";
    QTest::newRow("position 0") << h + "editPOV1_;0;1\n" << 2 << "from 1 to 64";
    QTest::newRow("position not a number") << h + "editPOV1_;x;1\n" << 2 << "position 'x'";
    QTest::newRow("letters") << h + "editPOV1_;1;12a\n" << 2 << "other than digits";
    QTest::newRow("blank inside") << h + "editPOV1_;1;\"12 3\"\n" << 2 << "other than digits";
    // Fifteen digits, one more than an entry takes.
    QTest::newRow("too long") << h + "editPOV1_;1;123456789012345\n" << 2 << "longer than 14";
    // Reported on the second of the two rows, with the line of the first in the message so that
    // both can be found.
    QTest::newRow("duplicate") << h + "editPOV1_;1;1\neditPOV1_;1;2\n" << 3 << "given twice (also on line 2)";
    // A list must be given without gaps. The problem is placed on the row after the gap, as the
    // missing row has no line.
    QTest::newRow("gap") << h + "editPOV1_;1;1\neditPOV1_;3;3\n" << 3 << "position 2 is missing";
    QTest::newRow("empty number in a list") << h + "editPOV1_;1;1\neditPOV1_;2;\n" << 3 << "has no number";
    // A first position without a number means an empty list, but only if it stands alone; with a
    // position 2 below, it is an error.
    QTest::newRow("empty first number of a list") << h + "editPOV1_;1;\neditPOV1_;2;2\n"
                                                  << 2 << "has no number";
    QTest::newRow("line counted past a quoted line end") << h + "editPOV1_;1;\"1\n2\"\neditPOV1_;2;x\n"
                                                         << 2 << "other than digits";
    QTest::newRow("no header") << QByteArray("editPOV1_;1;1\n") << 1 << "header row";
    QTest::newRow("empty file") << QByteArray() << 1 << "no header row";
}

void TestListsCsv::badRows() {
    QFETCH(QByteArray, csv);
    QFETCH(int, line);
    QFETCH(QString, reason);
    const ListsCsvImport import = readListsCsv(std::string_view(csv.constData(), std::size_t(csv.size())));
    QVERIFY(!import.problems.empty());
    // One problem is enough for the import to hold no lists at all, which is what keeps a partly
    // valid file from being applied.
    QVERIFY(import.lists.empty());
    QCOMPARE(import.problems.front().line, line);
    QVERIFY2(QString::fromStdString(import.problems.front().reason).contains(reason),
             import.problems.front().reason.c_str());
}

void TestListsCsv::badFileChangesNothing() {
    Settings s;
    test::randomForm(s, 5);
    const Settings before = s;
    std::string csv = "list;position;number\n";
    for (int k = 1; k <= 64; ++k)
        csv += "editPOV1_;" + std::to_string(k) + ";" + std::to_string(100 + k) + "\n";
    csv += "editPOV2_;1;abc\n";
    const ListsCsvImport import = readListsCsv(csv);
    QCOMPARE(import.problems.size(), std::size_t(1));
    QCOMPARE(import.problems[0].line, 66);
    // Applied in spite of the problem, to show that such an import carries nothing and the form
    // stays equal to the copy taken before.
    applyListsCsv(import, s);
    QVERIFY(compareForms(before, s, CompareScope::EverySetting).empty());
    // Columns count from 1: "editPOV2_;1;" is 12 characters, so the number starts at column 13.
    QVERIFY(listsCsvReport(import.problems).starts_with("line 66, column 13: number 'abc'"));
}

void TestListsCsv::namedListReplacedOthersKept() {
    Settings s;
    fillList(s, ListId::POV1, 10);
    fillList(s, ListId::TCV2, 3);
    s.setText("memoSMSZAP1", "ON");
    // The file names POV1 alone. Its ten numbers become two, and a list without rows in the file
    // is not touched.
    applyListsCsv(readListsCsv("list,position,number\neditPOV1_,1,7\neditPOV1_,2,8\n"), s);
    QCOMPARE(listNumbers(s, ListId::POV1), (std::vector<std::string>{"7", "8"}));
    // With two numbers left, entry 4 is disabled again, so the import goes through the form's own
    // rules and does not just clear texts.
    QVERIFY(!s.isEnabled(numberEntryIndex(ListId::POV1, 4)));
    QCOMPARE(listNumbers(s, ListId::TCV2).size(), std::size_t(3));
    // The text is kept while the list still has numbers; the second import below empties the list
    // and the text goes with it.
    QCOMPARE(s.text("memoSMSZAP1"), std::string("ON"));
    // Position 1 alone without a number empties the list, and the cascade its texts.
    applyListsCsv(readListsCsv("list,position,number\neditPOV1_,1,\n"), s);
    QVERIFY(listNumbers(s, ListId::POV1).empty());
    QCOMPARE(s.text("memoSMSZAP1"), std::string());
}

// The form's bytes are Windows-1250 (a number read from a dialer may hold anything); the file says
// it is UTF-8, so it holds UTF-8, and an import gives back the same bytes.
void TestListsCsv::exportIsUtf8() {
    Settings s;
    s.setText("editTCZSSMS_1", "\xE8\xE9\x8A"); // c, e, S with their marks
    const std::string csv = listsCsvText(s);
    // Each byte becomes a two-byte sequence: E8 is C4 8D, E9 is C3 A9 and 8A is C5 A0.
    QVERIFY2(csv.find("editTCZSSMS_;1;\"=\"\"\xC4\x8D\xC3\xA9\xC5\xA0\"\"\"\r\n") != std::string::npos,
             csv.c_str());
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    (void)utf8(QByteArray::fromStdString(csv));
    QVERIFY(!utf8.hasError());
    // The bytes come back into the form's code page (and, not being digits, are refused as such).
    const ListsCsvImport import = readListsCsv(csv);
    QCOMPARE(import.problems.size(), std::size_t(1));
    // The message shows the number in UTF-8 as it stands in the file, not in the form's code page
    // bytes.
    QCOMPARE(import.problems[0].reason,
             std::string("number '\xC4\x8D\xC3\xA9\xC5\xA0' holds characters other than digits and '+'"));
}

void TestListsCsv::problemsQuoteTextSafely_data() {
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QByteArray>("quoted");
    QTest::newRow("escape sequence") << QByteArray("\x1b[2J1") << QByteArray("\\x1b[2J1");
    QTest::newRow("UTF-8 kept") << QByteArray("12\xC4\x8D") << QByteArray("12\xC4\x8D");
    // C2 9B is valid UTF-8 for a control character, so being valid is not enough to be shown: both
    // bytes are written out. The literal is split because the 2 would otherwise belong to the hex
    // escape.
    QTest::newRow("a C1 control") << QByteArray("1\xC2\x9B"
                                                "2")
                                  << QByteArray("1\\xc2\\x9b2");
    // The CSV quotes let the line feed into the field and are not part of the number, so the
    // message holds only the \x0a.
    QTest::newRow("a lone line feed") << QByteArray("\"1\n2\"") << QByteArray("1\\x0a2");
}

// A bad row's message quotes the file's text: UTF-8 as it is, whatever a terminal would obey or
// cannot show written out.
void TestListsCsv::problemsQuoteTextSafely() {
    QFETCH(QByteArray, field);
    QFETCH(QByteArray, quoted);
    const QByteArray csv = "list;position;number\neditPOV1_;1;" + field + "\n";
    const ListsCsvImport import = readListsCsv(std::string_view(csv.constData(), std::size_t(csv.size())));
    QCOMPARE(import.problems.size(), std::size_t(1));
    const std::string& reason = import.problems[0].reason;
    QVERIFY2(reason.starts_with("number '" + quoted.toStdString() + "'"), reason.c_str());
    // The cast matters where char is signed: the UTF-8 bytes kept in a message would be negative
    // there and count as below 0x20.
    QVERIFY(std::none_of(reason.begin(), reason.end(), [](char c) { return (unsigned char)c < 0x20; }));
}

// A file that is not UTF-8 is named as such, once, at its first byte that is not.
void TestListsCsv::fileInAnotherEncoding() {
    const QByteArray csv = "list;position;number\neditPOV1_;1;12\xE8\n";
    const ListsCsvImport import = readListsCsv(std::string_view(csv.constData(), std::size_t(csv.size())));
    // The wrong encoding is the single problem: the number that holds the byte is not reported a
    // second time for its characters.
    QCOMPARE(import.problems.size(), std::size_t(1));
    QCOMPARE(import.problems[0].line, 2);
    // "editPOV1_;1;12" takes 14 bytes, so the bad byte is at column 15.
    QCOMPARE(import.problems[0].column, 15);
    QVERIFY2(import.problems[0].reason.starts_with("byte 0xE8 is not UTF-8: the file is in another encoding"),
             import.problems[0].reason.c_str());
}

void TestListsCsv::spreadsheetWarnings_data() {
    QTest::addColumn<QStringList>("form");     // NAME=VALUE before the import
    QTest::addColumn<QByteArray>("rows");      // the file's rows after the header
    QTest::addColumn<QStringList>("warnings"); // "LINE: what the reason holds", in order
    QTest::newRow("+ dropped") << QStringList{"editTCV1_1=+421905111222"}
                               << QByteArray("editTCV1_;1;421905111222\n")
                               << QStringList{
                                      "2: editTCV1_ position 1: 421905111222 is the form's +421905111222 "
                                      "without its leading +"};
    // Compared entry by entry: position 1 is unchanged and passes, position 2 went from 0042 to 42
    // and is named with the two zeros it lost.
    QTest::newRow("zeros dropped")
        << QStringList{"editPOV1_1=0905", "editPOV1_2=0042"}
        << QByteArray("editPOV1_;1;0905\neditPOV1_;2;42\n")
        << QStringList{"3: editPOV1_ position 2: 42 is the form's 0042 without its leading 00"};
    QTest::newRow("+ and zeros dropped") << QStringList{"editPOO1_1=+0042"} << QByteArray("editPOO1_;1;42\n")
                                         << QStringList{"2: without its leading +00"};
    // Only what is really gone is named: the zeros are still in the file, so just the plus is.
    QTest::newRow("+ dropped, zeros kept")
        << QStringList{"editPOO1_1=+0042"} << QByteArray("editPOO1_;1;0042\n")
        << QStringList{"2: 0042 is the form's +0042 without its leading +"};
    QTest::newRow("the number as it was") << QStringList{"editTCV1_1=+421905111222"}
                                          << QByteArray("editTCV1_;1;=\"+421905111222\"\n") << QStringList{};
    QTest::newRow("another number") << QStringList{"editTCV1_1=0905"} << QByteArray("editTCV1_;1;906\n")
                                    << QStringList{};
    // 905 is the end of 1905, but the lost digit is a 1, which a spreadsheet does not drop, so
    // this is simply another number.
    QTest::newRow("a digit dropped, not a zero")
        << QStringList{"editTCV1_1=1905"} << QByteArray("editTCV1_;1;905\n") << QStringList{};
    QTest::newRow("an empty entry filled")
        << QStringList{} << QByteArray("editTCV1_;1;421\n") << QStringList{};
    // No number matches an old one, so the list is judged as a whole: it had numbers with a plus
    // and now has plain digits only. The warning goes on the list's first row and quotes the first
    // such number of the form.
    QTest::newRow("plain digits where the list had +")
        << QStringList{"editPZS2_1=+421905000001", "editPZS2_2=+421905000002"}
        << QByteArray("editPZS2_;1;777\neditPZS2_;2;888\n")
        << QStringList{"2: editPZS2_: every number is plain digits, where the form's list has +421905000001"};
    QTest::newRow("plain digits where the list had 00")
        << QStringList{"editPZS2_1=905", "editPZS2_2=00421905"} << QByteArray("editPZS2_;1;777\n")
        << QStringList{"2: the form's list has 00421905"};
    QTest::newRow("plain digits where the list had plain digits")
        << QStringList{"editPZS2_1=905"} << QByteArray("editPZS2_;1;777\n") << QStringList{};
    // 0905 kept its leading zero, which shows the column was not turned into values, so the
    // missing plus raises no warning.
    QTest::newRow("a list with a 0 number is no dropped column")
        << QStringList{"editPZS2_1=+421"} << QByteArray("editPZS2_;1;0905\neditPZS2_;2;777\n")
        << QStringList{};
    // Both kinds of warning would fit here. The one about the row is more exact and takes the
    // place of the one about the list.
    QTest::newRow("one warning a list: the row's")
        << QStringList{"editTCV2_1=+421905111222"} << QByteArray("editTCV2_;1;421905111222\neditTCV2_;2;5\n")
        << QStringList{"2: without its leading +"};
    QTest::newRow("two lists, in line order")
        << QStringList{"editPOV2_1=+4219", "editTCV1_1=0042"}
        << QByteArray("editTCV1_;1;42\neditPOV2_;1;4219\n")
        << QStringList{"2: editTCV1_ position 1", "3: editPOV2_ position 1"};
}

// A spreadsheet that took numbers for values drops their + and leading zeros; the import says so,
// row by row, against what the form holds, and the numbers as they are pass without a word.
void TestListsCsv::spreadsheetWarnings() {
    QFETCH(QStringList, form);
    QFETCH(QByteArray, rows);
    QFETCH(QStringList, warnings);
    Settings s;
    // Split at the first = only, so the value is all that follows it.
    for (const QString& setting : form)
        s.setText(setting.section('=', 0, 0).toStdString(), setting.section('=', 1).toStdString());
    const QByteArray csv = "list;position;number\n" + rows;
    const ListsCsvImport import = readListsCsv(std::string_view(csv.constData(), std::size_t(csv.size())));
    QVERIFY2(import.problems.empty(), listsCsvReport(import.problems).c_str());
    // Taken before any applyListsCsv(), because the old numbers in the form are what the file is
    // compared with.
    const auto got = listsCsvWarnings(import, s);
    QStringList lines;
    for (const ListsCsvProblem& w : got)
        lines << QString::number(w.line) + ": " + QString::fromStdString(w.reason);
    // Checked first, because the loop uses one index for both lists.
    QCOMPARE(lines.size(), warnings.size());
    for (int i = 0; i < warnings.size(); ++i) {
        const QString line = warnings[i].section(": ", 0, 0);
        const QString what = warnings[i].section(": ", 1);
        QVERIFY2(lines[i].startsWith(line + ": ") && lines[i].contains(what), qPrintable(lines[i]));
    }
}

void TestListsCsv::paste_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("list"); // the entry's list afterwards
    QTest::addColumn<int>("written");
    QTest::addColumn<QStringList>("problems"); // a fragment of each problem line
    QTest::newRow("lines") << "editTCV1_1"
                           << "111\r\n222\r\n333\r\n"
                           << QStringList{"111", "222", "333"} << 3 << QStringList{};
    // Tab, semicolon and comma all separate numbers, and can be mixed in one paste.
    QTest::newRow("row of a sheet") << "editTCV1_1"
                                    << "111\t222;333,444" << QStringList{"111", "222", "333", "444"} << 4
                                    << QStringList{};
    // Blanks inside a number are removed and do not separate. The two adjacent literals join to
    // +4219051, so two numbers are expected; the empty line gives none.
    QTest::newRow("blanks dropped as typing drops them") << "editTCV1_1"
                                                         << "+421 905 1\n\n 22 \n"
                                                         << QStringList{"+421905"
                                                                        "1",
                                                                        "22"}
                                                         << 2 << QStringList{};
    // A refused piece takes up no entry: 222 lands in entry 2, right after 111.
    QTest::newRow("bad ones reported, rest goes on")
        << "editTCV1_1"
        << "111\nabc\n123456789012345\n222" << QStringList{"111", "222"} << 2
        << QStringList{"'abc': characters other", "'123456789012345': longer than 14"};
    // Entries 7 and 8 take the first two numbers, and the two left over share one problem line.
    QTest::newRow("past the end") << "editTCV1_7"
                                  << "7\n8\n9\n10" << QStringList{"1", "2", "3", "4", "5", "6", "7", "8"} << 2
                                  << QStringList{"2 past the end of the list (8 entries), not put in: 9, 10"};
    // The text is refused, so nothing is written and entry 2 keeps its 2.
    QTest::newRow("replaces the entry, keeps the ones after")
        << "editTCV1_2"
        << "x2\n"
        << QStringList{"1", "2", "3", "4", "5", "6", "7", "8"} << 0 << QStringList{"'x2': characters other"};
}

void TestListsCsv::paste() {
    QFETCH(QString, entry);
    QFETCH(QString, text);
    QFETCH(QStringList, list);
    QFETCH(int, written);
    QFETCH(QStringList, problems);
    Settings s;
    // A paste into a later entry starts from a full list, so it begins at that entry and what
    // stood there before is known.
    if (entry != QLatin1String("editTCV1_1"))
        for (int k = 1; k <= 8; ++k)
            s.setText(numberEntryIndex(ListId::TCV1, k), std::to_string(k));
    // Each text holds a separator, if only the line end after a single number; the last test shows
    // that a plain number holds none.
    QVERIFY(holdsListSeparator(text.toStdString()));
    const PasteReport report = pasteNumbers(s, Settings::require(entry.toStdString()), text.toStdString());
    QStringList got;
    for (const std::string& n : listNumbers(s, ListId::TCV1))
        got << QString::fromStdString(n);
    QCOMPARE(got, list);
    QCOMPARE(report.written, written);
    QCOMPARE(report.problems.size(), std::size_t(problems.size()));
    for (int i = 0; i < problems.size(); ++i)
        QVERIFY2(QString::fromStdString(report.problems[std::size_t(i)]).contains(problems[i]),
                 report.problems[std::size_t(i)].c_str());
}

void TestListsCsv::pasteStartsAtFirstEmptyEntry() {
    Settings s;
    s.setText("editPZS2_1", "1");
    // Entry 5 is asked for, but only entry 1 is filled. The paste moves up to entry 2, so no gap
    // is left before it.
    const PasteReport report = pasteNumbers(s, Settings::require("editPZS2_5"), "7\n8");
    QCOMPARE(report.firstItem, 2);
    QCOMPARE(listNumbers(s, ListId::PZS2), (std::vector<std::string>{"1", "7", "8"}));
    QVERIFY(!holdsListSeparator("+421905"));

    // In an empty list, the paste starts at its first entry.
    const PasteReport intoEmpty = pasteNumbers(s, Settings::require("editTCV2_3"), "5;6");
    QCOMPARE(intoEmpty.firstItem, 1);
    QCOMPARE(listNumbers(s, ListId::TCV2), (std::vector<std::string>{"5", "6"}));
}

// As in the other test program, main() creates no application object, and the moc output follows
// because the class is defined in this .cpp file.
QTEST_APPLESS_MAIN(TestListsCsv)
#include "tst_listscsv.moc"
