#include "app/NumberEdit.h"

#include "app/TypedKey.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QSignalBlocker>

#include <algorithm>

namespace tarnel {

NumberEdit::NumberEdit(int typingLimit, KeyFilter filter, QWidget* parent)
    : QLineEdit(parent), m_limit(typingLimit), m_filter(filter) {
    connect(this, &QLineEdit::textEdited, this, &NumberEdit::userEdited);
}

void NumberEdit::showText(const QString& text) {
    m_shown = text;
    if (QLineEdit::text() == text)
        return;
    const QSignalBlocker blocker(this);
    setText(text);
}

void NumberEdit::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Paste)) {
        const QString pasted = QGuiApplication::clipboard()->text();
        if (pasted.contains(QRegularExpression(QStringLiteral("[\\r\\n\\t;,]")))) {
            event->accept();
            emit multiLinePaste(pasted);
            return;
        }
    }
    const TypedKey typed = TypedKey::of(*event);
    if (!typed.isCharacter) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (typed.isControl()) {
        if (typed.filtered(m_filter).isEmpty())
            event->accept(); // dropped
        else
            QLineEdit::keyPressEvent(event);
        return;
    }
    event->accept();
    const QString kept = typable(typed.text);
    if (!kept.isEmpty())
        insert(kept);
}

void NumberEdit::inputMethodEvent(QInputMethodEvent* event) {
    // Letters composed by an input method arrive here, not as key presses.
    if (event->commitString().isEmpty()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent kept(event->preeditString(), event->attributes());
    kept.setCommitString(typable(event->commitString()), event->replacementStart(),
                         event->replacementLength());
    QLineEdit::inputMethodEvent(&kept);
}

QString NumberEdit::typable(const QString& typed) const {
    const QString kept = TypedKey{true, typed}.filtered(m_filter);
    const auto room = m_limit - (text().size() - selectedText().size());
    return room <= 0 ? QString() : kept.left(room);
}

void NumberEdit::userEdited(const QString& text) {
    QString now = text;
    // Pasted or dropped text: keep no more than the limit allows, as the field's own limit would.
    const auto allowed = std::max<qsizetype>(m_limit, m_shown.size());
    if (now.size() > allowed && now.size() > m_shown.size()) {
        const auto excess = now.size() - allowed;
        const auto cursor = cursorPosition();
        const auto from = std::max<qsizetype>(0, cursor - excess);
        now.remove(from, excess);
        const QSignalBlocker blocker(this);
        setText(now);
        setCursorPosition(static_cast<int>(from));
    }
    m_shown = now;
    emit edited(now);
}

} // namespace tarnel
