// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/FileDialogs.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace tarnel {

namespace {

// Answers requests for a file or a printer with modal Qt dialogs, unless another FileDialogs is
// installed. A caller passes a FileRequest to the object current() returns, and the on-screen one
// applies it through configure before running the dialog. The installed pointer is the shared
// state, read anew at each current() call.
QString tr(const char* text) {
    return QCoreApplication::translate("tarnel::FileDialogs", text);
}

// The dialogs on screen.
class ScreenDialogs : public FileDialogs {
public:
    QString chooseFile(const FileRequest& request) override {
        QFileDialog dialog(request.parent);
        configure(dialog, request);
        if (dialog.exec() != QDialog::Accepted)
            return {};
        // An empty selection gives an empty string here, the same result as a cancel.
        return dialog.selectedFiles().value(0);
    }

    bool choosePrinter(QWidget* parent, QPrinter& printer) override {
        QPrintDialog dialog(&printer, parent);
        dialog.setWindowTitle(tr("Print configuration sheet"));
        return dialog.exec() == QDialog::Accepted;
    }
};

ScreenDialogs& screenDialogs() {
    static ScreenDialogs dialogs;
    return dialogs;
}

// Returned by reference so that install can assign through it. The pointer is not owned: an
// installed object must outlive its use.
FileDialogs*& installed() {
    static FileDialogs* dialogs = nullptr;
    return dialogs;
}

} // namespace

FileDialogs& FileDialogs::current() {
    return installed() ? *installed() : screenDialogs();
}

void FileDialogs::install(FileDialogs* dialogs) {
    installed() = dialogs;
}

void FileDialogs::configure(QFileDialog& dialog, const FileRequest& request) {
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.save);
    if (!request.caption.isEmpty())
        dialog.setWindowTitle(request.caption);
    if (!request.filters.isEmpty()) {
        dialog.setNameFilters(request.filters);
        dialog.selectNameFilter(request.filters.front());
    }
    dialog.setDefaultSuffix(request.suffix);
    if (!request.folder.isEmpty())
        dialog.setDirectory(request.folder);
    // After setDirectory, so a bare name lands in that folder while an absolute path moves the
    // dialog to its own.
    if (!request.name.isEmpty())
        dialog.selectFile(request.name);
}

// Folder and caption stay empty, so configure skips both and only a path in NAME sets the starting
// folder.
FileRequest configFileRequest(QWidget* parent, bool save, const QString& name) {
    FileRequest request;
    request.save = save;
    request.parent = parent;
    request.name = name;
    // Any name may be typed into Open too: a file that is not there opens as an empty form.
    request.filters = {tr("Tarnel files (*.tnl)"), tr("All files (*.*)")};
    request.suffix = QStringLiteral("tnl");
    return request;
}

} // namespace tarnel
