// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/WinSerialPort.h"

#include "link/PortMessages.h"

#include <QMetaObject>

#include <windows.h>

#include <algorithm>

namespace tarnel {

namespace {

// Whatever the driver holds beyond this waits in its own queue.
constexpr DWORD QueueBytes = 4096;
// A read waits this long for its first byte, then returns empty; the stop event ends it sooner.
constexpr DWORD ReadWaitMs = 200;

HANDLE handleOf(void* h) {
    return static_cast<HANDLE>(h);
}

} // namespace

std::string windowsErrorText(unsigned long errorNumber) {
    wchar_t* text = nullptr;
    const DWORD length = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                              FORMAT_MESSAGE_IGNORE_INSERTS,
                                          nullptr, errorNumber, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
                                          reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string result;
    if (length > 0 && text) {
        const int bytes =
            ::WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
        result.resize(static_cast<std::size_t>(bytes));
        ::WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), result.data(), bytes, nullptr,
                              nullptr);
    }
    if (text)
        ::LocalFree(text);
    while (!result.empty() &&
           (result.back() == '\n' || result.back() == '\r' || result.back() == ' ' || result.back() == '.'))
        result.pop_back();
    if (result.empty())
        result = "system error " + std::to_string(errorNumber);
    return result;
}

std::string WinSerialPort::devicePathFor(const std::string& name) {
    if (name.rfind("\\\\", 0) == 0)
        return name;
    return "\\\\.\\" + name;
}

WinSerialPort::WinSerialPort() = default;

WinSerialPort::~WinSerialPort() {
    close();
}

std::optional<std::string> WinSerialPort::open(const std::string& name) {
    close();
    m_name = name;
    m_lastError.clear();
    if (name.empty())
        return deviceNotFoundMessage(name);

    const std::string path = devicePathFor(name);
    std::wstring wide(path.begin(), path.end()); // port names are ASCII
    // No sharing: Windows gives a COM port to one program at a time, and the next open is refused.
    HANDLE h = ::CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                             FILE_FLAG_OVERLAPPED, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            return deviceNotFoundMessage(name);
        if (error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION)
            return inUseMessage(name, static_cast<int>(error), windowsErrorText(error));
        return cannotOpenMessage(name, static_cast<int>(error), windowsErrorText(error), false);
    }

    // The line as the dialer wants it, and as QtSerialPort sets it on Linux: 9600 8N1, no flow
    // control of any kind, DTR and RTS low for as long as the port is open.
    DCB dcb{};
    dcb.DCBlength = sizeof(dcb);
    bool ok = ::GetCommState(h, &dcb) != 0;
    if (ok) {
        dcb.BaudRate = CBR_9600;
        dcb.ByteSize = 8;
        dcb.Parity = NOPARITY;
        dcb.StopBits = ONESTOPBIT;
        dcb.fBinary = TRUE;
        dcb.fParity = FALSE;
        dcb.fOutxCtsFlow = FALSE;
        dcb.fOutxDsrFlow = FALSE;
        dcb.fDtrControl = DTR_CONTROL_DISABLE;
        dcb.fDsrSensitivity = FALSE;
        dcb.fOutX = FALSE;
        dcb.fInX = FALSE;
        dcb.fErrorChar = FALSE;
        dcb.fNull = FALSE;
        dcb.fRtsControl = RTS_CONTROL_DISABLE;
        dcb.fAbortOnError = FALSE;
        ok = ::SetCommState(h, &dcb) != 0;
    }
    // A read ends when it has what it asked for, or after ReadWaitMs; a write may take
    // WriteTimeoutMs before the driver gives up on it.
    COMMTIMEOUTS timeouts{};
    timeouts.ReadIntervalTimeout = 0;
    timeouts.ReadTotalTimeoutMultiplier = 0;
    timeouts.ReadTotalTimeoutConstant = ReadWaitMs;
    timeouts.WriteTotalTimeoutMultiplier = 0;
    timeouts.WriteTotalTimeoutConstant = WriteTimeoutMs;
    if (ok)
        ok = ::SetCommTimeouts(h, &timeouts) != 0;
    if (ok) {
        // Both only size and empty the driver's queues; a driver that cannot is no reason to fail.
        ::SetupComm(h, QueueBytes, QueueBytes);
        ::PurgeComm(h, PURGE_RXCLEAR | PURGE_TXCLEAR);
    }
    if (!ok) {
        const DWORD error = ::GetLastError();
        ::CloseHandle(h);
        return cannotOpenMessage(name, static_cast<int>(error), windowsErrorText(error), false);
    }

    m_handle = h;
    m_stopEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    m_writeEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    const unsigned generation = ++m_generation;
    m_reader = std::thread([this, h, stop = m_stopEvent, generation] { readLoop(h, stop, generation); });
    return std::nullopt;
}

