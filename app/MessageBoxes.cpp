// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MessageBoxes.h"

#include "app/CoreTexts.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <utility>

namespace tarnel {

namespace {

// Looks a text up under this file's own context. The translation files must carry the same context
// string, or the English text comes back unchanged.
QString tr(const char* text) {
    return QCoreApplication::translate("tarnel::MessageBoxes", text);
}

bool rejects(Answer answer) {
    return answer == Answer::Cancel || answer == Answer::Ok || answer == Answer::Close;
}

// The toolkit's own button where there is one (its caption in the user's language comes with it).
QMessageBox::StandardButton standardButton(Answer answer) {
    switch (answer) {
    case Answer::Ok:
        return QMessageBox::Ok;
    case Answer::Cancel:
        return QMessageBox::Cancel;
    case Answer::Save:
        return QMessageBox::Save;
    case Answer::Discard:
        return QMessageBox::Discard;
    case Answer::Close:
        return QMessageBox::Close;
    // NoButton tells the caller to make a button of its own with the caption from answerText. A
    // new Answer that lands here needs a case there too, or its button shows no caption.
    default:
        return QMessageBox::NoButton;
    }
}

// The boxes on screen.
class ScreenBoxes : public MessageBoxes {
public:
    // The rows alone decide: headings without rows, as when a comparison finds nothing, still give
    // the plain box. The icon appears in the plain box only.
    Answer ask(const Message& m) override { return m.rows.empty() ? plainBox(m) : tableBox(m); }

    std::optional<QString> askText(QWidget* parent, const QString& caption, const QString& label,
                                   const QString& initial) override {
        // Tells a cancelled prompt (nullopt) from an accepted empty line (an empty string).
        bool ok = false;
        const QString text = QInputDialog::getText(parent, caption, label, QLineEdit::Normal, initial, &ok);
        if (!ok)
            return std::nullopt;
        return text;
    }

private:
    static Answer plainBox(const Message& m) {
        QMessageBox box(m.icon, m.caption.isEmpty() ? applicationTitle() : m.caption, m.text,
                        QMessageBox::NoButton, m.parent);
        // Buttons with captions of their own have no StandardButton value to recognise them by, so
        // each button is kept with its answer and matched by pointer after exec.
        std::vector<std::pair<QAbstractButton*, Answer>> made;
        for (const Answer a : m.buttons) {
            const QMessageBox::StandardButton standard = standardButton(a);
            QPushButton* b = standard != QMessageBox::NoButton
                                 ? box.addButton(standard)
                                 : box.addButton(answerText(a), rejects(a) ? QMessageBox::RejectRole
                                                                           : QMessageBox::AcceptRole);
            if (a == m.defaultAnswer)
                box.setDefaultButton(b);
            if (a == m.escapeAnswer)
                box.setEscapeButton(b);
            made.emplace_back(b, a);
        }
        box.exec();
        for (const auto& [button, answer] : made)
            if (box.clickedButton() == button)
                return answer;
        // Reached when the box ended without one of these buttons being clicked.
        return m.escapeAnswer;
    }

