// SPDX-License-Identifier: GPL-3.0-or-later
// The installer's commands of the tarnel tool in child processes: lists export and import, diff of
// two files and of a file and the dialer, and the batch station over simulated dialers on
// pseudo-terminals (two ports at once, a dialer replaced, Ctrl+C, a failing dialer).
#include "files/FileCommands.h"
#include "files/SaveFile.h"
#include "form/FormCompare.h"
#include "support/ToolProcess.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <csignal>

using namespace tarnel;
using namespace tarnel::test;

namespace {

const QString Tool = QStringLiteral(TARNEL_TOOL);

// tarnel sim in its own process, serving on a pseudo-terminal under LINK, a link name of the test's.
bool startSimulator(SimulatorProcess& sim, const QString& link, const QStringList& args = {}) {
    return sim.start(QStringList{"--baud", "0", "--link", link} + args);
}

ProcessRun runTool(const QStringList& args) {
    return runProcess(Tool, args);
}

bool writeBytes(const QString& path, const QByteArray& bytes) {
    return !SaveFile::write(path, std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

// A template the dialer stores exactly: spin fields in range, both input types set.
Settings templateForm() {
    Settings s;
    s.setText("editTCV1_1", "0905111");
    s.setText("memoSMSV1", "ALARM 1");
    s.setText("spinCas", "7");
    s.setText("SpinCASRELE1", "5");
    s.setChecked("rbVST2_2", true);
    return s;
}

QStringList logRows(const QString& path) {
    QStringList rows = QString::fromUtf8(readAll(path)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    if (!rows.isEmpty())
        rows.removeFirst(); // the header
    return rows;
}

bool waitFor(const std::function<bool()>& condition, int ms = 30000) {
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > ms)
            return false;
        QTest::qWait(50);
    }
    return true;
}

} // namespace

class TestCliInstaller : public QObject {
    Q_OBJECT
private slots:
    void listsExportImport();
    void listsImportBadFileChangesNothing();
    void listsImportWarnsOfASpreadsheet_data();
    void listsImportWarnsOfASpreadsheet();
    void listsExportIsUtf8();
    void throughLibreOffice_data();
    void throughLibreOffice();
    void diffFiles();
    void diffWithDialer();
    void batchTwoPorts();
    void batchStopsOnInterrupt();
    void batchLogsFailure();
    void batchRefusesBadUnits();
    void sheet_data();
    void sheet();
};

void TestCliInstaller::listsExportImport() {
    QTemporaryDir dir;
    Settings s;
    s.setText("editPOV1_1", "+421905");
    s.setText("editPOV1_2", "0042");
    s.setText("editTCZSSMS_1", "1");
    const QString a = dir.filePath("a.tnl");
    QVERIFY(!saveSettingsFile(a, s));
    const QString csv = dir.filePath("lists.csv");
    ProcessRun run = runTool({"lists", "export", a, "-o", csv});
    QCOMPARE(run.exitCode, 0);
    const QByteArray text = readAll(csv);
    QVERIFY(text.startsWith("\xEF\xBB\xBFlist;position;number\r\n"));
    QVERIFY(text.contains("editPOV1_;2;\"=\"\"0042\"\"\"\r\n"));

    // Into a file whose lists differ; -o leaves the source alone.
    Settings other;
    other.setText("editPOV1_1", "9");
    other.setText("editPOV1_2", "9");
    other.setText("editPOV1_3", "9");
    other.setText("memoSMSV1", "kept");
    const QString b = dir.filePath("b.tnl");
    QVERIFY(!saveSettingsFile(b, other));
    const QByteArray bBefore = readAll(b);
    const QString out = dir.filePath("out.tnl");
    run = runTool({"lists", "import", b, csv, "-o", out});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(readAll(b), bBefore);
    Settings back;
    openSettingsFile(out, back);
    QCOMPARE(back.text("editPOV1_2"), std::string("0042"));
    QCOMPARE(back.text("editPOV1_3"), std::string());
    QCOMPARE(back.text("editTCZSSMS_1"), std::string("1"));
    QCOMPARE(back.text("memoSMSV1"), std::string("kept"));
    // Without -o the file itself takes the lists.
    QCOMPARE(runTool({"lists", "import", b, csv}).exitCode, 0);
    QCOMPARE(readAll(b), readAll(out));
}

void TestCliInstaller::listsImportBadFileChangesNothing() {
    QTemporaryDir dir;
    const QString a = dir.filePath("a.tnl");
    Settings s = templateForm();
    QVERIFY(!saveSettingsFile(a, s));
    const QByteArray before = readAll(a);
    QByteArray bad = "list,position,number\n";
    for (int k = 1; k <= 1000; ++k)
        bad += "editPOV1_," + QByteArray::number(k) + "," + (k % 2 ? "12" : "x") + "\n";
    const QString csv = dir.filePath("bad.csv");
    QVERIFY(writeBytes(csv, bad));
    const ProcessRun run = runTool({"lists", "import", a, csv});
    QCOMPARE(run.exitCode, 1);
    QVERIFY(
        run.errText().contains("line 3, column 13: number 'x' holds characters other than digits and '+'"));
    QVERIFY(run.errText().contains("line 39, column 14: number 'x'"));
    QVERIFY(!run.errText().contains("line 41, "));
    // The first 20 bad rows, then how many more.
    QCOMPARE(run.errText().count(
                 QRegularExpression("^line \\d+(, column \\d+)?: ", QRegularExpression::MultilineOption)),
             20);
    const auto total = QRegularExpression(": (\\d+) bad rows; nothing was changed").match(run.errText());
    QVERIFY(total.hasMatch());
    QVERIFY(run.errText().contains(QString("... and %1 more\n").arg(total.captured(1).toInt() - 20)));
    QVERIFY(run.errText().contains("nothing was changed"));
    QCOMPARE(readAll(a), before);
    QCOMPARE(runTool({"lists", "import", a, dir.filePath("missing.csv")}).exitCode, 1);
}

void TestCliInstaller::listsImportWarnsOfASpreadsheet_data() {
    QTest::addColumn<bool>("strict");
    QTest::newRow("warnings") << false;
    QTest::newRow("--strict") << true;
}

// A list saved by a spreadsheet as plain numbers lost its + and leading zeros: the import says so
// for each, and goes on (the user may mean it) unless --strict.
void TestCliInstaller::listsImportWarnsOfASpreadsheet() {
    QFETCH(bool, strict);
    QTemporaryDir dir;
    const QString a = dir.filePath("a.tnl");
    Settings s;
    s.setText("editTCV1_1", "+421905123456");
    s.setText("editTCV1_2", "0042");
    QVERIFY(!saveSettingsFile(a, s));
    const QByteArray before = readAll(a);
    const QString csv = dir.filePath("plain.csv");
    QVERIFY(writeBytes(csv, "list;position;number\r\neditTCV1_;1;421905123456\r\neditTCV1_;2;42\r\n"));
    QStringList args{"lists", "import", a, csv};
    if (strict)
        args << "--strict";
    const ProcessRun run = runTool(args);
    QCOMPARE(run.exitCode, strict ? 1 : 0);
    const QStringList lines = run.errText().split('\n', Qt::SkipEmptyParts);
    QVERIFY2(lines.size() == (strict ? 3 : 2), qPrintable(run.errText()));
    QCOMPARE(lines[0],
             "tarnel: warning: line 2: editTCV1_ position 1: 421905123456 is the form's +421905123456 "
             "without its leading + (a spreadsheet that took the number for a value?)");
    QVERIFY(lines[1].startsWith(
        "tarnel: warning: line 3: editTCV1_ position 2: 42 is the form's 0042 without its "
        "leading 00"));
    Settings after;
    openSettingsFile(a, after);
    if (strict) {
        QCOMPARE(lines[2], "tarnel: " + csv + ": 2 warnings; nothing was changed (--strict)");
        QCOMPARE(readAll(a), before);
    } else {
        QCOMPARE(after.text("editTCV1_1"), std::string("421905123456"));
    }
}

// The form's Windows-1250 bytes go into the file as UTF-8, which the file says it is.
void TestCliInstaller::listsExportIsUtf8() {
    QTemporaryDir dir;
    const QString a = dir.filePath("a.tnl");
    QVERIFY(QFile::copy(qEnvironmentVariable("TARNEL_TEST_DATA") + "/ini/windows-written.tnl", a));
    const ProcessRun run = runTool({"lists", "export", a, "-o", "-"});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.out.startsWith("\xEF\xBB\xBFlist;position;number\r\n"));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(run.out);
    QVERIFY2(!utf8.hasError(), run.out.constData());
    QVERIFY2(text.contains(QString::fromUtf8("editTCZSSMS_;1;\"=\"\"\xC3\xA9\xC4\x8D\"\"\"")),
             qPrintable(text));
}

