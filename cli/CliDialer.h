// SPDX-License-Identifier: GPL-3.0-or-later
// The one way the tarnel tool talks to a dialer, for write, read, verify, diff and batch alike: the
// port opened under its name before each transfer, the wait for the handshake, the progress, the
// backups and the serial trace. Reading into a form of its own is the one read every command uses.
#pragma once

#include "cli/CliCommand.h"
#include "files/Backups.h"
#include "form/Settings.h"
#include "image/ConfigImage.h"
#include "image/ImageBuilder.h"
#include "link/LinkSession.h"
#include "sim/ComPort.h"

#include <QString>

#include <functional>
#include <optional>
#include <string>

namespace tarnel {

class CliDialer {
public:
    struct Options {
        std::string port;                        // a name from 'tarnel ports' or a device path
        double waitSeconds = DefaultWaitSeconds; // how long to poll for the handshake
        QString trace;                           // --trace: every transfer of this dialer, by saveTrace()
        bool backups = false;                    // keep what was sent and what was read among the backups
        bool bar = false;                        // the progress bar on stderr
        // Called with the status line and the gauge (0 ... maximum) as they change.
        std::function<void(const std::string& status, int gauge, int gaugeMax)> progress;
    };

    // Why a transfer did not complete. started: the port opened and the dialer was polled (a
    // failure before that is the port's or the form's).
    struct Failure {
        std::string message;
        bool started = false;
    };

    // The dialer over form: the form a write sends, and the one a plain read fills.
    CliDialer(Settings& form, Options options);
    ~CliDialer();
    CliDialer(const CliDialer&) = delete;
    CliDialer& operator=(const CliDialer&) = delete;

    // Writes the form into the dialer, its clock set to now; with backups, what was sent is kept.
    std::optional<Failure> write(const ClockTime& now);
    // Reads the dialer into the form (a fresh one: what it holds before is overwritten as frames come);
    // with backups, what was read is kept.
    std::optional<Failure> read();
    // Reads the dialer into a form of its own, never the dialer's form. afterWrite: the read checks
    // a write just made, so a dialer slow to answer gets the programming-mode notice.
    std::optional<Failure> readInto(Settings& into, bool afterWrite);

    // The image the last write built and sent.
    const ConfigImage& sent() const { return m_blocks; }
    // Whether the dialer answered the last transfer's handshake (a transfer that failed before left
    // the dialer untouched).
    bool answered() const { return m_answered; }

    // With --trace, writes every byte of every transfer so far into that file and a copy among the
    // backups. A failure is printed and does not fail the command.
    void saveTrace();

    // A command's --port, --wait and, when the command declares it, --trace into options. The
    // usage error when one is wrong or --port is missing.
    static std::optional<std::string> parseOptions(const CliArgs& args, Options& options);

    // What --port names, as the port is opened: a path with a folder in it is taken as given
    // (relative to the current folder); a bare name is the system's port of that name ("ttyUSB0"),
    // or, when there is none, a file of that name in the current folder (a simulator's link).
    static std::string portPath(const std::string& name);

private:
    // Runs the machine's transfer unless its start failed (notStarted: why).
    std::optional<Failure> transfer(const std::optional<std::string>& notStarted, TransferMachine& machine);
    std::optional<std::string> reopen();
    void pruneBackups(); // once, before the first transfer that keeps a backup

    Options m_options;
    Settings& m_form;
    ComPort m_port; // the device, or the demo dialer under its name, for every transfer
    ConfigImage m_blocks;
    LinkSession m_link; // after the port: it lets go of the port's callbacks when it goes
    std::string m_trace;
    bool m_answered = false;
    bool m_pruned = false;
};

// Saves the backup and prints where it went ("tarnel: backup: PATH"), or once why it could not
// ("tarnel: no backup: MESSAGE"). Never fails the command.
void cliBackup(const Settings& settings, Backups::Kind kind);

} // namespace tarnel
