// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ProgressDialog.h"

#include "app/MessageBoxes.h"
#include "link/TransferMachine.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace tarnel {

namespace {

// On X11 the dialog draws its own caption: window managers such as openbox put minimize and
// maximize buttons on every framed window whatever its hints say. Elsewhere a dialog frame with a
// title and no buttons.
// The status texts the transfer machines show (TransferMachine, ReadTransfer, WriteTransfer): the
// status line is as wide as the widest, so the dialog never changes size during a transfer.
const char* const StatusTexts[] = {"Waiting for answer...", "Reading data from dialer...",
                                   "Sending data to dialer..."};

// A status text of a transfer machine in the user's language.
QString statusText(const char* text) {
    return QCoreApplication::translate("tarnel::TransferMachine", text);
}

bool ownCaption() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

Qt::WindowFlags dialogFlags() {
    return ownCaption() ? Qt::Dialog | Qt::FramelessWindowHint
                        : Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
}

// The drawn caption: the window's title on the selection colour; dragging it moves the dialog.
class CaptionBar : public QLabel {
public:
    explicit CaptionBar(QWidget* parent) : QLabel(parent) {
        setObjectName(QStringLiteral("caption"));
        setAutoFillBackground(true);
        setBackgroundRole(QPalette::Highlight);
        setForegroundRole(QPalette::HighlightedText);
        QFont f = font();
        f.setBold(true);
        setFont(f);
        setContentsMargins(4, 2, 4, 2);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && window()->windowHandle())
            window()->windowHandle()->startSystemMove();
        QLabel::mousePressEvent(event);
    }
};

} // namespace

ProgressDialog::ProgressDialog(const QString& caption, QWidget* parent) : QDialog(parent, dialogFlags()) {
    setWindowTitle(caption);
    setModal(true);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));

    Gauge1 = new QProgressBar(this);
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    Gauge1->setAccessibleName(tr("Transfer progress"));
    Gauge1->setMinimumSize(225, 20);
    Gauge1->setMinimum(0);
    Gauge1->setValue(0);
    Gauge1->setTextVisible(true);
    Gauge1->setAlignment(Qt::AlignCenter);
    // A navy bar on white, its percentage dark on the white and light on the navy, whatever the
    // desktop's palette (a dark one has light text, which would vanish on the white).
    QPalette p = Gauge1->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Highlight, QColor(0, 0, 128));
        p.setColor(group, QPalette::Base, Qt::white);
        p.setColor(group, QPalette::Window, Qt::white);
        p.setColor(group, QPalette::Text, Qt::black);
        p.setColor(group, QPalette::WindowText, Qt::black);
        p.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    Gauge1->setPalette(p);

    btnStorno = new QPushButton(tr("Cancel"), this);
    btnStorno->setObjectName(QStringLiteral("btnStorno"));
    btnStorno->setAutoDefault(false);
    // The dialog keeps its size when Cancel goes away during the transfer.
    QSizePolicy keep = btnStorno->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    btnStorno->setSizePolicy(keep);

    // Status, gauge and Cancel under one another, each with the room its text needs; the dialog
    // takes the size of its content and cannot be resized (nor maximized).
    auto* outer = new QVBoxLayout(this);
    outer->setSizeConstraint(QLayout::SetFixedSize);
    auto* layout = new QVBoxLayout;
    layout->setContentsMargins(8, 5, 8, 3);
    layout->setSpacing(2);
    layout->addWidget(Label1);
    layout->addWidget(Gauge1);
    layout->addWidget(btnStorno, 0, Qt::AlignHCenter);
    if (ownCaption()) {
        // A frame around a caption strip and the contents.
        auto* frame = new QFrame(this);
        frame->setObjectName(QStringLiteral("frame"));
        frame->setFrameStyle(QFrame::Box | QFrame::Plain);
        auto* framed = new QVBoxLayout(frame);
        framed->setContentsMargins(1, 1, 1, 1);
        framed->setSpacing(0);
        auto* bar = new CaptionBar(frame);
        bar->setText(caption);
        connect(this, &QWidget::windowTitleChanged, bar, &QLabel::setText);
        framed->addWidget(bar);
        framed->addLayout(layout);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->addWidget(frame);
    } else {
        outer->setContentsMargins(0, 0, 0, 0);
        outer->addLayout(layout);
    }
    int statusWidth = 0;
    for (const char* text : StatusTexts)
        statusWidth = std::max(statusWidth, Label1->fontMetrics().horizontalAdvance(statusText(text)));
    Label1->setMinimumSize(statusWidth + 2, Label1->fontMetrics().height());
    outer->activate(); // the fixed size from the start, not only once shown

    timerStart = new QTimer(this);
    timerStart->setObjectName(QStringLiteral("timerStart"));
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