void TestCliInstaller::throughLibreOffice_data() {
    QTest::addColumn<bool>("ours");      // our export, or a file of plain numbers
    QTest::addColumn<QString>("filter"); // the CSV import filter's options
    QTest::addColumn<bool>("kept");      // + and leading zeros come back
    // 59 ';' between fields, 34 '"' around text, 76 UTF-8, from line 1; 3/2: column 3 is text.
    QTest::newRow("our export, Calc's reading") << true << "59,34,76,1" << true;
    QTest::newRow("our export, number column as text") << true << "59,34,76,1,3/2" << true;
    QTest::newRow("plain numbers, Calc's reading") << false << "59,34,76,1" << false;
    QTest::newRow("plain numbers, number column as text") << false << "59,34,76,1,3/2" << true;
}

// The lists file through a real spreadsheet and back, as the README advises (LibreOffice Calc,
// headless): our ="..." numbers survive Calc, plain numbers survive only in a text column, and
// where they do not, the import says so.
void TestCliInstaller::throughLibreOffice() {
    QFETCH(bool, ours);
    QFETCH(QString, filter);
    QFETCH(bool, kept);
    const QString soffice = QStandardPaths::findExecutable("soffice");
    if (soffice.isEmpty())
        QSKIP("LibreOffice (soffice) is not installed");
    QTemporaryDir dir;
    const QString a = dir.filePath("a.tnl");
    Settings s;
    s.setText("editPOV1_1", "+421905123456");
    s.setText("editPOV1_2", "0042");
    QVERIFY(!saveSettingsFile(a, s));
    const QString csv = dir.filePath("lists.csv");
    if (ours)
        QCOMPARE(runTool({"lists", "export", a, "-o", csv}).exitCode, 0);
    else
        QVERIFY(writeBytes(csv, "list;position;number\r\neditPOV1_;1;+421905123456\r\neditPOV1_;2;0042\r\n"));
    // --outdir must follow --convert-to.
    auto calc = [&](const QStringList& options, const QString& to, const QString& file) {
        const QStringList args{
            "-env:UserInstallation=" + QUrl::fromLocalFile(dir.filePath("profile")).toString(), "--headless"};
        return runProcess(
            soffice, args + options + QStringList{"--convert-to", to, "--outdir", dir.path(), file}, 180000);
    };
    const ProcessRun in = calc({"--infilter=CSV:" + filter}, "ods", csv);
    QVERIFY2(in.exitCode == 0 && QFile::exists(dir.filePath("lists.ods")), qPrintable(in.errText()));
    QVERIFY(QFile::remove(csv));
    const ProcessRun out = calc({}, "csv:Text - txt - csv (StarCalc):59,34,76,1", dir.filePath("lists.ods"));
    QVERIFY2(out.exitCode == 0 && QFile::exists(csv), qPrintable(out.errText()));
    const ProcessRun import = runTool({"lists", "import", a, csv, "--strict"});
    Settings after;
    openSettingsFile(a, after);
    if (kept) {
        QVERIFY2(import.exitCode == 0 && import.err.isEmpty(), qPrintable(import.errText()));
        QCOMPARE(after.text("editPOV1_1"), std::string("+421905123456"));
        QCOMPARE(after.text("editPOV1_2"), std::string("0042"));
    } else {
        QCOMPARE(import.exitCode, 1);
        QVERIFY2(
            import.errText().contains("421905123456 is the form's +421905123456 without its leading +") &&
                import.errText().contains("42 is the form's 0042 without its leading 00"),
            qPrintable(import.errText()));
        QCOMPARE(after.text("editPOV1_1"), std::string("+421905123456")); // --strict: nothing changed
    }
}

