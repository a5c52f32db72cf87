// SPDX-License-Identifier: GPL-3.0-or-later
// A spin field's value one above its top, brought in by each door of the command line (a file edited
// by hand, `tarnel edit --set`, a batch unit's cell, a batch template), against the top itself:
// `image`, `write` and `batch` refuse it with the field named and a non-zero exit before any port is
// opened, and take the top; the file keeps the value as it was given.
#include "support/ToolProcess.h"

#include <QtTest>

using namespace tarnel::test;

namespace {

ProcessRun runTarnel(const QStringList& args) {
    return runProcess(QStringLiteral(TARNEL_TOOL), args);
}

enum class Door { File, Set, UnitCell, Template };

} // namespace

class TestCliSpinRange : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void doors_data();
    void doors();

private:
    QTemporaryDir* m_dir = nullptr;
    QString path(const QString& name) const { return m_dir->filePath(name); }
};

void TestCliSpinRange::init() {
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    // A new file is the start-up form (every spin field "0") with one number.
    const ProcessRun r = runTarnel({"edit", path("base.tnl"), "--set", "editTCV1_1=0905111222"});
    QVERIFY2(r.exitCode == 0, r.err);
}

void TestCliSpinRange::cleanup() {
    delete m_dir;
    m_dir = nullptr;
}

void TestCliSpinRange::doors_data() {
    QTest::addColumn<int>("door");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("position"); // of its byte in the parameters block
    QTest::addColumn<int>("topByte");
    struct Field {
        const char* name;
        const char* label;
        int top;
        int position;
        int topByte;
    };
    // A byte whose top is the byte's own, one whose top lies below, and the packed-decimal hour.
    const Field fields[] = {
        {"SpinCASRELE1", "1st output, set time in seconds", 255, 4, 0xFF},
        {"spinINTERVAL", "Status SMS interval in days", 180, 2, 180},
        {"spinCas", "Status SMS hour", 23, 3, 0x23},
    };
    const std::pair<Door, const char*> doors[] = {
        {Door::File, "file opened"},
        {Door::Set, "--set"},
        {Door::UnitCell, "batch unit"},
        {Door::Template, "batch template"},
    };
    for (const auto& [door, doorName] : doors)
        for (const Field& f : fields)
            for (const int value : {f.top, f.top + 1})
                QTest::addRow("%s, %s %d", doorName, f.name, value)
                    << int(door) << f.name << f.label << value << f.top << f.position << f.topByte;
}

void TestCliSpinRange::doors() {
    QFETCH(int, door);
    QFETCH(QString, field);
    QFETCH(QString, label);
    QFETCH(int, value);
    QFETCH(int, top);
    QFETCH(int, position);
    QFETCH(int, topByte);
    const bool refused = value > top;
    const QByteArray v = QByteArray::number(value);
    const QByteArray refusal = label.toUtf8() + " (" + field.toUtf8() + ") holds '" + v +
                               "'; the dialer holds a whole number from 0 to " + QByteArray::number(top) +
                               ".";
    const QString nosuch = path("nosuch");
    const QString file = path("f.tnl");
    const QByteArray base = readAll(path("base.tnl"));
    const QByteArray line = "\r\n" + field.toUtf8() + "=0\r\n";
    QVERIFY(base.contains(line));

    if (Door(door) == Door::File || Door(door) == Door::Set) {
        if (Door(door) == Door::File) {
            QVERIFY(
                writeFile(file, QByteArray(base).replace(line, "\r\n" + field.toUtf8() + "=" + v + "\r\n")));
        } else {
            QVERIFY(writeFile(file, base));
            const ProcessRun edit = runTarnel({"edit", file, "--set", field + "=" + QString::number(value)});
            QVERIFY2(edit.exitCode == 0, edit.err);
        }
        // The file keeps the value as it was given, and opens with it.
        const ProcessRun show = runTarnel({"show", file});
        QCOMPARE(show.exitCode, 0);
        QVERIFY2(show.out.contains("\n" + field.toUtf8() + "=" + v + "\n"), show.out);

        const ProcessRun image = runTarnel({"image", file, "--clock", "26/12/21,06:00"});
        const ProcessRun write = runTarnel({"write", file, "--port", nosuch});
        QCOMPARE(write.exitCode, 1);
        if (refused) {
            QCOMPARE(image.exitCode, 1);
            QCOMPARE(image.out, QByteArray());
            QCOMPARE(image.err, "tarnel: " + refusal + "\n");
            QCOMPARE(write.err, "tarnel: error: " + refusal + "\ntarnel: Nothing was written.\n");
        } else {
            QCOMPARE(image.exitCode, 0);
            const QByteArray parameters = image.out.split('\n').value(185);
            QVERIFY2(parameters.startsWith("0BD0"), parameters);
            QCOMPARE(parameters.mid(4 + 2 * (position - 1), 2).toInt(nullptr, 16), topByte);
            // The checks let it through: the write gets as far as the port.
            QVERIFY2(write.err.contains("Specified device not found"), write.err);
        }
        return;
    }

    // The batch station: a unit's cell over the template, or the template's own value.
    QByteArray units;
    QString templateFile = path("base.tnl");
    if (Door(door) == Door::UnitCell) {
        units = "unit;" + field.toUtf8() + "\nU1;" + v + "\n";
    } else {
        templateFile = file;
        QVERIFY(writeFile(file, QByteArray(base).replace(line, "\r\n" + field.toUtf8() + "=" + v + "\r\n")));
        units = "unit;editTCV1_2\nU1;0905333444\n";
    }
    QVERIFY(writeFile(path("units.csv"), units));
    const ProcessRun batch = runTarnel(
        {"batch", templateFile, "--units", path("units.csv"), "--port", nosuch, "--log", path("log.csv")});
    QCOMPARE(batch.exitCode, 1);
    QVERIFY(!QFile::exists(path("log.csv")));
    if (!refused) {
        QVERIFY2(batch.err.contains("Specified device not found"), batch.err);
        QVERIFY2(!batch.err.contains("whole number"), batch.err);
    } else if (Door(door) == Door::UnitCell) {
        QVERIFY2(batch.err.contains("line 2, column 4: " + field.toUtf8() +
                                    ": takes a whole number from 0 to " + QByteArray::number(top)),
                 batch.err);
        QVERIFY2(batch.err.contains("nothing was programmed"), batch.err);
        QVERIFY2(!batch.err.contains("Specified device"), batch.err);
    } else {
        QCOMPARE(batch.err,
                 "tarnel: the template " + file.toUtf8() + ": " + refusal + "; nothing was programmed\n");
    }
}

QTEST_GUILESS_MAIN(TestCliSpinRange)
#include "tst_cli_spinrange.moc"
