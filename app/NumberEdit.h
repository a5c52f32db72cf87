// SPDX-License-Identifier: GPL-3.0-or-later
// A single-line entry whose typing limit and key filter act on what the user types or pastes
// only, so a longer or unusual text written by a file or the dialer is shown whole.
#pragma once

#include <QClipboard>
#include <QLineEdit>

namespace tarnel {

class NumberEdit : public QLineEdit {
    Q_OBJECT
public:
    using KeyFilter = unsigned char (*)(unsigned char);

    NumberEdit(int typingLimit, KeyFilter filter, QWidget* parent = nullptr);

    int typingLimit() const { return m_limit; }

    // Shows a text from the model; raises no signal.
    void showText(const QString& text);

signals:
    // The shown text changed by any other way than showText: typing, deleting, pasting, dropping,
    // undo and redo, the input method. A paste or drop is already filtered and cut to the limit.
    void edited(const QString& text);
    // Ctrl+V (or Shift+Insert) of a text holding a line end, a tab, ';' or ',': several numbers for
    // this entry and the following ones. The entry itself is left alone.
    void multiLinePaste(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
#ifndef QT_NO_CONTEXTMENU
    void contextMenuEvent(QContextMenuEvent* event) override;
#endif

private:
    QString typable(const QString& typed) const; // what of the typed text the filter and the limit let in
    void pasteFrom(QClipboard::Mode mode);
    void restore(void (QLineEdit::*step)()); // undo or redo: brings back what was there, unfiltered
    void followText(const QString& text);

    int m_limit;
    KeyFilter m_filter;
    QString m_shown;          // the text the model holds
    bool m_restoring = false; // inside undo or redo
};

} // namespace tarnel