void TestCliInstaller::diffFiles() {
    QTemporaryDir dir;
    Settings s = templateForm();
    const QString a = dir.filePath("a.tnl");
    QVERIFY(!saveSettingsFile(a, s));
    s.setText("spinCas", "9");
    s.setText("memoSMSV1", "TWO\r\nLINES");
    s.setText("MemoDTMFZAP1", "12");
    const QString b = dir.filePath("b.tnl");
    QVERIFY(!saveSettingsFile(b, s));
    ProcessRun run = runTool({"diff", a, a});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.outText(), QString());
    run = runTool({"diff", a, b});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.outText(), QString("memoSMSV1\tALARM 1\t'TWO\\r\\nLINES'\n"
                                    "spinCas\t7\t9\n"
                                    "MemoDTMFZAP1\t\t12\n"));
    QCOMPARE(runTool({"diff", a, dir.filePath("missing.tnl")}).exitCode, 2);
    QCOMPARE(runTool({"diff", a}).exitCode, 2); // usage
}

void TestCliInstaller::diffWithDialer() {
    QTemporaryDir dir;
    const QString link = dir.filePath("dialer");
    SimulatorProcess sim(Tool);
    QVERIFY(startSimulator(sim, link));
    Settings s = templateForm();
    const QString a = dir.filePath("a.tnl");
    QVERIFY(!saveSettingsFile(a, s));
    QCOMPARE(runTool({"write", a, "--port", link}).exitCode, 0);
    // The DTMF codes are not in the dialer: a difference there is no difference with it.
    s.setText("MemoDTMFZAP1", "12");
    QVERIFY(!saveSettingsFile(a, s));
    ProcessRun run = runTool({"diff", a, "--port", link});
    QCOMPARE(run.exitCode, 0);
    s.setText("editTCV1_2", "0905222");
    QVERIFY(!saveSettingsFile(a, s));
    run = runTool({"diff", a, "--port", link});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.outText(), QString("editTCV1_2\t0905222\t\n"));
    sim.stop();
    run = runTool({"diff", a, "--port", link, "--wait", "1"});
    QCOMPARE(run.exitCode, 2);
}

