// SPDX-License-Identifier: GPL-3.0-or-later
// The configuration file: its table of sections and keys, Save onto new and existing files, and Open
// through the form's one door with the cascading lists.
#include "files/ConfigFile.h"
#include "form/FormCompare.h"
#include "support/FileFormat.h"

#include <QtTest>

#include <set>

using namespace tarnel;

namespace {

// The size is passed along with the pointer, so a zero byte inside the data does not end the copy
// as it would with a plain C string.
std::string bytes(const QByteArray& a) {
    return std::string(a.constData(), static_cast<std::size_t>(a.size()));
}
QByteArray qbytes(const std::string& s) {
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

// The folder comes from the environment variable TARNEL_TEST_DATA. The file is opened without
// QIODevice::Text, so CR LF reaches the byte-for-byte comparisons unchanged. A fixture that cannot
// be opened ends the whole run through qFatal, so no test goes on with empty data.
QByteArray fixture(const QString& name) {
    QFile f(qEnvironmentVariable("TARNEL_TEST_DATA") + "/ini/" + name);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return f.readAll();
}

// "name=value" settings (radio buttons take 1/0) applied through the one door, in order.
void apply(Settings& s, const QStringList& assignments) {
    for (const QString& a : assignments) {
        // Splits at the first '=', so a value may itself contain '='. An assignment must have one:
        // without it indexOf gives -1, and the whole string would serve as both name and value.
        const int eq = static_cast<int>(a.indexOf('='));
        const std::string name = a.left(eq).toStdString();
        // Latin-1 turns each character up to U+00FF into one byte, which keeps the stored text in
        // single-byte form.
        const std::string value = a.mid(eq + 1).toLatin1().toStdString();
        // Radio buttons hold a checked state rather than a text, so they take the other setter.
        // Values other than "1" uncheck the button.
        if (Settings::info(Settings::require(name)).kind == SettingKind::RadioButton)
            s.setChecked(name, value == "1");
        else
            s.setText(name, value);
    }
}

// The form is not cleared here first. Whatever s held before is still there when loadConfig
// starts, and the rows of open_data with a "before" list depend on that.
void openText(const QByteArray& file, Settings& s) {
    const IniDocument doc(bytes(file));
    loadConfig(doc, s);
}

// Every list full, every other control holding something of its own.
Settings filledForm(const std::string& text) {
    Settings s;
    // Lists are filled from entry 1 upwards, because an entry that follows an empty one ends up
    // disabled (see the row "gap in TCV"). The number is built from the list and the position:
    // list id 2, entry 3 gives "+421203", so a value that lands in the wrong list or place shows
    // up.
    for (const NumberListInfo& list : numberLists())
        for (int k = 1; k <= list.length; ++k)
            s.setText(numberEntryIndex(list.id, k),
                      "+421" + std::to_string(static_cast<int>(list.id) * 100 + k));
    // Number entries are already filled and radio buttons are left to the caller, so both fall to
    // the default branch.
    for (int i = 0; i < Settings::count(); ++i) {
        switch (Settings::info(i).kind) {
        case SettingKind::TextEntry:
            // The setting's own name is added, so two texts that swap places on the way through
            // the file no longer compare equal.
            s.setText(i, text + Settings::info(i).name);
            break;
        case SettingKind::CodeEntry:
            // Codes get the row's text with nothing added. This is where an empty value, a lone
            // quote or bare blanks reach the file exactly as the row gives them.
            s.setText(i, text);
            break;
        case SettingKind::SpinField:
            s.setText(i, std::to_string(i));
            break;
        default:
            break;
        }
    }
    return s;
}

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data only fills the rows,
// and the slot without that ending then runs once per row, reading the columns with QFETCH.
class TestConfigFile : public QObject {
    Q_OBJECT

private slots:
    void table();
    void firstFormatSettings();
    void freshFormFile();
    void missingKeys_data();
    void missingKeys();
    void roundTrip_data();
    void roundTrip();
    void open_data();
    void open();
    void saveOntoExisting();
    void saveKeepsUnchangedFile();
};

void TestConfigFile::table() {
    const auto& sections = configFileSections();
    QStringList names;
    std::set<int> seen;
    for (const ConfigFileSection& s : sections) {
        names << QString::fromStdString(s.name);
        QVERIFY2(!s.keys.empty(), s.name.c_str());
        for (int index : s.keys) {
            // insert reports false for an index that is already there, so a setting listed twice
            // fails here. Together with the count after the loops this shows that each setting has
            // exactly one place in the table.
            QVERIFY(seen.insert(index).second);
            QCOMPARE(std::string(Settings::info(index).fileSection), s.name);
        }
    }
    QCOMPARE(static_cast<int>(seen.size()), Settings::count());
    // The first file format's sections, in its order; a section only later settings name follows them.
    const QStringList first = {"TCV",      "POO1_",   "POO2_",    "SMSV",     "SMSNV",  "SMSZAP",
                               "SMSVYP",   "DTMFZAP", "DTMFVYP",  "TCZSSMS",  "POV",    "PZS",
                               "INTERVAL", "CAS",     "CASRELE1", "CASRELE2", "KREDIT", "AKT-DEAKT"};
    // Only the first 18 names are fixed. A new section may be appended, but putting it among these
    // or changing their order fails.
    QCOMPARE(names.mid(0, first.size()), first);
    for (std::size_t n = static_cast<std::size_t>(first.size()); n < sections.size(); ++n)
        for (int index : sections[n].keys)
            QVERIFY2(Settings::info(index).addedAfterFirstFormat, Settings::info(index).name.c_str());
    // The group number counts slower than the entry number.
    QCOMPARE(Settings::info(sections[10].keys[64]).name, std::string("editPOV2_1"));
    // Section 17 is AKT-DEAKT, and its second key is still in group 1: rbVST1_2 comes before
    // rbVST2_1. In POV, section 10, 64 keys come before editPOV2_1 by the same rule.
    QCOMPARE(Settings::info(sections[17].keys[1]).name, std::string("rbVST1_2"));
}

// The fresh form's file of the first format holds exactly the settings not marked as added later.
void TestConfigFile::firstFormatSettings() {
    const IniDocument first(bytes(fixture("fresh-form.tnl")));
    int keys = 0;
    for (const auto& [section, names] : first.sectionsAndKeys())
        for (const std::string& name : names) {
            // A negative index means that the table does not know the name. It has to be ruled out
            // before the index is used in the next two checks.
            const int index = findSetting(name);
            QVERIFY2(index >= 0, name.c_str());
            QCOMPARE(std::string(Settings::info(index).fileSection), section);
            QVERIFY2(!Settings::info(index).addedAfterFirstFormat, name.c_str());
            ++keys;
        }
    int later = 0;
    for (int i = 0; i < Settings::count(); ++i)
        later += Settings::info(i).addedAfterFirstFormat ? 1 : 0;
    // The loop showed that the fixture's keys are known, sit in their own section and are not
    // marked as later. If the fixture names no key twice, equal counts then mean that no unmarked
    // setting is absent from it.
    QCOMPARE(keys + later, Settings::count());
}

// A save into a new file, byte for byte: the first format's sections and keys with empty values
// ending at "=" (the fixture), and a later setting's key where a save onto that file puts it.
void TestConfigFile::freshFormFile() {
    const Settings fresh;
    // The expected text starts as the fixture and receives the later settings one at a time in
    // table order. The order matters, since a key that is not there yet is added behind those
    // already written.
    IniDocument expected(bytes(fixture("fresh-form.tnl")));
    for (const ConfigFileSection& section : configFileSections())
        for (int index : section.keys)
            if (Settings::info(index).addedAfterFirstFormat)
                expected.writeString(section.name, Settings::info(index).name, settingValue(fresh, index));
    QCOMPARE(qbytes(configFileText(fresh, "")), qbytes(expected.text()));
}

// A key missing from a file: what the first format always read (an empty text, an unchecked
// button), or a later setting's start-up value, so a file saved before it opens as it was.
void TestConfigFile::missingKeys_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("later");
    QTest::addColumn<QString>("initial");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("checkedAfter");
    // The start-up value "0" must not be used here: a first format spin field without a key reads
    // as an empty text. The next row differs only in being a later setting, and there "0" is kept.
    QTest::newRow("first format spin") << int(SettingKind::SpinField) << false << "0" << false << "" << false;
    QTest::newRow("later spin") << int(SettingKind::SpinField) << true << "0" << false << "0" << false;
    QTest::newRow("later text") << int(SettingKind::TextEntry) << true << "" << false << "" << false;
    QTest::newRow("first format button")
        << int(SettingKind::RadioButton) << false << "" << true << "" << false;
    // The counterpart of the row above: the same button, checked at start, stays checked when its
    // key is missing because it is a later setting.
    QTest::newRow("later button") << int(SettingKind::RadioButton) << true << "" << true << "" << true;
    QTest::newRow("later button, off") << int(SettingKind::RadioButton) << true << "" << false << "" << false;
}

void TestConfigFile::missingKeys() {
    QFETCH(int, kind);
    QFETCH(bool, later);
    QFETCH(QString, initial);
    QFETCH(bool, checked);
    QFETCH(QString, text);
    QFETCH(bool, checkedAfter);
    // A setting made up by hand, not taken from the table, so the rule is tested for combinations
    // that no real setting needs to have. The second half of the test then holds the real settings
    // to the same two functions.
    SettingInfo row;
    row.name = "spinNEW";
    row.kind = SettingKind(kind);
    row.initialText = initial.toStdString();
    row.initiallyChecked = checked;
    row.addedAfterFirstFormat = later;
    QCOMPARE(QString::fromStdString(missingKeyText(row)), text);
    QCOMPARE(missingKeyChecked(row), checkedAfter);
    // Today's settings: a file without a key opens as the first format always opened it.
    Settings opened;
    // The section is there but has no keys, so each setting has to fall back to its rule for a
    // missing key.
    openText("[CAS]\r\n", opened);
    for (int i = 0; i < Settings::count(); ++i) {
        const SettingInfo& info = Settings::info(i);
        if (info.kind == SettingKind::SpinField)
            QCOMPARE(opened.text(i), missingKeyText(info));
        if (info.kind == SettingKind::RadioButton)
            QCOMPARE(opened.isChecked(i), missingKeyChecked(info));
    }
}

// The texts are ones that an INI value could easily lose or change: blanks at the ends, quotes,
// backslashes and line breaks. An empty radio list leaves the four buttons as a new form has them.
void TestConfigFile::roundTrip_data() {
    QTest::addColumn<QByteArray>("text");   // put into every SMS text and DTMF code
    QTest::addColumn<QStringList>("radio"); // the four radio buttons
    QTest::newRow("plain") << QByteArray("ALARM ") << QStringList{"rbVST1_2=1", "rbVST2_1=1"};
    QTest::newRow("empty") << QByteArray() << QStringList{"rbVST1_1=1", "rbVST2_2=1"};
    QTest::newRow("CR LF") << QByteArray("line 1\r\nline 2\r\n") << QStringList{"rbVST1_1=0", "rbVST2_1=0"};
    QTest::newRow("blanks") << QByteArray("  \t") << QStringList{"rbVST1_1=0", "rbVST2_2=1"};
    QTest::newRow("enclosing quotes") << QByteArray("\"q\"") << QStringList{};
    QTest::newRow("single quotes") << QByteArray("'") << QStringList{};
    // The backslashes here are real characters in the text, not a line break. A value in single
    // quotes with \r\n is read as a break (see "line breaks become CR LF" in open_data), so saving
    // has to write this text in a way that cannot be mistaken for one.
    QTest::newRow("looks escaped") << QByteArray("'a\\r\\nb") << QStringList{};
    QTest::newRow("backslashes and a break") << QByteArray("\\r\\\r\n\\") << QStringList{};
    // Bytes above 0x7F are followed by the characters that start a comment, split a key from its
    // value and open a section in an INI file.
    QTest::newRow("high bytes") << QByteArray("\xe1\xe8\xff;=[") << QStringList{};
}

// Save then Open of the same file restores every control.
void TestConfigFile::roundTrip() {
    QFETCH(QByteArray, text);
    QFETCH(QStringList, radio);
    Settings saved = filledForm(bytes(text));
    apply(saved, radio);
    const std::string file = configFileText(saved, "");

    // The file is read into a new form, not back into the saved one, so a value that never reached
    // the file shows its start-up state and fails the comparison.
    Settings opened;
    openText(qbytes(file), opened);
    for (int i = 0; i < Settings::count(); ++i) {
        const ControlState& a = saved.state(i);
        const ControlState& b = opened.state(i);
        const QByteArray name = QByteArray::fromStdString(Settings::info(i).name);
        QVERIFY2(a.text == b.text, name);
        QVERIFY2(a.checked == b.checked, name);
        // The table gives a setting one key, for its value. Enabled and grey have none, so loading
        // has to work them out again from the values it reads.
        QVERIFY2(a.enabled == b.enabled && a.grey == b.grey, name);
    }
}

void TestConfigFile::open_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("before");   // set before Open
    QTest::addColumn<QStringList>("expected"); // after Open
    QTest::addColumn<QStringList>("disabled"); // entries that end disabled

