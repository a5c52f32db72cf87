#include "app/TypedKey.h"

#include "app/DisplayText.h"

#include <QKeyEvent>

namespace tarnel {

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
    // Ctrl with a letter types the control character of that letter, whatever text the platform
    // attached to the event.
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

} // namespace tarnel
