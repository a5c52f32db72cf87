#include "app/TfHlavny.h"

#include "app/Dialogs.h"
#include "app/FileDialogs.h"
#include "app/InstallerTools.h"
#include "app/NumberEdit.h"
#include "app/PageControl.h"
#include "app/PortCombo.h"
#include "app/SpinField.h"
#include "app/TextMemo.h"
#include "app/TfNacitat.h"
#include "app/TfOdoslat.h"
#include "app/TransferFlow.h"
#include "files/DisplayText.h"
#include "files/FileCommands.h"
#include "files/RecentFiles.h"
#include "files/SaveFile.h"
#include "form/Clear.h"
#include "form/KeyFilters.h"
#include "image/ImageBuilder.h"
#include "link/PortList.h"
#include "link/PortStore.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QShowEvent>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionSpinBox>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <map>
#include <tuple>

namespace tarnel {

namespace {

const QColor WindowColour(221, 255, 238);
const QColor PinkColour(255, 225, 230);
const QColor YellowColour(255, 255, 223);
const QColor BlueColour(223, 223, 255);
const QColor clWindow(255, 255, 255);
const QColor clBtnFace(212, 208, 200);
const QColor ButtonFace(239, 239, 239);

// Room between neighbouring controls and around a page's contents, in pixels of the user's font
// and scale; the controls themselves take the size their text needs.
constexpr int RowSpacing = 2;
constexpr int CaptionSpacing = 4;
constexpr int PageMargin = 4;
constexpr int ColumnGap = 10;                     // between the ringing columns
constexpr qreal TransferButtonScale = 11.0 / 8.0; // "&Read" and "S&end" stand to the others as 11 point to 8

// A text of the settings inventory in the user's language (the English text without a translation).
QString qs(const std::string& utf8) {
    return utf8.empty() ? QString() : QCoreApplication::translate("tarnel::SettingsInventory", utf8.c_str());
}

// Text on the fixed pale colours is dark whatever the desktop's palette (a dark one has light
// text); disabled text is a mid grey that still reads as disabled on every one of them.
const QColor TextColour(0, 0, 0);
const QColor DisabledTextColour(120, 120, 120);

void setTextColours(QPalette& p, QPalette::ColorRole role) {
    p.setColor(QPalette::Active, role, TextColour);
    p.setColor(QPalette::Inactive, role, TextColour);
    p.setColor(QPalette::Disabled, role, DisabledTextColour);
}

void setBackground(QWidget* w, const QColor& colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    setTextColours(p, QPalette::WindowText);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// clWindow or clBtnFace, whether the entry is enabled or not, with dark text on either.
void setEntryColour(QWidget* w, bool grey) {
    const QColor& colour = grey ? clBtnFace : clWindow;
    QPalette p = w->palette();
    if (p.color(QPalette::Active, QPalette::Base) == colour &&
        p.color(QPalette::Disabled, QPalette::Base) == colour &&
        p.color(QPalette::Active, QPalette::Text) == TextColour)
        return;
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(group, QPalette::Base, colour);
    setTextColours(p, QPalette::Text);
    w->setPalette(p);
}

QLabel* makeLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

// The width a single-line field needs for `chars` digits in its own font and style.
int lineEditWidth(QLineEdit* edit, int chars) {
    const QFontMetrics fm = edit->fontMetrics();
    // QLineEdit's own hint is 17 'x' wide; the same frame and margins around `chars` digits.
    return edit->sizeHint().width() - 17 * fm.horizontalAdvance(QLatin1Char('x')) +
           fm.horizontalAdvance(QString(chars, QLatin1Char('0'))) + 2;
}

int spinWidth(QAbstractSpinBox* spin, int chars) {
    const QFontMetrics fm = spin->fontMetrics();
    QStyleOptionSpinBox opt;
    opt.initFrom(spin);
    opt.buttonSymbols = spin->buttonSymbols();
    opt.subControls =
        QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxEditField | QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
    opt.frame = spin->hasFrame();
    const QSize text(fm.horizontalAdvance(QString(std::max(chars, 2), QLatin1Char('0'))) + 8, fm.height());
    return spin->style()->sizeFromContents(QStyle::CT_SpinBox, &opt, text, spin).width();
}

// One button of an input's pair. The pair is one Tab stop (the checked button, or the first when a
// file left both unchecked), and the arrow keys move to the other button and check it, as a radio
// group does; the model owns the checking, through the click.
class InputTypeButton : public QRadioButton {
public:
    using QRadioButton::QRadioButton;
    QRadioButton* partner = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right:
            if (partner && partner->isEnabled()) {
                partner->setFocus(Qt::OtherFocusReason);
                partner->click();
            }
            event->accept();
            return;
        default:
            QRadioButton::keyPressEvent(event);
        }
    }
};

// The main window is a window to screen readers (a plain widget would be a client area).
QAccessibleInterface* mainWindowAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("tarnel::TfHlavny") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    return nullptr;
}

