// What a key press types, as the key filters see it: a character key carries its characters
// (Backspace, Tab, Enter and Escape count as the control characters 8, 9, 13 and 27); keys that
// type nothing (arrows, Delete, function keys) never reach a filter.
#pragma once

#include <QString>

class QKeyEvent;

namespace tarnel {

struct TypedKey {
    bool isCharacter = false;
    QString text;

    static TypedKey of(const QKeyEvent& event);

    // The typed characters that the single-byte filter keeps (0 from the filter means dropped).
    QString filtered(unsigned char (*filter)(unsigned char)) const;
    // True when every typed character is a control character (code below 32).
    bool isControl() const;
};

} // namespace tarnel
