#include "app/PortCombo.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace tarnel {

PortCombo::PortCombo(QWidget* parent) : QComboBox(parent) {
    connect(this, &QComboBox::activated, this, &PortCombo::stepped);
}

void PortCombo::showPopup() {
    emit aboutToShowPopup();
    QComboBox::showPopup();
}

void PortCombo::hidePopup() {
    // QComboBox closes its list first and then raises activated for the entry picked in it; a list
    // closed without a pick (Escape, a click outside) raises nothing.
    m_closingOnChoice = true;
    QComboBox::hidePopup();
    QMetaObject::invokeMethod(
        this, [this] { m_closingOnChoice = false; }, Qt::QueuedConnection);
}

void PortCombo::stepped(int index) {
    if (m_closingOnChoice) {
        m_closingOnChoice = false;
        m_pending = false;
        emit chosen(index, true);
        return;
    }
    m_pending = true; // an arrow key or the wheel on the closed list
}

void PortCombo::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_pending) {
        m_pending = false;
        emit chosen(currentIndex(), true);
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void PortCombo::focusOutEvent(QFocusEvent* event) {
    // The open list takes the focus, and another window may: the focus is still on the list then.
    if (m_pending && event->reason() != Qt::PopupFocusReason &&
        event->reason() != Qt::ActiveWindowFocusReason) {
        m_pending = false;
        emit chosen(currentIndex(), false);
    }
    QComboBox::focusOutEvent(event);
}

} // namespace tarnel
