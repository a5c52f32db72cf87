// SPDX-License-Identifier: GPL-3.0-or-later
// The serial port as the link sees it: a small interface of our own, so the transfers run the same
// over a real device (QSerialPort adapter), the in-process demo dialer, or a fake in tests.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace tarnel {

constexpr int WriteTimeoutMs = 1000;

class SerialPort {
public:
    virtual ~SerialPort() = default;

    // Opens the named device with the link's fixed line settings (9600 8N1, no flow control,
    // DTR and RTS off). Returns the failure message when it cannot be opened; the port stays closed.
    virtual std::optional<std::string> open(const std::string& name) = 0;
    virtual void close() = 0; // does nothing when closed
    virtual bool isOpen() const = 0;

    // Writes n bytes and waits for completion for at most WriteTimeoutMs. Returns the count
    // written: n when done, 0 when the write did not complete in time or the port is closed,
    // -1 when the system refused the write (lastError() then says why).
    virtual int write(const std::uint8_t* data, int n) = 0;
    virtual std::string lastError() const = 0;

    // Raised on the GUI thread whenever at least one byte has arrived, with the bytes.
    std::function<void(const std::uint8_t* data, int n)> onReceived;
    // Raised when the open port fails (the cable or adapter was pulled); the port is then unusable.
    std::function<void(const std::string& message)> onFailure;
};

} // namespace tarnel
