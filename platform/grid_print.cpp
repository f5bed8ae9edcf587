/*
 * Prints a GridWidget onto a QPrinter page by page, and offers a print preview. print_grid derives
 * a scale from grid pixels (1/96 inch) to printer pixels. It shrinks that scale when the visible
 * columns are wider than the area inside the margins, so every column fits across one page. The
 * title, header rows and optional page number are repeated on each page. Body rows are divided
 * among pages by split_rows_into_pages, and GridPainter draws each row, merging spanned columns
 * and reusing one printer font per cell style. page_number_text fills in the page number format.
 */
#include "platform/grid_print.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "platform/dialogs.h"
#include "platform/grid_widget.h"
#include "platform/print_failure.h"

namespace korvelin {

namespace {

// The grid's sizes are screen pixels; on paper one of them is 1/96 inch.
constexpr double kGridPixelsPerInch = 96;
// Margins are in tenths of a millimetre, 254 to the inch: at 600 dpi a 200 margin (20 mm) is 200 ×
// 600 / 254, about 472 printer pixels.
constexpr double kTenthsOfMillimetrePerInch = 254;
constexpr double kCellPadding = 3;
constexpr double kGapBelowTitle = 8;
constexpr double kGapAbovePageNumber = 6;
const QColor kTitleCellShade(235, 235, 235);
const QColor kRuleColour(96, 96, 96);

// Everything of one print, in grid pixels (the painter is scaled from them to the printer).
struct PrintGeometry {
    // It holds a reference to the printer, so it must not outlive the printer.
    explicit PrintGeometry(QPrinter& target) : printer(target) {}
    QPrinter& printer;
    // At 600 dpi this starts as 600 / 96 = 6.25.
    double scale = 1;          // printer pixels per grid pixel
    double page_width = 0;     // inside the margins
    double page_height = 0;
    std::vector<int> columns;  // the visible columns, in order
    std::vector<double> column_left;
    std::vector<double> column_width;
};

// A font as the grid sizes it in points, made so that on the scaled painter it prints at the
// same size relative to the grid's pixels as on screen.
QFont printer_font(QFont font, const QPrinter& printer) {
    // A 12 pt font is 16 grid pixels at 96 dpi. On a 600 dpi printer it becomes 1.92 pt, which is
    // 16 units on the scaled painter, so the text keeps its size against the cells. A font sized
    // in pixels (point size not above 0) is left as it is.
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * kGridPixelsPerInch / printer.logicalDpiY());
    return font;
}

class GridPainter {
public:
    GridPainter(const GridWidget& grid, PrintGeometry& geometry, QPainter& painter)
        : grid_(grid), g_(geometry), p_(painter) {}

    // A row of height 0 or less still takes one grid pixel.
    double row_height(int row) const { return std::max(1, grid_.row_height(row)); }

    // Draws one grid row at y; returns its height.
    double draw_row(int row, double y) {
        const double h = row_height(row);
        for (std::size_t i = 0; i < g_.columns.size(); ++i) {
            const int column = g_.columns[i];
            const int span = std::max(1, grid_.column_span(row, column));
            double width = g_.column_width[i];
            std::size_t j = i + 1;
            // A merged cell takes the visible columns it covers; the covered ones draw nothing.
            while (j < g_.columns.size() && g_.columns[j] < column + span) width += g_.column_width[j++];
            draw_cell(row, column, QRectF(g_.column_left[i], y, width, h));
            i = j - 1;
        }
        return h;
    }

private:
    struct CellLook {
        QFont font;
        std::unique_ptr<QFontMetricsF> metrics;
    };

    // The font is taken from the first cell seen with a given style object and reused for every
    // cell sharing that object.
    CellLook& look(const CellStyle& style, int row, int column) {
        auto it = looks_.find(&style);
        if (it == looks_.end()) {
            CellLook look;
            look.font = printer_font(grid_.cell_font(row, column), g_.printer);
            look.metrics = std::make_unique<QFontMetricsF>(look.font, &g_.printer);
            it = looks_.emplace(&style, std::move(look)).first;
        }
        return it->second;
    }

