// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TfNacitat.h"

#include <QHideEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>

namespace tarnel {

// Connects the base dialog's timer and cancel button to slots that forward to the base's machine
// functions, and turns program-made show and hide events into the same kind of call.
TfNacitat::TfNacitat(QWidget* parent) : ProgressDialog(tr("Read data from dialer"), parent) {
    setObjectName(QStringLiteral("fNacitat"));
    connect(timerStart, &QTimer::timeout, this, &TfNacitat::timerStartTimer);
    connect(btnStorno, &QPushButton::clicked, this, &TfNacitat::btnStornoClick);
    FormCreate();
}

void TfNacitat::FormCreate() {
    Gauge1->setValue(0);
}

void TfNacitat::showEvent(QShowEvent* event) {
    ProgressDialog::showEvent(event);
    // A spontaneous event comes from the window system, as when a minimised window is restored,
    // and must not count as a new start.
    if (!event->spontaneous())
        FormShow();
}

void TfNacitat::hideEvent(QHideEvent* event) {
    ProgressDialog::hideEvent(event);
    if (!event->spontaneous())
        FormHide();
}

void TfNacitat::FormShow() {
    machineFormShow();
}

void TfNacitat::timerStartTimer() {
    machineTimerStartTimer();
}

void TfNacitat::FormHide() {
    machineFormHide();
}

void TfNacitat::btnStornoClick() {
    machineStornoClick();
}

} // namespace tarnel
