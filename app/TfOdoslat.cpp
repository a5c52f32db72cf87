// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TfOdoslat.h"

#include <QHideEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>

namespace tarnel {

// Routes the timer, the cancel button and the dialog's own showing and hiding to the base class's
// machine functions, so that the transfer's logic stays out of the dialog.
TfOdoslat::TfOdoslat(QWidget* parent) : ProgressDialog(tr("Send data to dialer"), parent) {
    setObjectName(QStringLiteral("fOdoslat"));
    connect(timerStart, &QTimer::timeout, this, &TfOdoslat::timerStartTimer);
    connect(btnStorno, &QPushButton::clicked, this, &TfOdoslat::btnStornoClick);
    FormCreate();
}

void TfOdoslat::FormCreate() {
    Gauge1->setValue(0);
}

void TfOdoslat::showEvent(QShowEvent* event) {
    ProgressDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TfOdoslat::hideEvent(QHideEvent* event) {
    ProgressDialog::hideEvent(event);
    // Minimising the window can send a spontaneous hide event; without this test it would reach
    // the machine as if the dialog had closed.
    if (!event->spontaneous())
        FormHide();
}

void TfOdoslat::FormShow() {
    machineFormShow();
}

void TfOdoslat::timerStartTimer() {
    machineTimerStartTimer();
}

void TfOdoslat::FormHide() {
    machineFormHide();
}

void TfOdoslat::btnStornoClick() {
    machineStornoClick();
}

} // namespace tarnel