QPushButton* makeButton(const char* name, const QString& caption, const QString& hint, qreal scale,
                        const QColor& colour, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromUtf8(name));
    button->setToolTip(hint);
    // Bold in the user's font, scaled for the transfer buttons.
    QFont font = button->font();
    font.setBold(true);
    if (scale != 1.0) {
        if (font.pointSizeF() > 0)
            font.setPointSizeF(font.pointSizeF() * scale);
        else
            font.setPixelSize(qRound(font.pixelSize() * scale));
    }
    button->setFont(font);
    // The caption colours are chosen for a light button face: keep one under a dark palette too.
    QPalette p = button->palette();
    p.setColor(QPalette::ButtonText, colour);
    p.setColor(QPalette::Button, ButtonFace);
    button->setPalette(p);
    return button;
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

    buildFrame();
    buildSettings();
    buildCommands();
    buildTabOrder();
    scroll->setWidget(m_content);
    setUpRecentFiles();

    m_settings.setListener([this](int index) {
        refresh(index);
        scheduleUnsavedMark();
    });
    for (int i = 0; i < Settings::count(); ++i)
        refresh(i);
    m_fileState = FormSnapshot::of(m_settings);
    setAcceptDrops(true);
    updateUnsavedMark();

    m_link.attachPort(&VaComm);
    FormCreate();
    resize(sizeHint());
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

void TfHlavny::buildFrame() {
    auto group = [this](const char* name, const char* caption, const QColor& colour) {
        auto* box = new QGroupBox(tr(caption), m_content);
        box->setObjectName(QString::fromUtf8(name));
        setBackground(box, colour);
        return box;
    };
    GroupBox1 = group("GroupBox1", "Ph. num. for SMS ", PinkColour);
    GroupBox4 = group("GroupBox4", "Ph. numbers for status SMS", YellowColour);
    GroupBox5 = group("GroupBox5", "SMS for otputs contolling", BlueColour);
    GroupBox6 = group("GroupBox6", "Ph. numbers for controlling outputs", BlueColour);

    const auto places = static_cast<std::size_t>(Place::SmsControl2) + 1;
    m_pages.assign(places, nullptr);
    m_grids.assign(places, nullptr);
    auto grid = [this](Place place, QWidget* page) {
        auto* g = new QGridLayout(page);
        g->setContentsMargins(PageMargin, PageMargin, PageMargin, PageMargin);
        g->setHorizontalSpacing(CaptionSpacing);
        g->setVerticalSpacing(RowSpacing);
        m_pages[static_cast<std::size_t>(place)] = page;
        m_grids[static_cast<std::size_t>(place)] = g;
    };
    auto pageControl = [&](const char* name, QGroupBox* box, const QColor& colour,
                           std::initializer_list<std::pair<Place, const char*>> tabs) {
        auto* pages = new PageControl(box);
        pages->setObjectName(QString::fromUtf8(name));
        auto* boxLayout = new QVBoxLayout(box);
        boxLayout->setContentsMargins(2, boxLayout->contentsMargins().top(), 2, 2);
        boxLayout->addWidget(pages);
        int n = 0;
        for (const auto& [place, caption] : tabs) {
            auto* page = new QWidget;
            page->setObjectName(QStringLiteral("%1_%2").arg(QString::fromUtf8(name)).arg(++n));
            setBackground(page, colour);
            grid(place, page);
            pages->addPage(page, tr(caption));
        }
        return pages;
    };
    PageControl1 = pageControl("PageControl1", GroupBox1, PinkColour,
                               {{Place::Input1, "1st input"}, {Place::Input2, "2nd input"}});
    PageControl2 = pageControl("PageControl2", GroupBox5, BlueColour,
                               {{Place::OutputTexts1, "1st output"}, {Place::OutputTexts2, "2nd output"}});
    PageControl3 = pageControl("PageControl3", GroupBox6, BlueColour,
                               {{Place::Ringing1, "1st output - ringing"},
                                {Place::Ringing2, "2nd output - ringing"},
                                {Place::SmsControl1, "1st output - SMS"},
                                {Place::SmsControl2, "2nd output - SMS"}});
    grid(Place::Status, GroupBox4);

    // Three columns side by side, the status and output-text groups sharing the middle one; a
    // larger window leaves them where they are.
    auto* columns = new QHBoxLayout;
    columns->setSpacing(0);
    columns->addWidget(GroupBox1);
    auto* middle = new QVBoxLayout;
    middle->setSpacing(0);
    middle->addWidget(GroupBox4);
    middle->addWidget(GroupBox5, 1);
    columns->addLayout(middle);
    columns->addWidget(GroupBox6);
    columns->addStretch(1);
    auto* content = new QVBoxLayout(m_content);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(3);
    content->addLayout(columns);
}

