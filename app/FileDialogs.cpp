#include "app/FileDialogs.h"

#include <QCoreApplication>
#include <QFileDialog>

#include <deque>

namespace tarnel {

namespace {

std::deque<QString>& nextFileNames() {
    static std::deque<QString> next;
    return next;
}

QString& lastOpen() {
    static QString name;
    return name;
}

QString& lastSave() {
    static QString name;
    return name;
}

} // namespace

void FileDialogs::configure(QFileDialog& dialog, bool save, const QString& lastName) {
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Any name may be typed into Open too: a file that is not there opens as an empty form.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !save);
    const QString tarnelFiles = QCoreApplication::translate("tarnel::FileDialogs", "Tarnel files (*.tnl)");
    dialog.setNameFilters(
        {tarnelFiles, QCoreApplication::translate("tarnel::FileDialogs", "All files (*.*)")});
    dialog.selectNameFilter(tarnelFiles);
    dialog.setDefaultSuffix(QStringLiteral("tnl"));
    if (!lastName.isEmpty())
        dialog.selectFile(lastName);
}

QString FileDialogs::choose(QWidget* parent, bool save, QString& lastName) {
    QString name;
    if (!nextFileNames().empty()) {
        name = nextFileNames().front();
        nextFileNames().pop_front();
    } else {
        QFileDialog dialog(parent);
        configure(dialog, save, lastName);
        if (dialog.exec() == QDialog::Accepted)
            name = dialog.selectedFiles().value(0);
    }
    if (!name.isEmpty())
        lastName = name;
    return name;
}

QString FileDialogs::getOpenFileName(QWidget* parent) {
    return choose(parent, false, lastOpen());
}

QString FileDialogs::getSaveFileName(QWidget* parent) {
    return choose(parent, true, lastSave());
}

void FileDialogs::setNextFileName(const QString& name) {
    nextFileNames().push_back(name);
}

QString FileDialogs::lastOpenFileName() {
    return lastOpen();
}

QString FileDialogs::lastSaveFileName() {
    return lastSave();
}

void FileDialogs::forgetLastFileNames() {
    lastOpen().clear();
    lastSave().clear();
    nextFileNames().clear();
}

} // namespace tarnel
