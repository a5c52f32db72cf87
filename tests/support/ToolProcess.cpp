// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ToolProcess.h"

#include <QElapsedTimer>
#include <QFile>

#include <csignal>
#include <cstdio>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>

// Runs programs for the tests and collects their output, exit code and manner of ending. One
// runner goes through QProcess; the other forks and polls, so that it can redirect descriptors and
// call back while the child runs. Both kill a child that outlives its time and then wait for it,
// so the result is read from an ended process. The simulator wrapper instead keeps its child alive
// between start and stop, with its destructor as the fallback.
extern char** environ;
#endif

namespace tarnel::test {

ProcessRun runProcess(const QString& program, const QStringList& args, int timeoutMs) {
    QProcess p;
    p.start(program, args);
    ProcessRun run;
    run.finished = p.waitForFinished(timeoutMs);
    // The second wait lets QProcess take in the kill, so that the exit status and remaining output
    // read below are those of the ended child.
    if (!run.finished) {
        p.kill();
        p.waitForFinished();
    }
    run.crashed = p.exitStatus() != QProcess::NormalExit;
    run.exitCode = run.finished && !run.crashed ? p.exitCode() : -1;
    run.out = p.readAllStandardOutput();
    run.err = p.readAllStandardError();
    if (!run.finished)
        run.err += "\n(did not finish in time)";
    return run;
}

#ifndef _WIN32 // fork, exec and descriptors: runProcessBytes exists on POSIX systems only

namespace {

// The test's environment with CHANGES applied (see RunOptions::environment).
std::vector<QByteArray> changedEnvironment(const QList<QByteArray>& changes) {
    std::vector<QByteArray> env;
    for (char** e = environ; *e; ++e)
        env.emplace_back(*e);
    for (const QByteArray& change : changes) {
        const QByteArray name = change.left(change.indexOf('=')) + '=';
        // The '=' belongs to the compared prefix: for "A=1" the name is "A=", which drops an old
        // "A=0" but keeps "AB=2".
        std::erase_if(env, [&](const QByteArray& e) { return e.startsWith(name); });
        if (change.contains('='))
            env.push_back(change);
    }
    return env;
}

// The pointers lead into the strings' own buffers, so the vector must outlive the result and stay
// unchanged. The closing null ends the list for execve.
std::vector<char*> pointers(std::vector<QByteArray>& strings) {
    std::vector<char*> p;
    for (QByteArray& s : strings)
        p.push_back(s.data());
    p.push_back(nullptr);
    return p;
}

QByteArray readBack(std::FILE* file) {
    QByteArray bytes;
    if (!file)
        return bytes;
    // The child wrote through a duplicate of this descriptor, which shares its file offset, so
    // reading has to go back to the start first.
    std::rewind(file);
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, static_cast<qsizetype>(n));
    std::fclose(file);
    return bytes;
}

} // namespace

ProcessRun runProcessBytes(const QByteArray& program, const QList<QByteArray>& args,
                           const RunOptions& options) {
    // fork and exec rather than QProcess: only so can stderr be any descriptor and the arguments
    // bytes that are not text in the test's encoding.
    ProcessRun run;
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    std::FILE* in = options.input ? std::tmpfile() : nullptr;
    if (in) {
        std::fwrite(options.input->constData(), 1, static_cast<std::size_t>(options.input->size()), in);
        // The child reads the descriptor, not this stdio buffer, so the bytes must be in the file
        // and the shared offset at 0 before the fork.
        std::fflush(in);
        std::rewind(in);
    }
    // Everything that allocates is built before the fork, leaving the child only descriptor calls
    // and execve.
    std::vector<QByteArray> argBytes{program};
    argBytes.insert(argBytes.end(), args.begin(), args.end());
    std::vector<QByteArray> envBytes = changedEnvironment(options.environment);
    std::vector<char*> argv = pointers(argBytes);
    std::vector<char*> envp = pointers(envBytes);
    const pid_t pid = out && err ? ::fork() : -1;
    // execve returns only on failure; the child then ends with 127, which the parent sees as a
    // normal exit with that code.
    if (pid == 0) {
        if (in)
            ::dup2(::fileno(in), 0);
        ::dup2(options.stdoutFd >= 0 ? options.stdoutFd : ::fileno(out), 1);
        ::dup2(options.stderrFd >= 0 ? options.stderrFd : ::fileno(err), 2);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    int status = 0;
    QElapsedTimer clock;
    clock.start();
    while (pid > 0 && !run.finished) {
        const pid_t ended = ::waitpid(pid, &status, WNOHANG);
        if (ended == pid || ended < 0) {
            run.finished = ended == pid;
            break;
        }
        // Checked after waitpid, so a child that has already ended counts as finished even when
        // late. A killed one keeps finished false and reports crashed with exit code -1.
        if (clock.elapsed() > options.timeoutMs) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            break;
        }
        // The callback replaces the sleep, so it sets the pace of this loop, and the time limit is
        // not checked while it blocks.
        if (options.whileRunning)
            options.whileRunning();
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Picks up what the child wrote between the last call and its end.
    if (options.whileRunning)
        options.whileRunning();
    run.crashed = pid > 0 && WIFSIGNALED(status);
    run.exitCode = run.finished && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (in)
        std::fclose(in);
    run.out = readBack(out);
    run.err = readBack(err);
    if (pid <= 0)
        run.err += "\n(could not start)";
    else if (!run.finished)
        run.err += "\n(did not finish in time)";
    return run;
}

#endif

SimulatorProcess::~SimulatorProcess() {
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(10000);
    }
}

bool SimulatorProcess::start(const QStringList& args) {
    m_process.start(m_tool, QStringList{QStringLiteral("sim")} + args);
    if (!m_process.waitForStarted(10000))
        return false;
    // A partial line keeps the loop waiting; the 10 s apply to each wait for new data, not to the
    // whole line.
    while (!m_process.canReadLine())
        if (!m_process.waitForReadyRead(10000))
            return false;
    m_device = QString::fromLocal8Bit(m_process.readLine()).trimmed();
    return !m_device.isEmpty();
}

int SimulatorProcess::stop() {
    // Not running: no process id to signal (0 would signal the test's whole process group).
    if (m_process.state() == QProcess::NotRunning)
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
#ifdef _WIN32
    m_process.terminate();
#else
    ::kill(static_cast<pid_t>(m_process.processId()), SIGTERM);
#endif
    // A child that ignores the signal is still running after this return; the destructor kills it.
    if (!m_process.waitForFinished(10000))
        return -1;
    return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

QByteArray fixture(const QString& name) {
    return readAll(qEnvironmentVariable("TARNEL_TEST_DATA") + QLatin1Char('/') + name);
}

// The first matching line wins, and only its first '=' separates: "A=b=c" gives "b=c" for "A".
QByteArray shownValue(const QByteArray& showOutput, const QByteArray& name) {
    for (const QByteArray& line : showOutput.split('\n'))
        if (line.startsWith(name + '='))
            return line.mid(name.size() + 1);
    return "<missing>";
}

} // namespace tarnel::test
