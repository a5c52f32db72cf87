// SPDX-License-Identifier: GPL-3.0-or-later
// The serial port over a real device (QSerialPort): the link's fixed line settings, direct writes
// that wait for completion, and the receive event on the thread that owns the port.
#pragma once

#include "link/PortMessages.h"
#include "link/SerialPort.h"

#include <QSerialPort>

#include <optional>
#include <string>

namespace tarnel {

class QtSerialPort : public SerialPort {
public:
    QtSerialPort();
    ~QtSerialPort() override;

    // name: "ttyUSB0" or "COM3" (the device of that name) or a path ("/dev/pts/5"). An open port is
    // closed first. 9600 8N1, no flow control, DTR and RTS low right after the open.
    std::optional<std::string> open(const std::string& name) override;
    void close() override;
    bool isOpen() const override;
    // Waits up to WriteTimeoutMs for the bytes to be out; an incomplete write is discarded and
    // counts 0. Bytes that arrive meanwhile are handed on after the write, never from inside it.
    int write(const std::uint8_t* data, int n) override;
    std::string lastError() const override { return m_lastError; }

    // What the last open() asked of the port, for tests: a pseudo-terminal has no modem lines and
    // always runs 8 bits without parity, and QSerialPort applies defaults of its own, so neither
    // shows it. DTR and RTS count only when asked of the open port; the frame as the port holds it
    // once open.
    struct Requests {
        std::optional<bool> dataTerminalReady;
        std::optional<bool> requestToSend;
        std::optional<QSerialPort::FlowControl> flowControl;
        std::optional<QSerialPort::DataBits> dataBits;
        std::optional<QSerialPort::Parity> parity;
    };
    const Requests& requests() const { return m_requests; }

private:
    void askFlowControl(QSerialPort::FlowControl flow);
    void askDataTerminalReady(bool on);
    void askRequestToSend(bool on);
    void readArrived();
    void deliverLater();
    void errorOccurred(QSerialPort::SerialPortError error);

    QSerialPort m_port;
    std::string m_name;
    std::string m_lastError;
    bool m_inWrite = false;
    bool m_deliveryQueued = false;
    Requests m_requests;
};

} // namespace tarnel
