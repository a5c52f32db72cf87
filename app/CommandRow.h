// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's command row under the settings: "Port:" and the port list, the installer's
// "More..." tools and "Open backup...", the five command buttons of one size, and "Verify after
// sending". The window connects the buttons to its handlers.
#pragma once

#include <QWidget>

#include <vector>

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QToolButton;

namespace tarnel {

class PortCombo;

class CommandRow : public QWidget {
    Q_OBJECT
public:
    explicit CommandRow(QWidget* parent);

    // Puts the installer's tools button in its place, between the port list and "Open backup...".
    void addTools(QToolButton* more);

    // The row's controls in Tab order.
    std::vector<QWidget*> tabChain() const;

    QLabel* portLabel = nullptr;
    PortCombo* comboPort = nullptr;
    QToolButton* btnMore = nullptr;
    QPushButton* btnOpenBackup = nullptr; // "Open backup...": the backups folder in the open dialog
    QPushButton* btnVycistit = nullptr;
    QPushButton* btnUlozit = nullptr;
    QPushButton* btnOtvorit = nullptr;
    QPushButton* btnNacitat = nullptr;
    QPushButton* btnOdoslat = nullptr;
    QCheckBox* chkVerify = nullptr; // "Verify after sending"

private:
    QHBoxLayout* m_row = nullptr;
    int m_toolsAt = 0; // where addTools puts its button
};

} // namespace tarnel
