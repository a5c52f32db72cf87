// SPDX-License-Identifier: GPL-3.0-or-later
// Every file dialog the programmer shows (Open, Save, the backups, a trace, the lists CSV) and the
// print dialog go through one interface: the window describes what it asks for, and the dialogs in
// use answer. The real ones show it on screen; a test installs a double that answers instead.
#pragma once

#include <QString>
#include <QStringList>

class QFileDialog;
class QPrinter;
class QWidget;

namespace tarnel {

struct FileRequest {
    bool save = false; // Save: asks before an existing file is replaced
    QWidget* parent = nullptr;
    QString caption;     // empty: the toolkit's own
    QString folder;      // where the dialog starts; empty: the toolkit's choice
    QString name;        // the name it proposes (a bare name, or a path that gives the folder too)
    QStringList filters; // the first one preselected
    QString suffix;      // given to a name typed without one
    bool mustExist = false;
};

class FileDialogs {
public:
    virtual ~FileDialogs() = default;

    // The chosen file, or an empty string when the user cancelled.
    virtual QString chooseFile(const FileRequest& request) = 0;
    // The print dialog for PRINTER: false when the user cancelled, else PRINTER is set up to print.
    virtual bool choosePrinter(QWidget* parent, QPrinter& printer) = 0;

    // The dialogs in use: the real ones, or those given to install (nullptr: the real ones again).
    static FileDialogs& current();
    static void install(FileDialogs* dialogs);

    // How the real dialog is set up for a request.
    static void configure(QFileDialog& dialog, const FileRequest& request);
};

// The configuration-file dialogs: filter "Tarnel files (*.tnl)" (preselected) and "All files (*.*)",
// default extension "tnl", no title. Open does not require the file to exist.
FileRequest configFileRequest(QWidget* parent, bool save, const QString& name);

} // namespace tarnel
