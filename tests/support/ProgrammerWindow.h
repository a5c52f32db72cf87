// SPDX-License-Identifier: GPL-3.0-or-later
// The main window for widget tests: given its two transfer dialogs as the start-up gives them, and
// a button press whose modal transfer is closed when it does not end by itself. Header-only, so
// that only the widget tests, which link tarnel_ui, need the window.
#pragma once

#include "app/ProgressDialog.h"
#include "app/TfHlavny.h"
#include "app/TfNacitat.h"
#include "app/TfOdoslat.h"

#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace tarnel::test {

// Gives WINDOW its Send and Read dialogs (owned by it) and shows it.
inline void showWithTransferDialogs(TfHlavny& window) {
    window.fOdoslat = new TfOdoslat(&window);
    window.fNacitat = new TfNacitat(&window);
    window.show();
}

// Clicks BUTTON, whose handler may run a modal transfer dialog; a dialog still open after GUARDMS
// is rejected so the test goes on instead of hanging. True when that was needed.
inline bool pressGuarded(TfHlavny& window, QPushButton* button, int guardMs = 30000) {
    bool guarded = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        guarded = true;
        for (ProgressDialog* d :
             {static_cast<ProgressDialog*>(window.fOdoslat), static_cast<ProgressDialog*>(window.fNacitat)})
            if (d->isVisible())
                d->done(QDialog::Rejected);
    });
    guard.start(guardMs);
    QTest::mouseClick(button, Qt::LeftButton);
    return guarded;
}

} // namespace tarnel::test