QWidget* TfHlavny::pageOf(Place place) const {
    return m_pages[static_cast<std::size_t>(place)];
}

void TfHlavny::buildSettings() {
    const auto& inventory = settingsInventory();
    m_widgets.assign(inventory.size(), nullptr);
    m_labels.assign(inventory.size(), nullptr);
    // Entries and texts share a width: what 14 digits need in the user's font.
    QLineEdit probe;
    probe.setFont(font());
    const int entryWidth = lineEditWidth(&probe, 14);

    // Cells that hold more than one control (or a control with captions in it) are rows of their own.
    std::map<std::tuple<Place, int, int>, int> controlsInCell;
    for (const SettingInfo& s : inventory)
        ++controlsInCell[{s.place, s.gridRow, s.gridColumn}];
    std::map<std::tuple<Place, int, int>, QHBoxLayout*> cells;

    for (int i = 0; i < static_cast<int>(inventory.size()); ++i) {
        const SettingInfo& s = inventory[static_cast<std::size_t>(i)];
        QWidget* page = pageOf(s.place);
        QGridLayout* grid = m_grids[static_cast<std::size_t>(s.place)];
        // A control without a hint of its own shows its tab's or group's: the container carries it.
        if (s.hint.empty() && !s.inheritedHint.empty() && page->toolTip().isEmpty())
            page->setToolTip(qs(s.inheritedHint));

        QWidget* w = nullptr;
        switch (s.kind) {
        case SettingKind::NumberEntry: {
            auto* edit = new NumberEdit(s.maxLength, keyFilter(s.chars), page);
            connect(edit, &NumberEdit::edited, this, [this, i](const QString& text) { userEdited(i, text); });
            edit->setFixedWidth(entryWidth);
            w = edit;
            break;
        }
        case SettingKind::TextEntry:
        case SettingKind::CodeEntry: {
            auto* memo = new TextMemo(s.maxLength, keyFilter(s.chars), page);
            connect(memo, &TextMemo::edited, this, [this, i](const QString& text) { userEdited(i, text); });
            memo->setFixedWidth(entryWidth);
            const int lines = std::max(1, s.textLines);
            memo->setFixedHeight(lines * memo->fontMetrics().lineSpacing() +
                                 2 * qRound(memo->document()->documentMargin()) + 2 * memo->frameWidth());
            w = memo;
            break;
        }
        case SettingKind::SpinField: {
            auto* spin = new SpinField(s.maxLength, s.spinMax, page);
            connect(spin, &SpinField::edited, this, [this, i](const QString& text) { userEdited(i, text); });
            spin->setFixedWidth(spinWidth(spin, s.maxLength));
            setEntryColour(spin, false);
            w = spin;
            break;
        }
        case SettingKind::RadioButton: {
            auto* radio = new InputTypeButton(qs(s.label), page);
            if (const int other = radioPartner(i); other >= 0 && other < i) {
                auto* first = static_cast<InputTypeButton*>(m_widgets[static_cast<std::size_t>(other)]);
                first->partner = radio;
                radio->partner = first;
            }
            // The model owns the pair: both buttons of an input may be unchecked (a file can say so).
            radio->setAutoExclusive(false);
            setEntryColour(radio, false); // a light indicator on the pale page in any palette
            connect(radio, &QRadioButton::clicked, this, [this, i] {
                m_settings.setChecked(i, true);
                refresh(i); // clicking a checked button leaves it checked
            });
            w = radio;
            break;
        }
        }
        w->setObjectName(qs(s.name));
        w->setToolTip(qs(s.tooltip()));
        w->setAccessibleName(qs(s.accessibleName));
        m_widgets[static_cast<std::size_t>(i)] = w;

        // The control's cell, with the captions the inventory gives it.
        std::vector<QLabel*> captions;
        QLabel* label = nullptr;
        if (!s.caption.empty()) {
            label = makeLabel(qs(s.caption), page);
            if (s.caption.find('\n') != std::string::npos)
                label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            // A caption heading a later ringing column keeps a gap from the column before it.
            if (!s.captionInline && s.gridColumn > 1)
                label->setContentsMargins(ColumnGap, 0, 0, 0);
            label->setBuddy(w);
            m_labels[static_cast<std::size_t>(i)] = label;
            captions.push_back(label);
        }
        if (!s.heading.empty()) {
            QLabel* heading = makeLabel(qs(s.heading), page);
            grid->addWidget(heading, s.gridRow - 1, 0, 1, -1);
            captions.push_back(heading);
        }
        QLabel* unit = s.unit.empty() ? nullptr : makeLabel(qs(s.unit), page);
        if (unit)
            captions.push_back(unit);
        const std::tuple<Place, int, int> key{s.place, s.gridRow, s.gridColumn};
        if ((label && s.captionInline) || unit || controlsInCell[key] > 1) {
            QHBoxLayout*& cell = cells[key];
            if (!cell) {
                cell = new QHBoxLayout;
                cell->setSpacing(CaptionSpacing);
                cell->addStretch(1);
                grid->addLayout(cell, s.gridRow, s.gridColumn, s.rowSpan, s.columnSpan);
            }
            // In front of the closing stretch, after the controls already in the cell.
            int at = cell->count() - 1;
            if (label && s.captionInline)
                cell->insertWidget(at++, label);
            cell->insertWidget(at++, w);
            if (unit)
                cell->insertWidget(at++, unit);
        } else if (s.kind == SettingKind::SpinField || s.kind == SettingKind::RadioButton) {
            grid->addWidget(w, s.gridRow, s.gridColumn, s.rowSpan, s.columnSpan,
                            Qt::AlignLeft | Qt::AlignVCenter);
        } else {
            grid->addWidget(w, s.gridRow, s.gridColumn, s.rowSpan, s.columnSpan);
        }
        if (label && !s.captionInline)
            grid->addWidget(label, s.gridRow, s.gridColumn - 1, s.rowSpan, 1);

        if (!s.visible) {
            // Hidden settings keep what other parts write, but neither mouse nor keyboard reaches them.
            w->setFocusPolicy(Qt::NoFocus);
            w->hide();
            for (QLabel* caption : captions)
                caption->hide();
        }
    }
    // Extra room goes to the right and the bottom of every page.
    for (QGridLayout* grid : m_grids) {
        grid->setRowStretch(grid->rowCount(), 1);
        grid->setColumnStretch(grid->columnCount(), 1);
    }
}

