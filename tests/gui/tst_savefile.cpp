// SPDX-License-Identifier: GPL-3.0-or-later
// Saving a file whole or not at all, reading one with a bound, and Open and Save of the form on disk.
// Tests run as root, which ignores read-only bits, so failures come from paths that cannot be
// written (a missing folder, a directory in the file's place) and from the save seam.
#include "files/ConfigFile.h"
#include "files/FileCommands.h"
#include "files/SaveFile.h"
#include "support/ToolProcess.h"

#include <QtTest>

#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace tarnel;
using tarnel::test::readAll;

Q_DECLARE_METATYPE(tarnel::SaveFile::Stage)

namespace {

void writeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(data), data.size());
}

QString message(const QString& path) {
    return "Unable to write to " + path;
}

// The failure message, or "" when it worked.
QString failure(const std::optional<std::string>& result) {
    return QString::fromStdString(result.value_or(""));
}

#if !defined(_WIN32)
bool isPipe(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
}
#endif

} // namespace

class TestSaveFile : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void writes();
    void keepsTheFileMode_data();
    void keepsTheFileMode();
    void failedStage_data();
    void failedStage();
    void unwritablePath_data();
    void unwritablePath();
    void stopBeforeCommit();
    void read_data();
    void read();
    void saveAndOpen();
    void saveFailureKeepsFile_data();
    void saveFailureKeepsFile();
#if defined(_WIN32)
    void saveOntoNul();
#else
    void saveOntoPipe();
#endif
    void openHugeFile();

private:
    QTemporaryDir* m_dir = nullptr;
    QString path(const QString& name) const {
        return m_dir->filePath(name);
    }
};

void TestSaveFile::init() {
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
}

void TestSaveFile::cleanup() {
    SaveFile::setHook({});
    delete m_dir;
    m_dir = nullptr;
}

void TestSaveFile::writes() {
    const QByteArray data("[A]\r\nk=\0\xff\r\n", 11);
    const QString p = path("a.tnl");
    writeFile(p, "old contents that are longer");
    QCOMPARE(failure(SaveFile::write(p, std::string_view(data.constData(), data.size()))), QString());
    QCOMPARE(readAll(p), data);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{"a.tnl"});
}

void TestSaveFile::keepsTheFileMode_data() {
    QTest::addColumn<int>("mode");
    QTest::newRow("0644") << 0644;
    QTest::newRow("0640, read by the group") << 0640;
    QTest::newRow("0664, shared with the group") << 0664;
    QTest::newRow("0600, the owner's only") << 0600;
}

// A save replaces the file's text, not who may read and write it.
void TestSaveFile::keepsTheFileMode() {
#if defined(_WIN32)
    QSKIP("Windows has no POSIX file modes");
#else
    QFETCH(int, mode);
    const QString p = path("a.tnl");
    writeFile(p, "[A]\r\nk=old\r\n");
    const QByteArray name = QFile::encodeName(p);
    QCOMPARE(::chmod(name.constData(), mode_t(mode)), 0);
    QCOMPARE(failure(SaveFile::write(p, std::string("[A]\r\nk=new\r\n"))), QString());
    QCOMPARE(readAll(p), QByteArray("[A]\r\nk=new\r\n"));
    struct stat st {};
    QCOMPARE(::stat(name.constData(), &st), 0);
    QCOMPARE(int(st.st_mode & 07777), mode);
#endif
}

void TestSaveFile::failedStage_data() {
    QTest::addColumn<SaveFile::Stage>("stage");
    QTest::newRow("open") << SaveFile::Stage::Open;
    QTest::newRow("write half-way") << SaveFile::Stage::Write;
    QTest::newRow("commit") << SaveFile::Stage::Commit;
}

// Whatever stage fails, the old file stays byte for byte and no temporary file is left behind.
void TestSaveFile::failedStage() {
    QFETCH(SaveFile::Stage, stage);
    const QString p = path("a.tnl");
    const QByteArray old("[A]\r\nk=old\r\n; mine\r\n");
    writeFile(p, old);
    SaveFile::setHook([stage](SaveFile::Stage s) { return s == stage; });
    QCOMPARE(failure(SaveFile::write(p, std::string(5000, 'x'))), message(p));
    QCOMPARE(readAll(p), old);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"a.tnl"});
}

