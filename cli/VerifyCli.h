// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the dialer back and comparing it with what a write leaves in it: tarnel verify, and the
// read-back of `tarnel write --verify`.
#pragma once

#include "cli/CliDialer.h"
#include "image/ConfigImage.h"

namespace tarnel {

// Reads the dialer into a form of its own and compares it with what a write of `sent` leaves.
// Prints "The dialer holds exactly this configuration." on stdout and returns ExitOk, or the
// differing settings on stderr, one a line, and returns ExitFailure; a read that fails returns
// ExitFailure with its message. afterWrite: the dialer has just been written.
int cliVerify(CliDialer& dialer, const ConfigImage& sent, bool afterWrite);

} // namespace tarnel
