#include "app/Dialogs.h"

namespace tarnel {

namespace {

Dialogs::MessageHook& messageHook() {
    static Dialogs::MessageHook hook;
    return hook;
}

} // namespace

bool Dialogs::isHooked() {
    return static_cast<bool>(messageHook());
}

void Dialogs::setMessageHook(MessageHook hook) {
    messageHook() = std::move(hook);
}

void Dialogs::showMessage(QWidget* parent, QMessageBox::Icon icon, const QString& caption,
                          const QString& text) {
    if (messageHook()) {
        messageHook()(MessageRequest{parent, icon, caption, text});
        return;
    }
    QMessageBox box(icon, caption, text, QMessageBox::Ok, parent);
    box.exec();
}

void reportError(QWidget* parent, const QString& message) {
    Dialogs::showMessage(parent, QMessageBox::Critical, ApplicationTitle, message);
}

void reportError(QWidget* parent, const std::string& message) {
    reportError(parent, QString::fromStdString(message));
}

} // namespace tarnel
