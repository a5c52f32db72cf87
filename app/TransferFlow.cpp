#include "app/TransferFlow.h"

#include "app/Dialogs.h"
#include "app/PageControl.h"
#include "app/TfNacitat.h"
#include "app/TfOdoslat.h"
#include "files/Backups.h"
#include "files/FileCommands.h"
#include "files/SaveFile.h"
#include "image/ImageBuilder.h"
#include "image/Verify.h"
#include "image/WriteChecks.h"
#include "link/PortStore.h"

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTimer>

#include <memory>

namespace tarnel {

namespace {

TransferFlow::AskHook& askHook() {
    static TransferFlow::AskHook hook;
    return hook;
}

TransferFlow::FileHook& fileHook() {
    static TransferFlow::FileHook hook;
    return hook;
}

QString buttonText(TransferFlow::Answer answer) {
    switch (answer) {
    case TransferFlow::Answer::Ok:
        return QStringLiteral("OK");
    case TransferFlow::Answer::Cancel:
        return QStringLiteral("Cancel");
    case TransferFlow::Answer::SendAnyway:
        return QStringLiteral("Send anyway");
    case TransferFlow::Answer::ReadAgain:
        return QStringLiteral("Read again");
    case TransferFlow::Answer::SaveTrace:
        return QStringLiteral("Save trace...");
    }
    return {};
}

const QString VerifyKey = QStringLiteral("VerifyAfterSending");

std::unique_ptr<QSettings> preferences() {
    return PortStore::userPreferences();
}

QString fromBytes(const std::string& text) {
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

void TransferFlow::setAskHook(AskHook hook) {
    askHook() = std::move(hook);
}

void TransferFlow::setFileHook(FileHook hook) {
    fileHook() = std::move(hook);
}

bool TransferFlow::verifyRemembered() {
    return preferences()->value(VerifyKey, true).toBool();
}

void TransferFlow::rememberVerify(bool verify) {
    auto settings = preferences();
    settings->setValue(VerifyKey, verify);
    settings->sync();
}

TransferFlow::Answer TransferFlow::ask(QMessageBox::Icon icon, const QString& text,
                                       std::vector<Answer> buttons) {
    if (askHook())
        return askHook()(Box{icon, text, buttons});
    if (Dialogs::isHooked()) {
        // Tests that take the message boxes but not these questions: shown as a message, answered
        // as a user who goes on would.
        Dialogs::showMessage(m_parts.window, icon, ApplicationTitle, text);
        for (const Answer a : buttons)
            if (a == Answer::SendAnyway)
                return a;
        return Answer::Ok;
    }
    QMessageBox box(icon, ApplicationTitle, text, QMessageBox::NoButton, m_parts.window);
    std::vector<std::pair<QAbstractButton*, Answer>> made;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const Answer a = buttons[i];
        const auto role =
            a == Answer::Cancel || a == Answer::Ok ? QMessageBox::RejectRole : QMessageBox::AcceptRole;
        QPushButton* b = box.addButton(buttonText(a), role);
        if (i == 0)
            box.setDefaultButton(b);
        made.emplace_back(b, a);
    }
    box.exec();
    for (const auto& [button, answer] : made)
        if (box.clickedButton() == button)
            return answer;
    return buttons.empty() ? Answer::Ok : buttons.back();
}

void TransferFlow::outline(int index) {
    QWidget* w = m_parts.field ? m_parts.field(index) : nullptr;
    if (!w)
        return;
    w->setProperty("writeCheck", true);
    w->setStyleSheet(QStringLiteral("border: 2px solid #d00000;"));
    m_outlined.emplace_back(w);
}

void TransferFlow::clearOutlines() {
    for (const QPointer<QWidget>& w : m_outlined)
        if (w) {
            w->setStyleSheet(QString());
            w->setProperty("writeCheck", false);
        }
    m_outlined.clear();
}

bool TransferFlow::checksAllowSending() {
    clearOutlines();
    const auto checks = checkBeforeWrite(*m_parts.form);
    if (checks.empty())
        return true;
    QStringList lines;
    for (const WriteCheck& c : checks) {
        lines << fromBytes(checkLine(c));
        outline(c.index);
    }
    // The field in question first: the first error, else the first warning.
    int first = checks.front().index;
    for (const WriteCheck& c : checks)
        if (c.severity == WriteCheck::Severity::Error) {
            first = c.index;
            break;
        }
    auto focusFirst = [&] {
        QWidget* w = m_parts.field ? m_parts.field(first) : nullptr;
        if (!w)
            return;
        // Bring its tab forward, however deep, so the field can be seen and take the focus.
        for (QWidget* child = w; child && child->parentWidget(); child = child->parentWidget())
            if (auto* pages = qobject_cast<PageControl*>(child->parentWidget()))
                for (int i = 0; i < pages->count(); ++i)
                    if (pages->page(i) == child)
                        pages->setCurrentIndex(i);
        w->setFocus();
    };
    if (hasErrors(checks)) {
        ask(QMessageBox::Critical, lines.join(QLatin1Char('\n')) + QStringLiteral("\n\nNothing was sent."),
            {Answer::Ok});
        focusFirst();
        return false;
    }
    const Answer a =
        ask(QMessageBox::Warning, lines.join(QLatin1Char('\n')), {Answer::SendAnyway, Answer::Cancel});
    if (a == Answer::SendAnyway) {
        clearOutlines();
        return true;
    }
    focusFirst();
    return false;
}

void TransferFlow::backup(const Settings& settings, bool sent) {
    const Backups::Result result = Backups::save(settings, sent ? Backups::Kind::Sent : Backups::Kind::Read);
    if (!result.error || m_backupFailureShown)
        return;
    // Said once: the transfer itself went well.
    m_backupFailureShown = true;
    ask(QMessageBox::Warning, QStringLiteral("No backup was kept: ") + fromBytes(*result.error),
        {Answer::Ok});
}

void TransferFlow::saveTrace() {
    const QString folder = Backups::folder();
    QString name;
    if (fileHook())
        name = fileHook()(true, folder);
    else
        name = QFileDialog::getSaveFileName(m_parts.window, QStringLiteral("Save trace"), folder,
                                            QStringLiteral("Trace files (*.trace);;All files (*.*)"));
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
    const Answer a = ask(QMessageBox::Critical, fromBytes(message) + addition, buttons);
    readAgain = a == Answer::ReadAgain;
    if (a == Answer::SaveTrace)
        saveTrace();
}

void TransferFlow::send(TfOdoslat* sendDialog, TfNacitat* readDialog, bool verifyAfter) {
    if (!sendDialog || !checksAllowSending())
        return;
    if (const auto error = m_parts.link->startWrite(m_parts.reopen, clockTimeNow())) {
        reportError(m_parts.window, *error);
        return;
    }
    sendDialog->setMachine(&m_parts.link->writeTransfer());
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
    if (outcome != TransferOutcome::Completed)
        return;
    backup(*m_parts.form, true);
    if (verifyAfter && readDialog)
        verify(readDialog, *m_parts.blocks);
}

void TransferFlow::verify(TfNacitat* readDialog, const ConfigImage& sentImage) {
    const ConfigImage sent = sentImage; // the next Send may rebuild the window's image
    Settings readBack;
    if (const auto error = m_parts.link->startRead(m_parts.reopen, &readBack, true)) {
        reportError(m_parts.window, *error);
        return;
    }
    readDialog->setMachine(&m_parts.link->readTransfer());
    readDialog->setShowsFailures(false);
    readDialog->exec();
    readDialog->setShowsFailures(true);
    m_parts.link->endScratchRead();

    const auto outcome = readDialog->outcome();
    if (outcome == TransferOutcome::Failed) {
        bool unused = false;
        reportFailure(m_parts.link->readTransfer().failure().value_or(std::string()),
                      QStringLiteral("\n\nThe dialer was written; what it holds was not checked."), false,
                      unused);
        return;
    }
    if (outcome != TransferOutcome::Completed)
        return;
    const auto differences = verifyDifferences(sent, readBack);
    if (differences.empty()) {
        ask(QMessageBox::Information, QStringLiteral("The dialer holds exactly this configuration."),
            {Answer::Ok});
        return;
    }
    QStringList lines;
    for (const SettingDifference& d : differences)
        lines << fromBytes(differenceLine(d));
    ask(QMessageBox::Warning,
        QStringLiteral("The dialer does not hold exactly this configuration. These settings differ:\n\n") +
            lines.join(QLatin1Char('\n')),
        {Answer::Ok});
}

void TransferFlow::read(TfNacitat* readDialog) {
    if (!readDialog)
        return;
    for (bool again = true; again;) {
        again = false;
        Settings scratch = *m_parts.form;
        scratch.setListener({}); // the window hears the form, not the copy
        if (const auto error = m_parts.link->startRead(m_parts.reopen, &scratch)) {
            reportError(m_parts.window, *error);
            return;
        }
        readDialog->setMachine(&m_parts.link->readTransfer());
        readDialog->setShowsFailures(false);
        readDialog->exec();
        readDialog->setShowsFailures(true);
        m_parts.link->endScratchRead();
        const auto outcome = readDialog->outcome();
        if (outcome == TransferOutcome::Completed) {
            m_parts.form->replaceWith(scratch);
            backup(*m_parts.form, false);
            return;
        }
        if (outcome == TransferOutcome::Failed)
            reportFailure(m_parts.link->readTransfer().failure().value_or(std::string()),
                          QStringLiteral("\n\nThe form was left as it was before the read."), true, again);
    }
}

void TransferFlow::openBackup() {
    const QString folder = Backups::folder();
    QDir().mkpath(folder);
    QString name;
    if (fileHook())
        name = fileHook()(false, folder);
    else
        name = QFileDialog::getOpenFileName(m_parts.window, QStringLiteral("Open backup"), folder,
                                            QStringLiteral("Tarnel files (*.tnl);;All files (*.*)"));
    if (!name.isEmpty())
        openSettingsFile(name, *m_parts.form);
}

} // namespace tarnel
