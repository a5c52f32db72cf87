// SPDX-License-Identifier: GPL-3.0-or-later
// Checks before a write: which forms give which errors and warnings, on which setting, in what words.
#include "image/ImageBuilder.h"
#include "image/WriteChecks.h"

#include <QtTest>

using namespace tarnel;

// Feeds settings to checkBeforeWrite and pins the result from three sides: the printed lines,
// agreement with what fill refuses, and the separate fields of one WriteCheck. Qt Test calls each
// _data slot first and then runs the slot of the same name without that suffix once per row. Every
// row works on a Settings object of its own, changed through setText, so a row lists just the
// entries that differ from the start-up form. Values written as NAME=VALUE are turned into Latin-1
// bytes before they are stored, which lets a row hold a byte above 0x7F.
class TestWriteChecks : public QObject {
    Q_OBJECT

private slots:
    void checks_data();
    void checks();
    void errorsAreWhatTheBuildRefuses_data();
    void errorsAreWhatTheBuildRefuses();
    void whatIsWrongForTheWindow_data();
    void whatIsWrongForTheWindow();
};

namespace {

// Takes the label from the settings table, so the warning rows that use it follow a reworded
// label. The error rows spell their labels out and have to be edited by hand.
QString name(const char* setting) {
    return QString::fromStdString(Settings::info(Settings::require(setting)).accessibleName);
}

} // namespace

