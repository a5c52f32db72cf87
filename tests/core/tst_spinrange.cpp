// SPDX-License-Identifier: GPL-3.0-or-later
// A spin field's value above its top, by every door that brings a value into a form from outside
// the window's typing: a file opened as it was edited by hand, a value set and saved as
// `tarnel edit --set` does, a batch unit's cell, a batch template. The top goes to the dialer as its
// byte; one above it is never written as another number: the checks before a write name it as an
// error, the image build refuses it, the units file refuses the cell, and the form keeps it as it
// stands so that the user can mend it.
#include "files/ConfigFile.h"
#include "files/IniDocument.h"
#include "files/UnitsCsv.h"
#include "image/ImageBuilder.h"
#include "image/WriteChecks.h"

#include <QtTest>

using namespace tarnel;

class TestSpinRange : public QObject {
    Q_OBJECT

private slots:
    void doors_data();
    void doors();
};

namespace {

enum class Door { File, Set, UnitCell, Template };

// A file as Save writes the start-up form, with one key's line changed by hand.
std::string handEditedFile(const std::string& name, const std::string& value) {
    std::string text = configFileText(Settings(), {});
    const std::string line = "\r\n" + name + "=0\r\n";
    const std::size_t at = text.find(line);
    if (at == std::string::npos)
        qFatal("no line for %s", name.c_str());
    text.replace(at, line.size(), "\r\n" + name + "=" + value + "\r\n");
    return text;
}

void open(const std::string& fileText, Settings& settings) {
    const IniDocument document(fileText);
    loadConfig(document, settings);
}

} // namespace

void TestSpinRange::doors_data() {
    QTest::addColumn<int>("door");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("byte"); // its byte in the parameters block; -1: refused
    struct Field {
        const char* name;
        int top;
        int topByte;
    };
    // One byte each: the relay times' top is the byte's own, the others' lie below it; the hour goes
    // in packed decimal (23 as 0x23).
    const Field fields[] = {
        {"spinINTERVAL", 180, 180}, {"SpinCASRELE1", 255, 255}, {"SpinCASRELE2", 255, 255},
        {"spinKREDIT", 9, 9},       {"spinCas", 23, 0x23},
    };
    const std::pair<Door, const char*> doors[] = {
        {Door::File, "file opened"},
        {Door::Set, "--set"},
        {Door::UnitCell, "batch unit"},
        {Door::Template, "batch template"},
    };
    for (const auto& [door, doorName] : doors)
        for (const Field& f : fields) {
            QTest::addRow("%s, %s at its top", doorName, f.name) << int(door) << f.name << f.top << f.topByte;
            QTest::addRow("%s, %s one above", doorName, f.name) << int(door) << f.name << f.top + 1 << -1;
        }
}

void TestSpinRange::doors() {
    QFETCH(int, door);
    QFETCH(QString, field);
    QFETCH(int, value);
    QFETCH(int, byte);
    const std::string name = field.toStdString();
    const std::string text = std::to_string(value);
    const int index = Settings::require(name);
    const bool refused = byte < 0;

    Settings form;
    switch (Door(door)) {
    case Door::File:
        open(handEditedFile(name, text), form);
        break;
    case Door::Set: {
        // Opened, set, saved and opened again, as `tarnel edit` and then `tarnel write` do.
        Settings edited;
        open(configFileText(Settings(), {}), edited);
        edited.setText(index, text);
        open(configFileText(edited, {}), form);
        break;
    }
    case Door::UnitCell: {
        const std::string cell = "unit;editTCV1_1;" + name + "\r\nU1;0905111222;" + text + "\r\n";
        const UnitsCsv units = readUnitsCsv(cell);
        if (refused) {
            QVERIFY(units.units.empty());
            QCOMPARE(units.problems.size(), std::size_t(1));
            QCOMPARE(units.problems[0].line, 2);
            QCOMPARE(units.problems[0].column, 15);
            QVERIFY2(QString::fromStdString(units.problems[0].reason).contains(QString::number(value)),
                     units.problems[0].reason.c_str());
            return;
        }
        QVERIFY(units.problems.empty());
        QCOMPARE(units.units.size(), std::size_t(1));
        const UnitJudgement judgement = judgeUnit(Settings(), units.units[0]);
        QVERIFY(judgement.errors.empty());
        applyUnit(units.units[0], form);
        break;
    }
    case Door::Template: {
        Settings templateForm;
        open(handEditedFile(name, text), templateForm);
        const UnitsCsv units = readUnitsCsv("unit;editTCV1_1\r\nU1;0905111222\r\n");
        QCOMPARE(units.units.size(), std::size_t(1));
        const UnitJudgement judgement = judgeUnit(templateForm, units.units[0]);
        QCOMPARE(judgement.errors.empty(), !refused);
        if (refused) {
            const auto refusal = spinRangeRefusal(templateForm, index);
            QVERIFY(refusal);
            bool named = false;
            for (const CsvProblem& p : judgement.errors)
                named = named || QString::fromStdString(p.reason).contains(QString::fromStdString(*refusal));
            QVERIFY(named);
        }
        form = templateForm;
        applyUnit(units.units[0], form);
        break;
    }
    }

    // The form holds the value as it came, whether or not the dialer can take it.
    QCOMPARE(form.text(index), text);
    const auto checks = checkBeforeWrite(form);
    ConfigImage image;
    const auto failure = fill(form, image, ClockTime{2026, 12, 21, 6, 0});
    if (!refused) {
        QVERIFY2(!hasErrors(checks), checks.empty() ? "" : checkLine(checks.front()).c_str());
        QVERIFY2(!failure, failure ? failure->c_str() : "");
        QCOMPARE(int(image[ParametersBlock].Text.at(Settings::info(index).parameterByte)), byte);
        return;
    }
    // Refused: an error of the checks on the field, in the build's own words, and no image.
    QVERIFY(failure);
    QCOMPARE(checks.size(), std::size_t(1));
    QCOMPARE(checks[0].severity, WriteCheck::Severity::Error);
    QCOMPARE(checks[0].kind, WriteCheck::Kind::OutOfRange);
    QCOMPARE(checks[0].index, index);
    QCOMPARE(checkLine(checks[0]), "error: " + *failure);
    QVERIFY2(
        QString::fromStdString(*failure).contains("(" + field + ") holds '" + QString::number(value) + "'"),
        failure->c_str());
}

QTEST_APPLESS_MAIN(TestSpinRange)
#include "tst_spinrange.moc"
