// SPDX-License-Identifier: GPL-3.0-or-later
// The settings part of the main window: the four group boxes, their page controls and every
// setting's control with its label and captions, built from the settings inventory. A view of the
// settings form: typing goes into Settings::setText, and refresh shows what the model holds.
#pragma once

#include "form/Settings.h"

#include <QWidget>

#include <vector>

class QGridLayout;
class QGroupBox;
class QLabel;

namespace tarnel {

class PageControl;

class FormHost : public QWidget {
    Q_OBJECT
public:
    FormHost(Settings& settings, QWidget* parent);

    // The control of a setting by inventory index, and the label standing beside it (its buddy is
    // that control); nullptr when none.
    QWidget* settingWidget(int index) const;
    QLabel* settingLabel(int index) const;

    // Shows what the model holds for the setting, under a signal blocker (a refresh is never an edit).
    void refresh(int index);

    // Group by group as the window shows them; a tab strip leads into its own pages.
    std::vector<QWidget*> tabChain() const;

    QGroupBox* GroupBox1 = nullptr;
    QGroupBox* GroupBox4 = nullptr;
    QGroupBox* GroupBox5 = nullptr;
    QGroupBox* GroupBox6 = nullptr;
    PageControl* PageControl1 = nullptr; // inputs
    PageControl* PageControl2 = nullptr; // output texts
    PageControl* PageControl3 = nullptr; // controlling numbers

signals:
    // The user changed a setting by typing into its control.
    void edited();

private:
    void buildFrame();
    void buildSettings();
    QWidget* pageOf(Place place) const;
    void userEdited(int index, const QString& text);

    Settings& m_settings;
    std::vector<QWidget*> m_widgets;   // by inventory index
    std::vector<QLabel*> m_labels;     // by inventory index
    std::vector<QWidget*> m_pages;     // by Place
    std::vector<QGridLayout*> m_grids; // by Place: the page's grid
};

} // namespace tarnel
