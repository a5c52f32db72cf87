// SPDX-License-Identifier: GPL-3.0-or-later
// What Send and Read do around their transfers in the window: the checks before a write, the backup
// of what was sent or read, the verify that reads the dialer back after a write, a read that enters
// the form only once it is complete, "Read again" and "Save trace..." after a failure, and
// "Open backup...".
#pragma once

#include "app/MessageBoxes.h"
#include "form/Settings.h"
#include "image/ConfigImage.h"
#include "link/LinkSession.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace tarnel {

class TfNacitat;
class TfOdoslat;

class TransferFlow {
    Q_DECLARE_TR_FUNCTIONS(tarnel::TransferFlow)

public:
    struct Parts {
        QWidget* window = nullptr;
        Settings* form = nullptr;
        LinkSession* link = nullptr;
        ConfigImage* blocks = nullptr;
        LinkSession::Reopen reopen;
        std::function<QWidget*(int index)> field; // the control of a setting, to outline and focus
        std::function<QString()> fileName;        // the file the form comes from (backups carry its name)
    };
    explicit TransferFlow(Parts parts) : m_parts(std::move(parts)) {}

    // Send: the checks (errors stop it, warnings ask Send anyway / Cancel), the write, the backup,
    // then with `verify` the read-back into a form of its own and one box with the result.
    void send(TfOdoslat* sendDialog, TfNacitat* readDialog, bool verify);
    // Read: into a copy of the form, which replaces the form only when the read completed; true
    // then.
    bool read(TfNacitat* readDialog);

    // Reads the dialer into INTO, a form of its own (the window's form is not touched), in the read
    // dialog, which shows no failure itself. nullopt when the port could not be opened (said so);
    // else how the read ended, a failure's message in readFailure(). Read, Verify and Compare.
    std::optional<TransferOutcome> readDialer(TfNacitat* readDialog, Settings& into, bool afterWrite);
    std::string readFailure() const;

    // "Verify after sending", remembered beside the chosen port (TARNEL_PORT_SETTINGS in tests).
    static bool verifyRemembered();
    static void rememberVerify(bool verify);

private:
    // A box with these buttons; Enter and Escape give HARMLESS, the answer that sends nothing.
    Answer ask(QMessageBox::Icon icon, const QString& text, std::vector<Answer> buttons, Answer harmless);
    bool checksAllowSending();
    void outline(int index);
    void clearOutlines();
    void reportFailure(const std::string& message, const QString& addition, bool offerReadAgain,
                       bool& readAgain);
    void saveTrace();
    void backup(const Settings& settings, bool sent);
    void verify(TfNacitat* readDialog, const ConfigImage& sent);

    Parts m_parts;
    std::vector<QPointer<QWidget>> m_outlined;
    bool m_backupFailureShown = false;
};

} // namespace tarnel
