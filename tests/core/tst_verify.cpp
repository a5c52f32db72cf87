// SPDX-License-Identifier: GPL-3.0-or-later
// Verify after a write: the memory a completed write leaves is what the simulated dialer stores,
// reading it back gives no difference, and a cell stored wrong is caught and named.
#include "image/ImageBuilder.h"
#include "image/Verify.h"
#include "link/LinkSession.h"
#include "sim/DialerSimulator.h"
#include "support/FakeTransferHost.h"
#include "support/RandomForm.h"

#include <QtTest>

#include <deque>

using namespace tarnel;
using namespace tarnel::test;

namespace {

// Carries a form into a simulated dialer and back, and checks that the comparison of the two finds
// just what differs. A form goes through the real write transfer over SimPort into the simulator's
// memory, the real read transfer fills a fresh form from it, and verifyDifferences sets that form
// against the image sent. No clock or thread is involved: the helpers start each transfer by hand,
// and pump() passes the dialer's answers on until there are none. The time is fixed so that the
// images do not depend on when the tests run.
const ClockTime SomeTime{2026, 12, 20, 14, 30};

// A port whose far end is the simulated dialer, unpaced; answers are delivered by pump(), never
// from inside write().
class SimPort : public SerialPort {
public:
    // Keeps a reference, so the dialer must outlive the port. Its memory outlives both helpers'
    // ports, which is how a write is read back later over a new one.
    explicit SimPort(DialerSimulator& dialer) : m_dialer(dialer) {}
    // The name is ignored and opening cannot fail. The link is reset so that the dialer starts the
    // conversation afresh, whatever an earlier transfer left; its memory is expected to stay.
    std::optional<std::string> open(const std::string&) override {
        m_open = true;
        m_dialer.resetLink();
        return std::nullopt;
    }
    void close() override { m_open = false; }
    bool isOpen() const override { return m_open; }
    // The dialer works through the bytes at once, but its answers are only queued. Handing them
    // over here would call the transfer back while it is still within its own write. A closed port
    // takes nothing and returns 0.
    int write(const std::uint8_t* data, int n) override {
        if (!m_open)
            return 0;
        for (const WireByte& w : m_dialer.receive(std::span(data, std::size_t(n)), 0))
            m_pending.push_back(w.value);
        return n;
    }
    std::string lastError() const override { return {}; }
    // An answer may make the transfer write again, which queues more, so this goes on until the
    // queue is empty. The callback may also close the port, hence the check of m_open in every
    // round.
    void pump() {
        while (m_open && !m_pending.empty()) {
            std::vector<std::uint8_t> bytes(m_pending.begin(), m_pending.end());
            // Emptied before the callback, not after: what the callback's own writes add to the
            // queue would otherwise be wiped and the transfer would stall.
            m_pending.clear();
            if (onReceived)
                onReceived(bytes.data(), int(bytes.size()));
        }
    }

private:
    DialerSimulator& m_dialer;
    std::deque<std::uint8_t> m_pending;
    bool m_open = false;
};

// Writes the form into the dialer through the real write transfer; returns the image sent.
ConfigImage writeInto(DialerSimulator& dialer, const Settings& form) {
    // The caller's form is const and the session is given one it may change, so it works on a
    // copy.
    Settings settings = form;
    ConfigImage blocks;
    LinkSession link(settings, blocks);
    SimPort port(dialer);
    FakeTransferHost host(link.writeTransfer());
    // The session calls the function to open the port; the port is attached first, so that it is
    // in place by the time the link opens.
    const auto error = link.startWrite(
        [&]() -> std::optional<std::string> {
            link.attachPort(&port);
            return port.open("sim");
        },
        SomeTime);
    if (error)
        qFatal("%s", error->c_str());
    // The transfer is shown to its host and its start timer fired by hand, in place of a window
    // and a real timer. pump() then runs the whole exchange before it returns.
    link.writeTransfer().FormShow(host);
    link.writeTransfer().timerStartTimer();
    port.pump();
    // Exactly one outcome, and a completed one. The helper returns a value, so the usual test
    // macros, which return nothing on failure, cannot be used here; qFatal ends the run instead.
    if (host.outcomes != std::vector<TransferOutcome>{TransferOutcome::Completed})
        qFatal("the write did not complete");
    // The port is declared after the session and so is destroyed before it. Detaching it keeps the
    // session from holding a pointer to a port that is gone.
    link.attachPort(nullptr);
    return blocks;
}

// Reads the dialer back through the real read transfer into a fresh form.
void readFrom(DialerSimulator& dialer, Settings& into) {
    ConfigImage blocks;
    LinkSession link(into, blocks);
    SimPort port(dialer);
    FakeTransferHost host(link.readTransfer());
    const auto error = link.startRead([&]() -> std::optional<std::string> {
        link.attachPort(&port);
        return port.open("sim");
    });
    if (error)
        qFatal("%s", error->c_str());
    link.readTransfer().FormShow(host);
    // Each round delivers what has come in and then reports the line as quiet, which lets the
    // transfer go on to its next acknowledgement. The loop ends when the host no longer has the
    // quiet timer running.
    link.readTransfer().timerStartTimer();
    // Once what the dialer sent is in, the line is quiet until the next acknowledgement.
    for (port.pump(); host.quietRunning; port.pump())
        host.fireQuiet();
    if (host.outcomes != std::vector<TransferOutcome>{TransferOutcome::Completed})
        qFatal("the read did not complete");
    link.attachPort(nullptr);
}

// The differences are compared as text so that a failing test prints the settings and both values.
QStringList lines(const std::vector<SettingDifference>& differences) {
    QStringList out;
    for (const SettingDifference& d : differences)
        out << QString::fromStdString(differenceLine(d));
    return out;
}

} // namespace

