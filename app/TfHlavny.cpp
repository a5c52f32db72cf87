#include "app/TfHlavny.h"

#include "app/Dialogs.h"
#include "app/DisplayText.h"
#include "app/NumberEdit.h"
#include "app/PageControl.h"
#include "app/SpinField.h"
#include "app/TextMemo.h"
#include "app/TransferFlow.h"
#include "app/form/Clear.h"
#include "app/form/KeyFilters.h"
#include "files/FileCommands.h"
#include "files/FileDialogs.h"
#include "image/ImageBuilder.h"
#include "link/PortList.h"
#include "link/PortStore.h"
#include "link/TfNacitat.h"
#include "link/TfOdoslat.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShowEvent>

namespace tarnel {

namespace {

// Client area of the window; the outer size is 802 x 603 with the title bar and frame.
constexpr int ClientWidth = 794;
constexpr int ClientHeight = 576;

const QColor WindowColour(221, 255, 238);
const QColor PinkColour(255, 225, 230);
const QColor YellowColour(255, 255, 223);
const QColor BlueColour(223, 223, 255);
const QColor clWindow(255, 255, 255);
const QColor clBtnFace(212, 208, 200);

constexpr int EntryWidth = 98;
constexpr int EntryHeight = 21;
constexpr int RowPitch = 23;       // list rows
constexpr int StatusRowPitch = 24; // rows of the status group
constexpr int RingingColumnRows = 22;
constexpr int RingingColumnPitch = 144;

QString qs(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// The window's font: "MS Sans Serif" where it exists, else the nearest sans serif of like width,
// sized in pixels as the point size gives them at 96 dpi, so the fixed layout fits on any screen.
QFont windowFont(int pointSize, bool bold = false) {
    static const QString family = [] {
        // Take a name only when the font system finds it or a font of like metrics for it (an
        // "Arial" stand-in), not its general fallback.
        for (const char* name : {"MS Sans Serif", "Microsoft Sans Serif", "Arial", "Liberation Sans",
                                 "Nimbus Sans", "Helvetica", "FreeSans"}) {
            const QString found = QFontInfo(QFont(QString::fromUtf8(name))).family();
            if (found.startsWith(QString::fromUtf8(name), Qt::CaseInsensitive) ||
                (std::string_view(name) == "Arial" && !found.startsWith(QStringLiteral("DejaVu"))))
                return found;
        }
        return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    }();
    QFont font(family);
    font.setPixelSize((pointSize * 96 + 36) / 72);
    font.setBold(bold);
    return font;
}

void setBackground(QWidget* w, const QColor& colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// clWindow or clBtnFace, whether the entry is enabled or not.
void setEntryColour(QWidget* w, bool grey) {
    const QColor& colour = grey ? clBtnFace : clWindow;
    QPalette p = w->palette();
    if (p.color(QPalette::Active, QPalette::Base) == colour &&
        p.color(QPalette::Disabled, QPalette::Base) == colour)
        return;
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(group, QPalette::Base, colour);
    w->setPalette(p);
}

QLabel* makeLabel(const QString& text, QWidget* parent, const QRect& rect,
                  Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(rect);
    label->setAlignment(align);
    return label;
}

// Where a setting control and its label sit on their page (or group box), and the label's text.
struct Slot {
    QRect field;
    QRect label;
    QString labelText;
    Qt::Alignment labelAlign = Qt::AlignLeft | Qt::AlignVCenter;
};

Slot listSlot(const SettingInfo& s) {
    Slot slot;
    slot.labelText = qs(s.label);
    switch (s.place) {
    case Place::Input1:
    case Place::Input2: {
        const bool voice = s.list == ListId::PZS1 || s.list == ListId::PZS2;
        const int y = (voice ? 299 : 3) + RowPitch * (s.item - 1);
        slot.label = QRect(4, y, 56, EntryHeight);
        slot.field = QRect(60, y, EntryWidth, EntryHeight);
        break;
    }
    case Place::Status: {
        const int y = 20 + StatusRowPitch * (s.item - 1);
        slot.label = QRect(8, y, 58, EntryHeight);
        slot.field = QRect(68, y, EntryWidth, EntryHeight);
        break;
    }
    default: {
        // Ringing lists run down three columns of 22; the SMS-control lists fill the first one.
        const int column = (s.item - 1) / RingingColumnRows;
        const int row = (s.item - 1) % RingingColumnRows;
        const int x = column * RingingColumnPitch;
        const int y = 3 + RowPitch * row;
        slot.label = QRect(x + 2, y, 41, EntryHeight);
        slot.field = QRect(x + 43, y, EntryWidth, EntryHeight);
        break;
    }
    }
    return slot;
}

Slot otherSlot(const SettingInfo& s) {
    const std::string& n = s.name;
    // The family: the name without its group number ("memoSMSVYP2" -> "memoSMSVYP").
    const std::string family = n.substr(0, n.find_last_not_of("0123456789_") + 1);
    const Qt::Alignment top = Qt::AlignLeft | Qt::AlignTop;
    if (family == "memoSMSV")
        return {QRect(60, 188, EntryWidth, 44), QRect(4, 188, 56, 48),
                QStringLiteral("Text SMS\nwhen input\nactivated"), top};
    if (family == "memoSMSNV")
        return {QRect(60, 236, EntryWidth, 44), QRect(4, 236, 56, 48),
                QStringLiteral("Text SMS\nwhen input\ndeactivated"), top};
    if (family == "rbVST")
        return {n.back() == '1' ? QRect(2, 496, 83, 16) : QRect(85, 496, 83, 16), {}, {}};
    if (n == "spinINTERVAL")
        return {QRect(68, 218, 44, EntryHeight), QRect(8, 218, 58, EntryHeight),
                QStringLiteral("Send every")};
    if (n == "spinCas")
        return {QRect(68, 246, 44, EntryHeight), QRect(8, 246, 58, EntryHeight), QStringLiteral("Time")};
    if (n == "spinKREDIT")
        return {QRect(100, 276, 30, EntryHeight), QRect(8, 284, 90, 14),
                QString::fromUtf8("kredit nižší ako")};
    if (family == "memoSMSZAP")
        return {QRect(60, 4, EntryWidth, 68), QRect(4, 4, 56, 40), QStringLiteral("Text SMS\n- switch on"),
                top};
    if (family == "memoSMSVYP")
        return {QRect(60, 76, EntryWidth, 68), QRect(4, 76, 56, 40), QStringLiteral("Text SMS\n- switch off"),
                top};
    if (family == "SpinCASRELE")
        return {QRect(114, 150, 44, EntryHeight), QRect(4, 150, 110, EntryHeight),
                QStringLiteral("Output set time (sec.)")};
    if (family == "MemoDTMFZAP")
        return {QRect(4, 176, 76, EntryHeight), {}, {}};
    if (family == "MemoDTMFVYP")
        return {QRect(82, 176, 76, EntryHeight), {}, {}};
    return {};
}

QPushButton* makeButton(const char* name, const char* caption, const char* hint, int pointSize,
                        const QColor& colour, QWidget* parent) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QString::fromUtf8(name));
    button->setToolTip(QString::fromUtf8(hint));
    button->setFont(windowFont(pointSize, true));
    QPalette p = button->palette();
    p.setColor(QPalette::ButtonText, colour);
    button->setPalette(p);
    return button;
}

} // namespace

TfHlavny::TfHlavny(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("fHlavny"));
    setWindowTitle(QStringLiteral("Programmer for Tarnel"));
    setFont(windowFont(8));
    setBackground(this, WindowColour);
    resize(ClientWidth, ClientHeight);

