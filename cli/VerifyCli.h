// What write, read and verify of the tarnel tool share beyond the transfer itself: reading the dialer
// back to compare with what was sent, the line saying where the backup went, and the trace file.
#pragma once

#include "cli/CliCommand.h"
#include "files/Backups.h"
#include "image/ConfigImage.h"
#include "link/LinkSession.h"

#include <QString>

#include <string>

namespace tarnel {

struct CliVerifyOptions {
    std::string portName;
    double waitSeconds = DefaultWaitSeconds;
    bool afterWrite = false; // the dialer has just been written: tell the user when it does not answer
};

// Reads the dialer on `link` into a scratch form and compares it with what a write of `sent`
// leaves. Prints "The dialer holds exactly this configuration." on stdout and returns ExitOk, or
// the differing settings on stderr, one a line, and returns ExitFailure; a read that fails returns
// ExitFailure with its message.
int verifyDialer(LinkSession& link, const LinkSession::Reopen& reopen, const ConfigImage& sent,
                 const CliVerifyOptions& options);

// Saves the backup and prints where it went ("tarnel: backup: PATH"), or once why it could not
// ("tarnel: no backup: MESSAGE"). Never fails the command.
void cliBackup(const Settings& settings, Backups::Kind kind);

// Appends the link's trace to the trace text kept for --trace; with writeTo set, writes it there
// (and a copy among the backups). A failure is printed and does not fail the command.
void cliTrace(const LinkSession& link, std::string& text, const QString& writeTo);

} // namespace tarnel
