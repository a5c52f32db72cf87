// A single-line entry whose typing limit and key filter act on what the user types only, so a
// longer or unusual text written by a file or the dialer is shown whole.
#pragma once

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
    // The user changed the text (typing, pasting, undo); a longer paste is already cut to the limit.
    void edited(const QString& text);
    // Ctrl+V (or Shift+Insert) of a text holding a line end, a tab, ';' or ',': several numbers for
    // this entry and the following ones. The entry itself is left alone.
    void multiLinePaste(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    QString typable(const QString& typed) const; // what of the typed text the filter and the limit let in
    void userEdited(const QString& text);

    int m_limit;
    KeyFilter m_filter;
    QString m_shown;
};

} // namespace tarnel
