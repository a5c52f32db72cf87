// SPDX-License-Identifier: GPL-3.0-or-later
// A page control with multi-line tabs: the tabs wrap into as many rows as they need, the row of
// the tab in front sits next to its page, and only the front page is shown.
#pragma once

#include <QWidget>

#include <vector>

class QStackedWidget;

namespace tarnel {

class PageControl : public QWidget {
    Q_OBJECT
public:
    explicit PageControl(QWidget* parent = nullptr);

    int addPage(QWidget* page, const QString& caption);
    int count() const { return static_cast<int>(m_captions.size()); }
    QWidget* page(int index) const;
    QString tabText(int index) const;

    int currentIndex() const;
    void setCurrentIndex(int index);

    // Where tab `index` is drawn, in this widget's coordinates; rows of tabs counted from the top.
    QRect tabRect(int index) const;
    int rowCount() const { return m_rows; }

    // Room for the largest page and every tab in one row; the tabs wrap only when the control is
    // made narrower than that.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void currentChanged(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void layoutTabs();
    QSize tabSize(int index) const;
    int tabHeight() const;

    QStackedWidget* m_stack;
    std::vector<QString> m_captions;
    std::vector<QRect> m_tabRects;
    std::vector<int> m_tabRow; // logical row of each tab
    int m_rows = 1;
};

} // namespace tarnel
