// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SpinField.h"

#include "app/TypedKey.h"
#include "files/DisplayText.h"
#include "form/KeyFilters.h"
#include "form/SpinText.h"
#include "form/WholeNumber.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionSpinBox>

#include <algorithm>

namespace tarnel {

namespace {

std::function<void()>& beepHook() {
    static std::function<void()> hook;
    return hook;
}

#if QT_CONFIG(accessibility)
// What a screen reader learns of a spin field, as of a plain spin box: its number and range (the
// stock spin-box interface asks the widget for an int value it does not have, and so reports 0 of
// 0 ... 0), and its text, read and edited through the line edit inside it (Text and EditableText),
// so what the user types is heard. A text that is no number (empty, a word from a file) has no
// current value; its text is still read out.
class SpinFieldAccessible : public QAccessibleWidget,
                            public QAccessibleValueInterface,
                            public QAccessibleTextInterface,
                            public QAccessibleEditableTextInterface {
public:
    explicit SpinFieldAccessible(SpinField* field) : QAccessibleWidget(field, QAccessible::SpinBox) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        switch (type) {
        case QAccessible::ValueInterface:
            return static_cast<QAccessibleValueInterface*>(this);
        case QAccessible::TextInterface:
            return static_cast<QAccessibleTextInterface*>(this);
        case QAccessible::EditableTextInterface:
            return static_cast<QAccessibleEditableTextInterface*>(this);
        default:
            return QAccessibleWidget::interface_cast(type);
        }
    }

    QString text(QAccessible::Text type) const override {
        if (type == QAccessible::Value)
            return field()->text();
        return QAccessibleWidget::text(type);
    }

    // Value.
    QVariant currentValue() const override {
        const auto value = field()->number();
        return value ? QVariant(*value) : QVariant();
    }
    void setCurrentValue(const QVariant& value) override {
        bool ok = false;
        const long long number = value.toLongLong(&ok);
        if (ok && field()->isEnabled())
            field()->setNumberByUser(number);
    }
    QVariant maximumValue() const override { return field()->maximum(); }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }

    // Text, the line edit's (Qt gives a spin box's own line edit no interface to hand on to).
    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        if (index == 0 && edit()->hasSelectedText()) {
            *start = edit()->selectionStart();
            *end = *start + edit()->selectionLength();
        }
    }
    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override {
        if (index == 0)
            edit()->deselect();
    }
    void setSelection(int index, int start, int end) override {
        if (index == 0)
            edit()->setSelection(start, end - start);
    }
    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override { edit()->setCursorPosition(position); }
    QString text(int start, int end) const override { return edit()->text().mid(start, end - start); }
    int characterCount() const override { return static_cast<int>(edit()->text().size()); }
    QRect characterRect(int offset) const override {
        const QString text = edit()->text();
        if (offset < 0 || offset >= text.size())
            return {};
        const QFontMetrics metrics = edit()->fontMetrics();
        const QRect shown = edit()->contentsRect();
        const int x = shown.left() + metrics.horizontalAdvance(text.left(offset));
        const QRect local(x, shown.top(), metrics.horizontalAdvance(text.at(offset)), shown.height());
        return QRect(edit()->mapToGlobal(local.topLeft()), local.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        return edit()->cursorPositionAt(edit()->mapFromGlobal(point));
    }
    void scrollToSubstring(int start, int) override { edit()->setCursorPosition(start); }
    QString attributes(int offset, int* start, int* end) const override {
        *start = *end = offset;
        return {};
    }

    // EditableText, as the user edits: typing's filter and limit apply.
    void deleteText(int start, int end) override { replaceText(start, end, QString()); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int start, int end, const QString& text) override {
        if (!field()->isEnabled())
            return;
        edit()->setSelection(start, end - start);
        edit()->insert(text);
    }

private:
    SpinField* field() const { return static_cast<SpinField*>(widget()); }
    QLineEdit* edit() const { return field()->editor(); }
};

QAccessibleInterface* spinFieldAccessible(const QString& key, QObject* object) {
    if (key == QLatin1String(SpinField::staticMetaObject.className()))
        if (auto* field = qobject_cast<SpinField*>(object))
            return new SpinFieldAccessible(field);
    return nullptr;
}
#endif

} // namespace

SpinField::SpinField(int typingLimit, int maximum, QWidget* parent)
    : QAbstractSpinBox(parent), m_limit(typingLimit), m_maximum(maximum) {
#if QT_CONFIG(accessibility)
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(&spinFieldAccessible);
        return true;
    }();
    (void)factoryInstalled;
#endif
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    setAccelerated(false);
    m_shown = lineEdit()->text();
    // Every change of the shown text reaches the model, whichever way it came: the spin box's own
    // Ctrl+U on X11 calls clear(), which raises no textEdited.
    connect(lineEdit(), &QLineEdit::textChanged, this, &SpinField::followText);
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
    const QString before = m_shown;
    m_shown = text;
    if (lineEdit()->text() == text)
        return;
    {
        const QSignalBlocker blocker(lineEdit());
        lineEdit()->setText(text);
    }
    update(); // the arrows' enabled state follows the text
    announceValue(before);
}

std::optional<long long> SpinField::number() const {
    long long value = 0;
    if (!parseWholeNumber(fromDisplayText(lineEdit()->text()), value))
        return std::nullopt;
    return value;
}

void SpinField::setNumberByUser(long long value) {
    setTextByUser(QString::number(std::clamp<long long>(value, 0, m_maximum)));
}

