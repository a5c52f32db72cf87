// SPDX-License-Identifier: GPL-3.0-or-later
// Keys pressed in the next modal dialog that opens, as a user presses them in a real message box or
// dialog (no test double in between): the key goes to the widget the dialog gave the focus.
// Header-only, for the widget tests (they link Qt Widgets).
#pragma once

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QtTest>

namespace tarnel::test {

// Waits (from the event loop, while a box runs) for a modal dialog other than the transfer
// dialogs named in SKIP, then presses KEY in it; TITLE gets the dialog's title. The returned timer
// stops itself; it is the caller's to delete (or let go with the test).
inline QTimer* pressInNextModal(Qt::Key key, QString* title = nullptr, QStringList skip = {}) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, key, title, skip] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || skip.contains(modal->objectName()))
            return;
        timer->stop();
        if (title)
            *title = modal->windowTitle();
        QWidget* target = modal->focusWidget() ? modal->focusWidget() : modal;
        QTest::keyClick(target, key);
    });
    timer->start(20);
    return timer;
}

} // namespace tarnel::test
