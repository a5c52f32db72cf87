// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/PortCombo.h"

#include "app/MessageBoxes.h"
#include "link/PortList.h"
#include "link/PortStore.h"

#include <QAbstractItemView>
#include <QFileInfo>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>
#include <optional>
#include <string_view>

namespace tarnel {

namespace {
constexpr int PortNameRole = Qt::UserRole;
constexpr int OtherEntryRole = Qt::UserRole + 1;
} // namespace

PortCombo::PortCombo(QWidget* parent) : QComboBox(parent) {
    connect(this, &QComboBox::activated, this, &PortCombo::stepped);
    connect(this, &PortCombo::aboutToShowPopup, this, &PortCombo::refreshPortList);
    connect(this, &PortCombo::chosen, this, &PortCombo::portChosen);
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    setMinimumContentsLength(static_cast<int>(std::string_view(DemoPortName).size()));
}

void PortCombo::selectRemembered() {
    const std::optional<StoredPort> stored = PortStore::read();
    // A path typed under "Other..." in an earlier run stands in the list again while it exists.
    if (stored && stored->COM.starts_with('/') && QFileInfo::exists(QString::fromStdString(stored->COM)) &&
        !m_typedPorts.contains(QString::fromStdString(stored->COM)))
        m_typedPorts << QString::fromStdString(stored->COM);
    const std::vector<PortInfo> ports = fillPortList();
    std::vector<std::string> names;
    for (int i = 0; i < count(); ++i)
        names.push_back(portName(i).toStdString());
    int index =
        stored && !stored->COM.empty() ? rememberedPortIndex(names, stored) : preferredPortIndex(ports);
    if (index < 0 && count() > 0)
        index = 0;
    setCurrentIndex(index);
    m_chosenPort = currentPortName();
}

void PortCombo::showPopup() {
    emit aboutToShowPopup();
    QComboBox::showPopup();
}

void PortCombo::hidePopup() {
    // QComboBox closes its list first and then raises activated for the entry picked in it; a list
    // closed without a pick (Escape, a click outside) raises nothing.
    m_closingOnChoice = true;
    QComboBox::hidePopup();
    QMetaObject::invokeMethod(
        this, [this] { m_closingOnChoice = false; }, Qt::QueuedConnection);
}

void PortCombo::stepped(int index) {
    if (m_closingOnChoice) {
        m_closingOnChoice = false;
        m_pending = false;
        emit chosen(index, true);
        return;
    }
    m_pending = true; // an arrow key or the wheel on the closed list
}

void PortCombo::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_pending) {
        m_pending = false;
        emit chosen(currentIndex(), true);
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void PortCombo::focusOutEvent(QFocusEvent* event) {
    // The open list takes the focus, and another window may: the focus is still on the list then.
    if (m_pending && event->reason() != Qt::PopupFocusReason &&
        event->reason() != Qt::ActiveWindowFocusReason) {
        m_pending = false;
        emit chosen(currentIndex(), false);
    }
    QComboBox::focusOutEvent(event);
}

QString PortCombo::entryText(const PortInfo& port) {
    // What the port list knows of a port, in the user's language where it is its own words (a
    // device's own name stays as the device gives it).
    static const QRegularExpression usb(QStringLiteral("^USB serial \\((.*)\\)$"));
    const QString description = QString::fromStdString(port.description);
    QString shown = description;
    if (const QRegularExpressionMatch m = usb.match(description); m.hasMatch())
        shown = tr("USB serial (%1)").arg(m.captured(1));
    else if (description == QLatin1String("USB serial"))
        shown = tr("USB serial");
    else if (description == QLatin1String("Bluetooth serial"))
        shown = tr("Bluetooth serial");
    else if (description == QLatin1String("built-in serial port"))
        shown = tr("built-in serial port");
    const QString name = QString::fromStdString(port.name);
    return shown.isEmpty() ? name : name + QStringLiteral(" - ") + shown;
}

std::vector<PortInfo> PortCombo::fillPortList() {
    const QSignalBlocker blocker(this);
    clear();
    const std::vector<PortInfo> ports = systemPorts();
    for (const PortInfo& port : ports)
        addItem(entryText(port), QString::fromStdString(port.name));
    // The demo dialer under its name in the user's language; its data is the name that opens it.
    addItem(tr(DemoPortName), QString::fromUtf8(DemoPortName));
    for (const QString& path : m_typedPorts)
        addItem(path, path);
    addItem(tr("Other..."), QString());
    setItemData(count() - 1, true, OtherEntryRole);
    fitPortList();
    return ports;
}

void PortCombo::fitPortList() {
    // Wide enough for the demo dialer's entry at least (the row's layout gives it the room its
    // entries need); the open list always shows every entry whole.
    const QFontMetrics metrics = fontMetrics();
    const int demo = metrics.horizontalAdvance(tr(DemoPortName));
    int longest = demo;
    for (int i = 0; i < count(); ++i)
        longest = std::max(longest, metrics.horizontalAdvance(itemText(i)));
    QStyleOptionComboBox option;
    option.initFrom(this);
    auto outer = [&](int textWidth) {
        return style()
            ->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(textWidth, metrics.height()), this)
            .width();
    };
    setMinimumWidth(outer(demo));
    const int listWidth = longest + 4 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth) +
                          style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    view()->setMinimumWidth(std::max(listWidth, width()));
}

void PortCombo::refreshPortList() {
    // Adapters come and go while the program runs: the list is read again, keeping the choice.
    const QString chosen = currentPortName();
    const std::vector<PortInfo> ports = fillPortList();
    const QSignalBlocker blocker(this);
    const int index = findData(chosen, PortNameRole);
    setCurrentIndex(index >= 0 && !isOtherEntry(index) ? index : std::max(0, preferredPortIndex(ports)));
}

QString PortCombo::portName(int index) const {
    const QVariant name = itemData(index, PortNameRole);
    return name.isValid() ? name.toString() : itemText(index);
}

QString PortCombo::currentPortName() const {
    return portName(currentIndex());
}

bool PortCombo::isOtherEntry(int index) const {
    return itemData(index, OtherEntryRole).toBool();
}

void PortCombo::selectPort(const QString& name) {
    const QSignalBlocker blocker(this);
    const int index = findData(name, PortNameRole);
    setCurrentIndex(index >= 0 ? index : 0);
}

void PortCombo::portChosen(int index, bool fromList) {
    if (isOtherEntry(index)) {
        // Only a deliberate pick asks for a path; stepping past the entry goes back.
        std::optional<QString> path;
        if (fromList)
            path = MessageBoxes::current().askText(window(), tr("Other port"),
                                                   tr("Device path (for example /dev/ttyUSB0):"), QString());
        const QString device = path ? path->trimmed() : QString();
        if (device.isEmpty()) {
            selectPort(m_chosenPort);
            return;
        }
        if (findData(device, PortNameRole) < 0) {
            m_typedPorts << device;
            const QSignalBlocker blocker(this);
            insertItem(count() - 1, device, device);
            fitPortList();
        }
        selectPort(device);
    }
    m_chosenPort = currentPortName();
    emit portChanged();
}

} // namespace tarnel
