// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/ConfigSheet.h"

#include "files/DisplayText.h"
#include "files/SaveFile.h"
#include "files/SheetContent.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include <functional>
#include <vector>

namespace tarnel {

namespace {

constexpr double MarginMm = 18;
constexpr int ListColumns = 4;

// One thing on the sheet: a heading, a line of "label: value", a wrapped text, a list of numbers
// in columns, or the signature lines. Measured and painted by the same code.
struct Item {
    enum class Kind { Title, Heading, Line, Text, Numbers, Signature } kind;
    QString label;
    QString value;
    std::vector<QString> numbers;
};

const QString NoValue = QStringLiteral("-");

// The inventory's texts are UTF-8, in the user's language where the program has a translation (the
// window's Print...; tarnel sheet prints them as they stand); the dialer's values go through the
// code page.
QString caption(const std::string& utf8) {
    return utf8.empty() ? QString() : QCoreApplication::translate("tarnel::SettingsInventory", utf8.c_str());
}

// A setting's caption on one line, as the sheet reads it ("Text SMS when input activated").
QString oneLineCaption(int index, const std::string& fallback) {
    if (index < 0)
        return caption(fallback);
    const std::string& shown = Settings::info(index).caption;
    return shown.empty() ? caption(fallback) : caption(shown).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

// The sheet's own words.
QString tr(const char* text) {
    return QCoreApplication::translate("tarnel::ConfigSheet", text);
}

std::vector<Item> sheetItems(const Settings& s) {
    std::vector<Item> items;
    items.push_back({Item::Kind::Title, tr("Tarnel GSM dialer: configuration sheet"), {}, {}});
    for (const SheetItem& content : sheetContent(s)) {
        switch (content.kind) {
        case SheetItem::Kind::Heading:
            items.push_back({Item::Kind::Heading, caption(content.label), {}, {}});
            break;
        case SheetItem::Kind::Line: {
            QString value = content.valueIsCaption ? caption(content.value) : toDisplayText(content.value);
            // An empty value is a "-", so a reader sees that nothing is set rather than a gap.
            if (value.isEmpty())
                value = NoValue;
            else if (!content.unit.empty())
                value += QLatin1Char(' ') + caption(content.unit);
            items.push_back({Item::Kind::Line,
                             content.valueIsCaption ? caption(content.label)
                                                    : oneLineCaption(content.index, content.label),
                             value,
                             {}});
            break;
        }
        case SheetItem::Kind::Text:
            items.push_back({Item::Kind::Text,
                             oneLineCaption(content.index, content.label),
                             toDisplayText(content.value),
                             {}});
            break;
        case SheetItem::Kind::Numbers: {
            std::vector<QString> numbers;
            for (const std::string& n : content.numbers)
                numbers.push_back(toDisplayText(n));
            items.push_back({Item::Kind::Numbers, caption(content.label), {}, std::move(numbers)});
            break;
        }
        }
    }
    items.push_back({Item::Kind::Signature, {}, {}, {}});
    return items;
}

class SheetPainter {
public:
    SheetPainter(QPagedPaintDevice& device, const SheetHeader& header) : m_device(device), m_header(header) {
        m_mm = device.logicalDpiY() / 25.4;
        m_left = MarginMm * m_mm;
        m_width = device.width() - 2 * m_left;
        m_top = MarginMm * m_mm;
        m_bottom = device.height() - MarginMm * m_mm;
        m_body = QFont(QStringLiteral("DejaVu Sans"));
        m_body.setPointSizeF(10);
        m_bold = m_body;
        m_bold.setBold(true);
        m_heading = m_bold;
        m_heading.setPointSizeF(13);
        m_title = m_bold;
        m_title.setPointSizeF(16);
        m_small = m_body;
        m_small.setPointSizeF(8);
        // No ligatures: a PDF keeps "fi" drawn as one glyph as one character, and a search of the
        // text for "configuration" would then not find it.
        for (QFont* font : {&m_body, &m_bold, &m_heading, &m_title, &m_small})
            font->setStyleStrategy(QFont::PreferNoShaping);
    }

    // Runs the layout; with a painter it also paints, page breaks included. The page count.
    int layOut(const std::vector<Item>& items, QPainter* painter, int totalPages) {
        m_painter = painter;
        m_totalPages = totalPages;
        m_page = 1;
        m_y = m_top;
        m_section.clear();
        header();
        for (const Item& item : items)
            place(item);
        footer();
        return m_page;
    }

private:
    double height(const QFont& font, const QString& text, double width) const {
        const QFontMetricsF fm(font, &m_device);
        return fm.boundingRect(QRectF(0, 0, width, 1e9), Qt::TextWordWrap, text).height();
    }
    double lineHeight(const QFont& font) const { return QFontMetricsF(font, &m_device).lineSpacing(); }

    void draw(const QFont& font, const QRectF& rect, const QString& text, int flags = Qt::TextWordWrap) {
        if (!m_painter)
            return;
        m_painter->setFont(font);
        m_painter->drawText(rect, flags, text);
    }

    // Starts a new page unless `needed` fits on this one. A page that goes on with a section starts
    // with its heading again, "... (continued)" (not when a new section is what is placed). Whether
    // a new page was started.
    bool ensure(double needed, bool continuesSection = true) {
        if (m_y + needed <= m_bottom - 2 * lineHeight(m_small))
            return false;
        footer();
        if (m_painter)
            m_device.newPage();
        ++m_page;
        m_y = m_top;
        header();
        if (continuesSection && !m_section.isEmpty())
            heading(tr("%1 (continued)").arg(m_section));
        return true;
    }

    void heading(const QString& text) {
        const double gap = lineHeight(m_body) * 0.4;
        const double h = lineHeight(m_heading);
        m_y += gap;
        draw(m_heading, QRectF(m_left, m_y, m_width, h), text);
        m_y += h;
        if (m_painter)
            m_painter->drawLine(QPointF(m_left, m_y), QPointF(m_left + m_width, m_y));
        m_y += gap;
    }

    void header() {
        const double h = lineHeight(m_small);
        const QString file = m_header.fileName.isEmpty() ? tr("(not saved)")
                             : m_header.unsavedChanges   ? tr("%1 (changes not saved)").arg(m_header.fileName)
                                                         : m_header.fileName;
        const QString date = tr("Date: %1").arg(m_header.date);
        // A long file name is shortened in its middle rather than run into the date.
        const QFontMetricsF fm(m_small, &m_device);
        const double room = m_width - fm.horizontalAdvance(date) - 4 * m_mm;
        draw(m_small, QRectF(m_left, m_y, m_width, h),
             fm.elidedText(tr("File: %1").arg(file), Qt::ElideMiddle, room), Qt::AlignLeft);
        draw(m_small, QRectF(m_left, m_y, m_width, h), date, Qt::AlignRight);
        m_y += h;
        if (m_painter)
            m_painter->drawLine(QPointF(m_left, m_y), QPointF(m_left + m_width, m_y));
        m_y += h;
    }

    void footer() {
        const double h = lineHeight(m_small);
        const QString text = tr("Page %1 of %2").arg(m_page).arg(m_totalPages);
        draw(m_small, QRectF(m_left, m_bottom - h, m_width, h), text, Qt::AlignRight);
    }

    void place(const Item& item) {
        const double gap = lineHeight(m_body) * 0.4;
        const double labelWidth = m_width * 0.36;
        // A caption wraps short of its value's column, so a long one never runs into the value.
        const double captionWidth = labelWidth - lineHeight(m_body);
        switch (item.kind) {
        case Item::Kind::Title: {
            const double h = height(m_title, item.label, m_width);
            ensure(h);
            draw(m_title, QRectF(m_left, m_y, m_width, h), item.label);
            m_y += h + gap;
            break;
        }
        case Item::Kind::Heading: {
            // A heading never stands alone at the foot of a page.
            ensure(lineHeight(m_heading) + 3 * lineHeight(m_body), false);
            m_section = item.label;
            heading(item.label);
            break;
        }
        case Item::Kind::Line:
        case Item::Kind::Text: {
            const double h = std::max(height(m_bold, item.label, captionWidth),
                                      height(m_body, item.value, m_width - labelWidth));
            ensure(h);
            draw(m_bold, QRectF(m_left, m_y, captionWidth, h), item.label);
            draw(m_body, QRectF(m_left + labelWidth, m_y, m_width - labelWidth, h),
                 item.kind == Item::Kind::Text && !item.value.isEmpty()
                     ? QStringLiteral("\u201C") + item.value + QStringLiteral("\u201D")
                 : item.value.isEmpty() ? NoValue
                                        : item.value);
            m_y += h + gap / 2;
            break;
        }
        case Item::Kind::Numbers: {
            const double row = lineHeight(m_body);
            const int count = static_cast<int>(item.numbers.size());
            const int rows = (count + ListColumns - 1) / ListColumns;
            // A list that fits on a page is kept on one.
            const double whole = (rows + 1) * row;
            ensure(whole <= (m_bottom - m_top) / 2 ? whole : 2 * row);
            draw(m_bold, QRectF(m_left, m_y, m_width, row), item.label);
            m_y += row;
            const double column = m_width / ListColumns;
            // Numbered down each column, as the window shows them.
            for (int r = 0; r < rows; ++r) {
                if (ensure(row)) {
                    draw(m_bold, QRectF(m_left, m_y, m_width, row),
                         item.label + QStringLiteral(" (continued)"));
                    m_y += row;
                }
                for (int c = 0; c < ListColumns; ++c) {
                    const int k = c * rows + r;
                    if (k >= count)
                        continue;
                    draw(m_body, QRectF(m_left + c * column, m_y, column, row),
                         QStringLiteral("%1. ").arg(k + 1, 2) + item.numbers[static_cast<std::size_t>(k)],
                         Qt::AlignLeft);
                }
                m_y += row;
            }
            m_y += gap;
            break;
        }
        case Item::Kind::Signature: {
            const double row = lineHeight(m_body);
            ensure(5 * row);
            m_y += 2 * row;
            const double third = m_width / 3;
            const QString labels[] = {tr("Programmed by"), tr("Date"), tr("Signature")};
            for (int i = 0; i < 3; ++i) {
                if (m_painter)
                    m_painter->drawLine(QPointF(m_left + i * third + 4 * m_mm, m_y + 2 * row),
                                        QPointF(m_left + (i + 1) * third - 4 * m_mm, m_y + 2 * row));
                draw(m_small, QRectF(m_left + i * third + 4 * m_mm, m_y + 2 * row, third, row), labels[i],
                     Qt::AlignLeft);
            }
            m_y += 3 * row;
            break;
        }
        }
    }

    QPagedPaintDevice& m_device;
    const SheetHeader& m_header;
    QPainter* m_painter = nullptr;
    double m_mm = 1;
    double m_left = 0;
    double m_width = 0;
    double m_top = 0;
    double m_bottom = 0;
    double m_y = 0;
    int m_page = 1;
    int m_totalPages = 1;
    QString m_section; // the heading of the section being placed
    QFont m_body, m_bold, m_heading, m_title, m_small;
};

} // namespace

int paintConfigSheet(QPagedPaintDevice& device, const Settings& settings, const SheetHeader& header) {
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    const std::vector<Item> items = sheetItems(settings);
    SheetPainter sheet(device, header);
    const int pages = sheet.layOut(items, nullptr, 0);
    QPainter painter;
    if (!painter.begin(&device))
        return 0;
    painter.setPen(QPen(Qt::black, 0));
    sheet.layOut(items, &painter, pages);
    painter.end();
    return pages;
}

std::optional<std::string> configSheetPdf(const Settings& settings, const SheetHeader& header,
                                          std::string& pdf, int* pages) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    int count = 0;
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(300);
        writer.setTitle(tr("Tarnel configuration sheet"));
        writer.setCreator(QStringLiteral("Tarnel Programmer"));
        count = paintConfigSheet(writer, settings, header);
    }
    if (pages)
        *pages = count;
    if (count == 0)
        return std::string("The configuration sheet could not be painted.");
    pdf.assign(buffer.data().constData(), static_cast<std::size_t>(buffer.data().size()));
    return std::nullopt;
}

std::optional<std::string> writeConfigSheetPdf(const QString& path, const Settings& settings,
                                               const SheetHeader& header, int* pages) {
    std::string pdf;
    if (configSheetPdf(settings, header, pdf, pages))
        return SaveFile::failureMessage(path);
    return SaveFile::write(path, pdf);
}

} // namespace tarnel
