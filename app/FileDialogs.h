// The Open and Save file dialogs of the main window, behind a seam that tests pre-answer so no
// dialog is shown. Each dialog starts with the name last chosen in it during this run.
#pragma once

#include <QString>

class QFileDialog;
class QWidget;

namespace tarnel {

class FileDialogs {
public:
    // The chosen file name, or an empty string when the user cancelled. Open does not require the
    // file to exist; Save asks before an existing file is replaced.
    static QString getOpenFileName(QWidget* parent);
    static QString getSaveFileName(QWidget* parent);

    // Test seam: the next dialog returns this name without being shown; an empty name cancels.
    // Names given in a row answer the dialogs in that order.
    static void setNextFileName(const QString& name);

    static QString lastOpenFileName();
    static QString lastSaveFileName();
    static void forgetLastFileNames(); // start of a run, for tests

    // How each dialog is set up: filter "Tarnel files (*.tnl)" (preselected) and "All files (*.*)",
    // default extension "tnl", no title and no initial folder, the last name chosen in it.
    static void configure(QFileDialog& dialog, bool save, const QString& lastName);

private:
    static QString choose(QWidget* parent, bool save, QString& lastName);
};

} // namespace tarnel