    buildFrame();
    buildSettings();
    buildCommands();

    m_settings.setListener([this](int index) { refresh(index); });
    for (int i = 0; i < Settings::count(); ++i)
        refresh(i);

    m_link.attachPort(&VaComm);
    FormCreate();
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

void TfHlavny::buildFrame() {
    auto group = [this](const char* name, const char* caption, const QRect& rect, const QColor& colour) {
        auto* box = new QGroupBox(QString::fromUtf8(caption), this);
        box->setObjectName(QString::fromUtf8(name));
        box->setGeometry(rect);
        setBackground(box, colour);
        return box;
    };
    GroupBox1 = group("GroupBox1", "Ph. num. for SMS ", QRect(0, 0, 177, 553), PinkColour);
    GroupBox4 = group("GroupBox4", "Ph. numbers for status SMS", QRect(177, 0, 175, 313), YellowColour);
    GroupBox5 = group("GroupBox5", "SMS for otputs contolling", QRect(177, 312, 175, 241), BlueColour);
    GroupBox6 =
        group("GroupBox6", "Ph. numbers for controlling outputs", QRect(351, 0, 443, 553), BlueColour);

    m_pages.assign(static_cast<std::size_t>(Place::SmsControl2) + 1, nullptr);
    auto pageControl = [this](const char* name, QGroupBox* box, const QColor& colour,
                              std::initializer_list<std::pair<Place, const char*>> tabs) {
        auto* pages = new PageControl(box);
        pages->setObjectName(QString::fromUtf8(name));
        pages->setGeometry(2, 14, box->width() - 4, box->height() - 16);
        int n = 0;
        for (const auto& [place, caption] : tabs) {
            auto* page = new QWidget;
            page->setObjectName(QStringLiteral("%1_%2").arg(QString::fromUtf8(name)).arg(++n));
            setBackground(page, colour);
            pages->addPage(page, QString::fromUtf8(caption));
            m_pages[static_cast<std::size_t>(place)] = page;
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
    m_pages[static_cast<std::size_t>(Place::Status)] = GroupBox4;

    // Captions that belong to no single setting.
    for (Place place : {Place::Input1, Place::Input2}) {
        QWidget* page = pageOf(place);
        makeLabel(QStringLiteral("Ph. num. for voice messages"), page, QRect(4, 283, 160, 16));
        makeLabel(QStringLiteral("Input type"), page, QRect(4, 481, 100, 16));
    }
}

QWidget* TfHlavny::pageOf(Place place) const {
    return m_pages[static_cast<std::size_t>(place)];
}

void TfHlavny::buildSettings() {
    const auto& inventory = settingsInventory();
    m_widgets.assign(inventory.size(), nullptr);
    m_labels.assign(inventory.size(), nullptr);
    for (int i = 0; i < static_cast<int>(inventory.size()); ++i) {
        const SettingInfo& s = inventory[static_cast<std::size_t>(i)];
        QWidget* page = pageOf(s.place);
        // A control without a hint of its own shows its tab's or group's: the container carries it.
        if (s.hint.empty() && !s.inheritedHint.empty() && page->toolTip().isEmpty())
            page->setToolTip(qs(s.inheritedHint));

        const Slot slot = s.kind == SettingKind::NumberEntry ? listSlot(s) : otherSlot(s);
        QWidget* w = nullptr;
        switch (s.kind) {
        case SettingKind::NumberEntry: {
            auto* edit = new NumberEdit(s.maxLength, &onlyNumbers, page);
            connect(edit, &NumberEdit::edited, this, [this, i](const QString& text) { userEdited(i, text); });
            w = edit;
            break;
        }
        case SettingKind::TextEntry:
        case SettingKind::CodeEntry: {
            auto* memo =
                new TextMemo(s.maxLength, s.kind == SettingKind::TextEntry ? &onlyText : &onlyNumbers, page);
            connect(memo, &TextMemo::edited, this, [this, i](const QString& text) { userEdited(i, text); });
            w = memo;
            break;
        }
        case SettingKind::SpinField: {
            auto* spin = new SpinField(s.maxLength, s.spinMax, page);
            connect(spin, &SpinField::edited, this, [this, i](const QString& text) { userEdited(i, text); });
            w = spin;
            break;
        }
        case SettingKind::RadioButton: {
            auto* radio = new QRadioButton(qs(s.label), page);
            // The model owns the pair: both buttons of an input may be unchecked (a file can say so).
            radio->setAutoExclusive(false);
            connect(radio, &QRadioButton::clicked, this, [this, i] {
                m_settings.setChecked(i, true);
                refresh(i); // clicking a checked button leaves it checked
            });
            w = radio;
            break;
        }
        }
        w->setObjectName(qs(s.name));
        w->setGeometry(slot.field);
        w->setToolTip(qs(s.tooltip()));
        w->setAccessibleName(qs(s.accessibleName));
        m_widgets[static_cast<std::size_t>(i)] = w;

        QLabel* label = nullptr;
        if (!slot.labelText.isEmpty()) {
            label = makeLabel(slot.labelText, page, slot.label, slot.labelAlign);
            label->setBuddy(w);
            m_labels[static_cast<std::size_t>(i)] = label;
        }
        if (s.name == "spinINTERVAL" || s.name == "spinCas") {
            makeLabel(s.name == "spinCas" ? QStringLiteral("(hour)") : QStringLiteral("(days)"), page,
                      QRect(slot.field.right() + 5, slot.field.top(), 50, EntryHeight));
        }
        if (!s.visible) {
            // Hidden settings keep what other parts write, but neither mouse nor keyboard reaches them.
            w->setFocusPolicy(Qt::NoFocus);
            w->hide();
            if (label)
                label->hide();
            if (s.name == "spinKREDIT") {
                makeLabel(QString::fromUtf8("Upozornenie na"), page, QRect(8, 270, 90, 14))->hide();
                makeLabel(QString::fromUtf8("(€)"), page, QRect(134, 276, 30, EntryHeight))->hide();
            }
        }
    }
}

void TfHlavny::buildCommands() {
    constexpr int RowY = 556;
    auto* portLabel = makeLabel(QStringLiteral("Port:"), this, QRect(6, RowY, 28, 20));
    comboPort = new QComboBox(this);
    comboPort->setObjectName(QStringLiteral("comboPort"));
    comboPort->setEditable(false);
    comboPort->setGeometry(36, RowY, 110, 20);
    comboPort->setToolTip(QStringLiteral("Port, used for connecting GSM dialer programming cable"));
    comboPort->setAccessibleName(QStringLiteral("Port"));
    portLabel->setBuddy(comboPort);
    connect(comboPort, &QComboBox::activated, this, [this](int) { comboPortChange(); });

    btnVycistit =
        makeButton("btnVycistit", "C&lear", "Clear programming form (Alt+L)", 8, QColor(0, 128, 128), this);
    btnUlozit = makeButton("btnUlozit", "&Save", "Saves the configuration data to the hard drive (Alt+S)", 8,
                           QColor(58, 110, 165), this);
    btnOtvorit = makeButton("btnOtvorit", "&Open",
                            "Load saved configuration data from the hard drive to the form (Alt+O)", 8,
                            QColor(0, 128, 255), this);
    btnNacitat = makeButton("btnNacitat", "&Read", "Read configuration data from dialer (Alt + R)", 11,
                            QColor(175, 105, 1), this);
    btnOdoslat = makeButton("btnOdoslat", "S&end", "Sends configuration data to the GSM dialer (Alt+E)", 11,
                            QColor(255, 0, 128), this);
    int x = 400;
    for (QPushButton* b : {btnVycistit, btnUlozit, btnOtvorit, btnNacitat, btnOdoslat}) {
        b->setGeometry(x, RowY, 73, 20);
        x += 79;
    }
    connect(btnVycistit, &QPushButton::clicked, this, &TfHlavny::btnVycistitClick);
    connect(btnUlozit, &QPushButton::clicked, this, &TfHlavny::btnUlozitClick);
    connect(btnOtvorit, &QPushButton::clicked, this, &TfHlavny::btnOtvoritClick);
    connect(btnNacitat, &QPushButton::clicked, this, &TfHlavny::btnNacitatClick);
    connect(btnOdoslat, &QPushButton::clicked, this, &TfHlavny::btnOdoslatClick);

    // Verify and the backups, in the free part of the row.
    chkVerify = new QCheckBox(QStringLiteral("&Verify after sending"), this);
    chkVerify->setObjectName(QStringLiteral("chkVerify"));
    chkVerify->setGeometry(152, RowY, 130, 20);
    chkVerify->setToolTip(QStringLiteral("After sending, read the dialer back and compare what it holds"));
    chkVerify->setChecked(TransferFlow::verifyRemembered());
    connect(chkVerify, &QCheckBox::toggled, this, [](bool on) { TransferFlow::rememberVerify(on); });
    btnOpenBackup = new QPushButton(QStringLiteral("Open bac&kup..."), this);
    btnOpenBackup->setObjectName(QStringLiteral("btnOpenBackup"));
    btnOpenBackup->setGeometry(290, RowY, 100, 20);
    btnOpenBackup->setToolTip(QStringLiteral("Open a configuration sent to or read from the dialer earlier"));
    btnOpenBackup->setAutoDefault(false);
    connect(btnOpenBackup, &QPushButton::clicked, this, [this] { m_flow->openBackup(); });

    TransferFlow::Parts parts;
    parts.window = this;
    parts.form = &m_settings;
    parts.link = &m_link;
    parts.blocks = &ConfigBlocks;
    parts.reopen = [this] { return Initialize(); };
    parts.field = [this](int index) { return settingWidget(index); };
    m_flow = std::make_unique<TransferFlow>(std::move(parts));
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
        auto* radio = static_cast<QRadioButton*>(w);
        const QSignalBlocker blocker(radio);
        radio->setChecked(c.checked);
        break;
    }
    }
}

void TfHlavny::userEdited(int index, const QString& text) {
    m_settings.setText(index, fromDisplayText(text));
}

void TfHlavny::showEvent(QShowEvent* event) {
    if (!m_shownOnce && !event->spontaneous()) {
        m_shownOnce = true;
        if (QScreen* s = screen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(s->availableGeometry().center());
            move(frame.topLeft());
        }
        btnOdoslat->setFocus();
    }
    QWidget::showEvent(event);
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
    // The port list, built once: the system's serial ports, then the demo dialer. Selecting the
    // remembered entry neither opens the port nor stores anything.
    const std::vector<std::string> names = portChoices();
    for (const std::string& name : names)
        comboPort->addItem(QString::fromStdString(name));
    const int index = rememberedPortIndex(names, PortStore::read());
    if (index >= 0)
        comboPort->setCurrentIndex(index);
}

void TfHlavny::btnVycistitClick() {
    clearSettings(m_settings);
}

void TfHlavny::btnUlozitClick() {
    const QString name = FileDialogs::getSaveFileName(this);
    if (name.isEmpty())
        return;
    if (const auto failure = saveSettingsFile(name, m_settings))
        reportError(this, *failure);
}

void TfHlavny::btnOtvoritClick() {
    const QString name = FileDialogs::getOpenFileName(this);
    if (name.isEmpty())
        return;
    openSettingsFile(name, m_settings); // never fails; a missing file empties the form
}

std::optional<std::string> TfHlavny::Initialize() {
    VaComm.close();
    return VaComm.open(comboPort->currentText().toStdString());
}

void TfHlavny::btnNacitatClick() {
    m_flow->read(fNacitat); // the form changes only when the whole read came
}

void TfHlavny::btnOdoslatClick() {
    m_flow->send(fOdoslat, fNacitat, chkVerify->isChecked());
}

void TfHlavny::comboPortChange() {
    if (const auto error = Initialize()) {
        reportError(this, *error);
        return; // nothing stored; the list keeps the new selection
    }
    PortStore::write(StoredPort{comboPort->currentText().toStdString(), comboPort->currentIndex()});
}

} // namespace tarnel
