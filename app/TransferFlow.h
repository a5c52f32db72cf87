// What Send and Read do around their transfers in the window: the checks before a write, the backup
// of what was sent or read, the verify that reads the dialer back after a write, a read that enters
// the form only once it is complete, "Read again" and "Save trace..." after a failure, and
// "Open backup...". The boxes and file choices go through seams that tests answer.
#pragma once

#include "form/Settings.h"
#include "image/ConfigImage.h"
#include "link/LinkSession.h"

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
public:
    enum class Answer { Ok, Cancel, SendAnyway, ReadAgain, SaveTrace };

    struct Parts {
        QWidget* window = nullptr;
        Settings* form = nullptr;
        LinkSession* link = nullptr;
        ConfigImage* blocks = nullptr;
        LinkSession::Reopen reopen;
        std::function<QWidget*(int index)> field; // the control of a setting, to outline and focus
    };
    explicit TransferFlow(Parts parts) : m_parts(std::move(parts)) {}

    // Send: the checks (errors stop it, warnings ask Send anyway / Cancel), the write, the backup,
    // then with `verify` the read-back into a form of its own and one box with the result.
    void send(TfOdoslat* sendDialog, TfNacitat* readDialog, bool verify);
    // Read: into a copy of the form, which replaces the form only when the read completed.
    void read(TfNacitat* readDialog);
    // Open backup...: the backups folder in the open dialog; the chosen file opens into the form.
    void openBackup();

    // Seams. A box with these buttons (the first is the default); the hook answers instead.
    struct Box {
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString text;
        std::vector<Answer> buttons;
    };
    using AskHook = std::function<Answer(const Box& box)>;
    static void setAskHook(AskHook hook);
    // A file name for "Save trace..." (save) or "Open backup..." (open), starting in `folder`; the
    // hook answers instead; an empty name cancels.
    using FileHook = std::function<QString(bool save, const QString& folder)>;
    static void setFileHook(FileHook hook);

    // "Verify after sending", remembered beside the chosen port (TARNEL_PORT_SETTINGS in tests).
    static bool verifyRemembered();
    static void rememberVerify(bool verify);

private:
    Answer ask(QMessageBox::Icon icon, const QString& text, std::vector<Answer> buttons);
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
