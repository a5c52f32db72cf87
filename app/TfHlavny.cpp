// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TfHlavny.h"

#include "app/CommandRow.h"
#include "app/Document.h"
#include "app/FormHost.h"
#include "app/InstallerTools.h"
#include "app/MessageBoxes.h"
#include "app/PageControl.h"
#include "app/PortCombo.h"
#include "app/TfNacitat.h"
#include "app/TfOdoslat.h"
#include "app/TransferFlow.h"
#include "app/WindowLook.h"
#include "form/Clear.h"
#include "form/FormSnapshot.h"
#include "link/PortStore.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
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

} // namespace

TfHlavny::TfHlavny(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(&mainWindowAccessible);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setObjectName(QStringLiteral("fHlavny"));
    setWindowTitle(tr("Programmer for Tarnel"));
    setBackground(this, WindowColour);

    // Everything sits on one content widget in a scroll area: on a screen too small for it (a
    // large scale factor) the window scrolls instead of cutting controls off.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("scrollArea"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("content"));
    setBackground(m_content, WindowColour);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    m_form = new FormHost(m_settings, m_content);
    GroupBox1 = m_form->GroupBox1;
    GroupBox4 = m_form->GroupBox4;
    GroupBox5 = m_form->GroupBox5;
    GroupBox6 = m_form->GroupBox6;
    PageControl1 = m_form->PageControl1;
    PageControl2 = m_form->PageControl2;
    PageControl3 = m_form->PageControl3;

    m_row = new CommandRow(m_content);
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
    content->addWidget(m_row);
    content->addStretch(1);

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
    m_flow = std::make_unique<TransferFlow>(std::move(parts));

    chkVerify->setChecked(TransferFlow::verifyRemembered());
    connect(chkVerify, &QCheckBox::toggled, this, [](bool on) { TransferFlow::rememberVerify(on); });
    connect(btnOpenBackup, &QPushButton::clicked, this, [this] { m_flow->openBackup(); });
    connect(btnVycistit, &QPushButton::clicked, this, &TfHlavny::btnVycistitClick);
    connect(btnUlozit, &QPushButton::clicked, this, &TfHlavny::btnUlozitClick);
    connect(btnOtvorit, &QPushButton::clicked, this, &TfHlavny::btnOtvoritClick);
    connect(btnNacitat, &QPushButton::clicked, this, &TfHlavny::btnNacitatClick);
    connect(btnOdoslat, &QPushButton::clicked, this, &TfHlavny::btnOdoslatClick);
    connect(comboPort, &PortCombo::portChanged, this, &TfHlavny::comboPortChange);

    buildTabOrder();
    scroll->setWidget(m_content);
    m_document->offerRecentFiles(btnOtvorit);

    connect(m_form, &FormHost::edited, m_document, &Document::updateMark);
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
    m_row->layout()->activate();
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
    // rounding of a fractional scale factor, which would otherwise bring up both scroll bars.
    return m_content->sizeHint().expandedTo(m_content->minimumSizeHint()) + QSize(2, 2);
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
    // A scroll bar in one direction takes room from the other.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    if (wanted.height() > room.height())
        wanted.rwidth() += bar;
    if (wanted.width() > room.width())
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
    // Nothing to lose when the form is clear already or is what its file holds.
    if (!FormSnapshot::cleared().matches(m_settings) && !m_document->maySetAside())
        return;
    clearSettings(m_settings);
    m_document->updateMark();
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
    if (!fNacitat || !m_document->maySetAside())
        return;
    m_flow->read(fNacitat); // the form changes only when the whole read came
    m_document->updateMark();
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

const QString& TfHlavny::lastOpenFileName() const {
    return m_document->lastOpenFileName();
}

const QString& TfHlavny::lastSaveFileName() const {
    return m_document->lastSaveFileName();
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