class TestVerify : public QObject {
    Q_OBJECT

private slots:
    void memoryIsWhatTheDialerStores_data();
    void memoryIsWhatTheDialerStores();
    void weakCellIsNamed_data();
    void weakCellIsNamed();
    void settingsOutsideTheMemoryAreLeftOut();
    void differenceLines_data();
    void differenceLines();
};

void TestVerify::memoryIsWhatTheDialerStores_data() {
    // The seed is the whole of the row: the same number gives the same form again, so a failure
    // can be repeated by its name.
    QTest::addColumn<int>("seed"); // 0: the start-up form
    for (int seed : {0, 1, 2, 3, 4, 5, 6, 7})
        QTest::newRow(qPrintable(QString("form %1").arg(seed))) << seed;
}

void TestVerify::memoryIsWhatTheDialerStores() {
    QFETCH(int, seed);
    Settings form;
    if (seed)
        randomForm(form, std::uint32_t(seed));
    DialerSimulator dialer(SimOptions{0, {}});
    DialerSimulator::Memory before{};
    before.fill(0xA5); // what an earlier configuration left; the write replaces every used block
    dialer.setMemory(before);
    const ConfigImage sent = writeInto(dialer, form);

    // The prediction is made from the image alone and the other side is the simulator's own
    // memory, so the two check each other.
    DialerMemory expected = memoryAfterWrite(sent);
    DialerSimulator::Memory stored = dialer.memory();
    // The unused areas keep what they held; nothing reads them.
    for (const MemoryArea& area : memoryMap())
        if (area.kind == AreaKind::Unused)
            for (int i = 0; i < 16 * area.blockCount; ++i)
                stored[std::size_t(area.firstAddress + i)] = 0;
    // Compared in hex so that a mismatch can be read in the test's output. The loop above has
    // cleared the unused areas, 16 bytes to a block, because they still hold 0xA5 where the
    // prediction has zeros.
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(expected.data()), int(expected.size())).toHex(),
             QByteArray(reinterpret_cast<const char*>(stored.data()), int(stored.size())).toHex());

    Settings readBack;
    readFrom(dialer, readBack);
    // The second half goes the whole way round: equal memory is not enough if the reading back
    // loses or changes a setting.
    QCOMPARE(lines(verifyDifferences(sent, readBack)), QStringList());
}

void TestVerify::weakCellIsNamed_data() {
    // The block whose cell is made weak and a setting that has data in it, so that damage to the
    // one must show in the other.
    QTest::addColumn<int>("block");
    QTest::addColumn<QString>("setting");
    QTest::newRow("a number") << 1 << "editPOV1_1";
    QTest::newRow("an input's first SMS number") << 161 << "editTCV1_1";
    QTest::newRow("the parameters: the input types") << 186 << "rbVST1_2";
    QTest::newRow("an SMS text's first piece") << 187 << "memoSMSV1";
    QTest::newRow("an SMS text's last piece") << 250 << "memoSMSVYP2";
}