namespace {

// One overlapped read of up to n bytes; false when the port failed (error set) or stop was set.
// got is 0 when the read timed out empty.
bool readSome(HANDLE h, HANDLE readEvent, HANDLE stopEvent, char* into, DWORD n, DWORD& got, DWORD& error) {
    OVERLAPPED ov{};
    ov.hEvent = readEvent;
    ::ResetEvent(readEvent);
    got = 0;
    error = 0;
    if (!::ReadFile(h, into, n, nullptr, &ov)) {
        error = ::GetLastError();
        if (error != ERROR_IO_PENDING)
            return false;
        error = 0;
        HANDLE waitFor[2] = {readEvent, stopEvent};
        if (::WaitForMultipleObjects(2, waitFor, FALSE, INFINITE) != WAIT_OBJECT_0) {
            ::CancelIoEx(h, &ov);
            ::GetOverlappedResult(h, &ov, &got, TRUE);
            return false;
        }
    }
    if (!::GetOverlappedResult(h, &ov, &got, TRUE)) {
        error = ::GetLastError();
        // A read that timed out is an empty read, whichever way the driver reports it (Windows
        // completes it with fewer bytes, Wine with a timeout status).
        if (error == WAIT_TIMEOUT || error == ERROR_TIMEOUT || error == ERROR_SEM_TIMEOUT) {
            error = 0;
            return true;
        }
        return false;
    }
    return true;
}

} // namespace

void WinSerialPort::readLoop(void* handle, void* stopEvent, unsigned generation) {
    // One byte is waited for (the read ends when it came, or empty after ReadWaitMs), then whatever
    // else the driver holds is taken at once, so an answer is handed on as soon as it is there.
    // The documented "return at the first byte" timeouts (MAXDWORD, MAXDWORD, n) would do it in
    // one read, but Wine keeps such a read waiting until its buffer is full
    // (tests/wine/probes/readtimeouts.c).
    HANDLE h = handleOf(handle);
    HANDLE stop = handleOf(stopEvent);
    HANDLE readEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    char buffer[QueueBytes];
    for (;;) {
        DWORD got = 0;
        DWORD error = 0;
        bool ok = readSome(h, readEvent, stop, buffer, 1, got, error);
        if (ok && got == 1) {
            DWORD errors = 0;
            COMSTAT status{};
            if (::ClearCommError(h, &errors, &status) && status.cbInQue > 0) {
                DWORD more = 0;
                ok = readSome(h, readEvent, stop, buffer + 1, std::min<DWORD>(status.cbInQue, QueueBytes - 1),
                              more, error);
                got += more;
            }
        }
        if (got > 0)
            deliver(generation, std::string(buffer, got));
        if (::WaitForSingleObject(stop, 0) == WAIT_OBJECT_0)
            break;
        if (!ok) {
            failed(generation, windowsErrorText(error));
            break;
        }
    }
    ::CloseHandle(readEvent);
}

void WinSerialPort::deliver(unsigned generation, const std::string& bytes) {
    QMetaObject::invokeMethod(
        &m_context,
        [this, generation, bytes] {
            if (generation != m_generation || !m_handle || !onReceived)
                return;
            onReceived(reinterpret_cast<const std::uint8_t*>(bytes.data()), static_cast<int>(bytes.size()));
        },
        Qt::QueuedConnection);
}

void WinSerialPort::failed(unsigned generation, const std::string& systemText) {
    // The device went away while open (the adapter was pulled): the port is closed, and the owner
    // hears of it once, from its own thread.
    QMetaObject::invokeMethod(
        &m_context,
        [this, generation, systemText] {
            if (generation != m_generation || !m_handle)
                return;
            close();
            if (onFailure)
                onFailure("The port " + m_name + " failed: " + systemText);
        },
        Qt::QueuedConnection);
}

void WinSerialPort::close() {
    if (!m_handle)
        return;
    ++m_generation;
    ::SetEvent(handleOf(m_stopEvent));
    if (m_reader.joinable())
        m_reader.join();
    ::CloseHandle(handleOf(m_handle));
    ::CloseHandle(handleOf(m_stopEvent));
    ::CloseHandle(handleOf(m_writeEvent));
    m_handle = nullptr;
    m_stopEvent = nullptr;
    m_writeEvent = nullptr;
}

bool WinSerialPort::isOpen() const {
    return m_handle != nullptr;
}

int WinSerialPort::write(const std::uint8_t* data, int n) {
    if (!m_handle || n <= 0)
        return 0;
    HANDLE h = handleOf(m_handle);
    OVERLAPPED ov{};
    ov.hEvent = handleOf(m_writeEvent);
    ::ResetEvent(ov.hEvent);
    DWORD written = 0;
    if (!::WriteFile(h, data, static_cast<DWORD>(n), nullptr, &ov)) {
        const DWORD error = ::GetLastError();
        if (error != ERROR_IO_PENDING) {
            m_lastError = "Write error (" + std::to_string(error) + "), " + windowsErrorText(error);
            return -1;
        }
        if (::WaitForSingleObject(ov.hEvent, WriteTimeoutMs) != WAIT_OBJECT_0) {
            // Not out in time: a late poll byte would confuse the next exchange.
            ::CancelIoEx(h, &ov);
            ::GetOverlappedResult(h, &ov, &written, TRUE);
            ::PurgeComm(h, PURGE_TXABORT | PURGE_TXCLEAR);
            return 0;
        }
    }
    if (!::GetOverlappedResult(h, &ov, &written, TRUE)) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_OPERATION_ABORTED || error == WAIT_TIMEOUT)
            return 0;
        m_lastError = "Write error (" + std::to_string(error) + "), " + windowsErrorText(error);
        return -1;
    }
    if (written != static_cast<DWORD>(n)) {
        ::PurgeComm(h, PURGE_TXABORT | PURGE_TXCLEAR);
        return 0;
    }
    return n;
}

} // namespace tarnel
