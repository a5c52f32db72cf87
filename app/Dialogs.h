// Every message box the programmer shows goes through here: the one reportError for failures, and
// a seam through which tests take the boxes instead of the screen.
#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>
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
};

// A failure that ends a command (a port that cannot be opened, a file that cannot be written):
// the error box with the application's title, the error icon and the failure's message.
void reportError(QWidget* parent, const QString& message);
void reportError(QWidget* parent, const std::string& message);

} // namespace tarnel
