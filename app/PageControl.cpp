// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/PageControl.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QStackedWidget>
#include <QStyleOptionTab>
#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>
#include <QTabBar>

namespace tarnel {

namespace {

// Lays out, paints and drives a row or several rows of tabs above a stack of pages. The stack
// holds the current index: clicks, keys and screen reader presses go through setCurrentIndex to
// it, and its currentChanged signal brings the new layout, the repaint, the accessibility events
// and the control's own signal. layoutTabs must run after a change of captions, width, font, style
// or front page, because painting, hit testing and the accessible tabs read the rectangles it
// stores. The accessible classes present the tabs, which are no widgets, as children of the
// control.
constexpr int FrameWidth = 2;
constexpr int TabPadding = 6; // either side of a caption

// "&&" stands for a literal ampersand and is parked as a control character while the single marks
// are removed: "Save && &Exit" ends as "Save & Exit". Removing '&' first would lose the literal
// one too.
QString withoutMnemonic(QString text) {
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text;
}

// One tab of a page control as a screen reader sees it: a page tab with its caption, selected
// while its page is in front; pressing it brings the page to the front.
class PageTabAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    PageTabAccessible(PageControl* control, int index) : m_control(control), m_index(index) {}

    // The pointer turns null when the control is destroyed, so an interface that outlives it
    // reports itself invalid and the methods that check this answer with empty values.
    bool isValid() const override { return m_control && m_index < m_control->count(); }
    // No QObject stands behind a tab, which is why these interfaces are registered and found by id
    // in PageControlAccessible.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        QAccessibleInterface* p = parent();
        return p ? p->window() : nullptr;
    }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_control); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        return isValid() && t == QAccessible::Name ? withoutMnemonic(m_control->tabText(m_index)) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid())
            return s;
        s.selectable = true;
        // The keyboard focus belongs to the control as a whole; it is reported on the front tab,
        // the one the arrow keys move from.
        s.focusable = m_control->focusPolicy() != Qt::NoFocus;
        const bool front = m_control->currentIndex() == m_index;
        s.selected = front;
        s.focused = front && m_control->hasFocus();
        s.invisible = !m_control->isVisible();
        s.disabled = !m_control->isEnabled();
        return s;
    }
    QRect rect() const override {
        if (!isValid())
            return {};
        // tabRect is in the control's coordinates, while accessibility clients expect the
        // screen's.
        const QRect r = m_control->tabRect(m_index);
        return {m_control->mapToGlobal(r.topLeft()), r.size()};
    }
    // The result travels as a void pointer, so the conversion to the action base has to happen
    // here: with two base classes that part of the object need not start at the same address as
    // the object.
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        if (isValid() && name == pressAction())
            m_control->setCurrentIndex(m_index);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<PageControl> m_control;
    int m_index;
};

// The page control as a page tab list: its tabs first, then the page in front.
class PageControlAccessible : public QAccessibleWidget {
public:
    explicit PageControlAccessible(PageControl* control)
        : QAccessibleWidget(control, QAccessible::PageTabList) {}
    // The tabs have no QObject whose destruction would release their interfaces, so they are given
    // back here by id.
    ~PageControlAccessible() override {
        for (QAccessible::Id id : m_tabs)
            QAccessible::deleteAccessibleInterface(id);
    }

