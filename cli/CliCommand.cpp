// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliCommand.h"

#include "cli/Console.h"

#include <QCommandLineParser>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace tarnel {

namespace {

// Turns a command's option table and the raw argument bytes into a CliArgs, and hands that to the
// command's own function. Help requests and malformed lines are answered first, so the command
// runs only on a line that parsed. The parser's options and the CliArgs entries are built in the
// same order as the table and are matched by index. Help text, usage errors and shared value
// checks draw on the same table and CliArgs. Standard output goes through cliWrite, which
// remembers the first error for cliEnd, so cliEnd must come after the last write.
const CliOption HelpOption{"h,help", nullptr, "print this help"};

std::vector<std::string> splitNames(const char* names) {
    std::vector<std::string> out;
    std::string_view rest = names;
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        out.emplace_back(rest.substr(0, comma));
        // Without the npos test, npos + 1 would wrap to 0 and the last name would be split off
        // forever.
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    return out;
}

// Arguments are bytes in whatever encoding the caller typed; carried through the parser as Latin-1,
// one character a byte, they come back unchanged. The parser itself reads only ASCII ('-', '=').
QString carried(std::string_view bytes) {
    // The length is passed because a string_view need not end in a NUL.
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// Undoes carried(). It is lossless only for characters up to U+00FF, which is all that carried()
// produces.
std::string uncarried(const QString& text) {
    return text.toLatin1().toStdString();
}

// "-o, --output OUT"
std::string spelling(const CliOption& option) {
    std::string out;
    for (const std::string& name : splitNames(option.names))
        out += (out.empty() ? "" : ", ") + std::string(name.size() == 1 ? "-" : "--") + name;
    if (option.valueName)
        out += std::string(" ") + option.valueName;
    return out;
}

// The parser's complaint in the words the tool has always used, naming the option as it was typed.
std::string parseError(const QCommandLineParser& parser, const std::vector<std::string>& args) {
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty()) {
        const std::string name = uncarried(unknown.first());
        // What follows the "--" terminator is operands, so a lookalike there must not be quoted as
        // the bad option.
        const auto end = std::find(args.begin(), args.end(), "--");
        for (auto a = args.begin(); a != end; ++a)
            if (*a == "--" + name || a->starts_with("--" + name + "="))
                return "unknown option '--" + name + "'";
        // A one-letter name out of a run of them ("-all"): the run as typed.
        for (auto a = args.begin(); a != end; ++a)
            if (a->size() > 1 && (*a)[0] == '-' && (*a)[1] != '-' && a->find(name, 1) != std::string::npos)
                return "unknown option '" + *a + "'";
        // Reached when no argument matches the name; the dashes are then rebuilt from its length.
        return "unknown option '" + std::string(name.size() == 1 ? "-" : "--") + name + "'";
    }
    const std::string text = uncarried(parser.errorText());
    // The option is cut from between the first and the last quote: "Missing value after '--port'."
    // gives "--port". With no quote both positions are npos, and with one they are equal, so open
    // < close fails and the name stays empty.
    const std::size_t open = text.find('\'');
    const std::size_t close = text.rfind('\'');
    const std::string option = open < close ? text.substr(open + 1, close - open - 1) : std::string();
    if (text.starts_with("Missing value"))
        return "option '" + option + "' needs a value";
    if (text.starts_with("Unexpected value"))
        return "option '" + option + "' takes no value";
    return text;
}

} // namespace

// Matches any spelling of an option, so "o" and "output" reach the same entry. The reference stays
// good as long as this CliArgs does. For an undeclared name the shared empty entry makes isSet()
// false and the value lists empty.
const CliArgs::Given& CliArgs::given(std::string_view name) const {
    for (const Given& g : m_options)
        if (std::find(g.names.begin(), g.names.end(), name) != g.names.end())
            return g;
    // Asking for an option the command does not declare is a mistake in the command's own code.
    static const Given none;
    std::fprintf(stderr, "tarnel: internal error: option '%.*s' not declared\n",
                 static_cast<int>(name.size()), name.data());
    return none;
}

