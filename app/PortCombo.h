// SPDX-License-Identifier: GPL-3.0-or-later
// The port list of the main window: the system's ports (read again each time the list opens), the
// demo dialer, the paths typed under "Other...", then "Other..." itself. An entry shows what the
// system knows of the port; its data is the bare name that is opened and stored. A choice is made
// only when the list closes on an entry, Enter is pressed, or the focus leaves it changed, so that
// stepping through the closed list with the arrow keys or the wheel opens no port on the way.
#pragma once

#include "link/PortChoice.h"

#include <QComboBox>
#include <QStringList>

#include <vector>

namespace tarnel {

class PortCombo : public QComboBox {
    Q_OBJECT
public:
    explicit PortCombo(QWidget* parent = nullptr);

    // Fills the list and selects the remembered port, or with nothing remembered a USB adapter.
    // Neither opens the port nor stores anything.
    void selectRemembered();

    // The bare name of the chosen port ("ttyUSB0", a path, the demo dialer).
    QString currentPortName() const;

    void showPopup() override;
    void hidePopup() override;

signals:
    // Just before the list opens: the time to read the ports again.
    void aboutToShowPopup();
    // A choice was made. fromList: picked in the open list or confirmed with Enter; false when the
    // focus left the list after the arrow keys (or the wheel) had changed it.
    void chosen(int index, bool fromList);
    // The port chosen is to be opened and remembered (comboPortChange); "Other..." has asked its path.
    void portChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    static QString entryText(const PortInfo& port);
    void stepped(int index);
    std::vector<PortInfo> fillPortList();
    void refreshPortList();
    void fitPortList();
    QString portName(int index) const;
    bool isOtherEntry(int index) const;
    void selectPort(const QString& name);
    void portChosen(int index, bool fromList);

    bool m_closingOnChoice = false;
    bool m_pending = false;   // changed by a step, not yet chosen
    QStringList m_typedPorts; // paths given under "Other...", kept for the run
    QString m_chosenPort;     // the last choice, where a cancelled "Other..." goes back to
};

} // namespace tarnel
