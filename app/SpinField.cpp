#include "app/SpinField.h"

#include "app/DisplayText.h"
#include "app/TypedKey.h"
#include "app/form/SpinText.h"
#include "app/form/WholeNumber.h"

#include <QApplication>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

namespace tarnel {

namespace {

std::function<void()>& beepHook() {
    static std::function<void()> hook;
    return hook;
}

unsigned char onlyDigits(unsigned char key) {
    return key >= '0' && key <= '9' ? key : 0;
}

} // namespace

SpinField::SpinField(int typingLimit, int maximum, QWidget* parent)
    : QAbstractSpinBox(parent), m_limit(typingLimit), m_maximum(maximum) {
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    setAccelerated(false);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) { emit edited(text); });
}

void SpinField::setBeepHook(std::function<void()> hook) {
    beepHook() = std::move(hook);
}

void SpinField::beep() {
    if (beepHook())
        beepHook()();
    else
        QApplication::beep();
}

void SpinField::showText(const QString& text) {
    if (lineEdit()->text() == text)
        return;
    const QSignalBlocker blocker(lineEdit());
    lineEdit()->setText(text);
    update(); // the arrows' enabled state follows the text
}

void SpinField::setTextByUser(const QString& text) {
    if (lineEdit()->text() == text)
        return;
    {
        const QSignalBlocker blocker(lineEdit());
        lineEdit()->setText(text);
    }
    update();
    emit edited(text);
}

void SpinField::stepBy(int steps) {
    setTextByUser(toDisplayText(stepSpinText(fromDisplayText(lineEdit()->text()), steps, m_maximum)));
    lineEdit()->selectAll();
}

QAbstractSpinBox::StepEnabled SpinField::stepEnabled() const {
    if (isReadOnly())
        return StepNone;
    long long value = 0;
    if (!parseWholeNumber(fromDisplayText(lineEdit()->text()), value))
        return StepUpEnabled | StepDownEnabled; // a non-number steps from 0
    StepEnabled enabled = StepNone;
    if (value < m_maximum)
        enabled |= StepUpEnabled;
    if (value > 0)
        enabled |= StepDownEnabled;
    return enabled;
}

QValidator::State SpinField::validate(QString& /*input*/, int& /*pos*/) const {
    return QValidator::Acceptable; // any text is kept while the field has the focus
}

void SpinField::fixup(QString& /*input*/) const {}

void SpinField::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        QAbstractSpinBox::keyPressEvent(event);
        return;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        event->accept(); // only single steps
        return;
    default:
        break;
    }
    const TypedKey typed = TypedKey::of(*event);
    if (!typed.isCharacter) {
        QAbstractSpinBox::keyPressEvent(event);
        return;
    }
    event->accept();
    const bool enter = typed.text == QStringLiteral("\r");
    if (typed.isControl() && !enter) {
        QAbstractSpinBox::keyPressEvent(event);
        return;
    }
    if (enter) {
        beep();
        return;
    }
    typeDigits(typed.text);
}

void SpinField::inputMethodEvent(QInputMethodEvent* event) {
    // Characters composed by an input method arrive here, not as key presses.
    if (!event->commitString().isEmpty())
        typeDigits(event->commitString());
    event->accept();
}

bool SpinField::event(QEvent* event) {
    // The spin box hands input-method text straight to its line edit; take it first.
    if (event->type() == QEvent::InputMethod) {
        inputMethodEvent(static_cast<QInputMethodEvent*>(event));
        return true;
    }
    return QAbstractSpinBox::event(event);
}

void SpinField::typeDigits(const QString& typed) {
    const QString kept = TypedKey{true, typed}.filtered(&onlyDigits);
    if (kept.size() != typed.size()) {
        beep();
        return;
    }
    QLineEdit* edit = lineEdit();
    const auto room = m_limit - (edit->text().size() - edit->selectedText().size());
    if (room <= 0)
        return;
    edit->insert(kept.left(room)); // raises textEdited, and so edited
}

void SpinField::focusOutEvent(QFocusEvent* event) {
    // Leaving the field for another control clamps; the window losing activation or a context
    // menu opening does not take the focus from the field.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        setTextByUser(toDisplayText(clampSpinText(fromDisplayText(lineEdit()->text()), m_maximum)));
    QAbstractSpinBox::focusOutEvent(event);
}

} // namespace tarnel