void TestWriteChecks::checks_data() {
    QTest::addColumn<QStringList>("set"); // NAME=VALUE, in order; "\\r" and "\\x" escapes
    // The expected output of checkLine, one entry per check and in order; an empty list means the
    // form must pass without a warning.
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("start-up form") << QStringList() << QStringList();
    QTest::newRow("a clean form") << QStringList{"editTCV1_1=+421900111", "memoSMSV1=ALARM 1",
                                                 "editPOV1_1=0900", "editPOV1_2=0901"}
                                  << QStringList();
    // The match need not be with the neighbouring entry: 123 stands first and third, with 456
    // between. The warning belongs to the later entry and names the earlier one.
    QTest::newRow("the same number twice")
        << QStringList{"editPOV2_1=123", "editPOV2_2=456", "editPOV2_3=123"}
        << QStringList{"warning: " + name("editPOV2_3") + ": the same number as " + name("editPOV2_1")};
    QTest::newRow("the same number in two lists is fine")
        << QStringList{"editPOV1_1=123", "editPOO1_1=123"} << QStringList();
    QTest::newRow("an SMS text with no number")
        << QStringList{"memoSMSNV2=OFF"}
        << QStringList{"warning: " + name("memoSMSNV2") +
                       ": no SMS number is set for this input, so the "
                       "dialer never sends this text"};
    // The number is in a TCV2 entry while the text is for V1, so a number being set somewhere in
    // the form is not enough to silence the warning.
    QTest::newRow("the other input's numbers do not count")
        << QStringList{"editTCV2_1=5", "memoSMSV1=ON"}
        << QStringList{"warning: " + name("memoSMSV1") +
                       ": no SMS number is set for this input, so the dialer never sends this text"};
    QTest::newRow("control texts need no SMS number")
        << QStringList{"memoSMSZAP1=ON", "memoSMSVYP1=OFF", "memoSMSZAP2=ON", "memoSMSVYP2=OFF"}
        << QStringList();
    QTest::newRow("a number with other characters")
        << QStringList{"editPZS1_1=12-34"}
        << QStringList{"warning: " + name("editPZS1_1") + ": holds '-'; a number is digits and '+' only"};
    // In this literal \\xE9 is still four characters; checks() makes one byte of them. The number
    // in editTCV1_1 keeps the missing-recipient warning from adding a second line.
    QTest::newRow("a text byte the typing would not let through")
        << QStringList{"editTCV1_1=1", "memoSMSV1=caf\\xE9"}
        << QStringList{"warning: " + name("memoSMSV1") +
                       ": holds byte 0xE9, which the field's typing would not let through"};
    QTest::newRow("line breaks are fine")
        << QStringList{"editTCV1_1=1", "memoSMSV1=A\\r\\nB"} << QStringList();
    QTest::newRow("a number too long")
        << QStringList{"editTCZSSMS_1=123456789012345"}
        << QStringList{"error: Status SMS number 1 (editTCZSSMS_1) holds a number of 15 characters; the "
                       "dialer holds at most 14."};
    // 128 is the smallest length that fails, one above the 127 in the message.
    QTest::newRow("a text too long")
        << QStringList{"editTCV1_1=1", "memoSMSV1=" + QString(128, 'x')}
        << QStringList{
               "error: 1st input, SMS text when activated (memoSMSV1) holds a text of 128 characters; the "
               "dialer holds at most 127."};
    QTest::newRow("an empty spin field")
        << QStringList{"spinINTERVAL="}
        << QStringList{"error: Status SMS interval in days (spinINTERVAL): '' is not a valid integer value"};
    QTest::newRow("a word in a spin field")
        << QStringList{"SpinCASRELE2=lots"}
        << QStringList{
               "error: 2nd output, set time in seconds (SpinCASRELE2): 'lots' is not a valid integer value"};
    QTest::newRow("an empty hour")
        << QStringList{"spinCas="}
        << QStringList{"error: Status SMS hour (spinCas): '' is not a valid integer value"};
    // The hour differs from the other spin fields here: a word gives no line at all, while
    // SpinCASRELE2=lots, an empty hour and the number 24 are errors.
    QTest::newRow("a word in the hour goes in as it stands") << QStringList{"spinCas=x"} << QStringList();
    // The tops themselves are allowed. The rows after this one go one past a limit, such as 256
    // against 255.
    QTest::newRow("every spin field at its top")
        << QStringList{"spinINTERVAL=180", "spinCas=23", "spinKREDIT=9", "SpinCASRELE1=255",
                       "SpinCASRELE2=255"}
        << QStringList();
    QTest::newRow("a relay time one above its top")
        << QStringList{"SpinCASRELE1=256"}
        << QStringList{
               "error: 1st output, set time in seconds (SpinCASRELE1) holds '256'; the dialer holds a "
               "whole number from 0 to 255."};
    QTest::newRow("an interval one above its top")
        << QStringList{"spinINTERVAL=181"}
        << QStringList{
               "error: Status SMS interval in days (spinINTERVAL) holds '181'; the dialer holds a whole "
               "number from 0 to 180."};
    QTest::newRow("an hour one above its top")
        << QStringList{"spinCas=24"}
        << QStringList{
               "error: Status SMS hour (spinCas) holds '24'; the dialer holds a whole number from 0 to "
               "23."};
    QTest::newRow("a credit threshold below zero")
        << QStringList{"spinKREDIT=-1"}
        << QStringList{
               "error: Low-credit warning threshold (spinKREDIT) holds '-1'; the dialer holds a whole "
               "number from 0 to 9."};
    // The relay time is set first but the hour is expected first, so the lines do not follow the
    // order in which the entries were set.
    QTest::newRow("two spin fields out of range, each named")
        << QStringList{"SpinCASRELE2=1000", "spinCas=99"}
        << QStringList{
               "error: Status SMS hour (spinCas) holds '99'; the dialer holds a whole number from 0 to "
               "23.",
               "error: 2nd output, set time in seconds (SpinCASRELE2) holds '1000'; the dialer holds a "
               "whole number from 0 to 255."};
    QTest::newRow("in inventory order")
        << QStringList{"editPOV1_1=9", "memoSMSV2=X", "editPOV1_2=9"}
        << QStringList{"warning: " + name("memoSMSV2") +
                           ": no SMS number is set for this input, so the dialer never sends this text",
                       "warning: " + name("editPOV1_2") + ": the same number as " + name("editPOV1_1")};
}

// Applies the row's entries in turn, then compares the whole list of lines, so an extra, missing
// or misplaced check fails the row.
void TestWriteChecks::checks() {
    QFETCH(QStringList, set);
    QFETCH(QStringList, lines);
    Settings settings;
    for (QString item : set) {
        item.replace("\\r", "\r").replace("\\n", "\n");
        QByteArray bytes = item.toLatin1();
        // Done on the bytes after the Latin-1 conversion. This is the one \\x escape that is
        // translated; a row using another needs its own replacement here.
        bytes.replace("\\xE9", "\xE9");
        // Splits at the first '=', so "spinINTERVAL=" stores an empty value, and a value may
        // itself contain '='.
        const qsizetype eq = bytes.indexOf('=');
        settings.setText(bytes.left(eq).toStdString(), bytes.mid(eq + 1).toStdString());
    }
    const auto checks = checkBeforeWrite(settings);
    QStringList got;
    for (const WriteCheck& c : checks)
        got << QString::fromLatin1(checkLine(c));
    QCOMPARE(got, lines);
    // The expected flag is derived from the row: a single "error: " line makes it true, warnings
    // alone leave it false. A warning whose text contained "error: " would upset this.
    QCOMPARE(hasErrors(checks), lines.join('\n').contains("error: "));
}

