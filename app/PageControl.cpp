#include "app/PageControl.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QStyleOptionTab>
#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>
#include <QTabBar>

namespace tarnel {

namespace {

constexpr int FrameWidth = 2;
constexpr int TabPadding = 6; // either side of a caption

} // namespace

PageControl::PageControl(QWidget* parent) : QWidget(parent), m_stack(new QStackedWidget(this)) {
    setFocusPolicy(Qt::TabFocus);
    connect(m_stack, &QStackedWidget::currentChanged, this, [this](int index) {
        layoutTabs();
        update();
        emit currentChanged(index);
    });
}

int PageControl::addPage(QWidget* page, const QString& caption) {
    m_captions.push_back(caption);
    const int index = m_stack->addWidget(page);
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
    if (index >= 0 && index < count())
        m_stack->setCurrentIndex(index);
}

QRect PageControl::tabRect(int index) const {
    return index >= 0 && index < count() ? m_tabRects[static_cast<std::size_t>(index)] : QRect();
}

QSize PageControl::sizeHint() const {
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

void PageControl::layoutTabs() {
    const int n = count();
    m_tabRects.assign(static_cast<std::size_t>(n), QRect());
    m_tabRow.assign(static_cast<std::size_t>(n), 0);
    const int available = std::max(1, width() - 4);
    std::vector<int> widths(static_cast<std::size_t>(n));
    std::vector<std::vector<int>> rows(1);
    int used = 0;
    for (int i = 0; i < n; ++i) {
        const int w = tabSize(i).width();
        widths[static_cast<std::size_t>(i)] = w;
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
            const int share = extra / static_cast<int>(row.size()) +
                              (static_cast<int>(k) < extra % static_cast<int>(row.size()) ? 1 : 0);
            const int w = widths[static_cast<std::size_t>(i)] + share;
            m_tabRects[static_cast<std::size_t>(i)] = QRect(x, visual * h, w, h);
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
        const bool first = i == 0 || m_tabRow[static_cast<std::size_t>(i - 1)] != tab.row;
        const bool last = i == count() - 1 || m_tabRow[static_cast<std::size_t>(i + 1)] != tab.row;
        tab.position = first && last ? QStyleOptionTab::OnlyOneTab
                       : first       ? QStyleOptionTab::Beginning
                       : last        ? QStyleOptionTab::End
                                     : QStyleOptionTab::Middle;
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
    QWidget::mousePressEvent(event);
}

void PageControl::keyPressEvent(QKeyEvent* event) {
    const int n = count();
    if (n == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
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
    setCurrentIndex((currentIndex() + step + n) % n);
    event->accept();
}

void PageControl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutTabs();
}

void PageControl::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        layoutTabs();
        updateGeometry();
    }
    QWidget::changeEvent(event);
}

} // namespace tarnel