void TfHlavny::buildCommands() {
    auto* portLabel = makeLabel(tr("Port:"), m_content);
    comboPort = new PortCombo(m_content);
    comboPort->setObjectName(QStringLiteral("comboPort"));
    comboPort->setEditable(false);
    comboPort->setToolTip(tr("Port, used for connecting GSM dialer programming cable"));
    comboPort->setAccessibleName(tr("Port"));
    portLabel->setBuddy(comboPort);

    btnVycistit = makeButton("btnVycistit", tr("C&lear"), tr("Clear programming form (Alt+L)"), 1.0,
                             QColor(0, 128, 128), m_content);
    btnUlozit =
        makeButton("btnUlozit", tr("&Save"), tr("Saves the configuration data to the hard drive (Alt+S)"),
                   1.0, QColor(58, 110, 165), m_content);
    btnOtvorit = makeButton("btnOtvorit", tr("&Open"),
                            tr("Load saved configuration data from the hard drive to the form (Alt+O)"), 1.0,
                            QColor(0, 128, 255), m_content);
    btnNacitat = makeButton("btnNacitat", tr("&Read"), tr("Read configuration data from dialer (Alt + R)"),
                            TransferButtonScale, QColor(175, 105, 1), m_content);
    btnOdoslat =
        makeButton("btnOdoslat", tr("S&end"), tr("Sends configuration data to the GSM dialer (Alt+E)"),
                   TransferButtonScale, QColor(255, 0, 128), m_content);

    // Verify beside Send, the backups beside the installer's tools.
    chkVerify = new QCheckBox(tr("&Verify after sending"), m_content);
    chkVerify->setObjectName(QStringLiteral("chkVerify"));
    chkVerify->setToolTip(tr("After sending, read the dialer back and compare what it holds"));
    chkVerify->setChecked(TransferFlow::verifyRemembered());
    connect(chkVerify, &QCheckBox::toggled, this, [](bool on) { TransferFlow::rememberVerify(on); });
    btnOpenBackup = new QPushButton(tr("Open bac&kup..."), m_content);
    btnOpenBackup->setObjectName(QStringLiteral("btnOpenBackup"));
    btnOpenBackup->setToolTip(tr("Open a configuration sent to or read from the dialer earlier"));
    btnOpenBackup->setAutoDefault(false);
    connect(btnOpenBackup, &QPushButton::clicked, this, [this] { m_flow->openBackup(); });

    // "Port:", the list, then the five buttons of one size, left to right.
    auto* row = new QHBoxLayout;
    row->setContentsMargins(6, 0, 6, 3);
    row->setSpacing(CaptionSpacing);
    row->addWidget(portLabel);
    // Where the window is narrower than the row, it scrolls: nothing in the row is squeezed, so a
    // larger window moves nothing.
    comboPort->setSizePolicy(QSizePolicy::Minimum, comboPort->sizePolicy().verticalPolicy());
    row->addWidget(comboPort);
    buildInstallerTools();
    m_installer->btnMore->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    row->addSpacing(2 * fontMetrics().averageCharWidth());
    row->addWidget(m_installer->btnMore);
    row->addWidget(btnOpenBackup);
    row->addSpacing(2 * fontMetrics().averageCharWidth());
    const std::array<QPushButton*, 5> buttons = {btnVycistit, btnUlozit, btnOtvorit, btnNacitat, btnOdoslat};
    QSize size;
    for (QPushButton* b : buttons)
        size = size.expandedTo(b->sizeHint());
    for (QPushButton* b : buttons) {
        b->setFixedSize(size);
        row->addSpacing(2);
        row->addWidget(b);
    }
    row->addSpacing(CaptionSpacing);
    chkVerify->setSizePolicy(QSizePolicy::Minimum, chkVerify->sizePolicy().verticalPolicy());
    row->addWidget(chkVerify);
    row->addStretch(1);
    auto* content = static_cast<QVBoxLayout*>(m_content->layout());
    content->addLayout(row);
    content->addStretch(1);

    connect(btnVycistit, &QPushButton::clicked, this, &TfHlavny::btnVycistitClick);
    connect(btnUlozit, &QPushButton::clicked, this, &TfHlavny::btnUlozitClick);
    connect(btnOtvorit, &QPushButton::clicked, this, &TfHlavny::btnOtvoritClick);
    connect(btnNacitat, &QPushButton::clicked, this, &TfHlavny::btnNacitatClick);
    connect(btnOdoslat, &QPushButton::clicked, this, &TfHlavny::btnOdoslatClick);

    TransferFlow::Parts parts;
    parts.window = this;
    parts.form = &m_settings;
    parts.link = &m_link;
    parts.blocks = &ConfigBlocks;
    parts.reopen = [this] { return Initialize(); };
    parts.field = [this](int index) { return settingWidget(index); };
    m_flow = std::make_unique<TransferFlow>(std::move(parts));
}