    // Entry 3 has a number although entry 2 is empty. Its text is kept as the file gives it, but
    // the entry ends disabled, as do the ones further down the list.
    QTest::newRow("gap in TCV") << QByteArray("[TCV]\neditTCV1_1=1\neditTCV1_2=\neditTCV1_3=3\n")
                                << QStringList{} << QStringList{"editTCV1_1=1", "editTCV1_2=", "editTCV1_3="}
                                << QStringList{"editTCV1_3", "editTCV1_8"};
    QByteArray status = "[TCZSSMS]\n";
    QStringList statusExpected;
    // Builds the file and the expectation side by side: k = 3 adds the line editTCZSSMS_3=903 and
    // expects that same value.
    for (int k = 1; k <= 8; ++k) {
        status += "editTCZSSMS_" + QByteArray::number(k) + "=" + QByteArray::number(900 + k) + "\n";
        statusExpected << QString("editTCZSSMS_%1=%2").arg(k).arg(900 + k);
    }
    QTest::newRow("all eight status numbers") << status << QStringList{} << statusExpected << QStringList{};
    // Opening does not check spin texts against a range or even for being numbers: 999 and
    // "weekly" both stand. SpinCASRELE1 has no key in the file and comes out empty.
    QTest::newRow("spin texts as they stand")
        << QByteArray("[CAS]\nspinCas=999\n[INTERVAL]\nspinINTERVAL=weekly\n") << QStringList{}
        << QStringList{"spinCas=999", "spinINTERVAL=weekly", "SpinCASRELE1="} << QStringList{};
    QTest::newRow("no AKT-DEAKT") << QByteArray("[CAS]\nspinCas=1\n") << QStringList{}
                                  << QStringList{"rbVST1_1=0", "rbVST1_2=0", "rbVST2_1=0", "rbVST2_2=0"}
                                  << QStringList{};
    // The two buttons of a pair exclude each other. When both keys say 1, the one loaded later
    // unchecks the first, so rbVST1_2 and rbVST2_2 remain.
    QTest::newRow("both keys 1: the later wins")
        << QByteArray("[AKT-DEAKT]\nrbVST1_1=1\nrbVST1_2=1\nrbVST2_1=1\nrbVST2_2=1\n") << QStringList{}
        << QStringList{"rbVST1_1=0", "rbVST1_2=1", "rbVST2_1=0", "rbVST2_2=1"} << QStringList{};
    // The value is read as a whole number and anything but zero checks the button: 7 and -2 do, 0
    // does not, and "yes" counts as zero. The button rbVST1_2 is checked beforehand to show that
    // the file clears it.
    QTest::newRow("radio values") << QByteArray(
                                         "[AKT-DEAKT]\nrbVST1_1=7\nrbVST1_2=yes\nrbVST2_1=0\nrbVST2_2=-2\n")
                                  << QStringList{"rbVST1_2=1"}
                                  << QStringList{"rbVST1_1=1", "rbVST1_2=0", "rbVST2_1=0", "rbVST2_2=1"}
                                  << QStringList{};
    // The file empties the first number and has no key for the second, so the list loses both. The
    // relay texts in the same file must survive that, whatever order the sections are loaded in.
    QTest::newRow("relay texts stand after an empty ringing list")
        << QByteArray("[SMSZAP]\nmemoSMSZAP1=ON\n[SMSVYP]\nmemoSMSVYP1=OFF\n[POV]\neditPOV1_1=\n")
        << QStringList{"editPOV1_1=123", "editPOV1_2=456"}
        << QStringList{"memoSMSZAP1=ON", "memoSMSVYP1=OFF", "editPOV1_1=", "editPOV1_2="}
        << QStringList{"editPOV1_2"};
    QTest::newRow("input texts stand after an empty SMS list")
        << QByteArray("[SMSV]\nmemoSMSV1=HI\n[SMSNV]\nmemoSMSNV1=BYE\n") << QStringList{"editTCV1_1=1"}
        << QStringList{"memoSMSV1=HI", "memoSMSNV1=BYE", "editTCV1_1="} << QStringList{"editTCV1_2"};
    // With no keys at all, values set earlier do not stay. Spin fields become empty instead of
    // returning to the "0" of a new form, and the second entry of each list checked here ends
    // disabled.
    QTest::newRow("missing file empties the form")
        << QByteArray() << QStringList{"editTCV1_1=1", "memoSMSZAP2=X", "editPZS2_1=5"}
        << QStringList{"editTCV1_1=", "memoSMSZAP2=", "editPZS2_1=", "spinCas=",
                       "spinKREDIT=", "rbVST1_1=0",   "rbVST2_1=0",  "MemoDTMFVYP2="}
        << QStringList{"editPZS2_2", "editPOV2_2"};
    QTest::newRow("keys in another letter case")
        << QByteArray("[cas]\nSPINCAS=5\n[dtmfzap]\nmemodtmfzap1=123\n") << QStringList{}
        << QStringList{"spinCas=5", "MemoDTMFZAP1=123"} << QStringList{};
    // A lone \n, a lone \r and the pair \r\n each become one CR LF; the pair is not doubled. The
    // enclosing single quotes are not part of the text.
    QTest::newRow("line breaks become CR LF")
        << QByteArray("[SMSV]\nmemoSMSV1='a\\nb\\rc\\r\\n'\n") << QStringList{}
        << QStringList{"memoSMSV1=a\r\nb\r\nc\r\n"} << QStringList{};
    QTest::newRow("quoted by hand") << QByteArray("[SMSV]\nmemoSMSV2=\"ALARM\"\n") << QStringList{}
                                    << QStringList{"memoSMSV2=ALARM"} << QStringList{};
    // A known key counts only in its own section: the 9 under [X] is passed over and the 2 under
    // [TCV] is used.
    QTest::newRow("foreign sections and keys ignored")
        << QByteArray("[X]\neditTCV1_1=9\n[TCV]\nfoo=1\neditTCV1_1=2\n") << QStringList{}
        << QStringList{"editTCV1_1=2"} << QStringList{};
}