void TestCliInstaller::batchTwoPorts() {
    QTemporaryDir dir;
    const QString t = dir.filePath("template.tnl");
    QVERIFY(!saveSettingsFile(t, templateForm()));
    const QString units = dir.filePath("units.csv");
    QVERIFY(writeBytes(units, "unit;editPOV1_1;spinCas\nA1;+421111;3\nA2;+421222;4\nA3;=\"0042\";\n"));
    const QString d1 = dir.filePath("d1");
    const QString d2 = dir.filePath("d2");
    SimulatorProcess sim1(Tool);
    SimulatorProcess sim2(Tool);
    QVERIFY(startSimulator(sim1, d1));
    QVERIFY(startSimulator(sim2, d2));
    const QString log = dir.filePath("log.csv");
    QProcess batch;
    batch.start(Tool, {"batch", t, "--units", units, "--port", d1, "--port", d2, "--log", log});
    QVERIFY(waitFor([&] { return logRows(log).size() == 2; }));
    // Both dialers programmed, one unit each, at once; the third waits for a new dialer.
    QStringList rows = logRows(log);
    QVERIFY2(rows[0].contains(";ok;") && rows[1].contains(";ok;"), qPrintable(rows.join('\n')));
    QTest::qWait(1500);
    QCOMPARE(logRows(log).size(), 2);
    // The dialer on d1 is replaced by the next one.
    sim1.stop();
    SimulatorProcess sim3(Tool);
    QTest::qWait(1500);
    QVERIFY(startSimulator(sim3, d1));
    QVERIFY(batch.waitForFinished(60000));
    QCOMPARE(batch.exitCode(), 0);
    rows = logRows(log);
    QCOMPARE(rows.size(), 3);
    QVERIFY2(rows[2].startsWith("A3;" + d1 + ";") && rows[2].endsWith(";ok;"), qPrintable(rows[2]));
    // What the new dialer holds is the template with A3's settings.
    Settings expected = templateForm();
    expected.setText("editPOV1_1", "0042");
    const QString e = dir.filePath("expected.tnl");
    QVERIFY(!saveSettingsFile(e, expected));
    const ProcessRun run = runTool({"diff", e, "--port", d1});
    QCOMPARE(run.outText(), QString());
    QCOMPARE(run.exitCode, 0);
}

void TestCliInstaller::batchStopsOnInterrupt() {
    QTemporaryDir dir;
    const QString t = dir.filePath("template.tnl");
    QVERIFY(!saveSettingsFile(t, templateForm()));
    const QString units = dir.filePath("units.csv");
    QVERIFY(writeBytes(units, "unit,spinCas\nB1,1\nB2,2\n"));
    const QString d1 = dir.filePath("d1");
    SimulatorProcess sim(Tool);
    // At line speed the write and read take about 15 s: the interrupt lands in the middle.
    QProcess simProcess;
    simProcess.start(Tool, {"sim", "--link", d1});
    QVERIFY(simProcess.waitForStarted());
    QVERIFY(waitFor([&] { return QFile::exists(d1); }));
    const QString log = dir.filePath("log.csv");
    QProcess batch;
    batch.start(Tool, {"batch", t, "--units", units, "--port", d1, "--log", log});
    QVERIFY(waitFor([&] { return simProcess.readAllStandardError().contains("write poll answered"); }));
    ::kill(static_cast<pid_t>(batch.processId()), SIGINT);
    QVERIFY(batch.waitForFinished(60000));
    QCOMPARE(batch.exitStatus(), QProcess::NormalExit);
    QCOMPARE(batch.exitCode(), 1);
    QVERIFY(QString::fromUtf8(batch.readAllStandardError())
                .contains("1 ok, 0 failed, 1 not programmed (stopped)"));
    const QStringList rows = logRows(log);
    QCOMPARE(rows.size(), 1);
    QVERIFY(rows[0].startsWith("B1;") && rows[0].endsWith(";ok;"));
    simProcess.kill();
    simProcess.waitForFinished();
}

