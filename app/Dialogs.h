// Every message box the programmer shows goes through here: the one reportError for failures, and
// a seam through which tests take the boxes instead of the screen.
#pragma once

#include <QMessageBox>
#include <QString>

#include <deque>
#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace tarnel {

// The caption of the standard error box: the application's title.
inline const QString ApplicationTitle = QStringLiteral("Programmer for Tarnel");

struct MessageRequest {
    QWidget* parent = nullptr;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString caption;
    QString text;
};

class Dialogs {
public:
    using MessageHook = std::function<void(const MessageRequest&)>;

    // While a hook is set, message boxes are handed to it and nothing is shown. Pass {} to restore.
    static void setMessageHook(MessageHook hook);
    static bool isHooked();

    // A modal box with one OK button.
    static void showMessage(QWidget* parent, QMessageBox::Icon icon, const QString& caption,
                            const QString& text);

    // A modal question with the given buttons; the button pressed (Escape gives Cancel). Answered
    // without a box, in this order: by an answer given to setNextAnswer, by the question hook, and
    // while a message hook is set (a test taking the boxes) by Discard, which goes on as the
    // command did before it asked.
    static QMessageBox::StandardButton ask(QWidget* parent, const QString& caption, const QString& text,
                                           QMessageBox::StandardButtons buttons,
                                           QMessageBox::StandardButton defaultButton);
    using QuestionHook = std::function<QMessageBox::StandardButton(const MessageRequest&)>;
    static void setQuestionHook(QuestionHook hook);
    // Test seam: the next question gets this answer (several calls answer several questions).
    static void setNextAnswer(QMessageBox::StandardButton answer);

    // A modal one-line text prompt; nullopt when cancelled. Test seam: setNextText answers the next
    // prompt without showing it (nullopt cancels it).
    static std::optional<QString> askText(QWidget* parent, const QString& caption, const QString& label,
                                          const QString& initial);
    static void setNextText(std::optional<QString> text);
};

// A failure that ends a command (a port that cannot be opened, a file that cannot be written):
// the error box with the application's title, the error icon and the failure's message.
void reportError(QWidget* parent, const QString& message);
void reportError(QWidget* parent, const std::string& message);

} // namespace tarnel