void TfHlavny::buildTabOrder() {
    // Group by group as the window shows them; a tab strip leads into its own pages, and Tab
    // passes over what the front page does not show.
    std::vector<QWidget*> chain;
    for (QWidget* w : m_widgets) {
        for (QWidget* a = w->parentWidget(); a && a != m_content; a = a->parentWidget()) {
            if (auto* pc = qobject_cast<PageControl*>(a)) {
                if (std::find(chain.begin(), chain.end(), pc) == chain.end())
                    chain.push_back(pc);
                break;
            }
        }
        chain.push_back(w);
    }
    for (QWidget* w : {static_cast<QWidget*>(comboPort), static_cast<QWidget*>(btnVycistit),
                       static_cast<QWidget*>(btnUlozit), static_cast<QWidget*>(btnOtvorit),
                       static_cast<QWidget*>(btnNacitat), static_cast<QWidget*>(btnOdoslat)})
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
    if (index < 0 || index >= static_cast<int>(m_widgets.size()))
        return nullptr;
    return m_widgets[static_cast<std::size_t>(index)];
}

QLabel* TfHlavny::settingLabel(int index) const {
    if (index < 0 || index >= static_cast<int>(m_labels.size()))
        return nullptr;
    return m_labels[static_cast<std::size_t>(index)];
}