    void draw_cell(int row, int column, const QRectF& rect) {
        const CellStyle& style = grid_.cell_style(row, column);
        // Header rows and columns get a light shade unless their style sets a background.
        const bool title_cell = row < grid_.fixed_rows() || column < grid_.fixed_columns();
        if (style.background_color.isValid())
            p_.fillRect(rect, style.background_color);
        else if (title_cell)
            p_.fillRect(rect, kTitleCellShade);
        p_.setPen(QPen(kRuleColour, 0.5));
        p_.drawRect(rect);
        const QString text = grid_.text(row, column);
        if (text.isEmpty()) return;
        CellLook& cell_look = look(style, row, column);
        p_.setFont(cell_look.font);
        p_.setPen(style.text_color.isValid() ? style.text_color : QColor(Qt::black));
        Qt::Alignment alignment = style.alignment;
        // Unset alignments default to left and vertically centred.
        if (!(alignment & Qt::AlignHorizontal_Mask)) alignment |= Qt::AlignLeft;
        if (!(alignment & Qt::AlignVertical_Mask)) alignment |= Qt::AlignVCenter;
        const QRectF inside = rect.adjusted(kCellPadding, 0, -kCellPadding, 0);
        // A text wider than its cell is cut at the cell's edge, as the grid shows it.
        const bool too_wide = cell_look.metrics->horizontalAdvance(text) > inside.width();
        // The clip is set only when the text overflows, inside save/restore so that it does not
        // carry over to later cells.
        if (too_wide) {
            p_.save();
            p_.setClipRect(rect);
        }
        p_.drawText(inside, int(alignment) | Qt::TextSingleLine, text);
        if (too_wide) p_.restore();
    }

    const GridWidget& grid_;
    PrintGeometry& g_;
    QPainter& p_;
    std::unordered_map<const CellStyle*, CellLook> looks_;
};

}  // namespace

// Returns the index of the first row of each page. For heights 30, 30, 30 and a page of 70, the
// result is {0, 2}. Because used must be above 0, a row taller than the page gets a page of its
// own instead of leaving an empty page. With no rows, the single page {0} holds only the title and
// header.
std::vector<int> split_rows_into_pages(const std::vector<double>& heights, double page_height) {
    std::vector<int> firsts{0};
    double used = 0;
    for (std::size_t i = 0; i < heights.size(); ++i) {
        if (used > 0 && used + heights[i] > page_height) {
            firsts.push_back(static_cast<int>(i));
            used = 0;
        }
        used += heights[i];
    }
    return firsts;
}

// Fills each '%d' in turn with the page, then the page count: '第%d页 共%d页' on page 2 of 5 gives
// '第2页 共5页'. The search resumes after the inserted digits. A format with one '%d' shows only the
// page, and any further '%d' is left as it is.
QString page_number_text(const QString& format, int page, int page_count) {
    QString text = format;
    const int numbers[] = {page, page_count};
    qsizetype from = 0;
    for (int number : numbers) {
        const qsizetype at = text.indexOf(QLatin1String("%d"), from);
        if (at < 0) break;
        const QString digits = QString::fromStdString(std::to_string(number));
        text.replace(at, 2, digits);
        from = at + digits.size();
    }
    return text;
}

