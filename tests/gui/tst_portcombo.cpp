// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's port list: read again when it opens (a pseudo-terminal plugged in while the
// window runs appears), entries that describe their port but open and store the bare name, the
// USB adapter preferred at a first start, "Other..." for a typed path, the in-use message, a width
// that shows the entries, and arrow keys that step through the closed list without opening ports.
#include "app/TfHlavny.h"
#include "link/PortList.h"
#include "link/PortStore.h"
#include "link/QtSerialPort.h"
#include "support/AnsweringDialogs.h"
#include "support/PtyPair.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace tarnel;
using namespace tarnel::test;

namespace {

QStringList entries(const QComboBox* combo) {
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

// Opens the list and picks the entry whose text starts with `text`, as a user does with the keys.
bool pick(QComboBox* combo, const QString& text) {
    combo->showPopup();
    int row = -1;
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i).startsWith(text))
            row = i;
    if (row < 0 || !combo->view()->isVisible())
        return false;
    combo->view()->setCurrentIndex(combo->model()->index(row, 0));
    QTest::keyClick(combo->view(), Qt::Key_Return);
    QCoreApplication::processEvents();
    return true;
}

} // namespace

class TestPortCombo : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void entriesDescribeTheirPorts();
    void firstStartPrefersUsb_data();
    void firstStartPrefersUsb();
    void portPluggedInAppearsWhenListOpens();
    void arrowKeysOpenNoPort();
    void otherTakesATypedPath();
    void portInUseSaysSo();
    void wideEnoughForItsEntries();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::vector<PortInfo> m_ports; // what the system has, as the window sees it
    QStringList m_messages;
    std::unique_ptr<test::AnsweringBoxes> m_boxes;
};

void TestPortCombo::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    PortStore::setFileForTesting(m_dir->filePath("ports.ini"));
    m_ports.clear();
    m_messages.clear();
    setPortSourceForTesting([this] { return m_ports; });
    m_boxes = std::make_unique<test::AnsweringBoxes>();
    m_boxes->onAsk = [this](const Message& m) { m_messages << m.text; };
}

void TestPortCombo::cleanup() {
    m_boxes.reset();
    setPortSourceForTesting({});
    PortStore::setFileForTesting({});
    m_dir.reset();
}

void TestPortCombo::entriesDescribeTheirPorts() {
    m_ports = {{"ttyS0", "built-in serial port", false},
               {"ttyUSB0", "USB serial (CH340)", true},
               {"ttyX", "", false}};
    TfHlavny w;
    QCOMPARE(entries(w.comboPort),
             (QStringList{"ttyS0 - built-in serial port", "ttyUSB0 - USB serial (CH340)", "ttyX",
                          "Demo dialer (simulated)", "Other..."}));
    QCOMPARE(w.currentPortName(), QStringLiteral("ttyUSB0"));
    QVERIFY2(!w.VaComm.isOpen(), "selecting at start-up opens nothing");
    QCOMPARE(PortStore::read(), std::optional(StoredPort{}));
    // Chosen, the bare name is opened and stored.
    QVERIFY(pick(w.comboPort, "ttyX"));
    QCOMPARE(m_messages, QStringList{"Specified device not found (ttyX)."});
    QVERIFY(pick(w.comboPort, "Demo"));
    QCOMPARE(PortStore::read(), std::optional(StoredPort{DemoPortName, 3}));
    QVERIFY(w.VaComm.isOpen());
}

void TestPortCombo::firstStartPrefersUsb_data() {
    QTest::addColumn<QStringList>("ports"); // a trailing "*" marks a USB port
    QTest::addColumn<QString>("stored");    // "NAME@POSITION", or empty
    QTest::addColumn<QString>("selected");
    QTest::newRow("USB after built-in ports") << QStringList{"ttyS0", "ttyS1", "ttyUSB0*"} << ""
                                              << "ttyUSB0";
    QTest::newRow("first USB of two") << QStringList{"ttyACM0*", "ttyS0", "ttyUSB0*"} << ""
                                      << "ttyACM0";
    QTest::newRow("no USB port") << QStringList{"ttyS0", "ttyS4"} << ""
                                 << "ttyS0";
    QTest::newRow("no port but the demo") << QStringList{} << "" << DemoPortName;
    QTest::newRow("remembered built-in port") << QStringList{"ttyS0", "ttyS1", "ttyUSB0*"} << "ttyS1@1"
                                              << "ttyS1";
    QTest::newRow("remembered, moved since: the first entry")
        << QStringList{"ttyS0", "ttyUSB0*", "ttyS1"} << "ttyS1@1"
        << "ttyS0";
}

