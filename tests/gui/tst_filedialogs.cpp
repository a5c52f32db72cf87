// The Open and Save dialogs: how they are set up, the pre-answer seam and the names they remember.
#include "app/FileDialogs.h"

#include <QFileDialog>
#include <QtTest>

using namespace tarnel;

class TestFileDialogs : public QObject {
    Q_OBJECT

private slots:
    void init() { FileDialogs::forgetLastFileNames(); }
    void setup_data();
    void setup();
    void preAnswered();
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
    FileDialogs::configure(dialog, save, last);
    QCOMPARE(dialog.acceptMode(), save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    QCOMPARE(dialog.fileMode(), QFileDialog::AnyFile); // Open takes a name that is not there
    QCOMPARE(dialog.testOption(QFileDialog::DontConfirmOverwrite), !save);
    QCOMPARE(dialog.nameFilters(), QStringList({"Tarnel files (*.tnl)", "All files (*.*)"}));
    QCOMPARE(dialog.selectedNameFilter(), QString("Tarnel files (*.tnl)"));
    QCOMPARE(dialog.defaultSuffix(), QString("tnl"));
    QCOMPARE(dialog.selectedFiles().value(0), last);
}

// Each dialog remembers the last name chosen in it; a cancel returns nothing and forgets nothing.
void TestFileDialogs::preAnswered() {
    FileDialogs::setNextFileName("/tmp/a.tnl");
    QCOMPARE(FileDialogs::getOpenFileName(nullptr), QString("/tmp/a.tnl"));
    FileDialogs::setNextFileName("/tmp/b.tnl");
    QCOMPARE(FileDialogs::getSaveFileName(nullptr), QString("/tmp/b.tnl"));
    FileDialogs::setNextFileName(QString());
    QCOMPARE(FileDialogs::getOpenFileName(nullptr), QString());
    QCOMPARE(FileDialogs::lastOpenFileName(), QString("/tmp/a.tnl"));
    QCOMPARE(FileDialogs::lastSaveFileName(), QString("/tmp/b.tnl"));
}

QTEST_MAIN(TestFileDialogs)
#include "tst_filedialogs.moc"
