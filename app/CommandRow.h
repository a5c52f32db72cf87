// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's command row under the settings: "Port:" and the port list, the installer's
// "More..." tools and "Open backup...", the five command buttons of one size, and "Verify after
// sending". One line where the window is wide enough, else two (the buttons under the port), so
// every command stays on the screen. The window connects the buttons to its handlers.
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

    // One line; the narrowest is two lines.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    // True while the buttons stand on a line of their own.
    bool isWrapped() const { return m_wrapped; }
    // Puts the two groups in their places for the row's width (done on every resize).
    void place();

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

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    int gap() const;

    QWidget* m_port = nullptr;     // "Port:", the list, "More...", "Open backup..."
    QWidget* m_commands = nullptr; // the five buttons and "Verify after sending"
    QHBoxLayout* m_portLine = nullptr;
    int m_toolsAt = 0; // where addTools puts its button
    bool m_wrapped = false;
};

} // namespace tarnel
