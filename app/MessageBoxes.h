// SPDX-License-Identifier: GPL-3.0-or-later
// Every message box, question and one-line prompt the programmer shows goes through one interface:
// the window describes the box (text, buttons, which answer Enter and Escape give), and the boxes in
// use answer it. The real ones show it on screen; a test installs a double that answers instead.
#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace tarnel {

// The buttons of every box the programmer shows. OK, Cancel, Save, Discard and Close are the
// toolkit's own buttons, with its captions.
enum class Answer { Ok, Cancel, Save, Discard, SendAnyway, ReadAgain, SaveTrace, TakeDialerValues, Close };

// The caption of a button of the program's own (Send anyway, Read again, Save trace..., Take the
// dialer's values) in the user's language; the toolkit's buttons carry the toolkit's captions.
QString answerText(Answer answer);

struct Message {
    QWidget* parent = nullptr;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString caption; // empty: the application's title
    QString text;
    std::vector<Answer> buttons{Answer::Ok}; // left to right
    Answer defaultAnswer = Answer::Ok;       // what Enter gives
    Answer escapeAnswer = Answer::Ok;        // what Escape and closing the box give
    // A table under the text (the differences Compare lists): its headings, and its rows with the
    // tool tip of each row's first cell.
    QStringList columns;
    std::vector<QStringList> rows;
    QStringList rowTips;
};

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;

    // Shows the box modally; the button pressed.
    virtual Answer ask(const Message& message) = 0;
    // A one-line text prompt; nullopt when cancelled.
    virtual std::optional<QString> askText(QWidget* parent, const QString& caption, const QString& label,
                                           const QString& initial) = 0;

    // The boxes in use: the real ones, or those given to install (nullptr: the real ones again).
    static MessageBoxes& current();
    static void install(MessageBoxes* boxes);
};

// Shorthands over MessageBoxes::current().
Answer ask(const Message& message);
// A box with one OK button.
void showMessage(QWidget* parent, QMessageBox::Icon icon, const QString& caption, const QString& text);

// The caption of the standard error box: the application's title.
QString applicationTitle();

// A failure that ends a command (a port that cannot be opened, a file that cannot be written):
// the error box with the application's title, the error icon and the failure's message.
void reportError(QWidget* parent, const QString& message);
void reportError(QWidget* parent, const std::string& message);

} // namespace tarnel
