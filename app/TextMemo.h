// A multi-line text field (SMS texts, the hidden DTMF codes) whose typing limit and key filter
// act on what the user types only; word-wrapped on screen, the text itself has no line breaks.
#pragma once

#include <QPlainTextEdit>

namespace tarnel {

class TextMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    using KeyFilter = unsigned char (*)(unsigned char);

    TextMemo(int typingLimit, KeyFilter filter, QWidget* parent = nullptr);

    int typingLimit() const { return m_limit; }
    QString text() const { return toPlainText(); }

    // Shows a text from the model; raises no signal.
    void showText(const QString& text);

signals:
    // The user changed the text (typing, pasting, undo); a longer paste is already cut to the limit.
    void edited(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    QString typable(const QString& typed) const; // what of the typed text the filter and the limit let in
    void userChanged();

    int m_limit;
    KeyFilter m_filter;
    QString m_shown;
};

} // namespace tarnel
