// SPDX-License-Identifier: GPL-3.0-or-later
// The Open and Save dialogs: how they are set up, and the names the window proposes in them.
#include "app/FileDialogs.h"
#include "app/TfHlavny.h"
#include "support/AnsweringDialogs.h"

#include <QFileDialog>
#include <QTemporaryDir>
#include <QtTest>

using namespace tarnel;

class TestFileDialogs : public QObject {
    Q_OBJECT

private slots:
    void setup_data();
    void setup();
    void eachDialogStartsWithItsLastName();
};

void TestFileDialogs::setup_data() {
    QTest::addColumn<bool>("save");
    QTest::newRow("open") << false;
    QTest::newRow("save") << true;
}

void TestFileDialogs::setup() {
    QFETCH(bool, save);
    QTemporaryDir dir;
    const QString last = dir.filePath("last.tnl");
    QFileDialog dialog;
    FileDialogs::configure(dialog, configFileRequest(nullptr, save, last));
    QCOMPARE(dialog.acceptMode(), save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    QCOMPARE(dialog.fileMode(), QFileDialog::AnyFile); // Open takes a name that is not there
    QCOMPARE(dialog.testOption(QFileDialog::DontConfirmOverwrite), !save);
    QCOMPARE(dialog.nameFilters(), QStringList({"Tarnel files (*.tnl)", "All files (*.*)"}));
    QCOMPARE(dialog.selectedNameFilter(), QString("Tarnel files (*.tnl)"));
    QCOMPARE(dialog.defaultSuffix(), QString("tnl"));
    QCOMPARE(dialog.selectedFiles().value(0), last);
}

// Each dialog remembers the last name chosen in it; a cancel returns nothing and forgets nothing.
void TestFileDialogs::eachDialogStartsWithItsLastName() {
    QTemporaryDir dir;
    test::AnsweringFileDialogs files;
    TfHlavny w;
    files.names = {dir.filePath("a.tnl"), dir.filePath("b.tnl"), QString(), QString(), QString()};
    w.btnOtvoritClick();
    w.btnUlozitClick();
    w.btnOtvoritClick(); // cancelled
    w.btnOtvoritClick();
    w.btnUlozitClick();
    QCOMPARE(files.requests.size(), std::size_t(5));
    QCOMPARE(files.requests[0].name, QString());
    QVERIFY(!files.requests[0].save);
    QVERIFY(files.requests[1].save);
    QCOMPARE(files.requests[3].name, dir.filePath("a.tnl"));
    QCOMPARE(files.requests[4].name, dir.filePath("b.tnl"));
}

QTEST_MAIN(TestFileDialogs)
#include "tst_filedialogs.moc"
