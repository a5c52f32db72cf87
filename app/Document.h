// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's document: the file the form comes from, the window's title with its
// unsaved-changes mark, the snapshot of the form as that file holds it, and the one door through
// which the form is replaced (Open, a drop, the start-up file, a recent file, Read, Compare's "Take
// the dialer's values", Open backup, Import lists, Clear): it asks the unsaved-changes question,
// sets or clears the current file and the title, and records the snapshot. Save starts in the open
// file's folder with its name.
#pragma once

#include "form/FormSnapshot.h"
#include "form/Settings.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QMenu;
class QMimeData;
class QPushButton;
class QWidget;

namespace tarnel {

class Document : public QObject {
    Q_OBJECT
public:
    // What replaces the form, and so what the form is afterwards.
    enum class Source {
        File,    // Open, a drop, a recent file, the start-up file: the file becomes the current one
        Backup,  // Open backup: shown under the backup's name; saved only through the Save dialog
        Dialer,  // Read: the dialer's configuration, from no file (untitled, and unsaved)
        Merge,   // Take the dialer's values, Import lists: the same file, the form now differs from it
        Cleared, // Clear: a new untitled form
    };
    // Replaces the form: returns nullopt when it did not (a dialog cancelled, a read that failed),
    // else the file the form now holds (File and Backup; empty for the others).
    using Change = std::function<std::optional<QString>()>;

    // WINDOW carries the title and parents the dialogs; BUSY tells when a transfer runs (nothing
    // then replaces the form).
    Document(QWidget& window, Settings& settings, std::function<bool()> busy);

    // The one door: the question when the form holds changes it would lose (Save, Discard, Cancel),
    // then CHANGE, then the current file, the title and the snapshot as SOURCE says. False when the
    // form was not replaced (cancelled at the question, or by CHANGE).
    bool replace(Source source, const Change& change);

    // The file the form comes from (a backup's too); empty while untitled.
    const QString& currentFile() const { return m_currentFile; }
    // True when the form comes from a backup: Save then always asks where.
    bool isBackup() const { return m_backup; }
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
    // Save: the Save dialog, starting in the open file's folder with its name (with no file or a
    // backup, in the last folder with no name), then the form into the chosen file, which becomes
    // the current file.
    void saveAs();
    // Open backup: the question, the backups folder in the Open dialog, the backup into the form.
    void openBackup();
    // Opens a file into the form as Open does (after the question) and makes it the current file.
    void openFile(const QString& path);
    // The start-up's FILE argument: like openFile, but a file that is missing or cannot be read
    // gives "Unable to read FILE" and leaves the form as it is.
    void openStartupFile(const QString& path);

    // The name last chosen in the Open dialog during this run, where it starts again; the folder
    // of the configuration file last opened or saved.
    const QString& lastOpenFileName() const { return m_lastOpenName; }
    const QString& lastFolder() const { return m_lastFolder; }

    // OPEN's right-click menu (the Menu key and Shift+F10 too): the recent files, a missing one
    // greyed. Rebuilt from the stored list each time it is asked for.
    void offerRecentFiles(QPushButton* open);
    QMenu* recentFilesMenu();

    // A drop of a .tnl file: accepted while no transfer runs; opened after the question.
    bool acceptsDrop(const QMimeData* data) const;
    void drop(const QMimeData* data);

signals:
    // The form was replaced and its file (or the lack of one) recorded.
    void replaced();

private:
    QString chooseConfigFile(bool save); // empty when cancelled
    void madeCurrent(const QString& path);
    bool saveTo(const QString& path); // reports a failure
    bool save();                      // to the current file, or through the Save dialog

    QWidget& m_window;
    Settings& m_settings;
    std::function<bool()> m_busy;
    QString m_currentFile;
    bool m_backup = false;
    FormSnapshot m_fileState; // the form as the current file holds it (untitled: at start-up)
    QString m_lastOpenName;
    QString m_lastFolder;
    bool m_markPending = false;
    QMenu* m_recentMenu = nullptr;
};

} // namespace tarnel
