// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's document: the file the form was last opened from or saved to, the window's
// title with its unsaved-changes mark, the snapshot of the form as that file holds it, the question
// before unsaved changes are lost, the Open and Save dialogs, the recent files and dropped files.
#pragma once

#include "form/FormSnapshot.h"
#include "form/Settings.h"

#include <QObject>
#include <QString>

#include <functional>

class QMenu;
class QMimeData;
class QPushButton;
class QWidget;

namespace tarnel {

class Document : public QObject {
    Q_OBJECT
public:
    // WINDOW carries the title and parents the dialogs; BUSY tells when a transfer runs (nothing
    // then replaces the form).
    Document(QWidget& window, Settings& settings, std::function<bool()> busy);

    // The file the form was last opened from or saved to; empty while untitled.
    const QString& currentFile() const { return m_currentFile; }
    // The file's name, or "Untitled".
    QString name() const;
    // True while the form's texts or checked states differ from that file (or, untitled, from the
    // form at start-up); the title then carries the mark.
    bool isModified() const;

    // The title and the mark now, or once after the changes under way (many settings change at once).
    void updateMark();
    void scheduleMark();

    // Asks "Save changes to NAME?" when the form differs from its file; false when the user
    // cancelled or the save failed.
    bool maySetAside();

    // Open: the question, the Open dialog, then the file into the form (a missing one empties it).
    void open();
    // Save: the Save dialog, then the form into the chosen file, which becomes the current file.
    void saveAs();
    // Opens a file into the form as Open does and makes it the current file (no question asked).
    void openFile(const QString& path);
    // The start-up's FILE argument: like openFile, but a file that is missing or cannot be read
    // gives "Unable to read FILE" and leaves the form as it is.
    void openStartupFile(const QString& path);

    // The names last chosen in the Open and the Save dialog during this run.
    const QString& lastOpenFileName() const { return m_lastOpenName; }
    const QString& lastSaveFileName() const { return m_lastSaveName; }

    // OPEN's right-click menu (the Menu key too): the recent files, a missing one greyed. Rebuilt from
    // the stored list each time it is asked for.
    void offerRecentFiles(QPushButton* open);
    QMenu* recentFilesMenu();

    // A drop of a .tnl file: accepted while no transfer runs; opened after the question.
    bool acceptsDrop(const QMimeData* data) const;
    void drop(const QMimeData* data);

private:
    QString chooseConfigFile(bool save); // empty when cancelled
    void setCurrentFile(const QString& path);
    bool saveTo(const QString& path); // reports a failure
    bool save();                      // to the current file, or through the Save dialog
    void openRecentFile(const QString& path);

    QWidget& m_window;
    Settings& m_settings;
    std::function<bool()> m_busy;
    QString m_currentFile;
    FormSnapshot m_fileState; // the form as the current file holds it
    QString m_lastOpenName;
    QString m_lastSaveName;
    bool m_markPending = false;
    QMenu* m_recentMenu = nullptr;
};

} // namespace tarnel
