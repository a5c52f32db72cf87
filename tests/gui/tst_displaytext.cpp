// SPDX-License-Identifier: GPL-3.0-or-later
// The UI edge: texts go to the screen and back byte for byte; message boxes reach the test seam.
#include "files/DisplayText.h"
#include "support/AnsweringDialogs.h"

#include <QTest>

using namespace tarnel;

// Checks the conversion between byte strings and QString in both directions, then the two calls
// that show a message. Qt Test runs the private slots as tests and calls codePage() once for each
// row of codePage_data().
class TestDisplayText : public QObject {
    Q_OBJECT

private slots:
    void everyByteRoundTrips();
    void codePage_data();
    void codePage();
    void unknownCharacterBecomesQuestionMark();
    void reportErrorThroughSeam();
};

void TestDisplayText::everyByteRoundTrips() {
    std::string all;
    // The counter is an int: an unsigned char would wrap from 255 to 0 and never end the loop.
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    const QString shown = toDisplayText(all);
    QCOMPARE(shown.size(), 256);
    QCOMPARE(fromDisplayText(shown), all);
}

void TestDisplayText::codePage_data() {
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("character");
    QTest::newRow("euro") << 0x80 << 0x20AC;
    QTest::newRow("S caron") << 0x8A << 0x0160;
    // Tells the code page from Latin-1, where 0xE8 is U+00E8.
    QTest::newRow("c caron") << 0xE8 << 0x010D;
    QTest::newRow("y acute") << 0xFD << 0x00FD;
    // A byte with no character keeps its value, so it can still be turned back.
    QTest::newRow("undefined 0x81") << 0x81 << 0x0081;
    QTest::newRow("ascii") << 0x41 << 0x41;
}

void TestDisplayText::codePage() {
    QFETCH(int, byte);
    QFETCH(int, character);
    const QString shown = toDisplayText(std::string(1, static_cast<char>(byte)));
    QCOMPARE(int(shown.at(0).unicode()), character);
}

void TestDisplayText::unknownCharacterBecomesQuestionMark() {
    // One question mark per character, though U+4E2D takes three bytes in UTF-8.
    QCOMPARE(fromDisplayText(QString::fromUtf8("a\u4e2db")), std::string("a?b"));
}

void TestDisplayText::reportErrorThroughSeam() {
    test::AnsweringBoxes boxes;
    // Only the text is passed; reportError supplies the icon and caption checked below.
    reportError(nullptr, std::string("Specified device not found (COM9)."));
    showMessage(nullptr, QMessageBox::Critical, "Error", "Writing not complete!");
    const std::vector<Message>& shown = boxes.shown;
    // A failed QCOMPARE returns here, before shown[0] and shown[1] are read.
    QCOMPARE(shown.size(), std::size_t(2));
    QCOMPARE(shown[0].icon, QMessageBox::Critical);
    QCOMPARE(shown[0].caption, applicationTitle());
    QCOMPARE(shown[0].text, QStringLiteral("Specified device not found (COM9)."));
    QCOMPARE(shown[1].caption, QStringLiteral("Error"));
    QCOMPARE(shown[1].text, QStringLiteral("Writing not complete!"));
}

QTEST_MAIN(TestDisplayText)
#include "tst_displaytext.moc"