// Repeats the search of given() without its error message, so shared code can ask before it looks
// up an option that some commands lack.
bool CliArgs::isDeclared(std::string_view name) const {
    for (const Given& g : m_options)
        if (std::find(g.names.begin(), g.names.end(), name) != g.names.end())
            return true;
    return false;
}

bool CliArgs::isSet(std::string_view name) const {
    return given(name).set;
}

// With "--wait 5 --wait 20" this gives "20". A switch has no values, so it gives nullopt even when
// set; use isSet() for those.
std::optional<std::string> CliArgs::value(std::string_view name) const {
    const Given& g = given(name);
    if (g.values.empty())
        return std::nullopt;
    return g.values.back();
}

const std::vector<std::string>& CliArgs::values(std::string_view name) const {
    return given(name).values;
}

int cliRun(const CliCommand& command, const std::vector<std::string>& args) {
    QCommandLineParser parser;
    // Help is registered here and not taken from the command's table, so commands must not declare
    // "h" or "help" themselves.
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    parser.addOption(help);
    std::vector<QCommandLineOption> declared;
    CliArgs parsed;
    for (const CliOption& option : command.options) {
        CliArgs::Given given;
        given.names = splitNames(option.names);
        QStringList names;
        for (const std::string& name : given.names)
            names.append(carried(name));
        QCommandLineOption q(names);
        // A value name is what makes the parser expect a value; without one the option is a plain
        // switch.
        if (option.valueName)
            q.setValueName(carried(option.valueName));
        parser.addOption(q);
        declared.push_back(q);
        parsed.m_options.push_back(std::move(given));
    }
    // The parser takes the first element as the program's name and skips it; without this entry
    // the first real argument would be lost.
    QStringList list{QStringLiteral("tarnel")};
    for (const std::string& arg : args)
        list.append(carried(arg));
    // parse() reports a bad line by returning false, where process() would print its own message
    // and exit.
    const bool ok = parser.parse(list);
    // Help wins over any other mistake on the line, so "--help" always tells how to fix it; but
    // only help asked for: an "h" inside a run of letters that are not all options of the command
    // ("-hall1.tnl") is a mistake, and printing help for it would pass for success.
    const auto end = std::find(args.begin(), args.end(), "--");
    const bool helpAlone =
        std::any_of(args.begin(), end, [](const std::string& a) { return a == "-h" || a == "--help"; });
    // "--help --bogus" fails to parse but has help spelled out, so help is printed. In "--output
    // --help" the word is taken as the value of --output, so isSet(help) is false and the command
    // runs.
    if (parser.isSet(help) && (ok || helpAlone)) {
        cliWrite(cliHelp(command));
        return ExitOk;
    }
    if (!ok)
        return cliUsageError(command, parseError(parser, args));
    // Entry i of declared and of m_options come from the same table row; adding to one without the
    // other would give values to the wrong option.
    for (std::size_t i = 0; i < declared.size(); ++i) {
        parsed.m_options[i].set = parser.isSet(declared[i]);
        for (const QString& value : parser.values(declared[i]))
            parsed.m_options[i].values.push_back(uncarried(value));
    }
    for (const QString& arg : parser.positionalArguments())
        parsed.m_positional.push_back(uncarried(arg));
    return command.run(command, parsed);
}