void ProgressDialog::setMachine(TransferMachine* machine) {
    m_machine = machine;
    if (!machine)
        return;
    Gauge1->setMaximum(machine->gaugeMax());
    timerStart->setInterval(machine->pollIntervalMs());
}

void ProgressDialog::setVisible(bool visible) {
    if (visible) {
        // Centred on the main window at every show, before the window system places it: a window
        // manager that places a frameless dialog itself puts it in a corner of the screen.
        if (QWidget* main = parentWidget() ? parentWidget()->window() : nullptr) {
            QRect frame(QPoint(), size());
            frame.moveCenter(main->frameGeometry().center());
            move(frame.topLeft());
        }
    }
    QDialog::setVisible(visible);
}

void ProgressDialog::reject() {
    if (btnStorno->isVisibleTo(this))
        machineStornoClick();
}

void ProgressDialog::changeEvent(QEvent* event) {
    // A transfer dialog is never minimized (a window manager may offer it anyway): it comes back at
    // once, and so does the main window a window manager minimized with it.
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized)) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (QWidget* main = parentWidget() ? parentWidget()->window() : nullptr;
                    main && main->isMinimized())
                    main->showNormal();
                if (isVisible()) {
                    setWindowState(windowState() & ~Qt::WindowMinimized);
                    showNormal();
                    raise();
                    activateWindow();
                }
            },
            Qt::QueuedConnection);
    }
    QDialog::changeEvent(event);
}

void ProgressDialog::closeEvent(QCloseEvent* event) {
    event->ignore();
    reject();
}

void ProgressDialog::machineFormShow() {
    m_outcome.reset();
    Label1->setToolTip(QString());
    if (m_machine)
        m_machine->FormShow(*this);
}

void ProgressDialog::machineTimerStartTimer() {
    if (m_machine)
        m_machine->timerStartTimer();
}

void ProgressDialog::machineFormHide() {
    if (!m_outcome)
        m_outcome = TransferOutcome::Cancelled;
    if (m_machine)
        m_machine->FormHide();
}

void ProgressDialog::machineStornoClick() {
    if (m_machine && m_machine->isShown())
        m_machine->btnStornoClick();
    else
        done(QDialog::Rejected);
}

void ProgressDialog::setStatus(const std::string& text) {
    Label1->setText(statusText(text.c_str()));
}

void ProgressDialog::setGaugeMax(int max) {
    Gauge1->setMaximum(max);
}

void ProgressDialog::setGauge(int value) {
    Gauge1->setValue(value);
}

void ProgressDialog::setCancelVisible(bool visible) {
    btnStorno->setVisible(visible);
}

void ProgressDialog::startPollTimer(int intervalMs) {
    timerStart->start(intervalMs);
}

void ProgressDialog::stopPollTimer() {
    timerStart->stop();
}

void ProgressDialog::startSilenceTimer(int ms) {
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

void ProgressDialog::showNotice(const std::string& text) {
    Label1->setToolTip(statusText(text.c_str()));
}

void ProgressDialog::showWritingNotComplete() {
    showMessage(this, QMessageBox::Critical, tr("Error"), tr("Writing not complete!"));
}

void ProgressDialog::reportFailure(const std::string& message) {
    if (m_showsFailures)
        reportError(this, message);
}

void ProgressDialog::closeDialog(TransferOutcome outcome) {
    m_outcome = outcome;
    // The Cancel result, as every ending of a transfer dialog has; hiding runs FormHide.
    done(QDialog::Rejected);
}

} // namespace tarnel
