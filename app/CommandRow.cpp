// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandRow.h"

#include "app/PortCombo.h"
#include "app/WindowLook.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <array>

namespace tarnel {

using namespace look;

namespace {

constexpr qreal TransferButtonScale = 11.0 / 8.0; // "&Read" and "S&end" stand to the others as 11 point to 8

QPushButton* makeButton(const char* name, const QString& caption, const QString& hint, qreal scale,
                        const QColor& colour, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromUtf8(name));
    button->setToolTip(hint);
    // Bold in the user's font, scaled for the transfer buttons.
    QFont font = button->font();
    font.setBold(true);
    if (scale != 1.0) {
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

    // "Port:", the list, then the five buttons of one size, left to right.
    auto* row = new QHBoxLayout(this);
    m_row = row;
    row->setContentsMargins(6, 0, 6, 3);
    row->setSpacing(CaptionSpacing);
    row->addWidget(portLabel);
    // Where the window is narrower than the row, it scrolls: nothing in the row is squeezed, so a
    // larger window moves nothing.
    comboPort->setSizePolicy(QSizePolicy::Minimum, comboPort->sizePolicy().verticalPolicy());
    row->addWidget(comboPort);
    row->addSpacing(2 * fontMetrics().averageCharWidth());
    m_toolsAt = row->count();
    row->addWidget(btnOpenBackup);
    row->addSpacing(2 * fontMetrics().averageCharWidth());
    const std::array<QPushButton*, 5> buttons = {btnVycistit, btnUlozit, btnOtvorit, btnNacitat, btnOdoslat};
    QSize size;
    for (QPushButton* b : buttons)
        size = size.expandedTo(b->sizeHint());
    for (QPushButton* b : buttons) {
        b->setFixedSize(size);
        row->addSpacing(2);
        row->addWidget(b);
    }
    row->addSpacing(CaptionSpacing);
    chkVerify->setSizePolicy(QSizePolicy::Minimum, chkVerify->sizePolicy().verticalPolicy());
    row->addWidget(chkVerify);
    row->addStretch(1);
}

void CommandRow::addTools(QToolButton* more) {
    btnMore = more;
    more->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_row->insertWidget(m_toolsAt, more);
}

std::vector<QWidget*> CommandRow::tabChain() const {
    return {comboPort, btnVycistit, btnUlozit, btnOtvorit, btnNacitat, btnOdoslat};
}

} // namespace tarnel