void TfHlavny::refresh(int index) {
    const SettingInfo& s = Settings::info(index);
    const ControlState& c = m_settings.state(index);
    QWidget* w = m_widgets[static_cast<std::size_t>(index)];
    if (!w)
        return; // the model fires while the window is still being built
    w->setEnabled(c.enabled);
    switch (s.kind) {
    case SettingKind::NumberEntry:
        static_cast<NumberEdit*>(w)->showText(toDisplayText(c.text));
        setEntryColour(w, c.grey);
        break;
    case SettingKind::TextEntry:
    case SettingKind::CodeEntry:
        static_cast<TextMemo*>(w)->showText(toDisplayText(c.text));
        setEntryColour(w, c.grey);
        break;
    case SettingKind::SpinField:
        static_cast<SpinField*>(w)->showText(toDisplayText(c.text));
        break;
    case SettingKind::RadioButton: {
        auto* radio = static_cast<InputTypeButton*>(w);
        const QSignalBlocker blocker(radio);
        radio->setChecked(c.checked);
        if (radio->partner && s.visible) {
            // The pair's Tab stop: the checked button, else the first of the two.
            const bool firstOfPair = s.name.back() == '1';
            const bool stop = c.checked || (!m_settings.state(radioPartner(index)).checked && firstOfPair);
            radio->setFocusPolicy(stop ? Qt::StrongFocus : Qt::ClickFocus);
            const bool partnerStop = !stop;
            radio->partner->setFocusPolicy(partnerStop ? Qt::StrongFocus : Qt::ClickFocus);
        }
        break;
    }
    }
}

void TfHlavny::userEdited(int index, const QString& text) {
    m_settings.setText(index, fromDisplayText(text));
    updateUnsavedMark();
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
    // The port list: the system's serial ports, then the demo dialer. Selecting the remembered
    // entry neither opens the port nor stores anything; with nothing remembered a USB adapter is
    // preferred.
    setUpPortList();
    const std::optional<StoredPort> stored = PortStore::read();
    // A path typed under "Other..." in an earlier run stands in the list again while it exists.
    if (stored && stored->COM.starts_with('/') && QFileInfo::exists(QString::fromStdString(stored->COM)))
        m_typedPorts << QString::fromStdString(stored->COM);
    const std::vector<PortInfo> ports = fillPortList();
    std::vector<std::string> names;
    for (int i = 0; i < comboPort->count(); ++i)
        names.push_back(portName(i).toStdString());
    int index =
        stored && !stored->COM.empty() ? rememberedPortIndex(names, stored) : preferredPortIndex(ports);
    if (index < 0 && comboPort->count() > 0)
        index = 0;
    comboPort->setCurrentIndex(index);
    m_chosenPort = currentPortName();
}

void TfHlavny::btnVycistitClick() {
    // Nothing to lose when the form is clear already or is what its file holds.
    if (!FormSnapshot::cleared().matches(m_settings) && !maySetFormAside())
        return;
    clearSettings(m_settings);
    updateUnsavedMark();
}

void TfHlavny::btnUlozitClick() {
    const QString name = FileDialogs::getSaveFileName(this);
    if (name.isEmpty())
        return;
    saveFormTo(name);
}

void TfHlavny::btnOtvoritClick() {
    if (!maySetFormAside())
        return;
    const QString name = FileDialogs::getOpenFileName(this);
    if (name.isEmpty())
        return;
    openFile(name); // never fails; a missing file empties the form
}

std::optional<std::string> TfHlavny::Initialize() {
    VaComm.close();
    return VaComm.open(currentPortName().toStdString());
}