    // Tabs take the indexes from 0 and the child widgets follow. With two tabs, child 2 is the
    // base class's child 0; child and indexOfChild must use the same shift.
    int childCount() const override { return tabCount() + QAccessibleWidget::childCount(); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0)
            return nullptr;
        if (index >= tabCount())
            return QAccessibleWidget::child(index - tabCount());
        // Interfaces are made on demand and without gaps, so that the position in m_tabs equals
        // the tab's index: asking for tab 3 when only tab 0 exists makes 1, 2 and 3.
        while (static_cast<int>(m_tabs.size()) <= index)
            m_tabs.push_back(QAccessible::registerAccessibleInterface(
                new PageTabAccessible(control(), static_cast<int>(m_tabs.size()))));
        return QAccessible::accessibleInterface(m_tabs[static_cast<std::size_t>(index)]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // Only tabs already handed out by child can match; anything else is looked up among the
        // child widgets and shifted past the tabs, with -1 kept as "not found".
        for (std::size_t i = 0; i < m_tabs.size(); ++i)
            if (QAccessible::accessibleInterface(m_tabs[i]) == child)
                return static_cast<int>(i);
        const int other = QAccessibleWidget::indexOfChild(child);
        return other < 0 ? -1 : other + tabCount();
    }
    QAccessibleInterface* focusChild() const override {
        return control()->hasFocus() && control()->currentIndex() >= 0 ? child(control()->currentIndex())
                                                                       : QAccessibleWidget::focusChild();
    }

private:
    // The constructor takes nothing but a PageControl, which is what makes this cast valid.
    PageControl* control() const { return static_cast<PageControl*>(widget()); }
    int tabCount() const { return control()->count(); }

    // Ids in tab order; mutable because the const child method fills it.
    mutable std::vector<QAccessible::Id> m_tabs;
};

QAccessibleInterface* pageControlAccessible(const QString& className, QObject* object) {
    // The class name has to be the full name with its namespace, as the meta-object gives it; it
    // also justifies the static_cast. Null for other classes leaves them to Qt's other factories.
    if (className == QLatin1String("tarnel::PageControl") && object && object->isWidgetType())
        return new PageControlAccessible(static_cast<PageControl*>(object));
    return nullptr;
}

} // namespace

PageControl::PageControl(QWidget* parent) : QWidget(parent), m_stack(new QStackedWidget(this)) {
    // The static's initializer runs once, with the first control built, so further controls do not
    // install the factory again.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(&pageControlAccessible);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    // Focus comes by the Tab key only; a click on a tab switches the page without taking the
    // focus.
    setFocusPolicy(Qt::TabFocus);
    connect(m_stack, &QStackedWidget::currentChanged, this, [this](int index) {
        // The front tab's row must lie next to the page, so a change of page can move whole rows;
        // the rectangles have to be new before the repaint and before listeners of currentChanged
        // ask for them.
        layoutTabs();
        update();
        if (QAccessible::isActive() && index >= 0) {
            // The tab in front changed: screen readers hear of the new selection (and focus).
            QAccessibleEvent selection(this, QAccessible::Selection);
            // The tab index serves directly as the child index because PageControlAccessible lists
            // the tabs first.
            selection.setChild(index);
            QAccessible::updateAccessibility(&selection);
            if (hasFocus()) {
                QAccessibleEvent focus(this, QAccessible::Focus);
                focus.setChild(index);
                QAccessible::updateAccessibility(&focus);
            }
        }
        emit currentChanged(index);
    });
}

int PageControl::addPage(QWidget* page, const QString& caption) {
    // The caption goes in before the page: the stack makes its first page current at once and
    // raises currentChanged from inside addWidget, and the layout run by that signal counts and
    // measures m_captions.
    m_captions.push_back(caption);
    const int index = m_stack->addWidget(page);
    // Pages after the first do not change the current index, so no signal lays out their tabs.
    layoutTabs();
    updateGeometry();
    return index;
}

QWidget* PageControl::page(int index) const {
    return m_stack->widget(index);
}

QString PageControl::tabText(int index) const {
    return index >= 0 && index < count() ? m_captions[static_cast<std::size_t>(index)] : QString();
}

int PageControl::currentIndex() const {
    return m_stack->currentIndex();
}

void PageControl::setCurrentIndex(int index) {
    // An index out of range is ignored. The stack raises no signal for the page already in front,
    // so choosing it again does nothing.
    if (index >= 0 && index < count())
        m_stack->setCurrentIndex(index);
}

QRect PageControl::tabRect(int index) const {
    return index >= 0 && index < count() ? m_tabRects[static_cast<std::size_t>(index)] : QRect();
}