std::string cliHelp(const CliCommand& command) {
    std::vector<const CliOption*> options;
    for (const CliOption& option : command.options)
        options.push_back(&option);
    // Help is listed last, after the command's own options.
    options.push_back(&HelpOption);
    std::size_t width = 0;
    for (const CliOption* option : options)
        width = std::max(width, spelling(*option).size());
    // Two leading spaces, the widest spelling and a gap of three. If "-o, --output FILE" (17
    // characters) is the widest, help texts start after 22 columns.
    const std::string indent(2 + width + 3, ' ');
    std::string out = std::string(command.usage) + "\n";
    for (const CliOption* option : options) {
        std::string line = "  " + spelling(*option);
        // Only ever pads: a line holds at most 2 + width characters here, which is less than the
        // indent.
        line.resize(indent.size(), ' ');
        for (const char* c = option->help; *c; ++c)
            line += *c == '\n' ? "\n" + indent : std::string(1, *c);
        out += line + "\n";
    }
    if (command.epilogue)
        out += command.epilogue;
    return out;
}

// Checks every --wait, not just the last, so "--wait x --wait 5" fails. On failure seconds may
// already hold an earlier valid value; with no --wait it is untouched.
std::optional<std::string> cliWaitSeconds(const CliArgs& args, double& seconds) {
    for (const std::string& text : args.values("wait")) {
        double value = 0;
        const char* end = text.data() + text.size();
        const auto [ptr, ec] = std::from_chars(text.data(), end, value);
        // Comparing ptr with end rejects trailing text such as "10s". The isfinite test is needed
        // because from_chars accepts "inf" and "nan", and a NaN would slip past both range
        // comparisons. Exactly 86400 is accepted.
        if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value) || value <= 0 ||
            value > 24 * 3600)
            return "--wait expects a number of seconds above 0, not '" + text + "'";
        seconds = value;
    }
    return std::nullopt;
}

// Each --clock is parsed in turn, so a bad one fails the command even when a later one is good.
std::optional<std::string> cliClock(const CliArgs& args, ClockTime& now) {
    for (const std::string& clock : args.values("clock"))
        if (!parseClockText(clock, now))
            return "--clock expects \"yy/mm/dd,hh:nn\", not '" + clock + "'";
    return std::nullopt;
}

int cliFailure(std::string_view message) {
    writeText(stderr, "tarnel: " + std::string(message) + "\n");
    return ExitFailure;
}

// For a command named "show" this prints: tarnel show: MESSAGE (see 'tarnel show --help').
int cliUsageError(const CliCommand& command, std::string_view message) {
    writeText(stderr, "tarnel " + std::string(command.name) + ": " + std::string(message) + " (see 'tarnel " +
                          command.name + " --help')\n");
    return ExitUsage;
}

namespace {
// Kept apart from errno, which later calls may overwrite before cliEnd reports it.
int firstOutputError = 0; // errno of the first write to stdout that failed
} // namespace

void cliWrite(std::string_view bytes) {
    // Cleared so that a stale value from earlier work is not recorded as the reason for this
    // write.
    errno = 0;
    writeText(stdout, bytes);
    if (std::ferror(stdout) && firstOutputError == 0)
        firstOutputError = errno;
}

int cliEnd(int status) {
    errno = 0;
    // Buffered bytes may fail only now, when they are flushed.
    const bool flushed = std::fflush(stdout) == 0;
    // An earlier write's error is preferred, since it is where the trouble began.
    const int error = firstOutputError != 0 ? firstOutputError : errno;
    // The stream's error flag is checked too, because a flush can succeed after an earlier write
    // has lost bytes.
    if (flushed && !std::ferror(stdout))
        return status;
    if (error != 0)
        std::fprintf(stderr, "tarnel: error writing to standard output: %s\n", std::strerror(error));
    else
        std::fprintf(stderr, "tarnel: error writing to standard output\n");
    // Replaces the command's own status, even a failure.
    return ExitOutput;
}

QString cliPath(const std::string& arg) {
#ifdef Q_OS_WIN
    return QString::fromUtf8(arg.data(), static_cast<qsizetype>(arg.size())); // utf8Arguments()
#else
    // Elsewhere the argument's bytes are decoded by Qt's file name rules, so that Qt can turn the
    // name back into bytes when it opens the file.
    return QFile::decodeName(QByteArray::fromStdString(arg));
#endif
}

} // namespace tarnel
