// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CoreTexts.h"

#include "files/DisplayText.h"
#include "form/SettingsInventory.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>

#include <set>
#include <vector>

namespace tarnel {

namespace {

// The translation is looked up by this context and the English text together. Patterns repeats the
// name as a literal because lupdate reads the source text, so the two must stay equal or the
// patterns are no longer found.
constexpr const char* Context = "tarnel::CoreTexts";

// With n at -1 Qt leaves "%n" alone; from 0 up it picks the plural form and puts the number in.
// Where no translation is found, the English text comes back.
QString tr(const char* text, int n = -1) {
    return QCoreApplication::translate(Context, text, nullptr, n);
}

// The core's messages, word for word as it writes them, each variable part a %1 ... %9 (or %n, a
// count that the translation puts in its plural form). A part may be a pattern of its own.
const char* const Patterns[] = {
    // The transfers.
    QT_TRANSLATE_NOOP("tarnel::CoreTexts", "frame %1 of %2"),
    QT_TRANSLATE_NOOP("tarnel::CoreTexts", "block %1 of %2"),
    QT_TRANSLATE_NOOP(
        "tarnel::CoreTexts",
        "The dialer sent %1 from address %2, which the programmer cannot take; the transfer was "
        "stopped."),
    QT_TRANSLATE_NOOP("tarnel::CoreTexts", "The dialer sent %1 with more than %2 bytes."),
    QT_TRANSLATE_NOOP("tarnel::CoreTexts", "The dialer answered %1 wrongly %2 times in a row."),
    QT_TRANSLATE_NOOP("tarnel::CoreTexts", "The dialer kept sending bytes that are not an echo at %1."),
    QT_TRANSLATE_NOOP(
        "tarnel::CoreTexts",
        "Block %1 of %2 cannot be sent: its text of %3 characters does not fit the length byte."),
    QT_TRANSLATE_NOOP("tarnel::CoreTexts",
                      "The dialer stopped sending at %1 (%n bytes of its answer had come)."),
    QT_TRANSLATE_NOOP("tarnel::CoreTexts", "The dialer stopped sending at %1."),
    QT_TRANSLATE_NOOP("tarnel::CoreTexts",
                      "The dialer stopped answering at %1 (%n bytes of its answer had come)."),
    QT_TRANSLATE_NOOP("tarnel::CoreTexts", "The dialer stopped answering at %1."),
    QT_TRANSLATE_NOOP("tarnel::CoreTexts", "The connection to the dialer was lost at %1: %2"),
    QT_TRANSLATE_NOOP("tarnel::CoreTexts", "The connection to the dialer was lost at %1"),
    QT_TRANSLATE_NOOP("tarnel::CoreTexts",
                      "The connection to the dialer was lost while waiting for its answer: %1"),
    QT_TRANSLATE_NOOP("tarnel::CoreTexts",
                      "The connection to the dialer was lost while waiting for its answer"),
    QT_TRANSLATE_NOOP("tarnel::CoreTexts", "The port %1 failed: %2"),
    QT_TRANSLATE_NOOP("tarnel::CoreTexts", "it can no longer be read"),
    // The port.
    QT_TRANSLATE_NOOP("tarnel::CoreTexts", "Specified device not found (%1)."),
    QT_TRANSLATE_NOOP("tarnel::CoreTexts", "Can't open specified device %1 (Error %2, %3)"),
    QT_TRANSLATE_NOOP("tarnel::CoreTexts", "%1 is in use by another program"),
    QT_TRANSLATE_NOOP(
        "tarnel::CoreTexts",
        "To use serial ports your user must be in the \"dialout\" group (sudo usermod -aG dialout "
        "$USER), then log out and log in again."),
    // Files.
    QT_TRANSLATE_NOOP("tarnel::CoreTexts", "Unable to write to %1"),
    QT_TRANSLATE_NOOP("tarnel::CoreTexts", "Unable to create the backup folder %1"),
    QT_TRANSLATE_NOOP("tarnel::CoreTexts", "'%1' is not a valid integer value"),
    QT_TRANSLATE_NOOP("tarnel::CoreTexts", "%1 (%2): '%3' is not a valid integer value"),
    QT_TRANSLATE_NOOP("tarnel::CoreTexts",
                      "%1 (%2) holds a number of %3 characters; the dialer holds at most %4."),
    QT_TRANSLATE_NOOP("tarnel::CoreTexts",
                      "%1 (%2) holds a text of %3 characters; the dialer holds at most %4."),
    QT_TRANSLATE_NOOP("tarnel::CoreTexts",
                      "%1 (%2) holds '%3'; the dialer holds a whole number from 0 to %4."),
    // A lists file, line by line.
    QT_TRANSLATE_NOOP("tarnel::CoreTexts", "line %1: %2"),
    QT_TRANSLATE_NOOP("tarnel::CoreTexts",
                      "no header row: the first row names the columns list, position and number"),
    QT_TRANSLATE_NOOP("tarnel::CoreTexts", "the header row must name the columns list, position and number"),
    QT_TRANSLATE_NOOP("tarnel::CoreTexts", "unknown list '%1' (the lists are %2)"),
    QT_TRANSLATE_NOOP("tarnel::CoreTexts", "position '%1' is not a whole number from 1 to %2 (%3)"),
    QT_TRANSLATE_NOOP("tarnel::CoreTexts", "number '%1' holds characters other than %2"),
    QT_TRANSLATE_NOOP("tarnel::CoreTexts", "number '%1' is longer than %2 characters"),
    QT_TRANSLATE_NOOP("tarnel::CoreTexts", "%1 position %2 is given twice (also on line %3)"),
    QT_TRANSLATE_NOOP("tarnel::CoreTexts", "%1 position %2 follows a gap: position %3 is missing"),
    QT_TRANSLATE_NOOP("tarnel::CoreTexts",
                      "%1 position %2 has no number (only an empty list is written as position 1 alone)"),
    QT_TRANSLATE_NOOP("tarnel::CoreTexts", "%1 position %2: %3 is the form's %4 without its leading %5 (a "
                                           "spreadsheet that took the number for a value?)"),
    QT_TRANSLATE_NOOP("tarnel::CoreTexts",
                      "%1: every number is plain digits, where the form's list has %2 (a "
                      "spreadsheet that dropped a leading + or 00?)"),
    // Numbers pasted into a list.
    QT_TRANSLATE_NOOP("tarnel::CoreTexts", "'%1': characters other than %2, not put in"),
    QT_TRANSLATE_NOOP("tarnel::CoreTexts", "'%1': longer than %2 characters, not put in"),
    QT_TRANSLATE_NOOP("tarnel::CoreTexts", "%n past the end of the list (%1 entries), not put in: %2"),
    // What a field takes.
    QT_TRANSLATE_NOOP("tarnel::CoreTexts", "digits and '+'"),
    QT_TRANSLATE_NOOP("tarnel::CoreTexts", "codes 32 to 127"),
    QT_TRANSLATE_NOOP("tarnel::CoreTexts", "digits"),
};

// One entry of Patterns, ready to match. The source is kept as the key for the translation, and
// order[g] names the placeholder that capture group g + 1 stands for.
struct Compiled {
    const char* source;
    QRegularExpression expression;
    std::vector<QString> order; // the placeholder of each captured group, "%n" for the count
};

// A pattern as an expression over a whole line: its words as they stand, each placeholder a group.
Compiled compile(const char* source) {
    // Takes one digit only, so a pattern can have no parts above %9.
    static const QRegularExpression placeholder(QStringLiteral("%([1-9n])"));
    const QString text = QString::fromUtf8(source);
    QString expression = QStringLiteral("^");
    std::vector<QString> order;
    qsizetype at = 0;
    for (auto it = placeholder.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Escaped, so that the full stops, brackets and plus signs of a message match only
        // themselves.
        expression += QRegularExpression::escape(text.mid(at, m.capturedStart() - at));
        // A count takes digits only; another part takes at least one character, but as few as the
        // rest of the pattern allows. So in "lost at block 3 of 9: no reply: x" the first part
        // ends at the first colon. Leaving the escapes aside, "frame %1 of %2" becomes ^frame
        // (.+?) of (.+?)$ with the order %1, %2.
        expression +=
            m.captured(1) == QLatin1String("n") ? QStringLiteral("(\\d+)") : QStringLiteral("(.+?)");
        order.push_back(m.captured(0));
        at = m.capturedEnd();
    }
    expression += QRegularExpression::escape(text.mid(at)) + QStringLiteral("$");
    return {source, QRegularExpression(expression, QRegularExpression::DotMatchesEverythingOption), order};
}

// Compiled once, at the first message, and kept in the order of Patterns, which translateLine
// depends on.
const std::vector<Compiled>& compiled() {
    static const std::vector<Compiled> all = [] {
        std::vector<Compiled> out;
        for (const char* p : Patterns)
            out.push_back(compile(p));
        return out;
    }();
    return all;
}

QString translateLine(const QString& line, int depth = 0) {
    if (depth > 3 || line.isEmpty())
        return line;
    // The first match wins, so in Patterns a longer message must stand before a shorter one that
    // would swallow it. If "stopped sending at %1." came before its twin with the byte count, "(5
    // bytes of its answer had come)" would end up inside %1 and stay untranslated.
    for (const Compiled& c : compiled()) {
        const QRegularExpressionMatch m = c.expression.match(line);
        if (!m.hasMatch())
            continue;
        // Stays -1 for a pattern without "%n", so that no plural form is asked for.
        int count = -1;
        for (std::size_t g = 0; g < c.order.size(); ++g)
            if (c.order[g] == QLatin1String("%n"))
                count = m.captured(static_cast<int>(g) + 1).toInt();
        // The parts go in in one pass, so a part that holds "%2" stays as it is.
        const QString translated = tr(c.source, count);
        QString out;
        for (qsizetype i = 0; i < translated.size(); ++i) {
            // Null at the last character, so a "%" that ends the text is copied as it is.
            const QChar next = i + 1 < translated.size() ? translated.at(i + 1) : QChar();
            if (translated.at(i) == QLatin1Char('%') && next >= QLatin1Char('1') &&
                next <= QLatin1Char('9')) {
                // Looked up by name, not by position: a translation may put %2 before %1 or use a
                // part twice. A number the pattern does not have is left out of the result.
                const QString token = translated.mid(i, 2);
                for (std::size_t g = 0; g < c.order.size(); ++g)
                    if (c.order[g] == token) {
                        // Group 0 is the whole match, hence the + 1.
                        out += translateLine(m.captured(static_cast<int>(g) + 1), depth + 1);
                        break;
                    }
                ++i;
                continue;
            }
            out += translated.at(i);
        }
        return out;
    }
    // A setting's caption, as the core names it.
    static const std::set<std::string> captions = [] {
        // Reached only when no pattern fits. Captions are translated in a context of their own,
        // the one settingCaption uses, so a setting has the same name in every message.
        std::set<std::string> all;
        for (const SettingInfo& s : settingsInventory())
            all.insert(s.accessibleName);
        return all;
    }();
    if (const std::string text = line.toStdString(); captions.count(text))
        return QCoreApplication::translate("tarnel::SettingsInventory", text.c_str());
    return line;
}

// The part of a check's line after the caption. The check holds an index and not the text, so the
// text is read again here: pass the settings the check was made on, unchanged since, or the line
// quotes another value.
QString checkWhat(const WriteCheck& check, const Settings& settings) {
    const SettingInfo& info = Settings::info(check.index);
    const QString length = QString::number(settings.text(check.index).size());
    switch (check.kind) {
    case WriteCheck::Kind::TooLong:
        return info.kind == SettingKind::NumberEntry
                   ? tr("a number of %1 characters; the dialer holds at most %2.")
                         .arg(length)
                         .arg(info.maxLength)
                   : tr("a text of %1 characters; the dialer holds at most %2.")
                         .arg(length)
                         .arg(info.maxLength);
    case WriteCheck::Kind::NotANumber:
        // An empty text gets its own wording, as quotes with nothing between them would say
        // little. The typed text and the limit go into one arg call, because chained calls would
        // also replace a "%2" that the user typed.
        return settings.text(check.index).empty()
                   ? tr("empty; the dialer needs a whole number from 0 to %1.").arg(info.spinMax)
                   : tr("\"%1\" is not a whole number from 0 to %2.")
                         .arg(toDisplayText(settings.text(check.index)), QString::number(info.spinMax));
    case WriteCheck::Kind::OutOfRange:
        return tr("\"%1\" is outside what the dialer holds: a whole number from 0 to %2.")
            .arg(toDisplayText(settings.text(check.index)), QString::number(info.spinMax));
    case WriteCheck::Kind::SameNumber:
        // Here the check carries a second index, the setting that holds the same number.
        return tr("the same number as %1.").arg(settingCaption(check.other));
    case WriteCheck::Kind::NoRecipients:
        return tr("no SMS number is set for this input, so the dialer never sends this text.");
    case WriteCheck::Kind::ForeignCharacter:
        return info.kind == SettingKind::NumberEntry
                   ? tr("holds %1; a number holds digits and '+' only.").arg(shownCharacter(check.byte))
                   : tr("holds %1, which the field's typing would not let through.")
                         .arg(shownCharacter(check.byte));
    }
    // The switch has no default, so a compiler can warn about a new kind without a case; such a
    // kind gives an empty text.
    return {};
}

} // namespace

// The English caption is itself the key, so it is also what is shown when the language has no
// translation for it. The index must be one that Settings::info takes.
QString settingCaption(int index) {
    const std::string& caption = Settings::info(index).accessibleName;
    return QCoreApplication::translate("tarnel::SettingsInventory", caption.c_str());
}

QString shownCharacter(unsigned char byte) {
    const QString shown = toDisplayText(std::string(1, static_cast<char>(byte)));
    const QChar c = shown.isEmpty() ? QChar() : shown.front();
    // Two hexadecimal digits, filled with a zero: 7 gives 0x07 and 171 gives 0xAB. toUpper works
    // on the digits alone, so the x stays small.
    const QString code =
        QStringLiteral("0x") + QStringLiteral("%1").arg(unsigned{byte}, 2, 16, QLatin1Char('0')).toUpper();
    // A space counts as one that cannot be shown, since between quotes it would look like nothing.
    // The null test also covers a byte with no display text.
    if (c.isNull() || !c.isPrint() || c.isSpace() || c == QChar::ReplacementCharacter)
        return tr("a character that cannot be shown (%1)").arg(code);
    return QStringLiteral("\"%1\"").arg(c);
}

// Every severity other than Error is worded as a warning. Caption and finding go in together, as
// the finding can quote a text with a "%" in it.
QString checkText(const WriteCheck& check, const Settings& settings) {
    const QString what = checkWhat(check, settings);
    return check.severity == WriteCheck::Severity::Error
               ? tr("Error: %1: %2").arg(settingCaption(check.index), what)
               : tr("Warning: %1: %2").arg(settingCaption(check.index), what);
}

// Left is taken as the form's value and right as the dialer's, so the comparison must have been
// made in that order. One arg call keeps a "%3" in the form's text from being replaced.
QString differenceText(const SettingDifference& difference) {
    return tr("%1: form \"%2\", dialer \"%3\"")
        .arg(settingCaption(difference.index), toDisplayText(difference.left),
             toDisplayText(difference.right));
}

// The patterns are anchored to a single line, so the message is split first. Empty lines are kept,
// and the result has as many lines as the message.
QString coreText(const QString& message) {
    QStringList lines = message.split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = translateLine(line);
    return lines.join(QLatin1Char('\n'));
}

// Reads the bytes in the system's 8-bit encoding; the length is passed, so a zero byte does not
// end the message early.
QString coreText(const std::string& message) {
    return coreText(QString::fromLocal8Bit(message.data(), static_cast<qsizetype>(message.size())));
}

} // namespace tarnel
