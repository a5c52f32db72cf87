// SPDX-License-Identifier: GPL-3.0-or-later
// A multi-line text field (SMS texts, the hidden DTMF codes) whose typing limit and key filter
// act on what the user types or pastes only; word-wrapped on screen. The field keeps every
// character of its text: a CR LF is shown as a line break, a lone CR or LF as an arrow.
#pragma once

#include <QPlainTextEdit>

namespace tarnel {

class TextMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    using KeyFilter = unsigned char (*)(unsigned char);

    TextMemo(int typingLimit, KeyFilter filter, QWidget* parent = nullptr);

    int typingLimit() const { return m_limit; }
    // The text as the model holds it, every CR, LF and no-break space included.
    QString text() const;

    // Shows a text from the model; raises no signal.
    void showText(const QString& text);

signals:
    // The shown text changed by any other way than showText: typing, deleting, pasting, dropping,
    // undo and redo, the input method. A paste or drop is already filtered and cut to the limit.
    void edited(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    QMimeData* createMimeDataFromSelection() const override;
    void dropEvent(QDropEvent* event) override;

private:
    QString typable(const QString& typed) const; // what of the typed text the filter and the limit let in
    QString selectedShown() const;               // the selection, as the document holds it
    void userChanged();

    int m_limit;
    KeyFilter m_filter;
    QString m_shown;             // the text the model holds
    bool m_movingWithin = false; // a drag moving a part of this text to another place in it
};

} // namespace tarnel