void SpinField::ownChange(const std::function<void()>& change) {
    m_ownChange = true;
    change();
    m_ownChange = false;
}

void SpinField::setTextByUser(const QString& text) {
    if (lineEdit()->text() != text)
        ownChange([&] { lineEdit()->setText(text); });
}

void SpinField::followText(const QString& text) {
    update();
    if (text == m_shown)
        return;
    QString now = text;
    if (!m_ownChange) {
        // Text that came in by a way the field does not see itself (the menu's Paste, a middle
        // click): digits only, cut to the typing limit, a beep for what was dropped.
        QLineEdit* edit = lineEdit();
        const TextChange change = TextChange::between(m_shown, now, edit->cursorPosition());
        if (!change.inserted.isEmpty()) {
            const QString digits = pastable(change.inserted, &onlyDigits);
            const auto room = std::max<qsizetype>(0, m_limit - (m_shown.size() - change.removed));
            const QString kept = digits.left(room);
            if (kept != change.inserted) {
                now = m_shown;
                now.replace(change.at, change.removed, kept);
                {
                    const QSignalBlocker blocker(edit);
                    edit->setText(now);
                    edit->setCursorPosition(static_cast<int>(change.at + kept.size()));
                }
                if (digits.size() != change.inserted.size())
                    beep();
                if (now == m_shown)
                    return;
            }
        }
    }
    const QString before = m_shown;
    m_shown = now;
    announceValue(before);
    emit edited(now);
}

void SpinField::announceValue([[maybe_unused]] const QString& before) {
#if QT_CONFIG(accessibility)
    if (QAccessible::isActive()) {
        // The new text, as a line edit tells of it, then the number.
        QAccessibleTextUpdateEvent text(this, 0, before, m_shown);
        QAccessible::updateAccessibility(&text);
        const auto value = number();
        QAccessibleValueChangeEvent event(this, value ? QVariant(*value) : QVariant());
        QAccessible::updateAccessibility(&event);
    }
#endif
}

void SpinField::stepBy(int steps) {
    setTextByUser(toDisplayText(stepSpinText(fromDisplayText(lineEdit()->text()), steps, m_maximum)));
    lineEdit()->selectAll();
}

QSize SpinField::sizeHint() const {
    ensurePolished();
    const QFontMetrics metrics = fontMetrics();
    int digit = 0;
    for (char16_t d = u'0'; d <= u'9'; ++d)
        digit = std::max(digit, metrics.horizontalAdvance(QChar(d)));
    // A blank and 2 pixels for the cursor, as Qt's own spin boxes allow.
    const int width = digit * m_limit + metrics.horizontalAdvance(QChar(u' ')) + 2;
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_SpinBox, &option,
                                     QSize(width, lineEdit()->sizeHint().height()), this);
}

QSize SpinField::minimumSizeHint() const {
    return sizeHint();
}

QAbstractSpinBox::StepEnabled SpinField::stepEnabled() const {
    if (isReadOnly())
        return StepNone;
    const auto value = number();
    if (!value)
        return StepUpEnabled | StepDownEnabled; // a non-number steps from 0
    StepEnabled enabled = StepNone;
    if (*value < m_maximum)
        enabled |= StepUpEnabled;
    if (*value > 0)
        enabled |= StepDownEnabled;
    return enabled;
}

QValidator::State SpinField::validate(QString& /*input*/, int& /*pos*/) const {
    return QValidator::Acceptable; // any text is kept while the field has the focus
}

void SpinField::fixup(QString& /*input*/) const {}

void SpinField::setOutlined(bool outlined) {
    if (m_outlined == outlined)
        return;
    m_outlined = outlined;
    update();
}

void SpinField::paintEvent(QPaintEvent* event) {
    QAbstractSpinBox::paintEvent(event);
    if (!m_outlined)
        return;
    // Over the frame, round the text and the arrows (a style sheet would draw the arrows otherwise).
    QPainter painter(this);
    painter.setPen(QPen(QColor(0xd0, 0x00, 0x00), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
}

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
    switch (TypedKey::commandOf(*event)) {
    case TypedKey::Command::Paste:
    case TypedKey::Command::PasteSelection:
        event->accept();
        if (!isReadOnly())
            typeDigits(QApplication::clipboard()->text(TypedKey::commandOf(*event) == TypedKey::Command::Paste
                                                           ? QClipboard::Clipboard
                                                           : QClipboard::Selection));
        return;
    case TypedKey::Command::Undo:
        event->accept();
        ownChange([this] { lineEdit()->undo(); });
        return;
    case TypedKey::Command::Redo:
        event->accept();
        ownChange([this] { lineEdit()->redo(); });
        return;
    case TypedKey::Command::Other:
        QAbstractSpinBox::keyPressEvent(event);
        return;
    case TypedKey::Command::None:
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
    // As if typed key by key: the digits go in, each other character beeps once for all.
    const QString kept = pastable(typed, &onlyDigits);
    if (kept.size() != typed.size())
        beep();
    QLineEdit* edit = lineEdit();
    const auto room = m_limit - (edit->text().size() - edit->selectedText().size());
    if (room <= 0 || kept.isEmpty())
        return;
    edit->insert(kept.left(room)); // raises textChanged, and so edited
}

void SpinField::focusOutEvent(QFocusEvent* event) {
    // Leaving the field for another control clamps; the window losing activation or a context
    // menu opening does not take the focus from the field.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        setTextByUser(toDisplayText(clampSpinText(fromDisplayText(lineEdit()->text()), m_maximum)));
    QAbstractSpinBox::focusOutEvent(event);
}

} // namespace tarnel
