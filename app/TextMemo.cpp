// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TextMemo.h"

#include "app/TypedKey.h"

#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace tarnel {

namespace {

// The text document turns CR LF, CR and LF alike into paragraph breaks, so the field holds them
// as characters it keeps: CR LF as a line separator (drawn as a line break), a lone CR as a left
// arrow and a lone LF as a down arrow (common fonts have these; few have the control pictures).
// None of the three is in the code page, so nobody can type or paste one.
constexpr char16_t LineBreak = 0x2028;
constexpr char16_t LoneCr = 0x2190;
constexpr char16_t LoneLf = 0x2193;
constexpr char16_t ParagraphBreak = 0x2029; // only the document's own blocks; never ours

// Mime type of a selection as this field holds it, for a drag that moves text within the field.
const QString ShownMime = QStringLiteral("application/x-tarnel-field-text");

QString toShown(const QString& text) {
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            shown.append(QChar(LineBreak));
            ++i;
        } else if (c == u'\r') {
            shown.append(QChar(LoneCr));
        } else if (c == u'\n') {
            shown.append(QChar(LoneLf));
        } else {
            shown.append(c);
        }
    }
    return shown;
}

QString fromShown(const QString& shown) {
    QString text;
    text.reserve(shown.size());
    for (QChar c : shown) {
        switch (c.unicode()) {
        case LineBreak:
        case ParagraphBreak:
            text.append(QStringLiteral("\r\n"));
            break;
        case LoneCr:
            text.append(u'\r');
            break;
        case LoneLf:
            text.append(u'\n');
            break;
        default:
            text.append(c);
        }
    }
    return text;
}

} // namespace

TextMemo::TextMemo(int typingLimit, KeyFilter filter, QWidget* parent)
    : QPlainTextEdit(parent), m_limit(typingLimit), m_filter(filter) {
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    document()->setDocumentMargin(2);
    connect(this, &QPlainTextEdit::textChanged, this, &TextMemo::userChanged);
}

QString TextMemo::text() const {
    // toRawText, not toPlainText: the latter turns a no-break space into a space.
    return fromShown(document()->toRawText());
}

void TextMemo::showText(const QString& text) {
    m_shown = text;
    if (TextMemo::text() == text)
        return;
    const QSignalBlocker blocker(this);
    setPlainText(toShown(text));
}

void TextMemo::keyPressEvent(QKeyEvent* event) {
    // Ctrl+Tab and Ctrl+Shift+Tab switch the page around the field, as they do from every other
    // field: passed on to the page control instead of moving the focus.
    if ((event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) &&
        (event->modifiers() & Qt::ControlModifier)) {
        event->ignore();
        return;
    }
    switch (TypedKey::commandOf(*event)) {
    case TypedKey::Command::Paste:
        paste(); // through insertFromMimeData, filtered
        event->accept();
        return;
    case TypedKey::Command::PasteSelection:
        if (const QMimeData* selection = QGuiApplication::clipboard()->mimeData(QClipboard::Selection))
            insertFromMimeData(selection);
        event->accept();
        return;
    case TypedKey::Command::Undo:
        undo();
        event->accept();
        return;
    case TypedKey::Command::Redo:
        redo();
        event->accept();
        return;
    case TypedKey::Command::Other:
        QPlainTextEdit::keyPressEvent(event);
        return;
    case TypedKey::Command::None:
        break;
    }
    if ((event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) &&
        (event->modifiers() & Qt::ControlModifier)) {
        // Ctrl+Tab moves on as Tab does (the text takes no tab either way).
        focusNextPrevChild(event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier));
        event->accept();
        return;
    }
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

bool TextMemo::canInsertFromMimeData(const QMimeData* source) const {
    return source->hasText() || source->hasFormat(ShownMime);
}

void TextMemo::insertFromMimeData(const QMimeData* source) {
    // Every paste (keys, menu, middle click) and every drop comes through here.
    if (isReadOnly())
        return;
    if (m_movingWithin && source->hasFormat(ShownMime)) {
        // The field's own characters, taken out of it a moment ago: back in whole.
        insertPlainText(QString::fromUtf8(source->data(ShownMime)));
        return;
    }
    const QString kept = typable(pastable(source->text(), m_filter));
    if (!kept.isEmpty())
        insertPlainText(kept);
}

QMimeData* TextMemo::createMimeDataFromSelection() const {
    // Copy and drag give the text itself, line breaks as CR LF.
    auto* mime = new QMimeData;
    const QString shown = selectedShown();
    mime->setText(fromShown(shown));
    mime->setData(ShownMime, shown.toUtf8());
    return mime;
}

void TextMemo::dropEvent(QDropEvent* event) {
    m_movingWithin = event->source() == this && event->dropAction() == Qt::MoveAction;
    QPlainTextEdit::dropEvent(event);
    m_movingWithin = false;
}

QString TextMemo::selectedShown() const {
    const QTextCursor cursor = textCursor();
    return document()->toRawText().mid(cursor.selectionStart(),
                                       cursor.selectionEnd() - cursor.selectionStart());
}

QString TextMemo::typable(const QString& typed) const {
    const QString kept = TypedKey{true, typed}.filtered(m_filter);
    const auto room = m_limit - (text().size() - fromShown(selectedShown()).size());
    return room <= 0 ? QString() : kept.left(room);
}

void TextMemo::userChanged() {
    const QString now = text();
    if (now == m_shown)
        return;
    m_shown = now;
    emit edited(now);
}

} // namespace tarnel
