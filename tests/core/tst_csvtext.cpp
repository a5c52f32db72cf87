// SPDX-License-Identifier: GPL-3.0-or-later
// CSV text as the lists import and the units file read it: where each field is, a quote that never
// closes, the encoding named, and reports that can be read (bytes escaped, long values shortened,
// a bounded number of lines).
#include "files/CsvText.h"

#include <QtTest>

using namespace tarnel;

class TestCsvText : public QObject {
    Q_OBJECT
private slots:
    void fieldsAndWhereTheyAre();
    void quoteNeverClosed();
    void encodings_data();
    void encodings();
    void shown_data();
    void shown();
    void reportIsBounded();
};

void TestCsvText::fieldsAndWhereTheyAre() {
    // The first line starts with a byte order mark, which must not become part of the field or
    // count as a column. The second record runs over two lines, and the last one ends in a
    // separator.
    const CsvFile file = readCsvFile("\xEF\xBB\xBFunit;na\xC4\x8Dme;x\r\n"
                                     "\"a;\n b\";=\"007\";\xC4\x8D\n"
                                     "c; d ;\n");
    QVERIFY(file.problems.empty());
    QCOMPARE(file.records.size(), std::size_t(3));
    QCOMPARE(file.records[1].line, 2);
    // A separator, a line break and a blank inside quotes belong to the field. The form ="007" is
    // kept as written here; csvFieldText unwraps it later, with its zeros intact.
    QCOMPARE(file.records[1].fields, (std::vector<std::string>{"a;\n b", "=\"007\"", "\xC4\x8D"}));
    // Columns count characters; a field after a quoted line break is on the next line.
    QCOMPARE(file.records[0].positions[2].column, 12);
    QCOMPARE(file.records[1].positions[1].line, 3);
    QCOMPARE(file.records[1].positions[1].column, 5);
    QCOMPARE(file.records[2].line, 4);
    QCOMPARE(file.records[2].fields, (std::vector<std::string>{"c", "d", ""}));
    // The separator at the end of the line opens one more field, which is empty and stands at
    // column 7. The final line break does not start a fourth record.
    QCOMPARE(file.records[2].positions[2].column, 7);
    QCOMPARE(csvFieldText(file.records[1].fields[1]), std::string("007"));
    // Spaces inside ="..." go as they do around any other field, so a value reads the same
    // whichever way a spreadsheet quoted it.
    const CsvFile spaced = readCsvFile("=\" U1 \";\" U1 \"\n");
    QCOMPARE(csvFieldText(spaced.records[0].fields[0]), std::string("U1"));
    QCOMPARE(csvFieldText(spaced.records[0].fields[1]), std::string("U1"));
}

void TestCsvText::quoteNeverClosed() {
    const CsvFile file = readCsvFile("unit;memoSMSV1\nU1;\"ALARM\nU2;on\nU3;off\n");
    QCOMPARE(file.problems.size(), std::size_t(1));
    QCOMPARE(file.problems[0].line, 2);
    QCOMPARE(file.problems[0].column, 4);
    QVERIFY(file.problems[0].reason.starts_with("a quote opens here and is never closed"));
}

// Line and column say where the refusal points. Column 0 stands for a problem of the file as a
// whole, and csvReport prints no column for it.
void TestCsvText::encodings_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("named"); // "" when the file is taken
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::newRow("ASCII") << QByteArray("a;b\n1;2\n") << "" << 0 << 0;
    QTest::newRow("UTF-8 with a mark") << QByteArray("\xEF\xBB\xBF\xC4\x8D;b\n") << "" << 0 << 0;
    // The literal is in two parts because an 'a' right after \xFE would be read as another hex
    // digit. The length is given since the text contains zero bytes.
    QTest::newRow("UTF-16LE with a mark") << QByteArray("\xFF\xFE"
                                                        "a\0;\0b\0",
                                                        8)
                                          << "UTF-16 (little-endian)" << 1 << 0;
    QTest::newRow("UTF-16BE with a mark")
        << QByteArray("\xFE\xFF\0a\0;\0b", 8) << "UTF-16 (big-endian)" << 1 << 0;
    QTest::newRow("UTF-16BE without one")
        << QByteArray("\0u\0n\0i\0t\0\n", 10) << "UTF-16 (big-endian)" << 1 << 0;
    // This mark begins with the same two bytes as the UTF-16 little-endian one, so the longer mark
    // has to be recognised first.
    QTest::newRow("UTF-32LE") << QByteArray("\xFF\xFE\0\0a\0\0\0", 8) << "UTF-32 (little-endian)" << 1 << 0;
    QTest::newRow("Windows-1250") << QByteArray("unit;x\nU1;\x9A\n") << "another encoding" << 2 << 4;
    QTest::newRow("an overlong form") << QByteArray("a;\xC0\xAF\n") << "another encoding" << 1 << 3;
    QTest::newRow("a surrogate") << QByteArray("a;\xED\xA0\x80\n") << "another encoding" << 1 << 3;
}

