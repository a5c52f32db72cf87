// A spin field that keeps its text: the arrows and the Up and Down keys step within 0 ... maximum,
// leaving the field clamps a number above the maximum, and any typed key other than a digit or a
// control key (Enter included) is dropped with a beep. A file may put "999" or a word here; it
// stays as written until the user changes it.
#pragma once

#include <QAbstractSpinBox>

#include <functional>

namespace tarnel {

class SpinField : public QAbstractSpinBox {
    Q_OBJECT
public:
    SpinField(int typingLimit, int maximum, QWidget* parent = nullptr);

    int typingLimit() const { return m_limit; }
    int maximum() const { return m_maximum; }

    // Shows a text from the model; raises no signal.
    void showText(const QString& text);

    void stepBy(int steps) override;

    // The beep of a dropped key; tests count beeps through this. Pass {} for the system beep.
    static void setBeepHook(std::function<void()> hook);

signals:
    // The user changed the text: typing, an arrow, an arrow key, or the clamp on leaving.
    void edited(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    bool event(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    StepEnabled stepEnabled() const override;
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

private:
    void typeDigits(const QString& typed); // digits go in up to the limit; anything else beeps
    void setTextByUser(const QString& text);
    static void beep();

    int m_limit;
    int m_maximum;
};

} // namespace tarnel