QSize PageControl::sizeHint() const {
    // With captions 40 and 60 wide the tabs need 4 + 52 + 72 = 128, and layoutTabs at width 128
    // has exactly 124 available, so they stay in one row.
    int tabs = 4; // the tab row's inset, as layoutTabs leaves it
    for (int i = 0; i < count(); ++i)
        tabs += tabSize(i).width();
    const QSize page = m_stack->sizeHint().expandedTo(m_stack->minimumSizeHint());
    return {std::max(tabs, page.width() + 2 * FrameWidth), tabHeight() + page.height() + 2 * FrameWidth};
}

QSize PageControl::minimumSizeHint() const {
    return sizeHint();
}

QSize PageControl::tabSize(int index) const {
    const QFontMetrics fm = fontMetrics();
    return {fm.horizontalAdvance(m_captions[static_cast<std::size_t>(index)]) + 2 * TabPadding, tabHeight()};
}

int PageControl::tabHeight() const {
    return fontMetrics().height() + 4;
}

// Works in two passes: captions are first broken into rows in order, then each row gets its place
// on screen and its tabs their rectangles. Finally the stack gets the space below the rows, inside
// the frame.
void PageControl::layoutTabs() {
    const int n = count();
    m_tabRects.assign(static_cast<std::size_t>(n), QRect());
    m_tabRow.assign(static_cast<std::size_t>(n), 0);
    const int available = std::max(1, width() - 4);
    std::vector<int> widths(static_cast<std::size_t>(n));
    // Starts with one row even without tabs, so m_rows is at least 1 and the modulo below never
    // divides by zero.
    std::vector<std::vector<int>> rows(1);
    int used = 0;
    for (int i = 0; i < n; ++i) {
        const int w = tabSize(i).width();
        widths[static_cast<std::size_t>(i)] = w;
        // A tab wider than the whole control still gets a row, since an empty row accepts any
        // width.
        if (!rows.back().empty() && used + w > available) {
            rows.emplace_back();
            used = 0;
        }
        rows.back().push_back(i);
        used += w;
    }
    m_rows = static_cast<int>(rows.size());
    // The row holding the front tab is drawn last, next to the page; the others keep their order.
    int frontRow = 0;
    for (int r = 0; r < m_rows; ++r)
        for (int i : rows[static_cast<std::size_t>(r)])
            if (i == currentIndex())
                frontRow = r;
    const int h = tabHeight();
    for (int r = 0; r < m_rows; ++r) {
        // Rotates the rows so that the front one comes last. With three rows and the front tab in
        // row 0, rows 0, 1, 2 land at 2, 0, 1. Adding 2 * m_rows keeps the left side of the modulo
        // from going negative.
        const int visual = (r - frontRow - 1 + 2 * m_rows) % m_rows;
        const auto& row = rows[static_cast<std::size_t>(r)];
        int total = 0;
        for (int i : row)
            total += widths[static_cast<std::size_t>(i)];
        // With more than one row every row is stretched to the full width.
        const int extra = m_rows > 1 ? std::max(0, available - total) : 0;
        int x = 2;
        for (std::size_t k = 0; k < row.size(); ++k) {
            const int i = row[k];
            // The remainder goes to the first tabs, one pixel each, so the row ends exactly at the
            // edge: 10 spare pixels over three tabs give 4, 3 and 3.
            const int share = extra / static_cast<int>(row.size()) +
                              (static_cast<int>(k) < extra % static_cast<int>(row.size()) ? 1 : 0);
            const int w = widths[static_cast<std::size_t>(i)] + share;
            m_tabRects[static_cast<std::size_t>(i)] = QRect(x, visual * h, w, h);
            // Holds the place on screen, not the order in which the rows were filled; paintEvent
            // uses it to find where a row begins and ends.
            m_tabRow[static_cast<std::size_t>(i)] = visual;
            x += w;
        }
    }
    const int top = m_rows * h;
    m_stack->setGeometry(
        QRect(0, top, width(), height() - top).adjusted(FrameWidth, FrameWidth, -FrameWidth, -FrameWidth));
}