void TfHlavny::btnNacitatClick() {
    if (!fNacitat || !maySetFormAside())
        return;
    m_flow->read(fNacitat); // the form changes only when the whole read came
    updateUnsavedMark();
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

// Unsaved work.

QString TfHlavny::documentName() const {
    return m_currentFile.isEmpty() ? tr("Untitled") : QFileInfo(m_currentFile).fileName();
}

bool TfHlavny::isFormModified() const {
    return !m_fileState.matches(m_settings);
}

void TfHlavny::updateUnsavedMark() {
    // "[*]" is where Qt shows the mark ("*site.tnl - ...") while the window is modified.
    const QString title =
        QStringLiteral("[*]") + documentName() + QStringLiteral(" - ") + tr("Programmer for Tarnel");
    if (windowTitle() != title)
        setWindowTitle(title);
    setWindowModified(isFormModified());
}

void TfHlavny::scheduleUnsavedMark() {
    // Open, Clear and read frames change many settings at once: one comparison after them.
    if (m_markPending)
        return;
    m_markPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_markPending = false;
            updateUnsavedMark();
        },
        Qt::QueuedConnection);
}

void TfHlavny::setCurrentFile(const QString& path) {
    m_currentFile = path;
    RecentFiles::add(path);
    m_fileState = FormSnapshot::of(m_settings);
    updateUnsavedMark();
}

void TfHlavny::openFile(const QString& path) {
    openSettingsFile(path, m_settings);
    setCurrentFile(path);
}

void TfHlavny::openStartupFile(const QString& path) {
    if (readFileBounded(path).status != FileRead::Status::Read) {
        reportError(this, QStringLiteral("Unable to read ") + path);
        return;
    }
    openFile(path);
}

bool TfHlavny::saveFormTo(const QString& path) {
    if (const auto failure = saveSettingsFile(path, m_settings)) {
        reportError(this, *failure);
        return false;
    }
    setCurrentFile(path);
    return true;
}

bool TfHlavny::saveForm() {
    const QString path = m_currentFile.isEmpty() ? FileDialogs::getSaveFileName(this) : m_currentFile;
    return !path.isEmpty() && saveFormTo(path);
}

bool TfHlavny::maySetFormAside() {
    if (!isFormModified())
        return true;
    switch (Dialogs::ask(this, ApplicationTitle, tr("Save changes to %1?").arg(documentName()),
                         QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save)) {
    case QMessageBox::Save:
        return saveForm();
    case QMessageBox::Discard:
        return true;
    default:
        return false;
    }
}

bool TfHlavny::transferRunning() const {
    return (fOdoslat && fOdoslat->isVisible()) || (fNacitat && fNacitat->isVisible());
}

void TfHlavny::closeEvent(QCloseEvent* event) {
    // A transfer ends by itself or by its dialog's Cancel, never by leaving the program under it.
    if (transferRunning() || !maySetFormAside()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

// The port list.

namespace {
constexpr int PortNameRole = Qt::UserRole;
constexpr int OtherEntryRole = Qt::UserRole + 1;
} // namespace

void TfHlavny::setUpPortList() {
    auto* combo = static_cast<PortCombo*>(comboPort);
    connect(combo, &PortCombo::aboutToShowPopup, this, &TfHlavny::refreshPortList);
    connect(combo, &PortCombo::chosen, this, &TfHlavny::portChosen);
    comboPort->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    comboPort->setMinimumContentsLength(static_cast<int>(std::string_view(DemoPortName).size()));
}

std::vector<PortInfo> TfHlavny::fillPortList() {
    const QSignalBlocker blocker(comboPort);
    comboPort->clear();
    const std::vector<PortInfo> ports = systemPorts();
    for (const PortInfo& port : ports)
        comboPort->addItem(QString::fromStdString(portEntryText(port)), QString::fromStdString(port.name));
    comboPort->addItem(QString::fromUtf8(DemoPortName), QString::fromUtf8(DemoPortName));
    for (const QString& path : m_typedPorts)
        comboPort->addItem(path, path);
    comboPort->addItem(QStringLiteral("Other..."), QString());
    comboPort->setItemData(comboPort->count() - 1, true, OtherEntryRole);
    fitPortList();
    return ports;
}

void TfHlavny::fitPortList() {
    // Wide enough for the demo dialer's entry at least, and for the longest entry where the row has
    // room; the open list always shows every entry whole.
    const QFontMetrics metrics = comboPort->fontMetrics();
    const int demo = metrics.horizontalAdvance(QString::fromUtf8(DemoPortName));
    int longest = demo;
    for (int i = 0; i < comboPort->count(); ++i)
        longest = std::max(longest, metrics.horizontalAdvance(comboPort->itemText(i)));
    QStyleOptionComboBox option;
    option.initFrom(comboPort);
    auto outer = [&](int textWidth) {
        return comboPort->style()
            ->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(textWidth, metrics.height()), comboPort)
            .width();
    };
    comboPort->setMinimumWidth(outer(demo));
    const int room = btnVycistit ? btnVycistit->x() - comboPort->x() - 6 : outer(longest);
    if (!comboPort->parentWidget()->layout())
        comboPort->resize(std::max(comboPort->minimumWidth(), std::min(outer(longest), room)),
                          comboPort->height());
    const int listWidth = longest + 4 * comboPort->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) +
                          comboPort->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    comboPort->view()->setMinimumWidth(std::max(listWidth, comboPort->width()));
}