bool print_grid(const GridWidget& grid, QPrinter& printer) {
    const GridPrintSettings& settings = grid.print_settings();
    // A full page puts the painter origin at the paper's corner, so that only the settings'
    // margins apply.
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer)) {
        report_print_failure(QStringLiteral("打印机无法开始打印"));
        return false;
    }
    const double dpi = printer.resolution();
    const QRectF paper = printer.pageLayout().fullRectPixels(int(dpi));
    const double per_tenth_mm = dpi / kTenthsOfMillimetrePerInch;
    const QRectF area = paper.adjusted(settings.left_margin * per_tenth_mm,
                                       settings.top_margin * per_tenth_mm,
                                       -settings.right_margin * per_tenth_mm,
                                       -settings.bottom_margin * per_tenth_mm);

    PrintGeometry g(printer);
    double grid_width = 0;
    for (int c = 0; c < grid.column_count(); ++c) {
        const int w = grid.column_width(c);
        // Hidden columns, of width 0, take no space and are not printed.
        if (w <= 0) continue;
        g.columns.push_back(c);
        g.column_left.push_back(grid_width);
        g.column_width.push_back(w);
        grid_width += w;
    }
    g.scale = dpi / kGridPixelsPerInch;
    // For example, a grid 1200 pixels wide is 7500 printer pixels at 600 dpi. If the area is 4500
    // wide, the scale drops to 3.75.
    if (grid_width * g.scale > area.width() && grid_width > 0) g.scale = area.width() / grid_width;
    // The page sizes are in grid pixels, the units everything below draws in after the translate
    // and scale.
    g.page_width = area.width() / g.scale;
    g.page_height = area.height() / g.scale;
    painter.translate(area.topLeft());
    painter.scale(g.scale, g.scale);

    QFont title_font(settings.title_font);
    title_font.setPointSizeF(settings.title_size * kPointsPerGridSizeUnit);
    title_font.setBold(settings.title_bold);
    title_font = printer_font(title_font, printer);
    const double title_height =
        settings.title.isEmpty() ? 0 : QFontMetricsF(title_font, &printer).height() + kGapBelowTitle;
    QFont number_font = grid.font();
    number_font.setBold(true);
    number_font = printer_font(number_font, printer);
    const double number_height =
        settings.page_numbers ? QFontMetricsF(number_font, &printer).height() + kGapAbovePageNumber : 0;

    GridPainter cells(grid, g, painter);
    const int header_rows = std::min(grid.fixed_rows(), grid.row_count());
    double header_height = 0;
    for (int r = 0; r < header_rows; ++r) header_height += cells.row_height(r);
    std::vector<double> heights;
    heights.reserve(std::max(0, grid.row_count() - header_rows));
    for (int r = header_rows; r < grid.row_count(); ++r) heights.push_back(cells.row_height(r));
    // The body gets whatever height is left after the title, page number and repeated header rows.
    const double body_height = g.page_height - title_height - number_height - header_height;
    const std::vector<int> pages = split_rows_into_pages(heights, body_height);
    const int page_count = static_cast<int>(pages.size());

    // The printer's own page range (a print dialog's "pages from .. to"), 0 meaning all.
    const int from_page = printer.fromPage() > 0 ? printer.fromPage() : 1;
    // For 5 pages and a requested range of 2 to 9, pages 2 to 5 are printed.
    const int to_page = printer.toPage() > 0 ? std::min(printer.toPage(), page_count) : page_count;
    for (int page = from_page; page <= to_page; ++page) {
        // A new page is started only between pages, not before the first.
        if (page > from_page && !printer.newPage()) {
            painter.end();
            report_print_failure(QStringLiteral("打印机无法开始新的一页"));
            return false;
        }
        double y = 0;
        if (!settings.title.isEmpty()) {
            painter.setFont(title_font);
            painter.setPen(Qt::black);
            Qt::Alignment alignment = settings.title_alignment & Qt::AlignHorizontal_Mask;
            painter.drawText(QRectF(0, 0, g.page_width, title_height - kGapBelowTitle),
                             int(alignment ? alignment : Qt::AlignHCenter) | Qt::AlignVCenter,
                             settings.title);
            y = title_height;
        }
        for (int r = 0; r < header_rows; ++r) y += cells.draw_row(r, y);
        const int first = pages[page - 1];
        // The last page runs to the end of the rows; the other pages stop where the next page
        // starts.
        const int last = page < page_count ? pages[page] : static_cast<int>(heights.size());
        for (int i = first; i < last; ++i) y += cells.draw_row(header_rows + i, y);
        if (settings.page_numbers) {
            painter.setFont(number_font);
            painter.setPen(Qt::black);
            Qt::Alignment alignment = settings.page_number_alignment & Qt::AlignHorizontal_Mask;
            // The number sits in the strip at the bottom of the page area, below the gap.
            painter.drawText(QRectF(0, g.page_height - number_height + kGapAbovePageNumber,
                                    g.page_width, number_height - kGapAbovePageNumber),
                             int(alignment ? alignment : Qt::AlignHCenter) | Qt::AlignVCenter,
                             page_number_text(settings.page_number_format, page, page_count));
        }
    }
    // The job can still fail here, when the painter hands the pages to the printer.
    if (!painter.end()) {
        report_print_failure(QStringLiteral("打印作业无法完成"));
        return false;
    }
    return true;
}

void print_preview_grid(const GridWidget& grid) {
    // The preview prints on a high-resolution A4 printer that lives on this stack frame; the paint
    // callback keeps a reference to the grid while print_preview runs.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    PreviewRequest request;
    request.title = grid.print_settings().title;
    request.printer = &printer;
    request.paint = [&grid](QPrinter& target) { return print_grid(grid, target); };
    print_preview(request);
}

}  // namespace korvelin