void TestCliInstaller::batchLogsFailure() {
    QTemporaryDir dir;
    const QString t = dir.filePath("template.tnl");
    QVERIFY(!saveSettingsFile(t, templateForm()));
    const QString units = dir.filePath("units.csv");
    QVERIFY(writeBytes(units, "unit\nC1\n"));
    const QString d1 = dir.filePath("d1");
    SimulatorProcess sim(Tool);
    // Block 161 (editTCV1_1) stored with its length byte's low bit wrong: verify sees it.
    QVERIFY(startSimulator(sim, d1, {"--fault", "weak-cell=161"}));
    const QString log = dir.filePath("log.csv");
    QVERIFY(writeBytes(log, "\xEF\xBB\xBFunit;port;start;end;result;details\r\nOLD;x;1;2;ok;\r\n"));
    const ProcessRun run = runTool({"batch", t, "--units", units, "--port", d1, "--log", log});
    QCOMPARE(run.exitCode, 1);
    const QStringList rows = logRows(log);
    QCOMPARE(rows.size(), 2); // the old log continued
    QCOMPARE(rows[0], QString("OLD;x;1;2;ok;"));
    QVERIFY2(rows[1].contains(";differs;editTCV1_1=0905111/090511"), qPrintable(rows[1]));
}

void TestCliInstaller::batchRefusesBadUnits() {
    QTemporaryDir dir;
    const QString t = dir.filePath("template.tnl");
    QVERIFY(!saveSettingsFile(t, templateForm()));
    const QString units = dir.filePath("units.csv");
    QVERIFY(writeBytes(units, "unit,spinFoo\nA,1\nA,2\n"));
    const QString log = dir.filePath("log.csv");
    const ProcessRun run =
        runTool({"batch", t, "--units", units, "--port", dir.filePath("none"), "--log", log});
    QCOMPARE(run.exitCode, 1);
    QVERIFY(run.errText().contains("line 1, column 6: column 2 'spinFoo' names no setting"));
    QVERIFY(!QFile::exists(log));
    // An image that cannot be built stops the run before any dialer, naming the setting and whose
    // fault it is: the unit's value, or the template's that the unit leaves as it is.
    QVERIFY(writeBytes(units, "unit,spinINTERVAL\nA,1\nB,x\n"));
    const ProcessRun unitFault =
        runTool({"batch", t, "--units", units, "--port", dir.filePath("none"), "--log", log});
    QCOMPARE(unitFault.exitCode, 1);
    // The unit's value is refused as the units file is read, at its line and column.
    QCOMPARE(unitFault.errText(),
             "tarnel: " + units +
                 ": line 3, column 3: spinINTERVAL: takes a whole number from 0 to 180 (at most "
                 "3 digits), not 'x'\ntarnel: " +
                 units + ": 1 problem; nothing was programmed\n");
    Settings noNumber = templateForm();
    noNumber.setText("spinKREDIT", "");
    QVERIFY(!saveSettingsFile(t, noNumber));
    QVERIFY(writeBytes(units, "unit,spinCas\nA,1\n"));
    const ProcessRun templateFault =
        runTool({"batch", t, "--units", units, "--port", dir.filePath("none"), "--log", log});
    QCOMPARE(templateFault.exitCode, 1);
    QCOMPARE(templateFault.errText(),
             "tarnel: the template " + t +
                 ": Low-credit warning threshold (spinKREDIT): '' is not a valid integer "
                 "value; nothing was programmed\n");
    QVERIFY(!QFile::exists(log));
}

void TestCliInstaller::sheet_data() {
    QTest::addColumn<bool>("full");
    QTest::addColumn<int>("pages");
    QTest::newRow("small form") << false << 1;
    QTest::newRow("full form") << true << 2;
}

