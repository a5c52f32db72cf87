// The port list of the main window: read again each time it opens, and a choice made only when the
// list closes on an entry, Enter is pressed, or the focus leaves it changed, so that stepping
// through the closed list with the arrow keys or the wheel opens no port on the way.
#pragma once

#include <QComboBox>

namespace tarnel {

class PortCombo : public QComboBox {
    Q_OBJECT
public:
    explicit PortCombo(QWidget* parent = nullptr);

    void showPopup() override;
    void hidePopup() override;

signals:
    // Just before the list opens: the time to read the ports again.
    void aboutToShowPopup();
    // A choice was made. fromList: picked in the open list or confirmed with Enter; false when the
    // focus left the list after the arrow keys (or the wheel) had changed it.
    void chosen(int index, bool fromList);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void stepped(int index);
    bool m_closingOnChoice = false;
    bool m_pending = false; // changed by a step, not yet chosen
};

} // namespace tarnel