// The three settings set by hand make sure that their blocks hold something known whatever the
// random form has. The text of 127 characters fills its field, so that its last piece, in block
// 250, is not empty.
void TestVerify::weakCellIsNamed() {
    QFETCH(int, block);
    QFETCH(QString, setting);
    Settings form;
    randomForm(form, 11);
    form.setText("editPOV1_1", "12345");
    form.setText("editTCV1_1", "5551234");
    form.setText("memoSMSVYP2", std::string(127, 'z'));
    SimOptions options{0, {}};
    // parseFault returns an error or nothing, so the negation means success. The fault must be in
    // the options before the simulator is built from them.
    QVERIFY(!parseFault("weak-cell=" + std::to_string(block), options.faults));
    DialerSimulator dialer(options);
    const ConfigImage sent = writeInto(dialer, form);
    Settings readBack;
    readFrom(dialer, readBack);
    const auto differences = verifyDifferences(sent, readBack);
    QVERIFY2(!differences.empty(), "the weak cell went unnoticed");
    // This case is traced to the letter: the length falls from 5 to 4, so the dialer's side loses
    // the last digit and nothing else differs.
    if (block == 1) // "12345" stored with length 4
        QCOMPARE(lines(differences).join('\n'),
                 QString::fromStdString(Settings::info(Settings::require("editPOV1_1")).accessibleName) +
                     ": form \"12345\", dialer \"1234\"");
    const int index = Settings::require(setting.toStdString());
    // The setting need only be among the differences, as a block can hold parts of more than one
    // setting.
    bool named = false;
    for (const SettingDifference& d : differences)
        named = named || d.index == index;
    QVERIFY2(named, qPrintable(lines(differences).join('\n')));
    QVERIFY(
        QString::fromStdString(differenceLine(differences.front()))
            .startsWith(QString::fromStdString(Settings::info(differences.front().index).accessibleName)));
}

void TestVerify::settingsOutsideTheMemoryAreLeftOut() {
    // A form whose DTMF codes were typed: the dialer does not store them, so they never differ.
    Settings form;
    randomForm(form, 3);
    ConfigImage sent;
    QVERIFY(!fill(form, sent, SomeTime));
    Settings readBack;
    // The predicted memory is put straight into the form, with no transfer, so only the comparison
    // is on trial.
    applyMemory(memoryAfterWrite(sent), readBack);
    // Every setting the dialer does not store gets a value that would show if it were compared.
    // Radio buttons are passed over, as they are checked or not rather than holding a text.
    for (int i = 0; i < Settings::count(); ++i)
        if (!Settings::info(i).inDialerMemory && Settings::info(i).kind != SettingKind::RadioButton)
            readBack.setText(i, "999");
    QCOMPARE(lines(verifyDifferences(sent, readBack)), QStringList());
    // And one stored setting changed is the one difference.
    readBack.setText("spinKREDIT", "42");
    const auto differences = verifyDifferences(sent, readBack);
    QCOMPARE(differences.size(), std::size_t(1));
    QCOMPARE(differences[0].index, Settings::require("spinKREDIT"));
    QCOMPARE(differences[0].right, std::string("42"));
}

void TestVerify::differenceLines_data() {
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QByteArray>("left");
    QTest::addColumn<QByteArray>("right");
    QTest::addColumn<QString>("value"); // after the name
    QTest::newRow("plain") << "editTCV1_3" << QByteArray("123") << QByteArray("122")
                           << ": form \"123\", dialer \"122\"";
    QTest::newRow("empty") << "editTCV1_3" << QByteArray("5") << QByteArray() << ": form \"5\", dialer \"\"";
    // Quote and backslash are escaped as well as control bytes, so the quotes around a value are
    // the only bare ones. The length of 3 keeps the NUL in the array.
    QTest::newRow("control bytes, quote, backslash")
        << "memoSMSV1" << QByteArray("a\r\nb") << QByteArray("\"\\\0", 3)
        << ": form \"a\\x0D\\x0Ab\", dialer \"\\x22\\x5C\\x00\"";
    // The tilde is byte 126, the last one shown as it is; E9 lies above it and appears as \xE9.
    QTest::newRow("bytes above 126") << "memoSMSV1" << QByteArray("\xE9") << QByteArray("~")
                                     << ": form \"\\xE9\", dialer \"~\"";
}

void TestVerify::differenceLines() {
    QFETCH(QString, setting);
    QFETCH(QByteArray, left);
    QFETCH(QByteArray, right);
    QFETCH(QString, value);
    const int index = Settings::require(setting.toStdString());
    // The left value is the form's and the right one the dialer's; swapping them would still
    // compile, as both are strings.
    const SettingDifference d{index, left.toStdString(), right.toStdString()};
    QCOMPARE(QString::fromStdString(differenceLine(d)),
             QString::fromStdString(Settings::info(index).accessibleName) + value);
}

// Runs with a core application object but no GUI, so the tests need no display.
QTEST_GUILESS_MAIN(TestVerify)
#include "tst_verify.moc"
