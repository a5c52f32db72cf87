// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Document.h"

#include "app/FileDialogs.h"
#include "app/MessageBoxes.h"
#include "app/RecentFiles.h"
#include "files/Backups.h"
#include "files/FileCommands.h"
#include "files/SaveFile.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>
#include <QWidget>

namespace tarnel {

namespace {

// The local .tnl file of a drop, or an empty string when the drop holds none.
QString droppedConfigFile(const QMimeData* data) {
    if (!data || !data->hasUrls())
        return {};
    for (const QUrl& url : data->urls()) {
        const QString path = url.toLocalFile();
        if (!path.isEmpty() && path.endsWith(QLatin1String(".tnl"), Qt::CaseInsensitive))
            return path;
    }
    return {};
}

} // namespace

Document::Document(QWidget& window, Settings& settings, std::function<bool()> busy)
    : QObject(&window), m_window(window), m_settings(settings), m_busy(std::move(busy)),
      m_fileState(FormSnapshot::of(settings)), m_lastFolder(RecentFiles::lastFolder()) {}

QString Document::name() const {
    return m_currentFile.isEmpty() ? tr("Untitled") : QFileInfo(m_currentFile).fileName();
}

bool Document::isModified() const {
    return !m_fileState.matches(m_settings);
}

void Document::updateMark() {
    // "[*]" is where Qt shows the mark ("*site.tnl - ...") while the window is modified.
    const QString title =
        QStringLiteral("[*]") + name() + QStringLiteral(" - ") + tr("Programmer for Tarnel");
    if (m_window.windowTitle() != title)
        m_window.setWindowTitle(title);
    m_window.setWindowModified(isModified());
}

void Document::scheduleMark() {
    // Open, Clear and read frames change many settings at once: one comparison after them.
    if (m_markPending)
        return;
    m_markPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_markPending = false;
            updateMark();
        },
        Qt::QueuedConnection);
}

bool Document::replace(Source source, const Change& change) {
    if (m_busy())
        return false; // a transfer owns the form until it ends
    // Clear loses nothing when the form is clear already.
    const bool losesNothing = source == Source::Cleared && FormSnapshot::cleared().matches(m_settings);
    if (!losesNothing && !maySetAside())
        return false;
    const std::optional<QString> file = change();
    if (!file)
        return false;
    switch (source) {
    case Source::File:
        madeCurrent(*file);
        break;
    case Source::Backup:
        // Shown as the backup it is; the site's file is neither named nor reachable by Save.
        m_currentFile = *file;
        m_backup = true;
        m_fileState = FormSnapshot::of(m_settings);
        break;
    case Source::Dialer:
    case Source::Cleared:
        // Untitled: a read is unsaved until it is saved somewhere; a cleared form is new.
        m_currentFile.clear();
        m_backup = false;
        m_fileState = FormSnapshot::cleared();
        break;
    case Source::Merge:
        break; // the same file; the form differs from it now
    }
    updateMark();
    emit replaced();
    return true;
}

bool Document::maySetAside() {
    if (!isModified())
        return true;
    Message question;
    question.parent = &m_window;
    question.icon = QMessageBox::Question;
    question.caption = applicationTitle();
    question.text = tr("Save changes to %1?").arg(name());
    question.buttons = {Answer::Save, Answer::Discard, Answer::Cancel};
    // Enter keeps the work, Escape keeps the form: neither discards.
    question.defaultAnswer = Answer::Save;
    question.escapeAnswer = Answer::Cancel;
    switch (ask(question)) {
    case Answer::Save:
        return save();
    case Answer::Discard:
        return true;
    default:
        return false;
    }
}

QString Document::chooseConfigFile(bool save) {
    FileRequest request;
    if (save) {
        // The open file's folder and name; with no file (or a backup), the last folder.
        request = configFileRequest(&m_window, true, m_backup ? QString() : m_currentFile);
        if (m_currentFile.isEmpty() || m_backup)
            request.folder = m_lastFolder;
    } else {
        // The name last chosen in Open during this run, else the last folder.
        request = configFileRequest(&m_window, false, m_lastOpenName);
        if (m_lastOpenName.isEmpty())
            request.folder = m_lastFolder;
    }
    const QString name = FileDialogs::current().chooseFile(request);
    if (!name.isEmpty() && !save)
        m_lastOpenName = name;
    return name;
}