void PageControl::paintEvent(QPaintEvent* /*event*/) {
    QStylePainter painter(this);
    // Must match the top computed in layoutTabs, or the frame would not surround the page.
    const int top = m_rows * tabHeight();

    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(this);
    frame.rect = QRect(0, top, width(), height() - top);
    frame.shape = QTabBar::RoundedNorth;
    frame.lineWidth = FrameWidth;
    painter.drawPrimitive(QStyle::PE_FrameTabWidget, frame);

    auto drawTab = [&](int i) {
        QStyleOptionTab tab;
        tab.initFrom(this);
        tab.shape = QTabBar::RoundedNorth;
        tab.text = m_captions[static_cast<std::size_t>(i)];
        tab.rect = m_tabRects[static_cast<std::size_t>(i)];
        tab.row = m_tabRow[static_cast<std::size_t>(i)];
        // Tabs of one row have consecutive indexes, so a neighbour with another row number marks
        // the row's edge.
        const bool first = i == 0 || m_tabRow[static_cast<std::size_t>(i - 1)] != tab.row;
        const bool last = i == count() - 1 || m_tabRow[static_cast<std::size_t>(i + 1)] != tab.row;
        tab.position = first && last ? QStyleOptionTab::OnlyOneTab
                       : first       ? QStyleOptionTab::Beginning
                       : last        ? QStyleOptionTab::End
                                     : QStyleOptionTab::Middle;
        // initFrom copies the control's focus state into every tab's option; it is cleared here
        // and set again for the front tab alone.
        tab.state &= ~QStyle::State_HasFocus;
        if (i == currentIndex()) {
            tab.state |= QStyle::State_Selected;
            if (hasFocus())
                tab.state |= QStyle::State_HasFocus;
        }
        // The style draws the tab; the caption is drawn here so the tab can be as narrow as the
        // caption allows.
        painter.drawControl(QStyle::CE_TabBarTabShape, tab);
        painter.drawItemText(tab.rect, Qt::AlignCenter | Qt::TextShowMnemonic, palette(), isEnabled(),
                             tab.text, QPalette::WindowText);
        if (tab.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = tab.rect.adjusted(3, 3, -3, -3);
            painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
        }
    };
    for (int i = 0; i < count(); ++i)
        if (i != currentIndex())
            drawTab(i);
    if (currentIndex() >= 0)
        drawTab(currentIndex()); // the front tab overlaps its neighbours and the frame
}

void PageControl::mousePressEvent(QMouseEvent* event) {
    for (int i = 0; i < count(); ++i) {
        if (m_tabRects[static_cast<std::size_t>(i)].contains(event->position().toPoint())) {
            setCurrentIndex(i);
            event->accept();
            return;
        }
    }
    // A press beside the tabs is not consumed here but gets the default handling.
    QWidget::mousePressEvent(event);
}

void PageControl::keyPressEvent(QKeyEvent* event) {
    const int n = count();
    // Without pages there is nothing to step to, and the modulo at the end would divide by zero.
    if (n == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Ctrl+Tab also arrives here from a widget inside the page that left the key unhandled, so it
    // needs no focus on the control. The arrow keys do, or an arrow ignored by a field in the page
    // would switch pages.
    const bool ctrlTab = (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) &&
                         (event->modifiers() & Qt::ControlModifier);
    int step = 0;
    if (ctrlTab)
        step = (event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier)) ? -1 : 1;
    else if (hasFocus() && (event->key() == Qt::Key_Left || event->key() == Qt::Key_Up))
        step = -1;
    else if (hasFocus() && (event->key() == Qt::Key_Right || event->key() == Qt::Key_Down))
        step = 1;
    if (step == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Wraps at both ends: with three pages, a step of -1 from 0 gives (0 - 1 + 3) % 3 = 2, and +1
    // from 2 gives 0.
    setCurrentIndex((currentIndex() + step + n) % n);
    event->accept();
}

void PageControl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The width decides where the rows break, and the height what is left for the page.
    layoutTabs();
}

void PageControl::changeEvent(QEvent* event) {
    // Both can change the font metrics behind tab widths and row height, so the tabs are laid out
    // anew and the parent layout is told that the size hint may differ.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        layoutTabs();
        updateGeometry();
    }
    QWidget::changeEvent(event);
}

} // namespace tarnel
