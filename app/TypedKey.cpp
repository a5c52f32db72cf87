// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TypedKey.h"

#include "files/DisplayText.h"

#include <QKeyEvent>
#include <QKeySequence>

#include <algorithm>

namespace tarnel {

TypedKey::Command TypedKey::commandOf(const QKeyEvent& event) {
    const Qt::KeyboardModifiers mods =
        event.modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
    // Ctrl+Shift+Insert pastes the X11 selection, where the platform's key bindings say so.
    if (event.key() == Qt::Key_Insert && mods == (Qt::ControlModifier | Qt::ShiftModifier))
        return Command::PasteSelection;
    if (event.matches(QKeySequence::Paste))
        return Command::Paste;
    if (event.matches(QKeySequence::Undo))
        return Command::Undo;
    // Both redo keys on every platform, whichever one its key bindings name.
    if (event.matches(QKeySequence::Redo) || (event.key() == Qt::Key_Y && mods == Qt::ControlModifier) ||
        (event.key() == Qt::Key_Z && mods == (Qt::ControlModifier | Qt::ShiftModifier)))
        return Command::Redo;
    for (QKeySequence::StandardKey command :
         {QKeySequence::Cut, QKeySequence::Copy, QKeySequence::SelectAll, QKeySequence::Deselect,
          QKeySequence::DeleteStartOfWord, QKeySequence::DeleteEndOfWord, QKeySequence::DeleteEndOfLine,
          QKeySequence::DeleteCompleteLine})
        if (event.matches(command))
            return Command::Other;
    return Command::None;
}

TypedKey TypedKey::of(const QKeyEvent& event) {
    const int key = event.key();
    auto control = [](char16_t code) { return TypedKey{true, QString(QChar(code))}; };
    switch (key) {
    case Qt::Key_Backspace:
        return control(8);
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return control(9);
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return control(13);
    case Qt::Key_Escape:
        return control(27);
    default:
        break;
    }
    if (commandOf(event) != Command::None)
        return {};
    if (key >= Qt::Key_Escape || key == 0) {
        // A key without a key code of its own (a national letter) still types its text; Delete,
        // the arrows and the like type nothing, whatever text the platform attaches.
        const QString text = event.text();
        if (text.isEmpty())
            return {};
        for (QChar c : text)
            if (c.unicode() < 32 || c.unicode() == 127)
                return {};
        return {true, text};
    }
    // Ctrl with any other letter types the control character of that letter, whatever text the
    // platform attached to the event.
    const Qt::KeyboardModifiers mods = event.modifiers();
    if ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier) && key >= Qt::Key_A && key <= Qt::Key_Z)
        return control(static_cast<char16_t>(key - Qt::Key_A + 1));
    if (event.text().isEmpty())
        return {};
    return {true, event.text()};
}

QString TypedKey::filtered(unsigned char (*filter)(unsigned char)) const {
    QString kept;
    for (QChar c : text) {
        const int byte = displayCharToByte(c);
        if (byte > 0 && filter(static_cast<unsigned char>(byte)) != 0)
            kept.append(c);
    }
    return kept;
}

bool TypedKey::isControl() const {
    if (!isCharacter || text.isEmpty())
        return false;
    for (QChar c : text)
        if (c.unicode() >= 32)
            return false;
    return true;
}

QString pastable(const QString& text, unsigned char (*filter)(unsigned char)) {
    QString kept;
    for (QChar c : text) {
        const int byte = displayCharToByte(c);
        if (byte >= 32 && filter(static_cast<unsigned char>(byte)) != 0)
            kept.append(c);
    }
    return kept;
}

TextChange TextChange::between(const QString& before, const QString& after, qsizetype caret) {
    // The common end may not reach past the caret: what went in ends there.
    const qsizetype shortest = std::min(before.size(), after.size());
    qsizetype tail = 0;
    const qsizetype tailBound = std::min(shortest, std::max<qsizetype>(0, after.size() - caret));
    while (tail < tailBound && before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    qsizetype head = 0;
    while (head < shortest - tail && before[head] == after[head])
        ++head;
    return {head, before.size() - tail - head, after.mid(head, after.size() - tail - head)};
}

} // namespace tarnel
