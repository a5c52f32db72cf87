/*
 * Builds the small modal transfer window and relays between it and the transfer machine in
 * m_machine. Show, hide, poll tick, timeout and Cancel events go to the machine, and are dropped
 * or handled locally while there is none. The machine answers through the setters, the timer
 * starts and stops, and closeDialog(). The two share m_outcome: it is cleared on show, set by
 * closeDialog(), and filled in as cancelled on hide if still empty.
 */
#include "link/ProgressDialog.h"

#include "app/Dialogs.h"
#include "link/TransferMachine.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace tarnel {

ProgressDialog::ProgressDialog(const QString& caption, int pollIntervalMs, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(caption);
    // The children are placed by hand for this width: 8 + 225 + 8 = 241 for label and gauge, and
    // (241 - 75) / 2 = 83 centres the button.
    setFixedSize(241, 72);
    setModal(true);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(8, 5, 225, 16);

    Gauge1 = new QProgressBar(this);
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    Gauge1->setGeometry(8, 23, 225, 20);
    Gauge1->setMinimum(0);
    Gauge1->setValue(0);
    Gauge1->setTextVisible(true);
    Gauge1->setAlignment(Qt::AlignCenter);
    QPalette p = Gauge1->palette();
    p.setColor(QPalette::Highlight, QColor(0, 0, 128)); // navy bar
    p.setColor(QPalette::Base, Qt::white);
    Gauge1->setPalette(p);

    btnStorno = new QPushButton(QStringLiteral("Cancel"), this);
    btnStorno->setObjectName(QStringLiteral("btnStorno"));
    btnStorno->setGeometry(83, 47, 75, 22);
    // Otherwise Enter anywhere in the dialog could press Cancel and end a running transfer.
    btnStorno->setAutoDefault(false);

    timerStart = new QTimer(this);
    timerStart->setObjectName(QStringLiteral("timerStart"));
    timerStart->setInterval(pollIntervalMs);
    // The poll ticks pace the dialer's handshake window; a coarse timer would stretch it.
    timerStart->setTimerType(Qt::PreciseTimer);

    silenceTimer = new QTimer(this);
    silenceTimer->setObjectName(QStringLiteral("silenceTimer"));
    silenceTimer->setSingleShot(true);
    connect(silenceTimer, &QTimer::timeout, this, [this] {
        if (m_machine)
            m_machine->silenceTimedOut();
    });

    quietTimer = new QTimer(this);
    quietTimer->setObjectName(QStringLiteral("quietTimer"));
    quietTimer->setSingleShot(true);
    quietTimer->setTimerType(Qt::PreciseTimer); // a few tens of ms: a coarse timer would double it
    connect(quietTimer, &QTimer::timeout, this, [this] {
        if (m_machine)
            m_machine->quietTimedOut();
    });
}

void ProgressDialog::reject() {
    // isVisibleTo() looks at the button's own hidden state, so the answer holds even while the
    // dialog itself is not on screen.
    if (btnStorno->isVisibleTo(this))
        machineStornoClick();
}

void ProgressDialog::closeEvent(QCloseEvent* event) {
    // Refused first, so the window goes away only if reject() leads to done().
    event->ignore();
    reject();
}

void ProgressDialog::machineFormShow() {
    // Cleared before FormShow, which may already end the transfer; clearing afterwards would lose
    // that outcome.
    m_outcome.reset();
    if (m_machine)
        m_machine->FormShow(*this);
}

void ProgressDialog::machineTimerStartTimer() {
    if (m_machine)
        m_machine->timerStartTimer();
}

void ProgressDialog::machineFormHide() {
    // An outcome set by closeDialog() stays; hiding by another route counts as cancelled.
    if (!m_outcome)
        m_outcome = TransferOutcome::Cancelled;
    if (m_machine)
        m_machine->FormHide();
}

void ProgressDialog::machineStornoClick() {
    // A machine that is not shown has no transfer to cancel, so the dialog just closes.
    if (m_machine && m_machine->isShown())
        m_machine->btnStornoClick();
    else
        done(QDialog::Rejected);
}

void ProgressDialog::setStatus(const std::string& text) {
    Label1->setText(QString::fromStdString(text));
}

void ProgressDialog::setGauge(int value) {
    Gauge1->setValue(value);
}

void ProgressDialog::setCancelVisible(bool visible) {
    btnStorno->setVisible(visible);
}

void ProgressDialog::startPollTimer() {
    timerStart->start();
}

void ProgressDialog::stopPollTimer() {
    timerStart->stop();
}

void ProgressDialog::startSilenceTimer(int ms) {
    // Starting a running QTimer restarts it, so the time counts from the latest call.
    silenceTimer->start(ms);
}

void ProgressDialog::stopSilenceTimer() {
    silenceTimer->stop();
}

void ProgressDialog::startQuietTimer(int ms) {
    quietTimer->start(ms);
}

void ProgressDialog::stopQuietTimer() {
    quietTimer->stop();
}

void ProgressDialog::showWritingNotComplete() {
    Dialogs::showMessage(this, QMessageBox::Critical, QStringLiteral("Error"),
                         QStringLiteral("Writing not complete!"));
}

void ProgressDialog::reportFailure(const std::string& message) {
    if (m_showsFailures)
        reportError(this, message);
}

void ProgressDialog::closeDialog(TransferOutcome outcome) {
    // Must be set before done(), whose hiding would otherwise record Cancelled.
    m_outcome = outcome;
    // The Cancel result, as every ending of a transfer dialog has; hiding runs FormHide.
    done(QDialog::Rejected);
}

} // namespace tarnel
