// SPDX-License-Identifier: GPL-3.0-or-later
// Reads over a noisy line, as the field brings them, against tarnel sim at 1200, 2400 and 9600 baud:
// stray bytes in front of frames and behind them, answers in pieces, a frame sent twice. Every read
// either completes with exactly what the dialer holds or fails saying where it stopped (the frames
// taken and the address expected next); none ends with exit status 0 and a wrong file. A verify
// over such a line finds no difference that is not there.
#include "files/FileCommands.h"
#include "form/FormCompare.h"
#include "image/ImageBuilder.h"
#include "image/Verify.h"
#include "support/RandomForm.h"
#include "support/ToolProcess.h"

#include <QtTest>

using namespace tarnel;
using namespace tarnel::test;

namespace {

const QString Tool = QStringLiteral(TARNEL_TOOL);

// The bauds this run covers (TARNEL_BAUDS, "1200,2400,9600" by default), so each can be its own test.
QList<int> bauds() {
    const QString chosen = qEnvironmentVariable("TARNEL_BAUDS", QStringLiteral("1200,2400,9600"));
    QList<int> out;
    for (const QString& b : chosen.split(QLatin1Char(','), Qt::SkipEmptyParts))
        out << b.toInt();
    return out;
}

} // namespace

class TestNoisyLink : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void readsExactlyOrSaysWhere_data();
    void readsExactlyOrSaysWhere();
    void verifyFindsNoFalseDifference();

private:
    QString path(const QString& name) const { return m_dir->filePath(name); }
    QTemporaryDir* m_dir = nullptr;
};

void TestNoisyLink::init() {
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
}

void TestNoisyLink::cleanup() {
    delete m_dir;
    m_dir = nullptr;
}

void TestNoisyLink::readsExactlyOrSaysWhere_data() {
    QTest::addColumn<int>("baud");
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<int>("stopsAt"); // 0: completes; else the frame it must stop at (or the one after)
    for (const int baud : bauds()) {
        const QString b = QString::number(baud);
        // Two stray bytes behind frame 3, every byte its own piece: they used to become the next
        // frame's address, and the read ended "complete" with 8 settings lost.
        QTest::newRow(qPrintable(b + ": two stray bytes, one by one"))
            << baud << QStringList{"split=1", "extra-bytes=3"} << 0;
        QTest::newRow(qPrintable(b + ": stray bursts in front of frames"))
            << baud << QStringList{"stray-every=5", "stray-bytes=3"} << 0;
        if (baud == 1200)
            continue; // a read there takes 45 s; the other faults are the same at any speed
        QTest::newRow(qPrintable(b + ": stray bytes and answers in pieces"))
            << baud << QStringList{"split", "stray-every=2", "extra-bytes=200"} << 0;
        QTest::newRow(qPrintable(b + ": a frame sent twice")) << baud << QStringList{"repeat-frame=50"} << 50;
    }
}

void TestNoisyLink::readsExactlyOrSaysWhere() {
    QFETCH(int, baud);
    QFETCH(QStringList, faults);
    QFETCH(int, stopsAt);
    // The dialer holds a configuration (what a write of a random form leaves).
    Settings written;
    randomForm(written, std::uint32_t(baud + faults.join(' ').size()));
    ConfigImage image;
    QVERIFY(!fill(written, image, ClockTime{2026, 12, 21, 9, 30}));
    const DialerMemory memory = memoryAfterWrite(image);
    QVERIFY(writeFile(path("memory.bin"),
                      QByteArray(reinterpret_cast<const char*>(memory.data()), qsizetype(memory.size()))));
    Settings expected;
    applyMemory(memory, expected);

    QStringList args{"--baud", QString::number(baud), "--memory", path("memory.bin")};
    for (const QString& f : faults)
        args << "--fault" << f;
    SimulatorProcess sim(Tool);
    QVERIFY(sim.start(args));
    const ProcessRun run = runProcess(Tool, {"read", "--port", sim.device(), "-o", path("back.tnl")}, 180000);
    QVERIFY(run.finished);
    if (run.exitCode == 0) {
        QVERIFY2(stopsAt == 0, "a read that must stop completed");
        Settings back;
        openSettingsFile(path("back.tnl"), back);
        QString differences;
        for (const SettingDifference& d : compareForms(expected, back, CompareScope::DialerMemory))
            differences += QString::fromStdString(differenceLine(d)) + "\n";
        QVERIFY2(differences.isEmpty(), qPrintable("exit 0 and a wrong file:\n" + differences));
        return;
    }
    QCOMPARE(run.exitCode, 1);
    QVERIFY(!QFile::exists(path("back.tnl")));
    // Where it stopped: frame N, N - 1 taken, the next expected from block N - 1's own address (the
    // dialer sends in ascending order).
    static const QRegularExpression where(
        "^tarnel: The read stopped at frame (\\d+) of 256 \\((\\d+) taken, the next expected from address "
        "0x([0-9A-F]{4})\\): ");
    const auto m = where.match(run.errText());
    QVERIFY2(m.hasMatch(), qPrintable(run.errText()));
    const int frame = m.captured(1).toInt();
    QCOMPARE(m.captured(2).toInt(), frame - 1);
    QCOMPARE(m.captured(3).toInt(nullptr, 16), (frame - 1) * 16);
    QVERIFY2(stopsAt > 0, qPrintable("a read over a line it should ride out failed: " + run.errText()));
    QVERIFY2(frame == stopsAt || frame == stopsAt + 1, qPrintable(run.errText()));
}

// Written and verified over a line with stray bytes in both directions' answers: the dialer holds
// exactly what was sent, and verify says so (it used to report differences that were not there).
void TestNoisyLink::verifyFindsNoFalseDifference() {
    if (!bauds().contains(9600))
        QSKIP("verify runs at 9600 baud only");
    Settings form;
    randomForm(form, 18);
    QVERIFY(!saveSettingsFile(path("site.tnl"), form));
    SimulatorProcess sim(Tool);
    QVERIFY(sim.start({"--fault", "stray-every=7", "--fault", "stray-bytes=2", "--fault", "split"}));
    const ProcessRun run =
        runProcess(Tool, {"write", path("site.tnl"), "--port", sim.device(), "--verify"}, 180000);
    QVERIFY2(run.exitCode == 0, qPrintable(run.errText()));
    QVERIFY2(run.outText().contains("The dialer holds exactly this configuration."),
             qPrintable(run.outText() + run.errText()));
}

QTEST_GUILESS_MAIN(TestNoisyLink)
#include "tst_noisylink.moc"
