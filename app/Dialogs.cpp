/*
 * Shows message, question and text boxes, or answers them from hooks and queues set beforehand.
 * These stores are shared by the whole process: a hook stays until it is replaced, while a queued
 * answer serves one question and is then gone. The message hook also catches both forms of
 * reportError, which end in showMessage, but text prompts look only at their own queue. The boxes
 * are Qt widgets, so call this from the GUI thread.
 */
#include "app/Dialogs.h"

#include <QInputDialog>

namespace tarnel {

namespace {

// A static inside a function is built at its first use, so a hook can be set at any time during
// start-up.
Dialogs::MessageHook& messageHook() {
    static Dialogs::MessageHook hook;
    return hook;
}

Dialogs::QuestionHook& questionHook() {
    static Dialogs::QuestionHook hook;
    return hook;
}

std::deque<QMessageBox::StandardButton>& nextAnswers() {
    static std::deque<QMessageBox::StandardButton> answers;
    return answers;
}

std::deque<std::optional<QString>>& nextTexts() {
    static std::deque<std::optional<QString>> texts;
    return texts;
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

QMessageBox::StandardButton Dialogs::ask(QWidget* parent, const QString& caption, const QString& text,
                                         QMessageBox::StandardButtons buttons,
                                         QMessageBox::StandardButton defaultButton) {
    if (!nextAnswers().empty()) {
        // Copied before the pop, which destroys the element that front refers to.
        const QMessageBox::StandardButton answer = nextAnswers().front();
        nextAnswers().pop_front();
        return answer;
    }
    const MessageRequest request{parent, QMessageBox::Question, caption, text};
    // The hook sees caption and text, but not the buttons offered or the default.
    if (questionHook())
        return questionHook()(request);
    if (messageHook())
        return QMessageBox::Discard;
    QMessageBox box(QMessageBox::Question, caption, text, buttons, parent);
    box.setDefaultButton(defaultButton);
    const int pressed = box.exec();
    // 0 is no button at all; the caller gets Cancel, even if that was not among the buttons.
    return pressed == 0 ? QMessageBox::Cancel : static_cast<QMessageBox::StandardButton>(pressed);
}

void Dialogs::setQuestionHook(QuestionHook hook) {
    questionHook() = std::move(hook);
}

void Dialogs::setNextAnswer(QMessageBox::StandardButton answer) {
    nextAnswers().push_back(answer);
}

std::optional<QString> Dialogs::askText(QWidget* parent, const QString& caption, const QString& label,
                                        const QString& initial) {
    if (!nextTexts().empty()) {
        std::optional<QString> text = nextTexts().front();
        nextTexts().pop_front();
        return text;
    }
    bool ok = false;
    const QString text = QInputDialog::getText(parent, caption, label, QLineEdit::Normal, initial, &ok);
    // Tells a cancelled prompt from an empty text that was accepted.
    if (!ok)
        return std::nullopt;
    return text;
}

void Dialogs::setNextText(std::optional<QString> text) {
    nextTexts().push_back(std::move(text));
}

void reportError(QWidget* parent, const QString& message) {
    Dialogs::showMessage(parent, QMessageBox::Critical, ApplicationTitle, message);
}

// The bytes are read as UTF-8.
void reportError(QWidget* parent, const std::string& message) {
    reportError(parent, QString::fromStdString(message));
}

} // namespace tarnel
