// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TfHlavny.h"

#include "app/CommandRow.h"
#include "app/Document.h"
#include "app/FormHost.h"
#include "app/InstallerTools.h"
#include "app/Language.h"
#include "app/MessageBoxes.h"
#include "app/PageControl.h"
#include "app/PortCombo.h"
#include "app/TfNacitat.h"
#include "app/TfOdoslat.h"
#include "app/TransferFlow.h"
#include "app/WindowLook.h"
#include "form/Clear.h"
#include "link/PortStore.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QShowEvent>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarnel {

using namespace look;

namespace {

// The main window is a window to screen readers (a plain widget would be a client area).
QAccessibleInterface* mainWindowAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("tarnel::TfHlavny") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    return nullptr;
}

// The scroll area around the form: never taller than the form needs (a taller window leaves the
// room under the command row, so nothing moves), with the room of a horizontal scroll bar while the
// window is narrower than the form.
class FormScroll : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    QSize sizeHint() const override {
        if (!widget())
            return QScrollArea::sizeHint();
        QSize hint = widget()->sizeHint().expandedTo(widget()->minimumSizeHint()) + QSize(2, 2);
        if (width() < hint.width())
            hint.rheight() += style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        return hint;
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QScrollArea::resizeEvent(event);
        if (widget() && (event->oldSize().width() < widget()->sizeHint().width()) !=
                            (width() < widget()->sizeHint().width()))
            updateGeometry();
    }
};

} // namespace

TfHlavny::TfHlavny(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(&mainWindowAccessible);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    installPluralForms();
    setObjectName(QStringLiteral("fHlavny"));
    setWindowTitle(tr("Programmer for Tarnel"));
    setBackground(this, WindowColour);

    // The form sits on one content widget in a scroll area, the command row below it: on a screen
    // too small for the form (a large scale factor) the form scrolls and the row stays in view.
    auto* scroll = new FormScroll(this);
    m_scroll = scroll;
    scroll->setObjectName(QStringLiteral("scrollArea"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setFocusPolicy(Qt::NoFocus); // no Tab stop of its own: its controls are the stops
    scroll->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("content"));
    setBackground(m_content, WindowColour);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(scroll);

    m_form = new FormHost(m_settings, m_content);
    GroupBox1 = m_form->GroupBox1;
    GroupBox4 = m_form->GroupBox4;
    GroupBox5 = m_form->GroupBox5;
    GroupBox6 = m_form->GroupBox6;
    PageControl1 = m_form->PageControl1;
    PageControl2 = m_form->PageControl2;
    PageControl3 = m_form->PageControl3;

    m_row = new CommandRow(this);
    comboPort = m_row->comboPort;
    btnVycistit = m_row->btnVycistit;
    btnUlozit = m_row->btnUlozit;
    btnOtvorit = m_row->btnOtvorit;
    btnNacitat = m_row->btnNacitat;
    btnOdoslat = m_row->btnOdoslat;
    chkVerify = m_row->chkVerify;
    btnOpenBackup = m_row->btnOpenBackup;

    auto* content = new QVBoxLayout(m_content);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(3);
    content->addWidget(m_form);
    content->addStretch(1);
    outer->addWidget(m_row);
    outer->addStretch(1);

    m_document = new Document(*this, m_settings, [this] { return transferRunning(); });
    m_installer = new InstallerTools(*this);
    m_row->addTools(m_installer->btnMore);

    TransferFlow::Parts parts;
    parts.window = this;
    parts.form = &m_settings;
    parts.link = &m_link;
    parts.blocks = &ConfigBlocks;
    parts.reopen = [this] { return Initialize(); };
    parts.field = [this](int index) { return settingWidget(index); };
    parts.fileName = [this] { return m_document->isBackup() ? QString() : m_document->currentFile(); };
    m_flow = std::make_unique<TransferFlow>(std::move(parts));

    chkVerify->setChecked(TransferFlow::verifyRemembered());
    connect(chkVerify, &QCheckBox::toggled, this, [](bool on) { TransferFlow::rememberVerify(on); });
    connect(btnOpenBackup, &QPushButton::clicked, m_document, &Document::openBackup);
    connect(btnVycistit, &QPushButton::clicked, this, &TfHlavny::btnVycistitClick);
    connect(btnUlozit, &QPushButton::clicked, this, &TfHlavny::btnUlozitClick);
    connect(btnOtvorit, &QPushButton::clicked, this, &TfHlavny::btnOtvoritClick);
    connect(btnNacitat, &QPushButton::clicked, this, &TfHlavny::btnNacitatClick);
    connect(btnOdoslat, &QPushButton::clicked, this, &TfHlavny::btnOdoslatClick);
    connect(comboPort, &PortCombo::portChanged, this, &TfHlavny::comboPortChange);

    scroll->setWidget(m_content);
    buildTabOrder();
    buildShortcuts();
    m_document->offerRecentFiles(btnOtvorit);

    connect(m_form, &FormHost::edited, m_document, &Document::updateMark);
    // A control that takes the focus (Tab, its Alt key, a check before Send) scrolls into view.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && m_content->isAncestorOf(now))
            m_scroll->ensureWidgetVisible(now);
    });
    m_settings.setListener([this](int index) {
        m_form->refresh(index);
        m_document->scheduleMark();
    });
    for (int i = 0; i < Settings::count(); ++i)
        m_form->refresh(i);
    setAcceptDrops(true);
    m_document->updateMark();

    m_link.attachPort(&VaComm);
    FormCreate();
    resize(sizeHint());
    // The parts laid out now, as the content is, not only once shown: their places are known from
    // the start.
    m_content->layout()->activate();
    m_form->layout()->activate();
    m_row->place();
    btnOdoslat->setFocus();
}

