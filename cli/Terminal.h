// SPDX-License-Identifier: GPL-3.0-or-later
// What the tool knows of the terminal it talks to: its encoding, for converting the dialer's
// Windows-1250 texts to and from it, and its width, for the progress bar.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarnel {

// The encoding is the one of the locale main() takes from the environment (LC_ALL, LC_CTYPE, LANG);
// on Windows always UTF-8 (cli/Console.h turns it into UTF-16 for a console).
// True in the C (POSIX) locale, which names no encoding: texts then pass as the bytes they are,
// as they always did, so a script run with no locale set sees no change.
bool terminalEncodingIsPlain();

// The text typed in the terminal's encoding, as the dialer's bytes. On failure the message says
// which character the code page has no byte for, or where the text is not in that encoding.
std::optional<std::string> terminalToCodePage(std::string_view typed, std::string& bytes);

// The dialer's bytes as text in the terminal's encoding; on failure the message names the
// character the encoding cannot show.
std::optional<std::string> codePageToTerminal(std::string_view bytes, std::string& shown);

// Whether stderr is a terminal (the progress bar is drawn only there).
bool stderrIsTerminal();
// Whether stdout is a terminal (texts from a file are shown there with their controls escaped).
bool stdoutIsTerminal();

// Text in the terminal's encoding with every control character written out, so a value from a file
// cannot move the cursor, retitle the window or clear the screen: CR, LF and tab as \r, \n, \t, the
// other C0 controls and DEL as \xHH, and the C1 controls as \u0080 ... \u009F (UTF-8) or \xHH.
std::string escapeControls(std::string_view shown);

// The width of the terminal on stderr; else $COLUMNS; else 80.
int terminalColumns();

} // namespace tarnel
