// SPDX-License-Identifier: GPL-3.0-or-later
// The words the window puts to what the core reports, in the user's language: the checks before
// Send and the verify result worded from what they found (settings named by their captions, a
// character shown as itself), and the core's own messages (a failed transfer, a port that does not
// open, a file that cannot be written, a lists file's problems) translated by their patterns. The
// command line prints the core's English as it stands.
#pragma once

#include "form/FormCompare.h"
#include "form/Settings.h"
#include "image/WriteChecks.h"

#include <QString>

#include <string>

namespace tarnel {

// A setting as the window calls it ("1st input, SMS number 3"), in the user's language.
QString settingCaption(int index);

// A byte of a setting's text as the user sees it: the character in quotes ("Ä"), or where it cannot
// be shown (a control character), its code in brackets.
QString shownCharacter(unsigned char byte);

// One check before Send: "Error: CAPTION: ..." or "Warning: CAPTION: ...".
QString checkText(const WriteCheck& check, const Settings& settings);

// One setting that differs after a verify: "CAPTION: form "...", dialer "..."".
QString differenceText(const SettingDifference& difference);

// A message of the core in the user's language: each line matched against the known patterns (a
// part that is a pattern of its own, such as "block 41 of 251", translated too); a line that
// matches none stays as it is.
QString coreText(const std::string& message);
QString coreText(const QString& message);

} // namespace tarnel