void Document::open() {
    replace(Source::File, [this]() -> std::optional<QString> {
        const QString name = chooseConfigFile(false);
        if (name.isEmpty())
            return std::nullopt;
        openSettingsFile(name, m_settings); // never fails; a missing file empties the form
        return name;
    });
}

void Document::saveAs() {
    const QString name = chooseConfigFile(true);
    if (!name.isEmpty())
        saveTo(name);
}

void Document::openBackup() {
    replace(Source::Backup, [this]() -> std::optional<QString> {
        const QString folder = Backups::folder();
        QDir().mkpath(folder);
        FileRequest request = configFileRequest(&m_window, false, QString());
        request.caption = tr("Open backup");
        request.folder = folder;
        request.mustExist = true;
        const QString name = FileDialogs::current().chooseFile(request);
        if (name.isEmpty())
            return std::nullopt;
        openSettingsFile(name, m_settings);
        return name;
    });
}

void Document::madeCurrent(const QString& path) {
    m_currentFile = path;
    m_backup = false;
    m_lastFolder = QFileInfo(path).absolutePath();
    RecentFiles::add(path);
    m_fileState = FormSnapshot::of(m_settings);
}

void Document::openFile(const QString& path) {
    replace(Source::File, [this, path]() -> std::optional<QString> {
        openSettingsFile(path, m_settings);
        return path;
    });
}

void Document::openStartupFile(const QString& path) {
    replace(Source::File, [this, path]() -> std::optional<QString> {
        if (readFileBounded(path).status != FileRead::Status::Read) {
            reportError(&m_window, tr("Unable to read %1").arg(path));
            return std::nullopt;
        }
        openSettingsFile(path, m_settings);
        return path;
    });
}

bool Document::saveTo(const QString& path) {
    if (const auto failure = saveSettingsFile(path, m_settings)) {
        reportError(&m_window, *failure);
        return false;
    }
    madeCurrent(path);
    updateMark();
    return true;
}

bool Document::save() {
    // Over the file the form comes from; a backup or an untitled form asks where.
    const QString path = m_currentFile.isEmpty() || m_backup ? chooseConfigFile(true) : m_currentFile;
    return !path.isEmpty() && saveTo(path);
}

void Document::offerRecentFiles(QPushButton* open) {
    // A right-click menu rather than QPushButton::setMenu, which would make every click open the
    // menu instead of the Open dialog.
    m_recentMenu = new QMenu(&m_window);
    m_recentMenu->setObjectName(QStringLiteral("recentFilesMenu"));
    open->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(open, &QWidget::customContextMenuRequested, this, [this, open](const QPoint& at) {
        if (!m_busy())
            recentFilesMenu()->popup(open->mapToGlobal(at));
    });
}

QMenu* Document::recentFilesMenu() {
    m_recentMenu->clear();
    const QStringList files = RecentFiles::list();
    int n = 0;
    for (const QString& path : files) {
        QString shown = QDir::toNativeSeparators(path);
        shown.replace(QLatin1Char('&'), QLatin1String("&&"));
        QAction* action = m_recentMenu->addAction(QStringLiteral("&%1 %2").arg(++n).arg(shown));
        action->setData(path);
        action->setEnabled(QFileInfo(path).isFile());
        connect(action, &QAction::triggered, this, [this, path] { openFile(path); });
    }
    if (files.isEmpty())
        m_recentMenu->addAction(tr("No recent files"))->setEnabled(false);
    return m_recentMenu;
}

bool Document::acceptsDrop(const QMimeData* data) const {
    return !m_busy() && !droppedConfigFile(data).isEmpty();
}

void Document::drop(const QMimeData* data) {
    const QString path = droppedConfigFile(data);
    if (path.isEmpty())
        return;
    // The question is a modal box: ask it after the drop has ended, not while the source waits.
    QMetaObject::invokeMethod(
        this, [this, path] { openFile(path); }, Qt::QueuedConnection);
}

} // namespace tarnel
