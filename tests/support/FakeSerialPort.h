// SPDX-License-Identifier: GPL-3.0-or-later
// A serial port for tests: records every write, answers with scripted counts, and delivers
// received bytes and failures when the test says so.
#pragma once

#include "link/SerialPort.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace tarnel::test {

class FakeSerialPort : public SerialPort {
public:
    using Bytes = std::vector<std::uint8_t>;

    std::optional<std::string> open(const std::string& name) override {
        ++opens;
        if (!openError.empty())
            return openError;
        m_open = true;
        lastName = name;
        return std::nullopt;
    }
    void close() override {
        if (m_open)
            ++closes;
        m_open = false;
    }
    bool isOpen() const override { return m_open; }
    int write(const std::uint8_t* data, int n) override {
        int result = m_open ? n : 0;
        if (!results.empty()) {
            result = results.front();
            results.pop_front();
        }
        writes.emplace_back(data, data + n);
        return result;
    }
    std::string lastError() const override { return error; }

    // The dialer's side: bytes arriving in one receive event.
    void receive(const Bytes& bytes) {
        if (onReceived)
            onReceived(bytes.data(), static_cast<int>(bytes.size()));
    }
    void pull(const std::string& message) {
        if (onFailure)
            onFailure(message);
    }

    std::vector<Bytes> writes; // every write, in order
    std::deque<int> results;   // counts the next writes report (then n while open, 0 closed)
    std::string error;         // lastError()
    std::string openError;     // open() fails with this when not empty
    std::string lastName;
    int opens = 0;
    int closes = 0;

private:
    bool m_open = false;
};

} // namespace tarnel::test
