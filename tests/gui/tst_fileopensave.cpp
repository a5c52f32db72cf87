// SPDX-License-Identifier: GPL-3.0-or-later
// The window's Save and Open commands, through the pre-answered file dialogs and the message seam.
#include "app/SpinField.h"
#include "app/TextMemo.h"
#include "app/TfHlavny.h"
#include "files/ConfigFile.h"
#include "files/SaveFile.h"
#include "support/AnsweringDialogs.h"
#include "support/ToolProcess.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <memory>

#if defined(_WIN32)
#include <windows.h>
#endif

using namespace tarnel;
using tarnel::test::readAll;

namespace {

QString textOf(QWidget* w) {
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->text();
    if (auto* memo = qobject_cast<TextMemo*>(w))
        return memo->text();
    if (auto* spin = qobject_cast<SpinField*>(w))
        return spin->text();
    return {};
}

void writeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// Something in every control: full lists, texts the file must store in its own form, radio buttons.
void fillForm(Settings& s) {
    for (const NumberListInfo& list : numberLists())
        for (int k = 1; k <= list.length; ++k)
            s.setText(numberEntryIndex(list.id, k), std::to_string(static_cast<int>(list.id) * 1000 + k));
    const char* texts[] = {"Alarm\r\ninput 1", " leading",    "trailing\t", "\"quoted\"",
                           "'a\\nb'",          "C:\\new\r\n", "ON",         "\xe8\xe1"};
    int t = 0;
    for (int i = 0; i < Settings::count(); ++i) {
        const SettingInfo& info = Settings::info(i);
        if (info.kind == SettingKind::TextEntry)
            s.setText(i, texts[t++ % 8]);
        else if (info.kind == SettingKind::CodeEntry)
            s.setText(i, std::to_string(i));
        else if (info.kind == SettingKind::SpinField)
            s.setText(i, std::to_string(i % 24));
    }
    s.setText("spinCas", "999");
    s.setChecked("rbVST1_2", true);
    s.setChecked("rbVST2_1", false);
}

} // namespace

class TestFileOpenSave : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void saveThenOpen();
    void saveOntoExisting();
    void failedSave_data();
    void failedSave();
    void cancel();
    void openMissingFile();

private:
    QTemporaryDir* m_dir = nullptr;
    std::unique_ptr<test::AnsweringBoxes> m_boxes;
    std::unique_ptr<test::AnsweringFileDialogs> m_files;
    QString path(const QString& name) const { return m_dir->filePath(name); }
};

void TestFileOpenSave::init() {
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    m_boxes = std::make_unique<test::AnsweringBoxes>();
    m_boxes->otherwise = &test::AnsweringBoxes::goOn;
    m_files = std::make_unique<test::AnsweringFileDialogs>();
}

void TestFileOpenSave::cleanup() {
    m_boxes.reset();
    SaveFile::setHook({});
    m_files.reset();
    delete m_dir;
    m_dir = nullptr;
}

// Save then Open in a fresh window restores every control, as the model holds it and as shown.
void TestFileOpenSave::saveThenOpen() {
    TfHlavny saved;
    fillForm(saved.settings());
    m_files->names.push_back(path("form.tnl"));
    saved.btnUlozit->click();
    QVERIFY(m_boxes->messageTexts().isEmpty());
    QVERIFY(QFileInfo::exists(path("form.tnl")));

    TfHlavny opened;
    m_files->names.push_back(path("form.tnl"));
    opened.btnOtvorit->click();
    QVERIFY(m_boxes->messageTexts().isEmpty());
    for (int i = 0; i < Settings::count(); ++i) {
        const ControlState& a = saved.settings().state(i);
        const ControlState& b = opened.settings().state(i);
        const char* name = Settings::info(i).name.c_str();
        QVERIFY2(a.text == b.text && a.checked == b.checked, name);
        QVERIFY2(a.enabled == b.enabled && a.grey == b.grey, name);
        QWidget* w = opened.settingWidget(i);
        if (auto* radio = qobject_cast<QRadioButton*>(w))
            QVERIFY2(radio->isChecked() == b.checked, name);
        else
            QVERIFY2(textOf(w) == textOf(saved.settingWidget(i)), name);
    }
    QCOMPARE(opened.settings().text("memoSMSV1"), std::string("Alarm\r\ninput 1"));
    QCOMPARE(saved.currentFile(), path("form.tnl"));
    QCOMPARE(opened.currentFile(), path("form.tnl"));
}

void TestFileOpenSave::saveOntoExisting() {
    const QByteArray mine = "; mine\r\n[Other]\r\nx=1\r\n[CAS]\r\nspinCas = 4\r\n";
    writeFile(path("a.tnl"), mine);
    TfHlavny w;
    w.settings().setText("spinCas", "7");
    m_files->names.push_back(path("a.tnl"));
    w.btnUlozitClick();
    QVERIFY(
        readAll(path("a.tnl")).startsWith("; mine\r\n[Other]\r\nx=1\r\n[CAS]\r\nspinCas =7\r\n[TCV]\r\n"));
}

