// SPDX-License-Identifier: GPL-3.0-or-later
// A spin field that keeps its text: the arrows and the Up and Down keys step within 0 ... maximum,
// leaving the field clamps a number above the maximum, and any typed or pasted character other
// than a digit (Enter included) is dropped with a beep. A file may put "999" or a word here; it
// stays as written until the user changes it. A screen reader gets the number and the range.
#pragma once

#include <QAbstractSpinBox>
#include <QLineEdit>

#include <functional>
#include <optional>

namespace tarnel {

class SpinField : public QAbstractSpinBox {
    Q_OBJECT
public:
    SpinField(int typingLimit, int maximum, QWidget* parent = nullptr);

    int typingLimit() const { return m_limit; }
    int maximum() const { return m_maximum; }

    // Shows a text from the model; raises no signal.
    void showText(const QString& text);
    // The shown text as a whole number; none for an empty text, a word or a number out of reach.
    std::optional<long long> number() const;
    // Sets the number as the user would (a screen reader's request), kept within 0 ... maximum.
    void setNumberByUser(long long value);

    // The line edit inside, whose text a screen reader reads and edits.
    QLineEdit* editor() const { return lineEdit(); }

    void stepBy(int steps) override;
    // Room for the typing limit's worth of digits and the arrows, in the field's font (the stock
    // hint measures a value range this field does not have, and comes out too narrow).
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // A red outline round the field (a check before Send stopped at it), its arrows drawn as ever.
    void setOutlined(bool outlined);
    bool isOutlined() const { return m_outlined; }

    // The beep of a dropped key; tests count beeps through this. Pass {} for the system beep.
    static void setBeepHook(std::function<void()> hook);

signals:
    // The shown text changed by any other way than showText: typing, deleting, pasting, undo,
    // an arrow, an arrow key, the clamp on leaving. A paste is already filtered and cut.
    void edited(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    bool event(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    StepEnabled stepEnabled() const override;
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

private:
    void typeDigits(const QString& typed); // digits go in up to the limit; anything else beeps
    void setTextByUser(const QString& text);
    void ownChange(const std::function<void()>& change); // a change the field makes: not filtered
    void followText(const QString& text);
    void announceValue(const QString& before);
    static void beep();

    int m_limit;
    int m_maximum;
    QString m_shown;          // the text the model holds
    bool m_ownChange = false; // stepping, clamping, undo, redo
    bool m_outlined = false;
};

} // namespace tarnel
