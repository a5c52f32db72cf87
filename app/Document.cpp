// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Document.h"

#include "app/FileDialogs.h"
#include "app/MessageBoxes.h"
#include "files/FileCommands.h"
#include "files/RecentFiles.h"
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
      m_fileState(FormSnapshot::of(settings)) {}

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

bool Document::maySetAside() {
    if (!isModified())
        return true;
    Message question;
    question.parent = &m_window;
    question.icon = QMessageBox::Question;
    question.caption = applicationTitle();
    question.text = tr("Save changes to %1?").arg(name());
    question.buttons = {Answer::Save, Answer::Discard, Answer::Cancel};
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
    // Each dialog starts with the name last chosen in it during this run.
    QString& last = save ? m_lastSaveName : m_lastOpenName;
    const QString name = FileDialogs::current().chooseFile(configFileRequest(&m_window, save, last));
    if (!name.isEmpty())
        last = name;
    return name;
}

void Document::open() {
    if (!maySetAside())
        return;
    const QString name = chooseConfigFile(false);
    if (name.isEmpty())
        return;
    openFile(name); // never fails; a missing file empties the form
}

void Document::saveAs() {
    const QString name = chooseConfigFile(true);
    if (name.isEmpty())
        return;
    saveTo(name);
}

void Document::setCurrentFile(const QString& path) {
    m_currentFile = path;
    RecentFiles::add(path);
    m_fileState = FormSnapshot::of(m_settings);
    updateMark();
}

void Document::openFile(const QString& path) {
    openSettingsFile(path, m_settings);
    setCurrentFile(path);
}

void Document::openStartupFile(const QString& path) {
    if (readFileBounded(path).status != FileRead::Status::Read) {
        reportError(&m_window, QStringLiteral("Unable to read ") + path);
        return;
    }
    openFile(path);
}

bool Document::saveTo(const QString& path) {
    if (const auto failure = saveSettingsFile(path, m_settings)) {
        reportError(&m_window, *failure);
        return false;
    }
    setCurrentFile(path);
    return true;
}

bool Document::save() {
    const QString path = m_currentFile.isEmpty() ? chooseConfigFile(true) : m_currentFile;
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
        connect(action, &QAction::triggered, this, [this, path] { openRecentFile(path); });
    }
    if (files.isEmpty())
        m_recentMenu->addAction(QStringLiteral("No recent files"))->setEnabled(false);
    return m_recentMenu;
}

void Document::openRecentFile(const QString& path) {
    if (!m_busy() && maySetAside())
        openFile(path);
}

bool Document::acceptsDrop(const QMimeData* data) const {
    return !m_busy() && !droppedConfigFile(data).isEmpty();
}

void Document::drop(const QMimeData* data) {
    const QString path = droppedConfigFile(data);
    if (path.isEmpty() || m_busy())
        return;
    // The question is a modal box: ask it after the drop has ended, not while the source waits.
    QMetaObject::invokeMethod(
        this,
        [this, path] {
            if (!m_busy() && maySetAside())
                openFile(path);
        },
        Qt::QueuedConnection);
}

} // namespace tarnel
