// SPDX-License-Identifier: GPL-3.0-or-later
// Test helpers for pseudo-terminals: a pair made here (the only terminals tests may open), raw byte
// reads with a bounded wait, and opening a terminal that a tool under test made.
#pragma once

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace tarnel::test {

using Bytes = std::vector<std::uint8_t>;

inline void makeRaw(int fd) {
    termios t{};
    if (::tcgetattr(fd, &t) == 0) {
        ::cfmakeraw(&t);
        ::tcsetattr(fd, TCSANOW, &t);
    }
}

// Reads until n bytes have come or waitMs has passed without a new byte; returns what came.
inline Bytes readBytes(int fd, std::size_t n, int waitMs = 3000) {
    Bytes got;
    std::uint8_t buffer[256];
    while (got.size() < n) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, waitMs) <= 0 || !(p.revents & POLLIN))
            break;
        const ssize_t r = ::read(fd, buffer, std::min(sizeof buffer, n - got.size()));
        if (r <= 0)
            break;
        got.insert(got.end(), buffer, buffer + r);
    }
    return got;
}

// Whatever arrives within waitMs.
inline Bytes drain(int fd, int waitMs) {
    Bytes got;
    std::uint8_t buffer[256];
    pollfd p{fd, POLLIN, 0};
    while (::poll(&p, 1, waitMs) > 0 && (p.revents & POLLIN)) {
        const ssize_t r = ::read(fd, buffer, sizeof buffer);
        if (r <= 0)
            break;
        got.insert(got.end(), buffer, buffer + r);
    }
    return got;
}

inline bool writeBytes(int fd, const Bytes& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return false;
        done += static_cast<std::size_t>(w);
    }
    return true;
}

// A terminal made by a tool under test (tarnel sim), opened raw as a programmer would.
inline int openTerminal(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0)
        makeRaw(fd);
    return fd;
}

// A new pseudo-terminal pair, both sides raw. The test plays the far end on master; the code under
// test opens slavePath.
class PtyPair {
public:
    PtyPair() {
        termios raw{};
        ::cfmakeraw(&raw);
        char name[256] = {};
        if (::openpty(&m_master, &m_slave, name, &raw, nullptr) == 0) {
            m_slavePath = name;
            ::fcntl(m_master, F_SETFD, FD_CLOEXEC);
            ::fcntl(m_slave, F_SETFD, FD_CLOEXEC);
        }
    }
    ~PtyPair() {
        closeMaster();
        closeSlave();
    }
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool isValid() const { return m_master >= 0 && !m_slavePath.empty(); }
    int master() const { return m_master; }
    const std::string& slavePath() const { return m_slavePath; }
    void closeMaster() {
        if (m_master >= 0)
            ::close(m_master);
        m_master = -1;
    }
    // The pair is made with the slave open; closing it leaves the code under test the only user.
    void closeSlave() {
        if (m_slave >= 0)
            ::close(m_slave);
        m_slave = -1;
    }

private:
    int m_master = -1;
    int m_slave = -1;
    std::string m_slavePath;
};

} // namespace tarnel::test