void TestCsvText::encodings() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, named);
    QFETCH(int, line);
    QFETCH(int, column);
    const CsvFile file = readCsvFile(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    if (named.isEmpty()) {
        QVERIFY(file.problems.empty());
        QVERIFY(!file.records.empty());
        return;
    }
    QCOMPARE(file.problems.size(), std::size_t(1));
    QVERIFY2(QString::fromStdString(file.problems[0].reason).contains(named),
             file.problems[0].reason.c_str());
    QVERIFY(QString::fromStdString(file.problems[0].reason).contains("save it as UTF-8"));
    QCOMPARE(file.problems[0].line, line);
    QCOMPARE(file.problems[0].column, column);
    // A refused file yields no records at all, not even the lines before the bad byte.
    QVERIFY(file.records.empty());
}

void TestCsvText::shown_data() {
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QByteArray>("shown");
    QTest::newRow("plain") << QByteArray("0905") << QByteArray("'0905'");
    QTest::newRow("UTF-8 kept") << QByteArray("\xC4\x8D") << QByteArray("'\xC4\x8D'");
    QTest::newRow("NUL") << QByteArray("+4219\0tarnel", 12) << QByteArray("'+4219\\0tarnel'");
    QTest::newRow("escape") << QByteArray("\x1b[2J") << QByteArray("'\\x1b[2J'");
    QTest::newRow("C1 control") << QByteArray("\xC2\x9B") << QByteArray("'\\xc2\\x9b'");
    QTest::newRow("line break and tab") << QByteArray("a\r\n\tb") << QByteArray("'a\\x0d\\x0a\\x09b'");
    // A real backslash is doubled, so this text cannot be confused with the NUL row, where a
    // single \0 stands for the byte.
    QTest::newRow("a backslash") << QByteArray("a\\0") << QByteArray("'a\\\\0'");
    QTest::newRow("not UTF-8") << QByteArray("\xE8x") << QByteArray("'\\xe8x'");
    QTest::newRow("60 characters") << QByteArray(60, 'a') << "'" + QByteArray(60, 'a') + "'";
    // One character over the limit: the first 60 are shown, and the full count follows after the
    // closing quote.
    QTest::newRow("61 characters") << QByteArray(61, 'a')
                                   << "'" + QByteArray(60, 'a') + "...' (61 characters)";
    QTest::newRow("10 MB") << QByteArray(10 * 1024 * 1024, 'Q')
                           << "'" + QByteArray(60, 'Q') + "...' (10485760 characters)";
    // The limit counts characters, not bytes: 70 letters take 140 bytes, and the 60 shown take
    // 120. No letter is cut in half.
    QTest::newRow("long in two-byte letters")
        << QByteArray(70 * 2, '\0').replace(QByteArray(2, '\0'), "\xC4\x8D")
        << "'" + QByteArray(60 * 2, '\0').replace(QByteArray(2, '\0'), "\xC4\x8D") + "...' (70 characters)";
}

void TestCsvText::shown() {
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, shown);
    QCOMPARE(
        QByteArray::fromStdString(shownValue(std::string_view(value.constData(), std::size_t(value.size())))),
        shown);
}

void TestCsvText::reportIsBounded() {
    std::vector<CsvProblem> problems;
    for (int i = 1; i <= 1750000; ++i)
        problems.push_back({i, i % 3, "bad"});
    const std::string report = csvReport(problems);
    QCOMPARE(std::count(report.begin(), report.end(), '\n'), 21);
    QVERIFY(report.starts_with("line 1, column 1: bad\nline 2, column 2: bad\nline 3: bad\n"));
    QVERIFY(report.ends_with("line 20, column 2: bad\n... and 1749980 more\n"));
}

QTEST_APPLESS_MAIN(TestCsvText)
#include "tst_csvtext.moc"
