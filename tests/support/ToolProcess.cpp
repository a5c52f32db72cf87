#include "support/ToolProcess.h"

#include <QFile>

#include <csignal>

namespace tarnel::test {

ProcessRun runProcess(const QString& program, const QStringList& args, int timeoutMs) {
    QProcess p;
    p.start(program, args);
    ProcessRun run;
    run.finished = p.waitForFinished(timeoutMs);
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
    while (!m_process.canReadLine())
        if (!m_process.waitForReadyRead(10000))
            return false;
    m_device = QString::fromLocal8Bit(m_process.readLine()).trimmed();
    return !m_device.isEmpty();
}

int SimulatorProcess::stop() {
    ::kill(static_cast<pid_t>(m_process.processId()), SIGTERM);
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

QByteArray shownValue(const QByteArray& showOutput, const QByteArray& name) {
    for (const QByteArray& line : showOutput.split('\n'))
        if (line.startsWith(name + '='))
            return line.mid(name.size() + 1);
    return "<missing>";
}

} // namespace tarnel::test
