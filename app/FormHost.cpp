// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/FormHost.h"

#include "app/NumberEdit.h"
#include "app/PageControl.h"
#include "app/SpinField.h"
#include "app/TextMemo.h"
#include "app/WindowLook.h"
#include "files/DisplayText.h"
#include "form/KeyFilters.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>
#include <map>
#include <tuple>

namespace tarnel {

using namespace look;

namespace {

// A text of the settings inventory in the user's language (the English text without a translation).
QString qs(const std::string& utf8) {
    return utf8.empty() ? QString() : QCoreApplication::translate("tarnel::SettingsInventory", utf8.c_str());
}

// Text on the fixed pale colours is dark whatever the desktop's palette (a dark one has light

const QColor clWindow(255, 255, 255);
const QColor clBtnFace(212, 208, 200);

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

} // namespace

FormHost::FormHost(Settings& settings, QWidget* parent) : QWidget(parent), m_settings(settings) {
    setObjectName(QStringLiteral("form"));
    buildFrame();
    buildSettings();
}

void FormHost::buildFrame() {
    auto group = [this](const char* name, const char* caption, const QColor& colour) {
        auto* box = new QGroupBox(tr(caption), this);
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
    columns->setContentsMargins(0, 0, 0, 0);
    setLayout(columns);
}

QWidget* FormHost::pageOf(Place place) const {
    return m_pages[static_cast<std::size_t>(place)];
}

void FormHost::buildSettings() {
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
            // A radio pair to the user and to screen readers (an auto-exclusive button is a radio
            // button to them, a plain checkable one a check box); the model still owns the pair:
            // refresh unchecks both where a file says so.
            radio->setAutoExclusive(true);
            setEntryColour(radio, false); // a light indicator on the pale page in any palette
            connect(radio, &QRadioButton::clicked, this, [this, i] {
                m_settings.setChecked(i, true);
                refresh(i); // clicking a checked button leaves it checked
            });
            w = radio;
            break;
        }
        }
        w->setObjectName(QString::fromStdString(s.name)); // a name, never translated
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

std::vector<QWidget*> FormHost::tabChain() const {
    std::vector<QWidget*> chain;
    for (QWidget* w : m_widgets) {
        for (QWidget* a = w->parentWidget(); a && a != this; a = a->parentWidget()) {
            if (auto* pc = qobject_cast<PageControl*>(a)) {
                if (std::find(chain.begin(), chain.end(), pc) == chain.end())
                    chain.push_back(pc);
                break;
            }
        }
        chain.push_back(w);
    }
    return chain;
}

QWidget* FormHost::settingWidget(int index) const {
    if (index < 0 || index >= static_cast<int>(m_widgets.size()))
        return nullptr;
    return m_widgets[static_cast<std::size_t>(index)];
}

QLabel* FormHost::settingLabel(int index) const {
    if (index < 0 || index >= static_cast<int>(m_labels.size()))
        return nullptr;
    return m_labels[static_cast<std::size_t>(index)];
}

void FormHost::refresh(int index) {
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
        if (!c.checked && radio->isChecked()) {
            // A checked auto-exclusive button ignores being unchecked: lift the rule for the moment.
            radio->setAutoExclusive(false);
            radio->setChecked(false);
            radio->setAutoExclusive(true);
        } else {
            radio->setChecked(c.checked);
        }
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

void FormHost::userEdited(int index, const QString& text) {
    m_settings.setText(index, fromDisplayText(text));
    emit edited();
}
} // namespace tarnel
