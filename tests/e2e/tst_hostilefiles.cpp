// SPDX-License-Identifier: GPL-3.0-or-later
// Files no configuration file looks like, opened by the Open command and by `tarnel show`: huge,
// binary, a million lines, a hundred thousand sections, a directory, an unreadable file, one past
// the read bound. None may crash or hang. Open leaves the form as a missing file does, except for
// the settings the file does hold; the tool exits 0 with the values or 1 with a message. Time and
// peak resident set of each are printed (figures, not checks).
#include "files/FileCommands.h"
#include "files/SaveFile.h"
#include "support/ProcessStatus.h"
#include "support/RandomForm.h"
#include "support/ToolProcess.h"

#include <QtTest>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tarnel;
using namespace tarnel::test;

namespace {

const QByteArray Tool = QByteArrayLiteral(TARNEL_TOOL);
constexpr uid_t Nobody = 65534;
// A hang guard only: every case ends in a small fraction of this.
constexpr int WaitMs = 60000;

enum class Kind { Huge, Binary, MillionLines, ManySections, Directory, Unreadable, OverBound };

// A settings section at the end of a file, and what Open makes of it.
const QByteArray CasSection = "\r\n[CAS]\r\nspinCas=7\r\n";

double msSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// The child has started the tool (until then it is a copy of this process).
bool runsTool(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    return std::getline(in, name) &&
           name == QFileInfo(QFile::decodeName(Tool)).fileName().left(15).toStdString();
}

// The peak resident set from here on (Linux: writing 5 to clear_refs resets VmHWM).
void resetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

struct ToolRun {
    bool finished = false; // within WaitMs
    bool signalled = false;
    int signal = 0;
    int status = -1;
    QByteArray out;
    QByteArray err;
    double ms = 0;
    long peakKiB = 0;
};

// tarnel show FILE in a child process of its own, so its exit, its signal and its peak resident
// set are its own (sampled while it runs); as nobody when asked.
ToolRun show(const QString& file, const QString& outDir, bool asNobody) {
    const QByteArray outPath = QFile::encodeName(outDir + "/show.out");
    const QByteArray errPath = QFile::encodeName(outDir + "/show.err");
    const QByteArray arg = QFile::encodeName(file);
    ToolRun r;
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int out = ::open(outPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open(errPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0)
            ::_exit(126);
        if (asNobody && (::setgid(Nobody) != 0 || ::setuid(Nobody) != 0))
            ::_exit(125);
        const char* argv[] = {Tool.constData(), "show", arg.constData(), nullptr};
        ::execv(Tool.constData(), const_cast<char* const*>(argv));
        ::_exit(127);
    }
    if (pid < 0)
        return r;
    int status = 0;
    rusage usage{};
    while (true) {
        const pid_t done = ::wait4(pid, &status, WNOHANG, &usage);
        if (done == pid) {
            r.finished = true;
            break;
        }
        // The child's own high-water mark, while it runs: the one wait4 reports would also count
        // this process, of which the child was a copy until it started the tool.
        if (runsTool(pid))
            r.peakKiB = std::max(r.peakKiB, statusKiB("VmHWM", std::to_string(pid)));
        if (msSince(t0) > WaitMs) {
            ::kill(pid, SIGKILL);
            ::wait4(pid, &status, 0, &usage);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    r.ms = msSince(t0);
    r.signalled = WIFSIGNALED(status);
    r.signal = r.signalled ? WTERMSIG(status) : 0;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = readAll(QFile::decodeName(outPath));
    r.err = readAll(QFile::decodeName(errPath));
    return r;
}

// The first setting in which the two forms differ, "" when none does.
QString difference(const Settings& a, const Settings& b) {
    for (int i = 0; i < Settings::count(); ++i) {
        const ControlState& x = a.state(i);
        const ControlState& y = b.state(i);
        if (x.text != y.text || x.checked != y.checked || x.enabled != y.enabled)
            return QString::fromStdString(Settings::info(i).name);
    }
    return {};
}

} // namespace

Q_DECLARE_METATYPE(Kind)

class TestHostileFiles : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void open_data();
    void open();

private:
    // Makes the file of the kind; false when it could not be made.
    bool make(Kind kind, const QString& path);

    QTemporaryDir* m_dir = nullptr;
};

void TestHostileFiles::initTestCase() {
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    // Reachable by nobody, who runs the tool on the unreadable file when the tests run as root.
    QCOMPARE(::chmod(QFile::encodeName(m_dir->path()).constData(), 0755), 0);
}

void TestHostileFiles::cleanupTestCase() {
    delete m_dir;
    m_dir = nullptr;
}

bool TestHostileFiles::make(Kind kind, const QString& path) {
    QByteArray data;
    switch (kind) {
    case Kind::Huge: {
        // 50 MB of key lines in a section of no meaning, the settings after them.
        const QByteArray line = "someKeyOfNoMeaning=a value of no meaning at all, 0123456789\r\n";
        data.reserve(50 * 1000 * 1000 + 100);
        data += "[Filler]\r\n";
        while (data.size() < 50 * 1000 * 1000)
            data += line;
        data += CasSection;
        break;
    }
    case Kind::Binary: {
        // Random bytes, NUL included, with one good section in the middle.
        std::mt19937 rng(4242);
        data.resize(1 << 20);
        for (char& c : data)
            c = static_cast<char>(rng());
        if (data.startsWith("\xff\xfe")) // not a UTF-16 file by chance
            data[0] = 'x';
        data.insert(data.size() / 2, CasSection);
        break;
    }
    case Kind::MillionLines:
        data += "[CAS]\r\n";
        for (int i = 0; i < 1000000; ++i)
            data += "x\n";
        data += "spinCas=7\r\n";
        break;
    case Kind::ManySections:
        for (int i = 0; i < 100000; ++i)
            data += "[S" + QByteArray::number(i) + "]\r\nk=" + QByteArray::number(i) + "\r\n";
        data += CasSection;
        break;
    case Kind::Directory:
        return QDir().mkpath(path);
    case Kind::Unreadable:
        return writeFile(path, CasSection) && ::chmod(QFile::encodeName(path).constData(), 0) == 0;
    case Kind::OverBound: {
        // Sparse: past the bound without using the disk.
        if (!writeFile(path, CasSection))
            return false;
        return ::truncate(QFile::encodeName(path).constData(), MaxReadSize + 1) == 0;
    }
    }
    return writeFile(path, data);
}

void TestHostileFiles::open_data() {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("holdsCas"); // Open reads spinCas = 7 from it
    QTest::newRow("50 MB") << Kind::Huge << true;
    QTest::newRow("binary, a section inside") << Kind::Binary << true;
    QTest::newRow("a million short lines") << Kind::MillionLines << true;
    QTest::newRow("100,000 sections") << Kind::ManySections << true;
    QTest::newRow("a directory") << Kind::Directory << false;
    QTest::newRow("unreadable") << Kind::Unreadable << false;
    QTest::newRow("over the read bound") << Kind::OverBound << false;
}

void TestHostileFiles::open() {
    QFETCH(Kind, kind);
    QFETCH(bool, holdsCas);
    const QString file = m_dir->filePath(QString("case-%1.tnl").arg(int(kind)));
    QVERIFY(make(kind, file));
    const bool root = ::geteuid() == 0;

    // Open: into a full form, so that every setting it fails to reach shows.
    Settings opened;
    test::fullForm(opened, 3);
    resetPeak();
    const long before = statusKiB("VmRSS");
    const auto t0 = std::chrono::steady_clock::now();
    openSettingsFile(file, opened);
    const double openMs = msSince(t0);
    const long peak = statusKiB("VmHWM");

    Settings expected;
    test::fullForm(expected, 3);
    openSettingsFile(m_dir->filePath("no such file.tnl"), expected);
    if (holdsCas)
        expected.setText("spinCas", "7");
    if (kind == Kind::Unreadable && root)
        qInfo("running as root, which reads any file: Open of the unreadable file is not checked");
    else
        QCOMPARE(difference(opened, expected), QString());

    // The tool; root runs it as nobody on the unreadable file.
    const ToolRun r = show(file, m_dir->path(), kind == Kind::Unreadable && root);
    QVERIFY2(r.finished, "tarnel show did not finish");
    QVERIFY2(!r.signalled, qPrintable(QString("tarnel show died of signal %1").arg(r.signal)));
    QVERIFY2(r.status == 0 || r.status == 1,
             qPrintable(QString("exit status %1: %2").arg(r.status).arg(r.err)));
    if (holdsCas) {
        QCOMPARE(r.status, 0);
        QCOMPARE(shownValue(r.out, "spinCas"), QByteArray("7"));
        QCOMPARE(shownValue(r.out, "editTCV1_1"), QByteArray(""));
    } else {
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains("Unable to read"), r.err.constData());
    }

    // A tool that ends within a millisecond may not have been sampled.
    const std::string toolPeak = r.peakKiB > 0 ? std::to_string(r.peakKiB) + " KiB" : "not sampled";
    std::printf("hostile %-26s %9.1f MB | Open %8.1f ms, peak RSS %7ld KiB (+%ld) | show %8.1f ms, peak RSS "
                "%s, exit %d\n",
                QTest::currentDataTag(), double(QFileInfo(file).size()) / 1e6, openMs, peak, peak - before,
                r.ms, toolPeak.c_str(), r.status);
    std::fflush(stdout);
}

QTEST_GUILESS_MAIN(TestHostileFiles)
#include "tst_hostilefiles.moc"
