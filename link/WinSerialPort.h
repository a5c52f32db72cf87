// SPDX-License-Identifier: GPL-3.0-or-later
// The serial port over a Windows COM device, straight on the Win32 API: the link's fixed line
// settings in one SetCommState, a reader thread that waits on ReadFile alone (no WaitCommEvent, no
// modem status calls: a port without modem lines, such as Wine's pseudo-terminal, refuses those,
// tests/wine/probes/modemlines.c), and the bytes handed to the thread that owns the port, as
// QtSerialPort does on Linux.
#pragma once

#include "link/SerialPort.h"

#include <QObject>

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>

namespace tarnel {

class WinSerialPort : public SerialPort {
public:
    WinSerialPort();
    ~WinSerialPort() override;
    WinSerialPort(const WinSerialPort&) = delete;
    WinSerialPort& operator=(const WinSerialPort&) = delete;

    // name: "COM3" (the device \\.\COM3) or a device path given whole ("\\.\COM12"). An open
    // port is closed first. 9600 8N1, no flow control, DTR and RTS held low.
    std::optional<std::string> open(const std::string& name) override;
    void close() override;
    bool isOpen() const override;
    // Waits up to WriteTimeoutMs for the driver to take the bytes; an incomplete write is cancelled
    // and counts 0. Bytes that arrive meanwhile are handed on after the write, never from inside it.
    int write(const std::uint8_t* data, int n) override;
    std::string lastError() const override { return m_lastError; }

    // The device path open() uses for a name: "COM3" -> "\\.\COM3".
    static std::string devicePathFor(const std::string& name);

private:
    void readLoop(void* handle, void* stopEvent, unsigned generation);
    void deliver(unsigned generation, const std::string& bytes);
    void failed(unsigned generation, const std::string& message);

    QObject m_context; // lives on the owner's thread: deliveries are queued to it
    void* m_handle = nullptr;
    void* m_stopEvent = nullptr;
    void* m_writeEvent = nullptr;
    std::thread m_reader;
    std::string m_name;
    std::string m_lastError;
    // Bumped at every open and close, so bytes a closed port's reader had queued are dropped.
    std::atomic<unsigned> m_generation{0};
};

// The system's text for a Win32 error number, in English where the system has it, without the
// trailing line break.
std::string windowsErrorText(unsigned long errorNumber);

} // namespace tarnel
