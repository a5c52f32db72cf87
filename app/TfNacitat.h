// SPDX-License-Identifier: GPL-3.0-or-later
// The read-progress dialog shown modally while the read transfer runs; created once at start-up.
// Its handlers forward to the read transfer set with setMachine().
#pragma once

#include "app/ProgressDialog.h"
#include "link/ReadTransfer.h"

namespace tarnel {

class TfNacitat : public ProgressDialog {
    Q_OBJECT
public:
    explicit TfNacitat(QWidget* parent = nullptr);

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
