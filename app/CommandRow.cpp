// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandRow.h"

#include "app/PortCombo.h"
#include "app/WindowLook.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <QResizeEvent>

#include <algorithm>
#include <array>

namespace tarnel {

using namespace look;

namespace {

constexpr qreal TransferButtonScale = 11.0 / 8.0; // "&Read" and "S&end" stand to the others as 11 point to 8

// The bold, scaled font is set before the button is returned, because the constructor measures the
// size hints of all five buttons next. The parent is temporary: the constructor then moves each
// button into the command group.
QPushButton* makeButton(const char* name, const QString& caption, const QString& hint, qreal scale,
                        const QColor& colour, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromUtf8(name));
    button->setToolTip(hint);
    // Bold in the user's font, scaled for the transfer buttons.
    QFont font = button->font();
    font.setBold(true);
    if (scale != 1.0) {
        // A font set in pixels reports a point size of -1, so its pixel size is scaled and rounded
        // instead. A 10 point font becomes 13.75 point, a 13 pixel one (17.875) 18 pixels.
        if (font.pointSizeF() > 0)
            font.setPointSizeF(font.pointSizeF() * scale);
        else
            font.setPixelSize(qRound(font.pixelSize() * scale));
    }
    button->setFont(font);
    // The caption colours are chosen for a light button face: keep one under a dark palette too.
    QPalette p = button->palette();
    p.setColor(QPalette::ButtonText, colour);
    p.setColor(QPalette::Button, ButtonFace);
    button->setPalette(p);
    return button;
}

} // namespace

CommandRow::CommandRow(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("commandRow"));
    portLabel = new QLabel(tr("Port:"), this);
    portLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    comboPort = new PortCombo(this);
    comboPort->setObjectName(QStringLiteral("comboPort"));
    comboPort->setEditable(false);
    comboPort->setToolTip(tr("Port, used for connecting GSM dialer programming cable"));
    comboPort->setAccessibleName(tr("Port"));
    portLabel->setBuddy(comboPort);

    btnVycistit = makeButton("btnVycistit", tr("C&lear"), tr("Clear programming form (Alt+L)"), 1.0,
                             QColor(0, 128, 128), this);
    btnUlozit =
        makeButton("btnUlozit", tr("&Save"), tr("Saves the configuration data to the hard drive (Alt+S)"),
                   1.0, QColor(58, 110, 165), this);
    btnOtvorit = makeButton("btnOtvorit", tr("&Open"),
                            tr("Load saved configuration data from the hard drive to the form (Alt+O)"), 1.0,
                            QColor(0, 128, 255), this);
    btnNacitat = makeButton("btnNacitat", tr("&Read"), tr("Read configuration data from dialer (Alt + R)"),
                            TransferButtonScale, QColor(175, 105, 1), this);
    btnOdoslat =
        makeButton("btnOdoslat", tr("S&end"), tr("Sends configuration data to the GSM dialer (Alt+E)"),
                   TransferButtonScale, QColor(255, 0, 128), this);

    // Verify beside Send, the backups beside the installer's tools.
    chkVerify = new QCheckBox(tr("&Verify after sending"), this);
    chkVerify->setObjectName(QStringLiteral("chkVerify"));
    chkVerify->setToolTip(tr("After sending, read the dialer back and compare what it holds"));
    btnOpenBackup = new QPushButton(tr("Open bac&kup..."), this);
    btnOpenBackup->setObjectName(QStringLiteral("btnOpenBackup"));
    btnOpenBackup->setToolTip(tr("Open a configuration sent to or read from the dialer earlier"));
    btnOpenBackup->setAutoDefault(false);

    // "Port:", the list and the tools in one group, the five buttons of one size and the verify
    // choice in the other, left to right. Nothing in a group is squeezed, so a larger window moves
    // nothing; a narrower one puts the second group under the first.
    m_port = new QWidget(this);
    m_port->setObjectName(QStringLiteral("portGroup"));
    m_commands = new QWidget(this);
    m_commands->setObjectName(QStringLiteral("commandGroup"));
    for (QWidget* w : {static_cast<QWidget*>(portLabel), static_cast<QWidget*>(comboPort),
                       static_cast<QWidget*>(btnOpenBackup)})
        w->setParent(m_port);
    auto* port = new QHBoxLayout(m_port);
    m_portLine = port;
    port->setContentsMargins(0, 0, 0, 0);
    port->setSpacing(CaptionSpacing);
    port->addWidget(portLabel);
    // Minimum makes the size hint the least width the layout gives the list, so a long port entry
    // is not squeezed.
    comboPort->setSizePolicy(QSizePolicy::Minimum, comboPort->sizePolicy().verticalPolicy());
    port->addWidget(comboPort);
    port->addSpacing(gap());
    // Spacers count as items: label 0, list 1, spacing 2, so this is 3, the place "Open backup..."
    // takes next. Read it before that button is added, or addTools would insert behind it.
    m_toolsAt = port->count();
    port->addWidget(btnOpenBackup);

    auto* commands = new QHBoxLayout(m_commands);
    commands->setContentsMargins(0, 0, 0, 0);
    commands->setSpacing(CaptionSpacing);
    const std::array<QPushButton*, 5> buttons = {btnVycistit, btnUlozit, btnOtvorit, btnNacitat, btnOdoslat};
    QSize size;
    // A default QSize is -1 by -1, so the first hint replaces it. Width and height grow
    // separately: hints of 90x25 and 80x32 give 90x32.
    for (QPushButton* b : buttons)
        size = size.expandedTo(b->sizeHint());
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        QPushButton* b = buttons[i];
        b->setParent(m_commands);
        b->setFixedSize(size);
        // Comes on top of the layout's own spacing, so the buttons stand CaptionSpacing + 2 pixels
        // apart.
        if (i > 0)
            commands->addSpacing(2);
        commands->addWidget(b);
    }
    commands->addSpacing(CaptionSpacing);
    chkVerify->setParent(m_commands);
    chkVerify->setSizePolicy(QSizePolicy::Minimum, chkVerify->sizePolicy().verticalPolicy());
    commands->addWidget(chkVerify);
    // Preferred lets the window make the row narrower than its one-line hint, which is what brings
    // on the second line.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

