// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/QtSerialPort.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QMetaObject>

#include <cerrno>
#include <cstring>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace tarnel {

namespace {

int lastSystemError() {
#ifdef Q_OS_WIN
    return static_cast<int>(::GetLastError());
#else
    return errno;
#endif
}

void clearSystemError() {
#ifdef Q_OS_WIN
    ::SetLastError(0);
#else
    errno = 0;
#endif
}

// Why an open failed, as far as it matters to the user: another program holds the device, or the
// system denies this user access to it.
enum class OpenRefusal { Other, InUse, PermissionDenied };

#ifdef Q_OS_WIN
OpenRefusal refusalOf(int errorNumber, QSerialPort::SerialPortError, const QString&) {
    // Windows opens a COM port for one program at a time and refuses the next with "access denied".
    if (errorNumber == ERROR_ACCESS_DENIED || errorNumber == ERROR_SHARING_VIOLATION)
        return OpenRefusal::InUse;
    return OpenRefusal::Other;
}
#else
OpenRefusal refusalOf(int errorNumber, QSerialPort::SerialPortError error, const QString& device) {
    // A device opened with TIOCEXCL or flock by another program refuses with EBUSY (EWOULDBLOCK).
    if (errorNumber == EBUSY || errorNumber == EWOULDBLOCK)
        return OpenRefusal::InUse;
    // QSerialPort reports a lock file held by another program as a permission error too, with no
    // system error of its own behind it: the device itself is open to this user then.
    if (error == QSerialPort::PermissionError || errorNumber == EACCES || errorNumber == EPERM) {
        const QByteArray path = device.toLocal8Bit();
        return ::access(path.constData(), R_OK | W_OK) == 0 ? OpenRefusal::InUse
                                                            : OpenRefusal::PermissionDenied;
    }
    return OpenRefusal::Other;
}
#endif

#ifdef Q_OS_UNIX
// QSerialPort takes a bare name as a device under /dev and a path as it is.
QString deviceLocation(const std::string& name) {
    const QString n = QString::fromStdString(name);
    return n.startsWith(QLatin1Char('/')) ? n : QStringLiteral("/dev/") + n;
}
#endif

} // namespace

QtSerialPort::QtSerialPort() {
    // The driver's input queue of the link: at most 4096 bytes wait to be read.
    m_port.setReadBufferSize(4096);
    QObject::connect(&m_port, &QSerialPort::readyRead, &m_port, [this] { readArrived(); });
    QObject::connect(&m_port, &QSerialPort::errorOccurred, &m_port,
                     [this](QSerialPort::SerialPortError e) { errorOccurred(e); });
}

QtSerialPort::~QtSerialPort() {
    close();
}

std::optional<std::string> QtSerialPort::open(const std::string& name) {
    close();
    m_name = name;
    m_lastError.clear();
    m_requests = {};
#ifdef Q_OS_UNIX
    if (name.empty() || !QFileInfo::exists(deviceLocation(name)))
        return deviceNotFoundMessage(name);
#else
    if (name.empty())
        return deviceNotFoundMessage(name);
#endif
    m_port.setPortName(QString::fromStdString(name));
    m_port.setBaudRate(9600);
    m_port.setDataBits(QSerialPort::Data8);
    m_port.setParity(QSerialPort::NoParity);
    m_port.setStopBits(QSerialPort::OneStop);
    askFlowControl(QSerialPort::NoFlowControl);

    clearSystemError();
    if (!m_port.open(QIODevice::ReadWrite)) {
        const int errorNumber = lastSystemError();
        const QSerialPort::SerialPortError error = m_port.error();
        const std::string text = m_port.errorString().toStdString();
        if (error == QSerialPort::DeviceNotFoundError)
            return deviceNotFoundMessage(name);
#ifdef Q_OS_UNIX
        const OpenRefusal refusal = refusalOf(errorNumber, error, deviceLocation(name));
        if (refusal == OpenRefusal::InUse && errorNumber != EBUSY && errorNumber != EWOULDBLOCK)
            return inUseMessage(name, EBUSY, std::strerror(EBUSY)); // a lock file: errno says nothing
#else
        const OpenRefusal refusal = refusalOf(errorNumber, error, QString());
#endif
        // The system's error number where there is one, otherwise Qt's code for the failure.
        const int number = errorNumber != 0 ? errorNumber : static_cast<int>(error);
        if (refusal == OpenRefusal::InUse)
            return inUseMessage(name, number, text);
        return cannotOpenMessage(name, number, text, refusal == OpenRefusal::PermissionDenied);
    }
    // Linux raises DTR and RTS on open; the dialer wants both off. A pseudo-terminal has no modem
    // lines and refuses with "unsupported operation", which is harmless.
    askDataTerminalReady(false);
    askRequestToSend(false);
    m_requests.dataBits = m_port.dataBits();
    m_requests.parity = m_port.parity();
    m_port.clearError();
    return std::nullopt;
}