void TfHlavny::refreshPortList() {
    // Adapters come and go while the program runs: the list is read again, keeping the choice.
    const QString chosen = currentPortName();
    const std::vector<PortInfo> ports = fillPortList();
    const QSignalBlocker blocker(comboPort);
    const int index = comboPort->findData(chosen, PortNameRole);
    comboPort->setCurrentIndex(index >= 0 && !isOtherEntry(index) ? index
                                                                  : std::max(0, preferredPortIndex(ports)));
}

QString TfHlavny::portName(int index) const {
    const QVariant name = comboPort->itemData(index, PortNameRole);
    return name.isValid() ? name.toString() : comboPort->itemText(index);
}

QString TfHlavny::currentPortName() const {
    return portName(comboPort->currentIndex());
}

bool TfHlavny::isOtherEntry(int index) const {
    return comboPort->itemData(index, OtherEntryRole).toBool();
}

void TfHlavny::selectPort(const QString& name) {
    const QSignalBlocker blocker(comboPort);
    const int index = comboPort->findData(name, PortNameRole);
    comboPort->setCurrentIndex(index >= 0 ? index : 0);
}

void TfHlavny::portChosen(int index, bool fromList) {
    if (isOtherEntry(index)) {
        // Only a deliberate pick asks for a path; stepping past the entry goes back.
        std::optional<QString> path;
        if (fromList)
            path = Dialogs::askText(this, QStringLiteral("Other port"),
                                    QStringLiteral("Device path (for example /dev/ttyUSB0):"), QString());
        const QString device = path ? path->trimmed() : QString();
        if (device.isEmpty()) {
            selectPort(m_chosenPort);
            return;
        }
        if (comboPort->findData(device, PortNameRole) < 0) {
            m_typedPorts << device;
            const QSignalBlocker blocker(comboPort);
            comboPort->insertItem(comboPort->count() - 1, device, device);
            fitPortList();
        }
        selectPort(device);
    }
    m_chosenPort = currentPortName();
    comboPortChange();
}

void TfHlavny::setUpRecentFiles() {
    // A right-click menu rather than QPushButton::setMenu, which would make every click open the
    // menu instead of the Open dialog.
    m_recentMenu = new QMenu(this);
    m_recentMenu->setObjectName(QStringLiteral("recentFilesMenu"));
    btnOtvorit->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(btnOtvorit, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (!transferRunning())
            recentFilesMenu()->popup(btnOtvorit->mapToGlobal(at));
    });
}

QMenu* TfHlavny::recentFilesMenu() {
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

void TfHlavny::openRecentFile(const QString& path) {
    if (!transferRunning() && maySetFormAside())
        openFile(path);
}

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

void TfHlavny::dragEnterEvent(QDragEnterEvent* event) {
    if (!transferRunning() && !droppedConfigFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TfHlavny::dropEvent(QDropEvent* event) {
    const QString path = droppedConfigFile(event->mimeData());
    if (path.isEmpty() || transferRunning())
        return;
    event->acceptProposedAction();
    // The question is a modal box: ask it after the drop has ended, not while the source waits.
    QMetaObject::invokeMethod(
        this,
        [this, path] {
            if (!transferRunning() && maySetFormAside())
                openFile(path);
        },
        Qt::QueuedConnection);
}

} // namespace tarnel