void TestConfigFile::open() {
    QFETCH(QByteArray, file);
    QFETCH(QStringList, before);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, disabled);
    Settings s;
    apply(s, before);
    openText(file, s);
    for (const QString& e : expected) {
        const int eq = static_cast<int>(e.indexOf('='));
        const std::string name = e.left(eq).toStdString();
        const int index = Settings::require(name);
        const QByteArray actual = qbytes(settingValue(s, index));
        QVERIFY2(actual == e.mid(eq + 1).toLatin1(), qPrintable(e + " but is " + actual));
    }
    // Only the entries a row names are checked, and only for being disabled. An empty list does
    // not claim that the others are enabled.
    for (const QString& d : disabled)
        QVERIFY2(!s.isEnabled(Settings::require(d.toStdString())), qPrintable(d));
}

// Saving onto an existing file keeps its own lines and replaces the table's values where they stand.
void TestConfigFile::saveOntoExisting() {
    // Section and key are found whatever their letter case, and the line keeps its own spelling.
    // Text up to the '=' stays, with its blanks, while everything after it is replaced: "  SPINCAS
    // = 5 " becomes "  SPINCAS =7".
    const QByteArray mine = "; my dialer\r\n[Foreign]\r\na=1\r\n\r\n[cas]\r\n  SPINCAS = 5 \r\nx=y\r\n";
    Settings s;
    s.setText("spinCas", "7");
    // The sections that the file lacks follow at its end. CAS is cut out of the fixture because
    // the file already has it as [cas], and a second copy must not be added.
    const QByteArray expected = "; my dialer\r\n[Foreign]\r\na=1\r\n\r\n[cas]\r\n  SPINCAS =7\r\nx=y\r\n" +
                                fixture("fresh-form.tnl").replace("[CAS]\r\nspinCas=0\r\n", "");
    QCOMPARE(qbytes(configFileText(s, bytes(mine))), test::withLaterSettings(expected, s));

    // A key missing from its section goes after the section's last line that is not blank, as the
    // Windows functions put it: after a comment there, before the blank lines that end the section.
    const QByteArray partial = "[TCV]\r\neditTCV1_1=1\r\n; end of TCV\r\n\r\n[PZS]\r\n";
    const std::string saved = configFileText(Settings(), bytes(partial));
    QVERIFY(saved.starts_with("[TCV]\r\neditTCV1_1=\r\n; end of TCV\r\neditTCV1_2=\r\n"));
    QVERIFY(saved.find("editTCV2_8=\r\n\r\n[PZS]\r\neditPZS1_1=\r\n") != std::string::npos);
    // [PZS] is the last section and no blank line ends it, so the first appended section follows
    // straight after its last key, with no blank line put between. POO1_ comes first because it is
    // the first section in the table that the file lacks.
    QVERIFY(saved.find("editPZS2_8=\r\n[POO1_]\r\n") != std::string::npos);
}

// Saving the form just opened from a file, onto that file, changes no byte.
void TestConfigFile::saveKeepsUnchangedFile() {
    const QByteArray file = fixture("windows-written.tnl");
    Settings s;
    openText(file, s);
    // This needs more than equal values: the way each value was written, with its quotes and
    // blanks, must survive loading and saving too.
    QCOMPARE(qbytes(configFileText(s, bytes(file))), test::withLaterSettings(file, s));
}

QTEST_APPLESS_MAIN(TestConfigFile)
#include "tst_configfile.moc"
