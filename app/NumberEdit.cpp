// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/NumberEdit.h"

#include "app/TypedKey.h"
#include "form/ListPaste.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QSignalBlocker>

#include <algorithm>

namespace tarnel {

NumberEdit::NumberEdit(int typingLimit, KeyFilter filter, QWidget* parent)
    : QLineEdit(parent), m_limit(typingLimit), m_filter(filter) {
    // Every change of the shown text reaches the model, whichever way it came (textEdited misses
    // some, such as a clear() from a key binding).
    connect(this, &QLineEdit::textChanged, this, &NumberEdit::followText);
}

void NumberEdit::showText(const QString& text) {
    m_shown = text;
    if (QLineEdit::text() == text)
        return;
    const QSignalBlocker blocker(this);
    setText(text);
}

void NumberEdit::keyPressEvent(QKeyEvent* event) {
    switch (TypedKey::commandOf(*event)) {
    case TypedKey::Command::Paste:
        pasteFrom(QClipboard::Clipboard);
        event->accept();
        return;
    case TypedKey::Command::PasteSelection:
        pasteFrom(QClipboard::Selection);
        event->accept();
        return;
    case TypedKey::Command::Undo:
        restore(&QLineEdit::undo);
        event->accept();
        return;
    case TypedKey::Command::Redo:
        restore(&QLineEdit::redo);
        event->accept();
        return;
    case TypedKey::Command::Other:
        QLineEdit::keyPressEvent(event);
        return;
    case TypedKey::Command::None:
        break;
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

#ifndef QT_NO_CONTEXTMENU
void NumberEdit::contextMenuEvent(QContextMenuEvent* event) {
    // The standard menu, with Paste filtered and Undo and Redo bringing back what was there.
    QMenu* menu = createStandardContextMenu();
    if (!menu)
        return;
    auto reroute = [&](const char* caption, const char* name, auto handler) {
        for (QAction* action : menu->actions()) {
            // Qt names the actions in newer versions only; the caption is Qt's own translation.
            if (action->objectName() != QLatin1String(name) &&
                action->text().section(u'\t', 0, 0) != QLineEdit::tr(caption))
                continue;
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, this, handler);
            return;
        }
    };
    reroute("&Paste", "edit-paste", [this] { pasteFrom(QClipboard::Clipboard); });
    reroute("&Undo", "edit-undo", [this] { restore(&QLineEdit::undo); });
    reroute("&Redo", "edit-redo", [this] { restore(&QLineEdit::redo); });
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    event->accept();
}
#endif

void NumberEdit::pasteFrom(QClipboard::Mode mode) {
    if (isReadOnly())
        return;
    const QString pasted = QGuiApplication::clipboard()->text(mode);
    // Several numbers (lines, or a spreadsheet row) fill this entry and the ones after it: the
    // window spreads them over the list.
    if (holdsListSeparator(pasted.toStdString())) {
        emit multiLinePaste(pasted);
        return;
    }
    const QString kept = typable(pastable(pasted, m_filter));
    if (!kept.isEmpty())
        insert(kept);
}

void NumberEdit::restore(void (QLineEdit::*step)()) {
    m_restoring = true;
    (this->*step)();
    m_restoring = false;
}

QString NumberEdit::typable(const QString& typed) const {
    const QString kept = TypedKey{true, typed}.filtered(m_filter);
    const auto room = m_limit - (text().size() - selectedText().size());
    return room <= 0 ? QString() : kept.left(room);
}

void NumberEdit::followText(const QString& text) {
    if (text == m_shown)
        return;
    QString now = text;
    if (!m_restoring) {
        // Text that came in by a way this entry does not see itself (a drop, a middle-click paste,
        // a paste by program): filtered and cut to the limit like a paste.
        const TextChange change = TextChange::between(m_shown, now, cursorPosition());
        if (!change.inserted.isEmpty()) {
            const auto room = std::max<qsizetype>(0, m_limit - (m_shown.size() - change.removed));
            const QString kept = pastable(change.inserted, m_filter).left(room);
            if (kept != change.inserted) {
                now = m_shown;
                now.replace(change.at, change.removed, kept);
                const QSignalBlocker blocker(this);
                setText(now);
                setCursorPosition(static_cast<int>(change.at + kept.size()));
            }
        }
    }
    m_shown = now;
    emit edited(now);
}

} // namespace tarnel