void TestSaveFile::unwritablePath_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("folder does not exist") << "missing/folder/a.tnl";
    QTest::newRow("a directory in its place") << "dir";
}

void TestSaveFile::unwritablePath() {
    QFETCH(QString, name);
    QVERIFY(QDir(m_dir->path()).mkdir("dir"));
    writeFile(path("dir/inside"), "x");
    const QString p = path(name);
    QCOMPARE(failure(SaveFile::write(p, "[A]\r\n")), message(p) + (name == "dir" ? ": it is a folder" : ""));
    QVERIFY(!QFileInfo::exists(path("missing")));
    QVERIFY(QFileInfo(path("dir")).isDir());
    QCOMPARE(QDir(path("dir")).entryList(QDir::Files | QDir::Hidden), QStringList{"inside"});
}

// Between write and commit the new text is all in a temporary file and the old file is untouched.
void TestSaveFile::stopBeforeCommit() {
    const QString p = path("a.tnl");
    writeFile(p, "old");
    QByteArray seen;
    SaveFile::setHook([&](SaveFile::Stage s) {
        if (s == SaveFile::Stage::Commit)
            seen = readAll(p);
        return false;
    });
    QCOMPARE(failure(SaveFile::write(p, "new")), QString());
    QCOMPARE(seen, QByteArray("old"));
    QCOMPARE(readAll(p), QByteArray("new"));
}

void TestSaveFile::read_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("regular file") << "a.tnl" << int(FileRead::Status::Read) << QByteArray("[A]\nk=v\0\n", 9);
    QTest::newRow("empty file") << "empty.tnl" << int(FileRead::Status::Read) << QByteArray();
    QTest::newRow("missing") << "none.tnl" << int(FileRead::Status::Missing) << QByteArray();
    QTest::newRow("missing folder") << "none/a.tnl" << int(FileRead::Status::Missing) << QByteArray();
    QTest::newRow("directory") << "dir" << int(FileRead::Status::Unreadable) << QByteArray();
#if !defined(_WIN32)
    QTest::newRow("pipe") << "fifo" << int(FileRead::Status::Unreadable) << QByteArray();
#endif
    QTest::newRow("over the bound") << "big.tnl" << int(FileRead::Status::Unreadable) << QByteArray();
}

void TestSaveFile::read() {
    QFETCH(QString, name);
    QFETCH(int, status);
    QFETCH(QByteArray, bytes);
    writeFile(path("a.tnl"), QByteArray("[A]\nk=v\0\n", 9));
    writeFile(path("empty.tnl"), QByteArray());
    writeFile(path("big.tnl"), QByteArray(101, 'x'));
    QVERIFY(QDir(m_dir->path()).mkdir("dir"));
#if !defined(_WIN32)
    QCOMPARE(::mkfifo(QFile::encodeName(path("fifo")).constData(), 0600), 0); // opening it would block
#endif
    const FileRead r = readFileBounded(path(name), 100);
    QCOMPARE(int(r.status), status);
    QCOMPARE(QByteArray::fromStdString(r.bytes), bytes);
}

void TestSaveFile::saveAndOpen() {
    const QString p = path("form.tnl");
    writeFile(p, "; kept\r\n[CAS]\r\nspinCas = 3\r\n");
    Settings s;
    s.setText("editPOV2_1", "0905");
    s.setText("memoSMSZAP2", "on\r\nnow");
    s.setText("spinCas", "23");
    s.setChecked("rbVST2_2", true);
    QCOMPARE(failure(saveSettingsFile(p, s)), QString());
    const QByteArray file = readAll(p);
    QVERIFY(file.startsWith("; kept\r\n[CAS]\r\nspinCas =23\r\n[TCV]\r\n"));

    Settings opened;
    openSettingsFile(p, opened);
    for (int i = 0; i < Settings::count(); ++i) {
        QCOMPARE(opened.text(i), s.text(i));
        QCOMPARE(opened.isChecked(i), s.isChecked(i));
    }
}

