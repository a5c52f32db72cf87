// SPDX-License-Identifier: GPL-3.0-or-later
// What a key press types, as the key filters see it: a character key carries its characters
// (Backspace, Tab, Enter and Escape count as the control characters 8, 9, 13 and 27); keys that
// type nothing (arrows, Delete, function keys) and editing commands never reach a filter.
// Also what a paste or a drop lets into a field, by the same filters.
#pragma once

#include <QString>

class QKeyEvent;

namespace tarnel {

struct TypedKey {
    bool isCharacter = false;
    QString text;

    static TypedKey of(const QKeyEvent& event);

    // The editing command a key press gives. The fields carry these out whatever their filter says
    // about characters; Paste they filter themselves.
    enum class Command { None, Paste, PasteSelection, Undo, Redo, Other };
    static Command commandOf(const QKeyEvent& event);

    // The typed characters that the single-byte filter keeps (0 from the filter means dropped).
    QString filtered(unsigned char (*filter)(unsigned char)) const;
    // True when every typed character is a control character (code below 32).
    bool isControl() const;
};

// What of a pasted or dropped text may enter a field: the characters the filter keeps, never a
// control character (a pasted line break or tab is dropped as typing drops Enter and Tab).
QString pastable(const QString& text, unsigned char (*filter)(unsigned char));

// One change of a field's text: `removed` characters at `at` replaced by `inserted`. Found as what
// lies between the common start and end of the two texts; `caret` (where the cursor stands after
// the change, at the end of what went in) places an insertion among equal characters.
struct TextChange {
    qsizetype at = 0;
    qsizetype removed = 0;
    QString inserted;

    static TextChange between(const QString& before, const QString& after, qsizetype caret);
};

} // namespace tarnel