void TestFileOpenSave::failedSave_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("failure"); // 0: the path's own, 1: the write, 2: the rename itself
    QTest::newRow("write fails half-way") << "a.tnl" << 1;
    // Another program clears the folder just before the rename (on Windows, it holds the file open
    // without sharing its deletion): the rename itself fails.
    QTest::newRow("the rename fails") << "a.tnl" << 2;
    QTest::newRow("folder does not exist") << "missing/a.tnl" << 0;
    QTest::newRow("a directory in its place") << "dir" << 0;
}

// The error box says so, the old file stays whole and nothing is left beside it, and the form
// still counts as not saved.
void TestFileOpenSave::failedSave() {
    QFETCH(QString, name);
    QFETCH(int, failure);
    const QByteArray old = "[CAS]\r\nspinCas=3\r\n";
    writeFile(path("a.tnl"), old);
    QVERIFY(QDir(m_dir->path()).mkdir("dir"));
    if (failure == 1)
        SaveFile::setHook([](SaveFile::Stage s) { return s == SaveFile::Stage::Write; });
#if defined(_WIN32)
    // The temporary file is open for the rename, which needs its deletion shared: another program
    // may delete it, and Wine then renames it all the same. A file held open by another program
    // without sharing its deletion cannot be renamed over, on Windows and under Wine alike.
    auto holder = std::make_shared<HANDLE>(INVALID_HANDLE_VALUE);
    if (failure == 2)
        SaveFile::setHook([holder, target = path("a.tnl")](SaveFile::Stage s) {
            if (s == SaveFile::Stage::Commit)
                *holder = ::CreateFileW(
                    reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(target).utf16()), GENERIC_READ,
                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
            return false;
        });
#else
    const QString folder = m_dir->path();
    if (failure == 2)
        SaveFile::setHook([folder](SaveFile::Stage s) {
            if (s == SaveFile::Stage::Commit)
                for (const QString& f : QDir(folder).entryList({SaveFile::temporaryPrefix("a.tnl") + "*"},
                                                               QDir::Files | QDir::Hidden))
                    QFile::remove(folder + "/" + f);
            return false;
        });
#endif
    TfHlavny w;
    w.settings().setText("spinCas", "9");
    m_files->names.push_back(path(name));
    w.btnUlozitClick();
#if defined(_WIN32)
    if (failure == 2) {
        QVERIFY(*holder != INVALID_HANDLE_VALUE);
        ::CloseHandle(*holder);
    }
#endif
    QCOMPARE(m_boxes->shown.size(), std::size_t(1));
    QCOMPARE(m_boxes->shown[0].text,
             "Unable to write to " + path(name) + (name == "dir" ? ": it is a folder" : ""));
    QCOMPARE(m_boxes->shown[0].icon, QMessageBox::Critical);
    QCOMPARE(m_boxes->shown[0].caption, applicationTitle());
    QCOMPARE(readAll(path("a.tnl")), old);
    QCOMPARE(w.settings().text("spinCas"), std::string("9")); // the form as it was
    QTRY_VERIFY(w.isWindowModified());
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"a.tnl"});
}

void TestFileOpenSave::cancel() {
    writeFile(path("a.tnl"), "[CAS]\r\nspinCas=3\r\n");
    TfHlavny w;
    w.settings().setText("editTCV1_1", "123");
    m_files->names.push_back(QString());
    w.btnUlozitClick();
    m_files->names.push_back(QString());
    w.btnOtvoritClick();
    QCOMPARE(w.settings().text("editTCV1_1"), std::string("123"));
    QCOMPARE(w.settings().text("spinCas"), std::string("0"));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{"a.tnl"});
    QCOMPARE(readAll(path("a.tnl")), QByteArray("[CAS]\r\nspinCas=3\r\n"));
    QVERIFY(m_boxes->messageTexts().isEmpty());
}

// A name that is not there empties the form, with no message.
void TestFileOpenSave::openMissingFile() {
    TfHlavny w;
    fillForm(w.settings());
    m_files->names.push_back(path("none.tnl"));
    w.btnOtvoritClick();
    QVERIFY(m_boxes->messageTexts().isEmpty());
    // Every key missing: as a file of the first format without them reads.
    for (int i = 0; i < Settings::count(); ++i) {
        QCOMPARE(w.settings().text(i), missingKeyText(Settings::info(i)));
        QCOMPARE(w.settings().isChecked(i), missingKeyChecked(Settings::info(i)));
    }
    QCOMPARE(textOf(w.settingWidget("spinCas")), QString());
    QVERIFY(!qobject_cast<QRadioButton*>(w.settingWidget("rbVST1_1"))->isChecked());
    QVERIFY(!QFileInfo::exists(path("none.tnl")));
}

QTEST_MAIN(TestFileOpenSave)
#include "tst_fileopensave.moc"