void TestSaveFile::saveFailureKeepsFile_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("failWrite");
    QTest::newRow("write fails half-way") << "a.tnl" << true;
    QTest::newRow("folder does not exist") << "missing/a.tnl" << false;
    QTest::newRow("a directory in its place") << "dir" << false;
}

void TestSaveFile::saveFailureKeepsFile() {
    QFETCH(QString, name);
    QFETCH(bool, failWrite);
    const QByteArray old("[CAS]\r\nspinCas=5\r\n");
    writeFile(path("a.tnl"), old);
    QVERIFY(QDir(m_dir->path()).mkdir("dir"));
#if !defined(_WIN32)
    QCOMPARE(::mkfifo(QFile::encodeName(path("fifo")).constData(), 0600), 0);
#endif
    if (failWrite)
        SaveFile::setHook([](SaveFile::Stage s) { return s == SaveFile::Stage::Write; });
    Settings s;
    QCOMPARE(failure(saveSettingsFile(path(name), s)),
             message(path(name)) + (name == "dir" ? ": it is a folder" : ""));
    QCOMPARE(readAll(path("a.tnl")), old);
#if !defined(_WIN32)
    QVERIFY(isPipe(path("fifo")));
#endif
}

#if defined(_WIN32)
// A device's name (NUL, wherever it stands, in any case) takes the form's text straight through, as
// a redirection to it would: it is never made into a file of that name, nor is a temporary file
// left beside it. (No test opens a COM port's name: under Wine COM1 may be the machine's console.)
void TestSaveFile::saveOntoNul() {
    QVERIFY(QDir(m_dir->path()).mkpath("sub"));
    for (const QString& name : {QStringLiteral("NUL"), QStringLiteral("sub/nul")}) {
        const QString p = path(name);
        QVERIFY(SaveFile::target(p) == SaveFile::Target::Stream);
        Settings s;
        QCOMPARE(failure(saveSettingsFile(p, s)), QString());
        QCOMPARE(failure(SaveFile::write(p, "[A]\r\n")), QString());
        QCOMPARE(QDir(m_dir->path())
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList{"sub"});
        QCOMPARE(QDir(path("sub"))
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList());
    }
}
#else
// A FIFO (or a device) in the file's place takes the form's text straight through, as a new file
// would get it, and stays a FIFO: a save never replaces one by a file of its own.
void TestSaveFile::saveOntoPipe() {
    const QString p = path("fifo");
    QCOMPARE(::mkfifo(QFile::encodeName(p).constData(), 0600), 0);
    const int reader = ::open(QFile::encodeName(p).constData(), O_RDONLY | O_NONBLOCK);
    QVERIFY(reader >= 0);
    Settings s;
    s.setText("spinCas", "23");
    s.setText("memoSMSZAP2", "on\r\nnow");
    QCOMPARE(failure(saveSettingsFile(p, s)), QString());
    QByteArray got(65536, '\0');
    const auto n = ::read(reader, got.data(), got.size());
    ::close(reader);
    QVERIFY(n > 0);
    got.resize(n);
    QCOMPARE(got, QByteArray::fromStdString(configFileText(s, std::string())));
    QVERIFY(isPipe(p));
}
#endif

// A 50 MB file (sparse, so cheap) opens as an empty form without hanging; one over the bound too,
// and a save onto that one refuses rather than drop what it holds.
void TestSaveFile::openHugeFile() {
    for (qint64 size : {qint64(50) * 1024 * 1024, MaxReadSize + 1}) {
        const QString p = path("huge.tnl");
        {
            QFile f(p);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.resize(size));
        }
        Settings s;
        s.setText("spinCas", "5");
        openSettingsFile(p, s);
        QCOMPARE(s.text("spinCas"), std::string());
        if (size > MaxReadSize) {
            QCOMPARE(failure(saveSettingsFile(p, s)), message(p));
            QCOMPARE(QFileInfo(p).size(), size);
        }
    }
}

QTEST_GUILESS_MAIN(TestSaveFile)
#include "tst_savefile.moc"