void QtSerialPort::askFlowControl(QSerialPort::FlowControl flow) {
    m_requests.flowControl = flow;
    m_port.setFlowControl(flow);
}

void QtSerialPort::askDataTerminalReady(bool on) {
    if (m_port.isOpen())
        m_requests.dataTerminalReady = on;
    m_port.setDataTerminalReady(on);
}

void QtSerialPort::askRequestToSend(bool on) {
    if (m_port.isOpen())
        m_requests.requestToSend = on;
    m_port.setRequestToSend(on);
}

void QtSerialPort::close() {
    m_deliveryQueued = false;
    if (m_port.isOpen())
        m_port.close();
}

bool QtSerialPort::isOpen() const {
    return m_port.isOpen();
}

int QtSerialPort::write(const std::uint8_t* data, int n) {
    if (!m_port.isOpen() || n <= 0)
        return 0;
    m_inWrite = true;
    const qint64 accepted = m_port.write(reinterpret_cast<const char*>(data), n);
    if (accepted < 0) {
        const int errorNumber = lastSystemError();
        m_lastError =
            "Write error (" + std::to_string(errorNumber) + "), " + m_port.errorString().toStdString();
        m_inWrite = false;
        return -1;
    }
    QElapsedTimer waited;
    waited.start();
    while (m_port.isOpen() && m_port.bytesToWrite() > 0) {
        const qint64 left = WriteTimeoutMs - waited.elapsed();
        if (left <= 0 || !m_port.waitForBytesWritten(static_cast<int>(left)))
            break;
    }
    m_inWrite = false;
    const bool complete = accepted == n && m_port.isOpen() && m_port.bytesToWrite() == 0;
    if (!complete && m_port.isOpen())
        m_port.clear(QSerialPort::Output); // a late poll byte would confuse the next exchange
    if (m_deliveryQueued || m_port.bytesAvailable() > 0)
        deliverLater();
    return complete ? n : 0;
}

void QtSerialPort::readArrived() {
    // waitForBytesWritten reads too, and raises readyRead from inside write(): hand such bytes on
    // from the event loop, so the receive handler never runs inside its own write.
    if (m_inWrite) {
        m_deliveryQueued = true;
        return;
    }
    m_deliveryQueued = false;
    while (m_port.isOpen() && m_port.bytesAvailable() > 0) {
        const QByteArray bytes = m_port.read(4096);
        if (bytes.isEmpty())
            break;
        if (onReceived)
            onReceived(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                       static_cast<int>(bytes.size()));
    }
}

void QtSerialPort::deliverLater() {
    m_deliveryQueued = true;
    QMetaObject::invokeMethod(
        &m_port,
        [this] {
            if (m_deliveryQueued)
                readArrived();
        },
        Qt::QueuedConnection);
}

void QtSerialPort::errorOccurred(QSerialPort::SerialPortError error) {
    // The device went away while open: a resource error (cable or adapter pulled), or a read error,
    // which is what a terminal whose far end hung up gives, again at every event until closed.
    // Other errors are reported where they happen (open, write).
    if ((error != QSerialPort::ResourceError && error != QSerialPort::ReadError) || !m_port.isOpen())
        return;
    const std::string message =
        "The port " + m_name + " failed: " +
        (error == QSerialPort::ResourceError ? m_port.errorString().toStdString()
                                             : std::string("it can no longer be read"));
    m_port.close();
    m_deliveryQueued = false;
    QMetaObject::invokeMethod(
        &m_port,
        [this, message] {
            if (onFailure)
                onFailure(message);
        },
        Qt::QueuedConnection);
}

} // namespace tarnel
