// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/PtyRunner.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <filesystem>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

namespace tarnel {

namespace {

// Steady rather than wall-clock time, so setting the system clock cannot shift answers. serve()
// passes this time to the simulator and later compares each atUs with it, so both uses must keep
// the same clock.
std::int64_t nowUs() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

std::string errnoText() {
    return std::strerror(errno);
}

// The existing flags are read first because F_SETFL replaces the whole set. A blocking master
// could hold serve() inside write() while the other side is not reading, and stop() would go
// unnoticed.
bool setNonBlocking(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

} // namespace

PtyRunner::PtyRunner(DialerSimulator& simulator) : m_simulator(simulator) {}

PtyRunner::~PtyRunner() {
    // The link is removed only while it still points to this device, so one that has since been
    // redirected to another terminal survives. The error_code overloads keep file system errors
    // from throwing out of the destructor.
    if (!m_linkPath.empty()) {
        std::error_code ec;
        if (std::filesystem::is_symlink(m_linkPath, ec) &&
            std::filesystem::read_symlink(m_linkPath, ec) == m_devicePath)
            std::filesystem::remove(m_linkPath, ec);
    }
    for (int fd : {m_master, m_slave, m_stopPipe[0], m_stopPipe[1]})
        if (fd >= 0)
            ::close(fd);
}

std::optional<std::string> PtyRunner::open() {
    // Non-blocking, so stop() cannot hang on a full pipe.
    if (::pipe2(m_stopPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return "Cannot create a pipe: " + errnoText();
    // Raw settings matter for binary traffic: with echo on, the simulator would read its own
    // answers back as input, and line-ending translation would alter bytes.
    termios raw{};
    ::cfmakeraw(&raw);
    ::cfsetispeed(&raw, B9600);
    ::cfsetospeed(&raw, B9600);
    char name[256] = {};
    if (::openpty(&m_master, &m_slave, name, &raw, nullptr) != 0)
        return "Cannot open a pseudo-terminal: " + errnoText();
    ::fcntl(m_master, F_SETFD, FD_CLOEXEC);
    ::fcntl(m_slave, F_SETFD, FD_CLOEXEC);
    if (!setNonBlocking(m_master))
        return "Cannot set up the pseudo-terminal: " + errnoText();
    m_devicePath = name;
    return std::nullopt;
}

std::optional<std::string> PtyRunner::makeLink(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Looks at the link itself, not its target, so a dangling link left by a killed run is still
    // recognised and replaced.
    const auto status = fs::symlink_status(path, ec);
    if (fs::is_symlink(status)) {
        fs::remove(path, ec);
    } else if (fs::exists(status)) {
        return "Will not replace " + path + ": it is not a symbolic link";
    }
    // If the old link could not be removed, this call fails because the path exists, and that
    // error is the one reported.
    fs::create_symlink(m_devicePath, path, ec);
    if (ec)
        return "Cannot make the link " + path + ": " + ec.message();
    m_linkPath = path;
    return std::nullopt;
}

void PtyRunner::stop() {
    // The flag is set before the byte that wakes ppoll(). It is never reset, so a stop() made
    // before serve() makes serve() return at once.
    m_stopRequested.store(true);
    if (m_stopPipe[1] >= 0) {
        const char b = 1;
        [[maybe_unused]] const auto n = ::write(m_stopPipe[1], &b, 1);
    }
}

void PtyRunner::log(const std::string& line) const {
    if (onLog)
        onLog(line);
}

std::optional<std::string> PtyRunner::serve(const std::string& memoryPath) {
    if (m_master < 0)
        return "The pseudo-terminal is not open";
    std::deque<WireByte> pending;
    std::vector<std::uint8_t> buffer(4096);
    std::vector<std::uint8_t> due;
    bool writeBlocked = false; // the programmer's side is not reading: wait until it has room

    while (!m_stopRequested.load()) {
        timespec timeout{};
        timespec* wait = nullptr;
        // With nothing queued, or while blocked, wait stays null and ppoll() sleeps until a
        // descriptor is ready. Otherwise it sleeps until the front byte is due: 1250000 us becomes
        // 1 s and 250000000 ns, and an overdue byte gives zero.
        if (!pending.empty() && !writeBlocked) {
            const std::int64_t us = std::max<std::int64_t>(0, pending.front().atUs - nowUs());
            timeout.tv_sec = static_cast<time_t>(us / 1000000);
            timeout.tv_nsec = static_cast<long>(us % 1000000 * 1000);
            wait = &timeout;
        }
        // POLLOUT is asked for only while blocked; a terminal with room would otherwise end every
        // wait immediately.
        const short events = static_cast<short>(POLLIN | (writeBlocked ? POLLOUT : 0));
        pollfd fds[2] = {{m_master, events, 0}, {m_stopPipe[0], POLLIN, 0}};
        // After a signal, revents keep their initial zeros, so the pass only sends due bytes and
        // then checks the stop flag again.
        if (::ppoll(fds, 2, wait, nullptr) < 0 && errno != EINTR)
            return "Waiting on the pseudo-terminal failed: " + errnoText();
        if (fds[1].revents & POLLIN)
            break;

        // Input is checked before hang-up, so bytes that arrived before a close are still read.
        if (fds[0].revents & POLLIN) {
            const ssize_t n = ::read(m_master, buffer.data(), buffer.size());
            if (n < 0 && errno != EAGAIN && errno != EINTR)
                return "Reading the pseudo-terminal failed: " + errnoText();
            if (n > 0) {
                const auto before = m_simulator.phase();
                const int handshakes = m_simulator.handshakesSent();
                const auto answer =
                    m_simulator.receive(std::span(buffer.data(), static_cast<std::size_t>(n)), nowUs());
                pending.insert(pending.end(), answer.begin(), answer.end());
                const auto after = m_simulator.phase();
                if (m_simulator.handshakesSent() != handshakes)
                    log(after == DialerSimulator::Phase::Reading ? "read poll answered"
                                                                 : "write poll answered");
                if (before == DialerSimulator::Phase::Reading && after == DialerSimulator::Phase::Idle)
                    log("read completed");
                if (before != DialerSimulator::Phase::Silent && after == DialerSimulator::Phase::Silent)
                    log("falling silent");
                if (m_simulator.takeWriteCompleted()) {
                    if (memoryPath.empty()) {
                        log("write completed");
                    } else if (const auto error = m_simulator.saveMemory(memoryPath)) {
                        log("write completed; " + *error);
                    } else {
                        log("write completed, memory saved to " + memoryPath);
                    }
                }
            }
        } else if (fds[0].revents & (POLLHUP | POLLERR)) {
            return "The pseudo-terminal was closed";
        }

        // Everything whose time has come goes out in one write.
        const std::int64_t now = nowUs();
        due.clear();
        // Stops at the first byte not yet due, so bytes leave in queue order.
        for (auto it = pending.begin(); it != pending.end() && it->atUs <= now; ++it)
            due.push_back(it->value);
        if (!due.empty()) {
            const ssize_t written = ::write(m_master, due.data(), due.size());
            if (written < 0 && errno != EAGAIN && errno != EINTR)
                return "Writing the pseudo-terminal failed: " + errnoText();
            // A refused write returns -1, which also counts as blocked because the comparison is
            // signed. If 12 of 20 due bytes are taken, 8 stay queued for the next pass.
            writeBlocked = written < static_cast<ssize_t>(due.size());
            if (written > 0)
                pending.erase(pending.begin(), pending.begin() + written);
        }
    }
    return std::nullopt;
}

} // namespace tarnel