TfHlavny::~TfHlavny() {
    // The dialogs are children and outlive the members: they must not reach the machines any more.
    if (fOdoslat)
        fOdoslat->setMachine(nullptr);
    if (fNacitat)
        fNacitat->setMachine(nullptr);
    m_link.attachPort(nullptr);
    VaComm.close();
    m_settings.setListener({});
}

QSize TfHlavny::sizeHint() const {
    // The content's own size (a scroll area alone would cap it), with a pixel either way for the
    // rounding of a fractional scale factor, which would otherwise bring up both scroll bars; the
    // command row on one line under it.
    const QSize form = m_content->sizeHint().expandedTo(m_content->minimumSizeHint()) + QSize(2, 2);
    const QSize row = m_row->sizeHint();
    return {std::max(form.width(), row.width()), form.height() + row.height()};
}

void TfHlavny::buildShortcuts() {
    // Beside the buttons' Alt keys, the keys every desktop program has: Save, Open, Print, Quit
    // (which asks, as closing the window does). The recent files open from the Open button with
    // the Menu key or Shift+F10, as a right click does.
    auto shortcut = [this](QKeyCombination keys, auto&& what) {
        auto* s = new QShortcut(QKeySequence(keys), this);
        connect(s, &QShortcut::activated, this, what);
    };
    shortcut(Qt::CTRL | Qt::Key_S, [this] { btnUlozit->click(); });
    shortcut(Qt::CTRL | Qt::Key_O, [this] { btnOtvorit->click(); });
    shortcut(Qt::CTRL | Qt::Key_P, [this] {
        if (!transferRunning())
            m_installer->printSheet();
    });
    shortcut(Qt::CTRL | Qt::Key_Q, [this] { close(); });
    btnOtvorit->installEventFilter(this);
}

