// SPDX-License-Identifier: GPL-3.0-or-later
// The send-progress dialog shown modally while the write transfer runs; created once at start-up.
// Its handlers forward to the write transfer set with setMachine().
#pragma once

#include "app/ProgressDialog.h"
#include "link/WriteTransfer.h"

namespace tarnel {

class TfOdoslat : public ProgressDialog {
    Q_OBJECT
public:
    explicit TfOdoslat(QWidget* parent = nullptr);

    // Handlers.
    void FormCreate();
    void FormShow();
    void timerStartTimer();
    void FormHide();
    void btnStornoClick();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
};

} // namespace tarnel
