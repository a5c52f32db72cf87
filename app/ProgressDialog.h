// SPDX-License-Identifier: GPL-3.0-or-later
// The look and the behaviour shared by the two transfer dialogs: a status text, a progress gauge and
// a Cancel button in a small fixed dialog without title-bar buttons, centred on the main window,
// with the poll timer and the silence timer. The dialog is its transfer machine's host: it shows
// what the machine says and forwards its shows, hides, ticks and Cancel to the machine.
#pragma once

#include "link/TransferHost.h"

#include <QDialog>

#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace tarnel {

class TransferMachine;

class ProgressDialog : public QDialog, public TransferHost {
    Q_OBJECT
public:
    QLabel* Label1 = nullptr;
    QProgressBar* Gauge1 = nullptr;
    QPushButton* btnStorno = nullptr;
    QTimer* timerStart = nullptr;
    QTimer* silenceTimer = nullptr; // ends a transfer whose dialer stopped answering
    QTimer* quietTimer = nullptr;   // a quiet line after noise: the write sends the block again

    // The machine the dialog runs from its next show on; nullptr: the dialog only looks. The gauge's
    // scale and the poll interval are the machine's (set now, and again when it shows the dialog).
    void setMachine(TransferMachine* machine);
    TransferMachine* machine() const { return m_machine; }

    // How the last transfer shown in this dialog ended; nullopt while it runs or before any.
    std::optional<TransferOutcome> outcome() const { return m_outcome; }

    // false: a failure is not shown by the dialog; the caller shows it after exec() returns, with
    // the machine's failure() (to add what happened to the form, or offer what to do next).
    void setShowsFailures(bool shows) { m_showsFailures = shows; }

    // Escape and the window manager's close act as Cancel, and only while Cancel can be pressed.
    void reject() override;
    // Shown centred on the main window, each time.
    void setVisible(bool visible) override;

    // TransferHost.
    void setStatus(const std::string& text) override;
    void setGaugeMax(int max) override;
    void setGauge(int value) override;
    void setCancelVisible(bool visible) override;
    void startPollTimer(int intervalMs) override;
    void stopPollTimer() override;
    void startSilenceTimer(int ms) override;
    void stopSilenceTimer() override;
    void startQuietTimer(int ms) override;
    void stopQuietTimer() override;
    void showNotice(const std::string& text) override; // also the status line's tool tip
    void showWritingNotComplete() override;
    void reportFailure(const std::string& message) override;
    void closeDialog(TransferOutcome outcome) override;

protected:
    ProgressDialog(const QString& caption, QWidget* parent);
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

    // The handlers both dialogs share; each dialog names them as its own.
    void machineFormShow();
    void machineTimerStartTimer();
    void machineFormHide();
    void machineStornoClick();

private:
    TransferMachine* m_machine = nullptr;
    std::optional<TransferOutcome> m_outcome;
    bool m_showsFailures = true;
};

} // namespace tarnel