void TestPortCombo::firstStartPrefersUsb() {
    QFETCH(QStringList, ports);
    QFETCH(QString, stored);
    QFETCH(QString, selected);
    for (QString p : ports) {
        const bool usb = p.endsWith('*');
        p.remove('*');
        m_ports.push_back({p.toStdString(), usb ? "USB serial" : "", usb});
    }
    if (!stored.isEmpty())
        QVERIFY(PortStore::write(
            StoredPort{stored.section('@', 0, 0).toStdString(), stored.section('@', 1).toInt()}));
    TfHlavny w;
    QCOMPARE(w.currentPortName(), selected);
    QVERIFY(!w.VaComm.isOpen());
}

void TestPortCombo::portPluggedInAppearsWhenListOpens() {
    m_ports = {{"ttyS0", "built-in serial port", false}, {"ttyS1", "built-in serial port", false}};
    TfHlavny w;
    w.show();
    {
        const QSignalBlocker quiet(w.comboPort); // a choice made earlier, not opened here
        w.comboPort->setCurrentIndex(1);
    }
    PtyPair pty; // the adapter plugged in while the window runs
    QVERIFY(pty.isValid());
    pty.closeSlave();
    const QString device = QString::fromStdString(pty.slavePath());
    m_ports.push_back({pty.slavePath(), "USB serial (test)", true});
    QVERIFY(!entries(w.comboPort).contains(device + " - USB serial (test)"));

    w.comboPort->showPopup();
    QVERIFY(entries(w.comboPort).contains(device + " - USB serial (test)"));
    QCOMPARE(w.currentPortName(), QStringLiteral("ttyS1")); // the choice is kept
    w.comboPort->hidePopup();
    QVERIFY(!w.VaComm.isOpen());

    QVERIFY(pick(w.comboPort, device));
    QCOMPARE(m_messages, QStringList());
    QVERIFY(w.VaComm.isOpen());
    QCOMPARE(PortStore::read(), std::optional(StoredPort{pty.slavePath(), 2}));

    // Pulled out again: gone from the list the next time it opens.
    w.VaComm.close();
    m_ports.pop_back();
    w.comboPort->showPopup();
    QVERIFY(!entries(w.comboPort).contains(device + " - USB serial (test)"));
    QCOMPARE(entries(w.comboPort).last(), QStringLiteral("Other..."));
    w.comboPort->hidePopup();
}

void TestPortCombo::arrowKeysOpenNoPort() {
    m_ports = {{"ttyNOSUCH1", "", false}, {"ttyNOSUCH2", "", false}, {"ttyNOSUCH3", "", false}};
    TfHlavny w;
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.comboPort->setFocus();
    QTest::keyClick(w.comboPort, Qt::Key_Down);
    QTest::keyClick(w.comboPort, Qt::Key_Down);
    QCOMPARE(w.currentPortName(), QStringLiteral("ttyNOSUCH3"));
    QCOMPARE(m_messages, QStringList()); // no box for each port passed
    QCOMPARE(PortStore::read(), std::optional(StoredPort{}));

    // The focus leaving the changed list is the choice: one open, one message.
    w.btnOdoslat->setFocus();
    QCOMPARE(m_messages, QStringList{"Specified device not found (ttyNOSUCH3)."});
    w.comboPort->setFocus();
    w.btnOdoslat->setFocus(); // unchanged: nothing more
    QCOMPARE(m_messages.size(), 1);

    // Enter chooses too.
    w.comboPort->setFocus();
    QTest::keyClick(w.comboPort, Qt::Key_Down);
    QCOMPARE(w.currentPortName(), QString(DemoPortName));
    QVERIFY(!w.VaComm.isOpen());
    QTest::keyClick(w.comboPort, Qt::Key_Return);
    QVERIFY(w.VaComm.isOpen());
    QCOMPARE(PortStore::read(), std::optional(StoredPort{DemoPortName, 3}));

    // Stepping onto "Other..." and away asks for nothing and goes back to the last choice.
    QTest::keyClick(w.comboPort, Qt::Key_Down);
    QCOMPARE(w.comboPort->currentText(), QStringLiteral("Other..."));
    w.btnOdoslat->setFocus();
    QCOMPARE(w.currentPortName(), QString(DemoPortName));
    QCOMPARE(m_messages.size(), 1);
}

