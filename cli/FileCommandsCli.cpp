// SPDX-License-Identifier: GPL-3.0-or-later
// tarnel show, edit and image: the Open and Save commands of the window, for scripts.
#include "cli/CliCommand.h"
#include "cli/CliFiles.h"
#include "cli/Terminal.h"
#include "form/FormCompare.h"

#include "files/ConfigFile.h"
#include "files/FileCommands.h"
#include "files/IniDocument.h"
#include "files/SaveFile.h"
#include "image/Framing.h"
#include "image/ImageBuilder.h"

#include <QFile>

#include <optional>
#include <utility>

namespace tarnel {

namespace {

// Walks the sections of the configuration file and, within each, its keys, so the output order
// comes from configFileSections() and not from the setting indexes.
int runShow(const CliCommand& command, const CliArgs& args) {
    if (args.positional().size() != 1)
        return cliUsageError(command, "expects one FILE");
    // A file show opens must be there: a missing one would print an empty form.
    Settings settings;
    if (const auto failure = cliOpen(args.positional()[0], settings))
        return cliFailure(*failure);
    const bool raw = args.isSet("raw");
    // A file from elsewhere may hold escape sequences: a terminal sees them written out.
    const bool escape = !raw && stdoutIsTerminal();
    // Nothing is printed until every value is converted: an error halfway gives a message and no
    // partial listing.
    std::string out;
    for (const ConfigFileSection& section : configFileSections())
        for (int index : section.keys) {
            const std::string& name = Settings::info(index).name;
            // Encoded before the conversion to the terminal's encoding, so a line break in a value
            // cannot split its NAME=VALUE line.
            std::string value = IniDocument::encodeValue(settingValue(settings, index));
            if (!raw) {
                std::string shown;
                if (const auto error = codePageToTerminal(value, shown))
                    return cliFailure(name + ": " + *error);
                // Controls are escaped only for a terminal. Into a pipe or a file the converted
                // text goes as it is, and with --raw this whole step is skipped.
                value = escape ? escapeControls(shown) : std::move(shown);
            }
            out += name + "=" + value + "\n";
        }
    cliWrite(out);
    return ExitOk;
}

// Works in three stages: parse and convert every --set, open the form, then apply and save. A
// mistake in any --set therefore ends the command before the file is opened, and a failed open
// ends it before anything is saved.
int runEdit(const CliCommand& command, const CliArgs& args) {
    if (args.positional().size() != 1)
        return cliUsageError(command, "expects one FILE");
    const std::string& file = args.positional()[0];
    // Without -o the result goes back to the name it was opened from, so FILE '-' without -o also
    // makes OUT '-'.
    const std::string out = args.value("output").value_or(file);
    // A list of pairs and not a map: the order given is kept, and a name given twice is applied
    // twice.
    std::vector<std::pair<int, std::string>> changes;
    for (const std::string& value : args.values("set")) {
        // Splits at the first '=' only, so "A=b=c" sets A to "b=c" and "A=" sets it to an empty
        // text.
        const std::size_t eq = value.find('=');
        if (eq == std::string::npos)
            return cliUsageError(command, "--set expects NAME=VALUE, not '" + value + "'");
        // A negative index means no such name. It must be caught here, since the index is used for
        // lookups in Settings from now on.
        const int index = findSetting(value.substr(0, eq));
        if (index < 0)
            return cliUsageError(command, "no setting named '" + value.substr(0, eq) + "'");
        std::string text = value.substr(eq + 1);
        // With --raw the argument's bytes are stored unchanged; otherwise a character without a
        // byte in the code page stops the edit here.
        if (!args.isSet("raw")) {
            std::string bytes;
            if (const auto error = terminalToCodePage(text, bytes))
                return cliFailure(Settings::info(index).name + ": " + *error);
            text = std::move(bytes);
        }
        changes.emplace_back(index, std::move(text));
    }
    Settings settings;
    // Unlike show and image, edit accepts a file that does not exist and starts from a new form.
    if (const auto failure = cliOpenOrNew(file, settings))
        return cliFailure(*failure);
    for (const auto& [index, value] : changes) {
        // A radio button holds a checked state and no text, so its value goes through boolValue;
        // every other kind takes the text as given.
        if (Settings::info(index).kind == SettingKind::RadioButton)
            settings.setChecked(index, IniDocument::boolValue(value, false));
        else
            settings.setText(index, value);
    }
    if (const auto failure = cliSave(out, settings))
        return cliFailure(*failure);
    return ExitOk;
}

// Does the work of a write up to the point of sending: opens the form, fills the blocks, frames
// each one and prints it as hex. No port is involved.
int runImage(const CliCommand& command, const CliArgs& args) {
    if (args.positional().size() != 1)
        return cliUsageError(command, "expects one FILE");
    // Set to the current time first, so a command line without --clock still has a time for the
    // clock block.
    ClockTime now = clockTimeNow();
    if (const auto error = cliClock(args, now))
        return cliUsageError(command, *error);
    Settings settings;
    if (const auto failure = cliOpen(args.positional()[0], settings))
        return cliFailure(*failure);
    ConfigImage ConfigBlocks;
    // The time is passed in and not read inside, so a fixed --clock gives output that can be
    // compared from run to run.
    if (const auto failure = fill(settings, ConfigBlocks, now))
        return cliFailure(*failure);
    // The transmit area of a fresh program, carried from frame to frame as a write carries it.
    TransmitArea TxFrame{};
    // frameBlock needs a place for its echo record; nothing here reads it, as no dialer answers.
    EchoRecord echo;
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    // Two digits a byte and one line break a frame: with 18 bytes that is 37 characters, and 251
    // frames take 9287.
    out.reserve(BlockCount * (2 * FrameSize + 1));
    // Blocks are numbered from 1 to BlockCount inclusive. The order matters beyond the printout: a
    // skipped or moved block would change what the following frames inherit in TxFrame.
    for (int n = 1; n <= BlockCount; ++n) {
        // A block that cannot be framed ends the command without output, because the lines are
        // written only after the loop.
        if (!frameBlock(ConfigBlocks[n], TxFrame, echo))
            return cliFailure("block " + std::to_string(n) + " cannot be framed");
        for (std::uint8_t b : TxFrame) {
            // High half first: the byte 0xA7 prints as "A7".
            out.push_back(digits[b >> 4]);
            out.push_back(digits[b & 0x0F]);
        }
        out.push_back('\n');
    }
    cliWrite(out);
    return ExitOk;
}

} // namespace

// The extern declaration gives the const object external linkage; without it the name would stay
// local to this source.
extern const CliCommand showCommand;
const CliCommand showCommand{
    .name = "show",
    .summary = "print every setting of a configuration file",
    .usage =
        "Usage: tarnel show FILE [--raw]\n\n"
        "Opens FILE into a fresh form as the Open command does and prints every setting as NAME=VALUE,\n"
        "one a line, in the order of the file's keys. Radio buttons print 1 (checked) or 0. A value the\n"
        "file keeps in its quoted form (a line break, blanks at an end, enclosing quotes) prints in that\n"
        "form. The dialer's texts are Windows-1250; they print in the terminal's encoding (the locale's:\n"
        "LC_ALL, LC_CTYPE, LANG), except in the C locale, which names none. On a terminal, control\n"
        "characters in a value are written out (\\x1b, \\r), so a file cannot drive the terminal.\n"
        "FILE '-' reads standard input.\n",
    .options =
        {
            {"raw", nullptr, "print the texts' bytes as they are, in Windows-1250, also on a terminal"},
        },
    .epilogue = nullptr,
    .run = runShow,
};

// The output option takes its names from the shared OutputOption and has its own value name and
// help text, because here it is optional and FILE is the default.
extern const CliCommand editCommand;
const CliCommand editCommand{
    .name = "edit",
    .summary = "change settings of a configuration file",
    .usage =
        "Usage: tarnel edit FILE --set NAME=VALUE ... [-o OUT] [--raw]\n\n"
        "Opens FILE (it need not exist) as the Open command does, sets each NAME to VALUE in the order\n"
        "given, as typing would (number lists close up behind an emptied entry), and saves the form as\n"
        "the Save command does: to OUT when given, else back to FILE. Names ignore letter case. A radio\n"
        "button takes 1 (checked) or 0. VALUE is taken in the terminal's encoding (the locale's, except\n"
        "in the C locale, which names none) and stored in the dialer's Windows-1250; a character that\n"
        "code page has no byte for is refused. OUT '-' writes the file to standard output.\n",
    .options =
        {
            {"set", "NAME=VALUE", "the setting's new text (or 1/0 for a radio button); may repeat"},
            {OutputOption.names, "OUT", "save to OUT instead of FILE"},
            {"raw", nullptr, "store each VALUE's bytes as they are"},
        },
    .epilogue = nullptr,
    .run = runEdit,
};

// The clock option shares its names and value form with the write command, so the same --clock can
// be given to both to preview a write.
extern const CliCommand imageCommand;
const CliCommand imageCommand{
    .name = "image",
    .summary = "print the frames a write would send for a configuration file",
    .usage =
        "Usage: tarnel image FILE [--clock \"yy/mm/dd,hh:nn\"]\n\n"
        "Opens FILE as the Open command does, builds the configuration image as the Send command does\n"
        "and prints the 251 frames a write sends, in block order, one frame of 18 bytes (36 hex digits)\n"
        "a line. Bytes a frame leaves alone keep what the frame before left, as in a fresh program.\n"
        "FILE '-' reads standard input.\n",
    .options =
        {
            {ClockOption.names, ClockOption.valueName,
             "the time the clock block carries; the local time now by default"},
        },
    .epilogue = nullptr,
    .run = runImage,
};

} // namespace tarnel
