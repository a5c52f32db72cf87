// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's tools for the installer's day, behind a "More..." menu at the end of the
// command row: the number lists to and from a CSV file, comparing with the dialer, the printed
// sheet; and several numbers pasted into a number entry at once.
#pragma once

#include "files/ConfigSheet.h"
#include "form/FormCompare.h"
#include "form/ListPaste.h"

#include <QObject>
#include <QString>

class QMenu;
class QToolButton;

namespace tarnel {

class TfHlavny;

class InstallerTools : public QObject {
    Q_OBJECT
public:
    explicit InstallerTools(TfHlavny& window);

    void exportLists();
    void importLists();
    void compareWithDialer();
    void printSheet();
    // What the printed sheet says of its form: the open file's name (empty: "not saved"), today.
    SheetHeader sheetHeader() const;
    // Several numbers pasted into the number entry of the setting `index`.
    void pasteIntoList(int index, const QString& text);

    QToolButton* btnMore = nullptr;
    QMenu* menu = nullptr;

private:
    QString chooseFile(bool save); // a CSV file

    TfHlavny& m_window;
    QString m_lastCsv;
};

} // namespace tarnel