bool TfHlavny::eventFilter(QObject* watched, QEvent* event) {
    if (watched == btnOtvorit && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Menu ||
            (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier)) {
            if (!transferRunning())
                recentFilesMenu()->popup(btnOtvorit->mapToGlobal(QPoint(0, btnOtvorit->height())));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TfHlavny::buildTabOrder() {
    // Group by group as the window shows them, then the command row; Tab passes over what the
    // front page does not show.
    std::vector<QWidget*> chain = m_form->tabChain();
    for (QWidget* w : m_row->tabChain())
        chain.push_back(w);
    // Only the controls that take the focus are linked: setTabOrder leaves a hidden control (no
    // focus) where it is, so a link to or from one is no link at all, and the controls after it
    // fell back to the order they were made in.
    std::erase_if(chain, [](QWidget* w) { return w->focusPolicy() == Qt::NoFocus; });
    for (std::size_t i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
}

QWidget* TfHlavny::settingWidget(std::string_view name) const {
    const int index = findSetting(name);
    return index < 0 ? nullptr : settingWidget(index);
}

QWidget* TfHlavny::settingWidget(int index) const {
    return m_form->settingWidget(index);
}

QLabel* TfHlavny::settingLabel(int index) const {
    return m_form->settingLabel(index);
}

void TfHlavny::showEvent(QShowEvent* event) {
    if (!m_shownOnce && !event->spontaneous()) {
        m_shownOnce = true;
        // The content never gets less than it needs: a window smaller than that scrolls, and a
        // larger one moves nothing.
        m_content->setMinimumSize(m_content->sizeHint());
        fitToScreen();
        btnOdoslat->setFocus();
    }
    QWidget::showEvent(event);
}

void TfHlavny::fitToScreen() {
    QScreen* s = screen();
    if (!s)
        return;
    // The size the content needs, within the screen (the rest scrolls), centred.
    const QRect available = s->availableGeometry();
    QSize frameExtra = frameGeometry().size() - size();
    // Not framed yet: allow for a title bar and borders; the window manager then takes the
    // position for the client's, so move that below the coming title bar.
    const bool framed = !frameExtra.isNull();
    if (!framed)
        frameExtra = QSize(8, 30);
    const QSize room = available.size() - frameExtra;
    QSize wanted = sizeHint();
    // Wider than the screen: where the command row takes two lines then, the window needs only the
    // form's width or the row's wider line, whichever is more.
    if (wanted.width() > room.width()) {
        const int rowHeight = m_row->heightForWidth(room.width());
        if (rowHeight > m_row->sizeHint().height()) {
            const QSize form = m_content->sizeHint().expandedTo(m_content->minimumSizeHint()) + QSize(2, 2);
            wanted.rwidth() = std::max(form.width(), m_row->minimumSizeHint().width());
        }
        wanted.rheight() += rowHeight - m_row->sizeHint().height();
    }
    // A scroll bar in one direction takes room from the other.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    if (wanted.height() > room.height())
        wanted.rwidth() += bar;
    if (wanted.width() > room.width()) // the form scrolls sideways too
        wanted.rheight() += bar;
    resize(wanted.boundedTo(room));
    QRect frame = frameGeometry();
    frame.setSize(size() + frameExtra);
    frame.moveCenter(available.center());
    move(framed ? frame.topLeft()
                : frame.topLeft() +
                      QPoint(frameExtra.width() / 2, frameExtra.height() - frameExtra.width() / 2));
}

void TfHlavny::changeEvent(QEvent* event) {
    // No maximize: where the window manager offers it anyway, the window goes back to its size.
    if (event->type() == QEvent::WindowStateChange &&
        (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        QMetaObject::invokeMethod(
            this, [this] { setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen)); },
            Qt::QueuedConnection);
    QWidget::changeEvent(event);
}

void TfHlavny::FormCreate() {
    // The port list: the system's serial ports, then the demo dialer; the remembered one selected.
    comboPort->selectRemembered();
}

void TfHlavny::btnVycistitClick() {
    // A new untitled form; the question only when something would be lost.
    m_document->replace(Document::Source::Cleared, [this]() -> std::optional<QString> {
        clearSettings(m_settings);
        return QString();
    });
}

void TfHlavny::btnUlozitClick() {
    m_document->saveAs();
}

void TfHlavny::btnOtvoritClick() {
    m_document->open();
}

std::optional<std::string> TfHlavny::Initialize() {
    VaComm.close();
    return VaComm.open(currentPortName().toStdString());
}

void TfHlavny::btnNacitatClick() {
    if (!fNacitat)
        return;
    // The form changes only when the whole read came; it is the dialer's then, from no file.
    m_document->replace(Document::Source::Dialer, [this]() -> std::optional<QString> {
        if (!m_flow->read(fNacitat))
            return std::nullopt;
        return QString();
    });
}

void TfHlavny::btnOdoslatClick() {
    m_flow->send(fOdoslat, fNacitat, chkVerify->isChecked());
}

void TfHlavny::comboPortChange() {
    if (const auto error = Initialize()) {
        reportError(this, *error);
        return; // nothing stored; the list keeps the new selection
    }
    PortStore::write(StoredPort{currentPortName().toStdString(), comboPort->currentIndex()});
}

QString TfHlavny::currentPortName() const {
    return comboPort->currentPortName();
}

const QString& TfHlavny::currentFile() const {
    return m_document->currentFile();
}

bool TfHlavny::isFormModified() const {
    return m_document->isModified();
}

void TfHlavny::openFile(const QString& path) {
    m_document->openFile(path);
}

void TfHlavny::openStartupFile(const QString& path) {
    m_document->openStartupFile(path);
}

QMenu* TfHlavny::recentFilesMenu() {
    return m_document->recentFilesMenu();
}

bool TfHlavny::transferRunning() const {
    return (fOdoslat && fOdoslat->isVisible()) || (fNacitat && fNacitat->isVisible());
}

void TfHlavny::closeEvent(QCloseEvent* event) {
    // A transfer ends by itself or by its dialog's Cancel, never by leaving the program under it.
    if (transferRunning() || !m_document->maySetAside()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void TfHlavny::dragEnterEvent(QDragEnterEvent* event) {
    if (m_document->acceptsDrop(event->mimeData()))
        event->acceptProposedAction();
}

void TfHlavny::dropEvent(QDropEvent* event) {
    if (!m_document->acceptsDrop(event->mimeData()))
        return;
    event->acceptProposedAction();
    m_document->drop(event->mimeData());
}

} // namespace tarnel
