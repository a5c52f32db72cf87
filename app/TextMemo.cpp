#include "app/TextMemo.h"

#include "app/TypedKey.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QTextCursor>

#include <algorithm>

namespace tarnel {

TextMemo::TextMemo(int typingLimit, KeyFilter filter, QWidget* parent)
    : QPlainTextEdit(parent), m_limit(typingLimit), m_filter(filter) {
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    document()->setDocumentMargin(2);
    connect(this, &QPlainTextEdit::textChanged, this, &TextMemo::userChanged);
}

void TextMemo::showText(const QString& text) {
    m_shown = text;
    if (toPlainText() == text)
        return;
    const QSignalBlocker blocker(this);
    setPlainText(text);
}

void TextMemo::keyPressEvent(QKeyEvent* event) {
    const TypedKey typed = TypedKey::of(*event);
    if (!typed.isCharacter) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    const QString kept = typed.filtered(m_filter);
    if (typed.isControl()) {
        if (kept.isEmpty())
            event->accept(); // dropped: Enter, Tab and the like never reach the text
        else
            QPlainTextEdit::keyPressEvent(event);
        return;
    }
    event->accept();
    const QString typedIn = typable(typed.text);
    if (!typedIn.isEmpty())
        insertPlainText(typedIn);
}

void TextMemo::inputMethodEvent(QInputMethodEvent* event) {
    // Letters composed by an input method arrive here, not as key presses.
    if (event->commitString().isEmpty()) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent kept(event->preeditString(), event->attributes());
    kept.setCommitString(typable(event->commitString()), event->replacementStart(),
                         event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&kept);
}

QString TextMemo::typable(const QString& typed) const {
    const QString kept = TypedKey{true, typed}.filtered(m_filter);
    const QTextCursor cursor = textCursor();
    const auto room = m_limit - (toPlainText().size() - (cursor.selectionEnd() - cursor.selectionStart()));
    return room <= 0 ? QString() : kept.left(room);
}

void TextMemo::userChanged() {
    QString now = toPlainText();
    if (now == m_shown)
        return;
    const auto allowed = std::max<qsizetype>(m_limit, m_shown.size());
    if (now.size() > allowed && now.size() > m_shown.size()) {
        // Pasted or dropped text: keep no more than the limit allows.
        const auto excess = now.size() - allowed;
        const int position = textCursor().position();
        const auto from = std::max<qsizetype>(0, position - excess);
        now.remove(from, excess);
        const QSignalBlocker blocker(this);
        setPlainText(now);
        QTextCursor c = textCursor();
        c.setPosition(static_cast<int>(from));
        setTextCursor(c);
    }
    m_shown = now;
    emit edited(now);
}

} // namespace tarnel