void TestPortCombo::otherTakesATypedPath() {
    PtyPair pty;
    QVERIFY(pty.isValid());
    pty.closeSlave();
    const QString device = QString::fromStdString(pty.slavePath());
    TfHlavny w;
    w.show();
    m_boxes->texts.push_back(QStringLiteral("  ") + device + QStringLiteral(" "));
    QVERIFY(pick(w.comboPort, "Other..."));
    QCOMPARE(m_messages, QStringList());
    QCOMPARE(w.currentPortName(), device);
    QVERIFY(w.VaComm.isOpen());
    const int at = w.comboPort->currentIndex();
    QCOMPARE(w.comboPort->itemText(at + 1), QStringLiteral("Other..."));
    QCOMPARE(PortStore::read(), std::optional(StoredPort{pty.slavePath(), at}));
    {
        TfHlavny next; // the next start offers the path again and selects it
        QCOMPARE(next.currentPortName(), device);
        QVERIFY(!next.VaComm.isOpen());
    }

    // Kept when the list is read again; a cancelled prompt goes back to it without opening.
    w.VaComm.close();
    m_boxes->texts.push_back(std::nullopt);
    QVERIFY(pick(w.comboPort, "Other..."));
    QCOMPARE(w.currentPortName(), device);
    QVERIFY(!w.VaComm.isOpen());
    QCOMPARE(m_messages, QStringList());
}

void TestPortCombo::portInUseSaysSo() {
    PtyPair pty;
    QVERIFY(pty.isValid());
    pty.closeSlave();
    QtSerialPort holder; // another program's hold on the terminal
    QVERIFY(!holder.open(pty.slavePath()));
    m_ports = {{pty.slavePath(), "", true}};
    TfHlavny w;
    w.show();
    QVERIFY(pick(w.comboPort, QString::fromStdString(pty.slavePath())));
    QCOMPARE(m_messages.size(), 1);
    QVERIFY2(m_messages[0].endsWith("\n" + QString::fromStdString(pty.slavePath()) +
                                    " is in use by another program"),
             qPrintable(m_messages[0]));
    QVERIFY(!m_messages[0].contains("dialout"));
    QVERIFY(!w.VaComm.isOpen());
    QCOMPARE(PortStore::read(), std::optional(StoredPort{}));
}

void TestPortCombo::wideEnoughForItsEntries() {
    m_ports = {{"ttyUSB0", "USB serial (CH340)", true}};
    TfHlavny w;
    w.show();
    QComboBox* combo = w.comboPort;
    {
        const QSignalBlocker quiet(combo);
        combo->setCurrentIndex(combo->findText(DemoPortName));
    }
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.currentText = combo->currentText();
    const QRect field =
        combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    QVERIFY2(field.width() >= combo->fontMetrics().horizontalAdvance(DemoPortName),
             qPrintable(QString::number(field.width())));
    const auto inWindow = [&w](QWidget* c) { return QRect(c->mapTo(&w, QPoint(0, 0)), c->size()); };
    QVERIFY(!inWindow(combo).intersects(inWindow(w.btnVycistit)));
    QVERIFY(!inWindow(combo).intersects(inWindow(w.btnOpenBackup)));
    combo->showPopup();
    for (int i = 0; i < combo->count(); ++i)
        QVERIFY2(combo->view()->width() > combo->fontMetrics().horizontalAdvance(combo->itemText(i)),
                 qPrintable(combo->itemText(i)));
    combo->hidePopup();
}

QTEST_MAIN(TestPortCombo)
#include "tst_portcombo.moc"