    static Answer tableBox(const Message& m) {
        // On the stack, and parent of everything built below, so the widgets go with it on return.
        QDialog dialog(m.parent);
        dialog.setWindowTitle(m.caption.isEmpty() ? applicationTitle() : m.caption);
        auto* layout = new QVBoxLayout(&dialog);
        auto* text = new QLabel(m.text, &dialog);
        layout->addWidget(text);
        auto* table =
            new QTableWidget(static_cast<int>(m.rows.size()), static_cast<int>(m.columns.size()), &dialog);
        table->setHorizontalHeaderLabels(m.columns);
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // Tab goes on to the buttons (the arrow keys move within the list): in the list it would
        // only go round its cells, and the keyboard could never reach the buttons.
        table->setTabKeyNavigation(false);
        table->verticalHeader()->hide();
        table->horizontalHeader()->setStretchLastSection(true);
        for (int row = 0; row < static_cast<int>(m.rows.size()); ++row) {
            const QStringList& cells = m.rows[static_cast<std::size_t>(row)];
            // Cells beyond the headings are dropped, and a short row leaves its last cells empty.
            for (int column = 0; column < cells.size() && column < table->columnCount(); ++column) {
                auto* item = new QTableWidgetItem(cells[column]);
                if (column == 0)
                    item->setToolTip(m.rowTips.value(row));
                table->setItem(row, column, item);
            }
        }
        // Measures the cells, so it has to come after they are filled.
        table->resizeColumnsToContents();
        text->setBuddy(table);
        layout->addWidget(table);
        auto* buttons = new QDialogButtonBox(&dialog);
        Answer pressed = m.escapeAnswer;
        for (const Answer a : m.buttons) {
            // Qt keeps the values of the two StandardButton enums equal, which makes this cast
            // valid.
            const auto standard = static_cast<QDialogButtonBox::StandardButton>(standardButton(a));
            QPushButton* b =
                standard != QDialogButtonBox::NoButton
                    ? buttons->addButton(standard)
                    : buttons->addButton(answerText(a), rejects(a) ? QDialogButtonBox::RejectRole
                                                                   : QDialogButtonBox::AcceptRole);
            // With auto-default off, Enter gives defaultAnswer even while another button has the
            // focus; otherwise the focused button would take it over.
            b->setAutoDefault(false);
            b->setDefault(a == m.defaultAnswer);
            // Each button ends the dialog as Accepted, Cancel and Close included: Accepted means
            // only that a button was pressed, and pressed says which. Clicking Close thus returns
            // Answer::Close, while Escape rejects the dialog and gives escapeAnswer. The
            // references hold because exec returns before either variable goes out of scope.
            QObject::connect(b, &QPushButton::clicked, &dialog, [&dialog, &pressed, a] {
                pressed = a;
                dialog.done(QDialog::Accepted);
            });
        }
        layout->addWidget(buttons);
        dialog.resize(560, 400);
        if (dialog.exec() != QDialog::Accepted)
            return m.escapeAnswer;
        return pressed;
    }
};

ScreenBoxes& screenBoxes() {
    static ScreenBoxes boxes;
    return boxes;
}

// Returns the pointer itself by reference so that install can assign it; null stands for the
// screen boxes.
MessageBoxes*& installed() {
    static MessageBoxes* boxes = nullptr;
    return boxes;
}

} // namespace

QString answerText(Answer answer) {
    switch (answer) {
    case Answer::SendAnyway:
        return tr("Send anyway");
    case Answer::ReadAgain:
        return tr("Read again");
    case Answer::SaveTrace:
        return tr("Save trace...");
    case Answer::TakeDialerValues:
        return tr("Take the dialer's values");
    default:
        return {};
    }
}

MessageBoxes& MessageBoxes::current() {
    return installed() ? *installed() : screenBoxes();
}

// Takes no ownership: the boxes must outlive their use here, until another install replaces them.
void MessageBoxes::install(MessageBoxes* boxes) {
    installed() = boxes;
}

Answer ask(const Message& message) {
    return MessageBoxes::current().ask(message);
}

// Message's defaults supply the single OK button, which is also what Enter and Escape give, so the
// answer needs no look.
void showMessage(QWidget* parent, QMessageBox::Icon icon, const QString& caption, const QString& text) {
    Message m;
    m.parent = parent;
    m.icon = icon;
    m.caption = caption;
    m.text = text;
    ask(m);
}

// Translated under the main window's context, not this file's, so the title's translation has to
// be filed there.
QString applicationTitle() {
    return QCoreApplication::translate("tarnel::TfHlavny", "Programmer for Tarnel");
}

void reportError(QWidget* parent, const QString& message) {
    showMessage(parent, QMessageBox::Critical, applicationTitle(), message);
}

void reportError(QWidget* parent, const std::string& message) {
    // A message of the core (a port, a file): in the user's language.
    reportError(parent, coreText(message));
}

} // namespace tarnel