// Each value must break exactly one rule, because the test demands a single check per row.
void TestWriteChecks::errorsAreWhatTheBuildRefuses_data() {
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QByteArray>("value");
    QTest::newRow("a number too long") << "editPOV1_1" << QByteArray("123456789012345");
    QTest::newRow("a relay time above its top") << "SpinCASRELE2" << QByteArray("300");
    QTest::newRow("an hour above its top") << "spinCas" << QByteArray("100");
}

// Gives the same form to the build and to the checks. Both must object in the same words, the
// check's line adding just the "error: " prefix, so a message changed on one side alone fails
// here.
void TestWriteChecks::errorsAreWhatTheBuildRefuses() {
    QFETCH(QString, setting);
    QFETCH(QByteArray, value);
    Settings settings;
    settings.setText(setting.toStdString(), value.toStdString());
    ConfigImage image;
    const auto refusal = fill(settings, image, ClockTime{});
    // QVERIFY leaves the function when it fails, so the refusal is not dereferenced below when
    // fill accepted the form.
    QVERIFY(refusal);
    const auto checks = checkBeforeWrite(settings);
    QCOMPARE(checks.size(), std::size_t(1));
    QCOMPARE(checkLine(checks[0]), "error: " + *refusal);
}

// Each row adds one entry to a form where the test has already put 7 in editPZS2_1.
void TestWriteChecks::whatIsWrongForTheWindow_data() {
    QTest::addColumn<QString>("set");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("other"); // the earlier entry of a number given twice
    QTest::addColumn<int>("byte");      // a character the typing would not let through
    using K = WriteCheck::Kind;
    QTest::newRow("too long") << "editTCV2_1=123456789012345" << int(K::TooLong) << QString() << 0;
    QTest::newRow("not a number") << "spinKREDIT=" << int(K::NotANumber) << QString() << 0;
    QTest::newRow("out of range") << "spinKREDIT=10" << int(K::OutOfRange) << QString() << 0;
    QTest::newRow("the hour out of range") << "spinCas=24" << int(K::OutOfRange) << QString() << 0;
    // Collides with the 7 set beforehand; the later entry is reported and editPZS2_1 is expected
    // as the other one.
    QTest::newRow("twice") << "editPZS2_2=7" << int(K::SameNumber) << "editPZS2_1" << 0;
    QTest::newRow("no recipients") << "memoSMSNV1=x" << int(K::NoRecipients) << QString() << 0;
    // Overwrites the 7 in editPZS2_1 itself, leaving '1' followed by the single byte 0xC4.
    QTest::newRow("a foreign character")
        << "editPZS2_1=1\\xC4" << int(K::ForeignCharacter) << QString() << 0xC4;
}

// Compares the fields of the check instead of its text, so rewording a message does not touch this
// test.
void TestWriteChecks::whatIsWrongForTheWindow() {
    QFETCH(QString, set);
    QFETCH(int, kind);
    QFETCH(QString, other);
    QFETCH(int, byte);
    Settings settings;
    settings.setText("editPZS2_1", "7");
    QByteArray bytes = set.toLatin1();
    bytes.replace("\\xC4", "\xC4");
    const qsizetype eq = bytes.indexOf('=');
    const std::string name = bytes.left(eq).toStdString();
    settings.setText(name, bytes.mid(eq + 1).toStdString());
    const auto checks = checkBeforeWrite(settings);
    // Stops the test before checks[0] is read from an empty result, and shows that the preset
    // number causes no check of its own.
    QCOMPARE(checks.size(), std::size_t(1));
    QCOMPARE(checks[0].index, Settings::require(name));
    QCOMPARE(int(checks[0].kind), kind);
    // -1 stands for no other entry; only the row with the repeated number expects a real index.
    QCOMPARE(checks[0].other, other.isEmpty() ? -1 : Settings::require(other.toStdString()));
    // 0xC4 has to come back as 196, not as a negative number; kinds that concern no single
    // character expect 0.
    QCOMPARE(int(checks[0].byte), byte);
}

// The guiless main sets up a QCoreApplication, so the test runs without a display.
QTEST_GUILESS_MAIN(TestWriteChecks)
#include "tst_writechecks.moc"