namespace {
// In pixels. The size hints and place() add up the same margins, so a new margin or gap has to go
// into all of them, or a group is cut off.
constexpr int SideMargin = 6;
constexpr int TopMargin = 3;
constexpr int BottomMargin = 3;
constexpr int LineSpacing = 3;
} // namespace

int CommandRow::gap() const {
    return 2 * fontMetrics().averageCharWidth();
}

// The width here is also the limit at which the row wraps. With groups of 300x24 and 500x30 and a
// gap of 14, the hint is 6 + 300 + 14 + 500 + 6 = 826 wide and 3 + 30 + 3 = 36 high.
QSize CommandRow::sizeHint() const {
    const QSize a = m_port->sizeHint(), b = m_commands->sizeHint();
    return {SideMargin + a.width() + gap() + b.width() + SideMargin,
            TopMargin + std::max(a.height(), b.height()) + BottomMargin};
}

// With the same groups: 6 + 500 + 6 = 512 wide and 3 + 24 + 3 + 30 + 3 = 63 high.
QSize CommandRow::minimumSizeHint() const {
    const QSize a = m_port->sizeHint(), b = m_commands->sizeHint();
    return {SideMargin + std::max(a.width(), b.width()) + SideMargin,
            TopMargin + a.height() + LineSpacing + b.height() + BottomMargin};
}

// Must split at the same width as place(): at 826 both take one line, at 825 both take two.
// Otherwise the parent would reserve a height that does not fit the lines.
int CommandRow::heightForWidth(int width) const {
    return width >= sizeHint().width() ? sizeHint().height() : minimumSizeHint().height();
}

void CommandRow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

bool CommandRow::event(QEvent* event) {
    // A group's content changed (a longer port entry): its place again.
    if (event->type() == QEvent::LayoutRequest)
        place();
    return QWidget::event(event);
}

void CommandRow::place() {
    if (!m_port || !m_commands)
        return; // still being built
    const QSize a = m_port->sizeHint(), b = m_commands->sizeHint();
    const bool wrapped = width() < sizeHint().width();
    if (wrapped) {
        m_port->setGeometry(SideMargin, TopMargin, a.width(), a.height());
        m_commands->setGeometry(SideMargin, TopMargin + a.height() + LineSpacing, b.width(), b.height());
    } else {
        // Centres the lower group on the higher one: heights of 24 and 30 put the first at 3 + 3 =
        // 6 and the second at 3.
        const int h = std::max(a.height(), b.height());
        m_port->setGeometry(SideMargin, TopMargin + (h - a.height()) / 2, a.width(), a.height());
        m_commands->setGeometry(SideMargin + a.width() + gap(), TopMargin + (h - b.height()) / 2, b.width(),
                                b.height());
    }
    // updateGeometry makes the parent layout ask for the height again, which can come back here as
    // a resize. Asking only when the number of lines changes keeps that from going round in
    // circles.
    if (wrapped != m_wrapped) {
        m_wrapped = wrapped;
        updateGeometry();
    }
}

// The button must not be null. It is kept in btnMore so that tabChain lists it, and the row's hint
// has grown, so the parent layout is told.
void CommandRow::addTools(QToolButton* more) {
    btnMore = more;
    more->setParent(m_port);
    more->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_portLine->insertWidget(m_toolsAt, more);
    updateGeometry();
}

// This order is written by hand, apart from the layouts: a control moved in the row must be moved
// here too.
std::vector<QWidget*> CommandRow::tabChain() const {
    // Left to right as the row shows them.
    std::vector<QWidget*> chain{comboPort};
    if (btnMore)
        chain.push_back(btnMore);
    for (QWidget* w : {static_cast<QWidget*>(btnOpenBackup), static_cast<QWidget*>(btnVycistit),
                       static_cast<QWidget*>(btnUlozit), static_cast<QWidget*>(btnOtvorit),
                       static_cast<QWidget*>(btnNacitat), static_cast<QWidget*>(btnOdoslat),
                       static_cast<QWidget*>(chkVerify)})
        chain.push_back(w);
    return chain;
}

} // namespace tarnel
