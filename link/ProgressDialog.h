// The look shared by the two transfer dialogs: a status text, a progress gauge and a Cancel button
// in a small fixed dialog without title-bar buttons, centred on the main window, with the poll timer.
#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace tarnel {

class ProgressDialog : public QDialog {
    Q_OBJECT
public:
    QLabel* Label1 = nullptr;
    QProgressBar* Gauge1 = nullptr;
    QPushButton* btnStorno = nullptr;
    QTimer* timerStart = nullptr;

    // Escape and the window manager's close close the dialog only while "Cancel" can be pressed.
    void reject() override;

protected:
    ProgressDialog(const QString& caption, int pollIntervalMs, QWidget* parent);
    void closeEvent(QCloseEvent* event) override;
};

} // namespace tarnel
