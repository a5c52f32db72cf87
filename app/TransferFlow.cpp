// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TransferFlow.h"

#include "app/CoreTexts.h"
#include "app/FileDialogs.h"
#include "app/MessageBoxes.h"
#include "app/PageControl.h"
#include "app/SpinField.h"
#include "app/TfNacitat.h"
#include "app/TfOdoslat.h"
#include "files/Backups.h"
#include "files/FileCommands.h"
#include "files/SaveFile.h"
#include "image/ImageBuilder.h"
#include "image/Verify.h"
#include "image/WriteChecks.h"
#include "link/PortStore.h"

#include <QAbstractSpinBox>
#include <QDateTime>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTimer>

#include <memory>

namespace tarnel {

namespace {

// Runs the user's side of a Send or a Read, from the first check to the last message box. A send
// goes from the form checks through the link's write and its modal dialog to a backup, then
// optionally to a read-back that is compared with the image sent. A read fills a scratch copy and
// replaces the form only on completion. Both kinds of reading go through readDialer, and transfer
// failures end in a box that can also save the link's trace. Outlined widgets are remembered
// between calls, so a later check can clear them.
const QString VerifyKey = QStringLiteral("VerifyAfterSending");

std::unique_ptr<QSettings> preferences() {
    return PortStore::userPreferences();
}

} // namespace

bool TransferFlow::verifyRemembered() {
    // With nothing stored yet the answer is true, so verifying is on until a false has been
    // remembered.
    return preferences()->value(VerifyKey, true).toBool();
}

void TransferFlow::rememberVerify(bool verify) {
    auto settings = preferences();
    settings->setValue(VerifyKey, verify);
    // Writes the value out now, so a later settings object, which verifyRemembered creates for
    // each call, finds it.
    settings->sync();
}

Answer TransferFlow::ask(QMessageBox::Icon icon, const QString& text, std::vector<Answer> buttons,
                         Answer harmless) {
    Message m;
    m.parent = m_parts.window;
    m.icon = icon;
    m.caption = applicationTitle();
    m.text = text;
    m.buttons = std::move(buttons);
    m.defaultAnswer = harmless;
    m.escapeAnswer = harmless;
    return tarnel::ask(m);
}

void TransferFlow::outline(int index) {
    // Both an empty field function and a setting without a control end here quietly; the setting
    // is still named in the message text.
    QWidget* w = m_parts.field ? m_parts.field(index) : nullptr;
    if (!w)
        return;
    w->setProperty("writeCheck", true);
    // A spin field draws its own outline: a style sheet would draw its arrows otherwise.
    if (auto* spin = qobject_cast<SpinField*>(w))
        spin->setOutlined(true);
    else
        w->setStyleSheet(QStringLiteral("border: 2px solid #d00000;"));
    m_outlined.emplace_back(w);
}

void TransferFlow::clearOutlines() {
    // The list holds QPointers, which turn null when their widget is destroyed, so a control that
    // has gone since the check is skipped.
    for (const QPointer<QWidget>& w : m_outlined)
        if (w) {
            if (auto* spin = qobject_cast<SpinField*>(w.data()))
                spin->setOutlined(false);
            else
                w->setStyleSheet(QString());
            w->setProperty("writeCheck", false);
        }
    m_outlined.clear();
}

// True means the write may start: either no check fired or the user chose to send despite
// warnings. Whenever it returns false the outlines stay visible, and the next call removes them
// before checking again.
bool TransferFlow::checksAllowSending() {
    clearOutlines();
    const auto checks = checkBeforeWrite(*m_parts.form);
    if (checks.empty())
        return true;
    QStringList lines;
    for (const WriteCheck& c : checks) {
        lines << checkText(c, *m_parts.form);
        outline(c.index);
    }
    // The field in question first: the first error, else the first warning.
    int first = checks.front().index;
    // For example, a warning on setting 4 followed by an error on setting 9 starts with first at 4
    // and ends with 9; with warnings alone it stays at 4.
    for (const WriteCheck& c : checks)
        if (c.severity == WriteCheck::Severity::Error) {
            first = c.index;
            break;
        }
    auto focusFirst = [&] {
        QWidget* w = m_parts.field ? m_parts.field(first) : nullptr;
        if (!w || !Settings::info(first).visible)
            return; // a hidden setting is named, but cannot take the focus
        // Bring its tab forward, however deep, so the field can be seen and take the focus.
        for (QWidget* child = w; child && child->parentWidget(); child = child->parentWidget())
            if (auto* pages = qobject_cast<PageControl*>(child->parentWidget()))
                for (int i = 0; i < pages->count(); ++i)
                    if (pages->page(i) == child)
                        pages->setCurrentIndex(i);
        w->setFocus();
    };
    // One error among several warnings is enough to take this branch, so Send anyway is offered
    // only when all the findings are warnings.
    if (hasErrors(checks)) {
        // A setting the window does not show cannot be mended in it: say what sets it.
        for (const WriteCheck& c : checks)
            if (c.severity == WriteCheck::Severity::Error && !Settings::info(c.index).visible)
                lines << tr("%1 is not shown in the window: Clear sets it to 0 (and clears the whole form); "
                            "Open or Read sets it from a file or the dialer that holds it.")
                             .arg(settingCaption(c.index));
        ask(QMessageBox::Critical,
            lines.join(QLatin1Char('\n')) + QStringLiteral("\n\n") + tr("Nothing was sent."), {Answer::Ok},
            Answer::Ok);
        // Focus moves after the box has closed, so the user lands on the field once the message
        // has been read.
        focusFirst();
        return false;
    }
    const Answer a = ask(QMessageBox::Warning, lines.join(QLatin1Char('\n')),
                         {Answer::SendAnyway, Answer::Cancel}, Answer::Cancel);
    if (a == Answer::SendAnyway) {
        clearOutlines();
        return true;
    }
    focusFirst();
    return false;
}

// The caller passes settings that were completely transferred; a failed or cancelled transfer
// never gets here. A backup that cannot be kept changes nothing about the transfer's result.
void TransferFlow::backup(const Settings& settings, bool sent) {
    // Named after the file the form comes from, none for an unsaved form.
    const QString file = m_parts.fileName ? m_parts.fileName() : QString();
    const Backups::Result result = Backups::save(settings, sent ? Backups::Kind::Sent : Backups::Kind::Read,
                                                 QDateTime::currentDateTime(), file);
    // The flag lasts as long as this object, so later backup failures, even with another cause,
    // stay silent.
    if (!result.error || m_backupFailureShown)
        return;
    // Said once: the transfer itself went well.
    m_backupFailureShown = true;
    ask(QMessageBox::Warning, tr("No backup was kept: %1").arg(coreText(*result.error)), {Answer::Ok},
        Answer::Ok);
}

void TransferFlow::saveTrace() {
    const QString folder = Backups::folder();
    FileRequest request;
    request.save = true;
    request.parent = m_parts.window;
    request.caption = tr("Save trace");
    request.folder = folder;
    request.filters = {tr("Trace files (*.trace)"), tr("All files (*.*)")};
    request.suffix = QStringLiteral("trace");
    const QString name = FileDialogs::current().chooseFile(request);
    // An empty name means no file was chosen, and the failure box simply comes up again.
    if (name.isEmpty())
        return;
    if (const auto error = SaveFile::write(name, m_parts.link->trace().text()))
        reportError(m_parts.window, *error);
}

void TransferFlow::reportFailure(const std::string& message, const QString& addition, bool offerReadAgain,
                                 bool& readAgain) {
    std::vector<Answer> buttons;
    if (offerReadAgain)
        buttons.push_back(Answer::ReadAgain);
    buttons.push_back(Answer::SaveTrace);
    buttons.push_back(Answer::Ok);
    // Save trace... comes back to the box: the user may still read again.
    Answer a = Answer::SaveTrace;
    // Starting from SaveTrace makes the box appear at least once. Each save, whether it worked or
    // not, leads back to it; Ok, Enter or Escape leaves with readAgain false.
    while (a == Answer::SaveTrace) {
        a = ask(QMessageBox::Critical, coreText(message) + addition, buttons, Answer::Ok);
        if (a == Answer::SaveTrace)
            saveTrace();
    }
    readAgain = a == Answer::ReadAgain;
}

void TransferFlow::send(TfOdoslat* sendDialog, TfNacitat* readDialog, bool verifyAfter) {
    // The checks come before the port is touched, so a refused form sends nothing. A null
    // readDialog does not stop the send, it only leaves out the verify.
    if (!sendDialog || !checksAllowSending())
        return;
    if (const auto error = m_parts.link->startWrite(m_parts.reopen, clockTimeNow())) {
        reportError(m_parts.window, *error);
        return;
    }
    sendDialog->setMachine(&m_parts.link->writeTransfer());
    // The dialog is kept for later transfers, so its own failure messages are silenced just for
    // this run; otherwise a failure would be reported twice.
    sendDialog->setShowsFailures(false);
    sendDialog->exec();
    sendDialog->setShowsFailures(true);
    const auto outcome = sendDialog->outcome();
    if (outcome == TransferOutcome::Failed) {
        bool unused = false;
        reportFailure(m_parts.link->writeTransfer().failure().value_or(std::string()), QString(), false,
                      unused);
        return;
    }
    // A cancelled write ends without a message, a backup or a verify.
    if (outcome != TransferOutcome::Completed)
        return;
    // Backed up before the verify, so the copy of what was sent is kept even if the read-back
    // fails or differs.
    backup(*m_parts.form, true);
    if (verifyAfter && readDialog)
        verify(readDialog, *m_parts.blocks);
}

// The readDialog must not be null here; both callers in this flow test it first. The link is given
// the address of INTO, so that object has to outlive the dialog's run.
std::optional<TransferOutcome> TransferFlow::readDialer(TfNacitat* readDialog, Settings& into,
                                                        bool afterWrite) {
    into.setListener({}); // the window hears its own form, never this one
    if (const auto error = m_parts.link->startRead(m_parts.reopen, &into, afterWrite)) {
        reportError(m_parts.window, *error);
        return std::nullopt;
    }
    readDialog->setMachine(&m_parts.link->readTransfer());
    readDialog->setShowsFailures(false);
    readDialog->exec();
    readDialog->setShowsFailures(true);
    // Called once the dialog has closed, however the read ended, and before the caller's scratch
    // settings can go out of scope.
    m_parts.link->endScratchRead();
    return readDialog->outcome();
}

std::string TransferFlow::readFailure() const {
    return m_parts.link->readTransfer().failure().value_or(std::string());
}

void TransferFlow::verify(TfNacitat* readDialog, const ConfigImage& sentImage) {
    const ConfigImage sent = sentImage; // the next Send may rebuild the window's image
    // Starts as a fresh form, not a copy of the window's, so values from the window cannot pass
    // for values read from the dialer.
    Settings readBack;
    const auto outcome = readDialer(readDialog, readBack, true);
    if (outcome == TransferOutcome::Failed) {
        bool unused = false;
        reportFailure(readFailure(),
                      QStringLiteral("\n\n") + tr("The dialer was written; what it holds was not checked."),
                      false, unused);
        return;
    }
    // Covers a cancelled read as well as a port that would not open: an empty optional equals
    // neither outcome, and readDialer has already reported the port error.
    if (outcome != TransferOutcome::Completed)
        return;
    const auto differences = verifyDifferences(sent, readBack);
    if (differences.empty()) {
        ask(QMessageBox::Information, tr("The dialer holds exactly this configuration."), {Answer::Ok},
            Answer::Ok);
        return;
    }
    QStringList lines;
    for (const SettingDifference& d : differences)
        lines << differenceText(d);
    ask(QMessageBox::Warning,
        tr("The dialer does not hold exactly this configuration. %n setting(s) differ:", nullptr,
           static_cast<int>(differences.size())) +
            QStringLiteral("\n\n") + lines.join(QLatin1Char('\n')),
        {Answer::Ok}, Answer::Ok);
}

bool TransferFlow::read(TfNacitat* readDialog) {
    if (!readDialog)
        return false;
    for (bool again = true; again;) {
        again = false;
        // Copied anew for each attempt, so nothing from a read that broke off halfway is carried
        // into the next one.
        Settings scratch = *m_parts.form; // what a read leaves alone (the DTMF codes) stays as it is
        const auto outcome = readDialer(readDialog, scratch, false);
        if (outcome == TransferOutcome::Completed) {
            // The only place where a read changes the window's form; the backup after it therefore
            // stores the form as it now stands.
            m_parts.form->replaceWith(scratch);
            backup(*m_parts.form, false);
            return true;
        }
        // Only a failure can set again to true, through Read again. After a cancel or a port error
        // it stays false and the loop ends.
        if (outcome == TransferOutcome::Failed)
            reportFailure(readFailure(),
                          QStringLiteral("\n\n") + tr("The form was left as it was before the read."), true,
                          again);
    }
    return false;
}

} // namespace tarnel