void TestCliInstaller::sheet() {
    QFETCH(bool, full);
    QFETCH(int, pages);
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    const QString pdfinfo = QStandardPaths::findExecutable("pdfinfo");
    if (pdftotext.isEmpty() || pdfinfo.isEmpty())
        QSKIP("poppler-utils (pdftotext, pdfinfo) not installed");
    QTemporaryDir dir;
    Settings s = templateForm();
    // The dialer's own bytes: Windows-1250 0x9A is the letter s with caron.
    s.setText("memoSMSNV1", "Vstup \x9A OK");
    s.setText("spinINTERVAL", ""); // an empty value: a "-", not a gap
    if (full) {
        for (const NumberListInfo& list : numberLists())
            for (int k = 1; k <= list.length; ++k)
                s.setText(numberEntryIndex(list.id, k),
                          "+4219" + std::to_string(10000000 + k * 37 + int(list.id)));
        for (const char* t :
             {"memoSMSV2", "memoSMSNV2", "memoSMSZAP1", "memoSMSZAP2", "memoSMSVYP1", "memoSMSVYP2"})
            s.setText(t, std::string(t) + std::string(110, 'x'));
    }
    const QString file = dir.filePath("site.tnl");
    QVERIFY(!saveSettingsFile(file, s));
    const QString pdf = dir.filePath("sheet.pdf");
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY"); // the command makes its own offscreen platform
    env.remove("QT_QPA_PLATFORM");
    tool.setProcessEnvironment(env);
    tool.start(Tool, {"sheet", file, "-o", pdf});
    QVERIFY(tool.waitForFinished(60000));
    QCOMPARE(tool.exitCode(), 0);
    QProcess info;
    info.start(pdfinfo, {pdf});
    QVERIFY(info.waitForFinished(30000));
    QVERIFY2(QString::fromUtf8(info.readAllStandardOutput())
                 .contains(QRegularExpression(QString("Pages:\\s+%1\\n").arg(pages))),
             "page count");
    QProcess text;
    text.start(pdftotext, {pdf, "-"});
    QVERIFY(text.waitForFinished(30000));
    const QString sheet = QString::fromUtf8(text.readAllStandardOutput());
    // Every word as it is spelled: no ligature stands for letters a search looks for.
    for (const QChar c : sheet)
        QVERIFY2(c.unicode() < 0xFB00 || c.unicode() > 0xFB06, "a ligature in the text");
    for (const QString& expected :
         {QString("configuration sheet"), QString("Normal close"), QString("Send every"),
          QString("File: site.tnl"), QString::fromStdString(s.text("editTCV1_1")), QString("ALARM 1"),
          QString::fromUtf8("Vstup \u0161 OK"), QString("Normal close"), QString("Signature"),
          QString("Page %1 of %1").arg(pages)})
        QVERIFY2(sheet.contains(expected), qPrintable(expected));
    QProcess layout;
    layout.start(pdftotext, {"-layout", pdf, "-"});
    QVERIFY(layout.waitForFinished(30000));
    const QString laidOut = QString::fromUtf8(layout.readAllStandardOutput());
    QVERIFY2(laidOut.contains(QRegularExpression("Send every\\s+-\\n")), qPrintable(laidOut));
    // A caption stands apart from its value: the longest ones wrap rather than run into it.
    QVERIFY2(!laidOut.contains(QRegularExpression(QString::fromUtf8("\\w\u201C"))), qPrintable(laidOut));
    // Every page after the first goes on under its section's heading.
    const QStringList pageTexts = laidOut.split(QChar('\f'), Qt::SkipEmptyParts);
    for (int page = 1; page < pages; ++page) {
        const QStringList lines = pageTexts.value(page).split('\n', Qt::SkipEmptyParts);
        QVERIFY2(lines.size() > 2 && lines[1].trimmed().endsWith("(continued)"),
                 qPrintable(pageTexts.value(page)));
    }
    if (full) {
        QVERIFY(sheet.contains(QString::fromStdString(s.text("editPOV2_64"))));
        QVERIFY(sheet.contains(QString::fromStdString(s.text("editTCZSSMS_8"))));
        QVERIFY(sheet.contains("memoSMSVYP2xxx"));
    }
    QCOMPARE(runTool({"sheet", dir.filePath("missing.tnl"), "-o", pdf}).exitCode, 1);
}

QTEST_GUILESS_MAIN(TestCliInstaller)
#include "tst_cli_installer.moc"
