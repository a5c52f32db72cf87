// The main window's tools for the installer's day, behind a "More..." menu at the end of the
// command row: the number lists to and from a CSV file, comparing with the dialer, the printed
// sheet; and several numbers pasted into a number entry at once.
#pragma once

#include "form/FormCompare.h"
#include "form/ListPaste.h"

#include <QDialog>
#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class QMenu;
class QTableWidget;
class QToolButton;

namespace tarnel {

class TfHlavny;

// The differences between the window's form and the dialer's, with the choice to take the dialer's.
class CompareDialog : public QDialog {
    Q_OBJECT
public:
    CompareDialog(const std::vector<SettingDifference>& differences, QWidget* parent);
    QTableWidget* table = nullptr;
    QPushButton* btnTake = nullptr;  // "Take the dialer's values"
    QPushButton* btnClose = nullptr; // "Close"
};

class InstallerTools : public QObject {
    Q_OBJECT
public:
    explicit InstallerTools(TfHlavny& window);

    void exportLists();
    void importLists();
    void compareWithDialer();
    void printSheet();
    // Several numbers pasted into the number entry of the setting `index`.
    void pasteIntoList(int index, const QString& text);

    QToolButton* btnMore = nullptr;
    QMenu* menu = nullptr;

    // Test seams. The next CSV or PDF file dialog returns this name without being shown (an empty
    // name cancels). The compare dialog is handed to the hook instead of being run; the hook
    // presses its buttons.
    static void setNextFileName(const QString& name);
    static void setCompareHook(std::function<void(CompareDialog&)> hook);

private:
    QString chooseFile(bool save, const QString& filter, const QString& suffix);

    TfHlavny& m_window;
    QString m_lastCsv;
};

} // namespace tarnel
