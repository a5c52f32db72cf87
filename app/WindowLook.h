// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's fixed colours and the room between its controls, shared by the form and the
// command row: pale backgrounds with dark text whatever the desktop's palette.
#pragma once

#include <QColor>
#include <QPalette>
#include <QWidget>

namespace tarnel::look {

inline const QColor WindowColour(221, 255, 238);
inline const QColor PinkColour(255, 225, 230);
inline const QColor YellowColour(255, 255, 223);
inline const QColor BlueColour(223, 223, 255);
inline const QColor ButtonFace(239, 239, 239);

// Room between neighbouring controls and around a page's contents, in pixels of the user's font
// and scale; the controls themselves take the size their text needs.
constexpr int RowSpacing = 1;
constexpr int CaptionSpacing = 4;
constexpr int PageMargin = 4;
constexpr int ColumnGap = 10; // between the ringing columns

// Text on the fixed pale colours is dark whatever the desktop's palette (a dark one has light
// text); disabled text is a mid grey that still reads as disabled on every one of them.
inline const QColor TextColour(0, 0, 0);
inline const QColor DisabledTextColour(120, 120, 120);

inline void setTextColours(QPalette& p, QPalette::ColorRole role) {
    p.setColor(QPalette::Active, role, TextColour);
    p.setColor(QPalette::Inactive, role, TextColour);
    p.setColor(QPalette::Disabled, role, DisabledTextColour);
}

inline void setBackground(QWidget* w, const QColor& colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    setTextColours(p, QPalette::WindowText);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

} // namespace tarnel::look
