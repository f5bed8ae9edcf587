#include "platform/widgets/grid_print.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>

#include "platform/widgets/dialogs.h"
#include "platform/widgets/grid_widget.h"
#include "platform/widgets/print_failure.h"

namespace korvelin {

namespace {

// The grid's sizes are screen pixels; on paper one of them is 1/96 inch. The whole page is laid
// out in these units, so that the preview and the print break the pages alike.
constexpr double kGridPixelsPerInch = 96;
constexpr double kTenthsOfMillimetrePerInch = 254;
constexpr double kCellPadding = 3;
constexpr double kGapBelowTitle = 8;
constexpr double kGapAbovePageNumber = 6;
const QColor kTitleCellShade(235, 235, 235);
const QColor kRuleColour(96, 96, 96);

// Fonts are measured on a device of 96 dots per inch: a point then is what it is on paper.
const QPaintDevice& measuring_device() {
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dots_per_metre = qRound(kGridPixelsPerInch / 0.0254);
        image.setDotsPerMeterX(dots_per_metre);
        image.setDotsPerMeterY(dots_per_metre);
        return image;
    }();
    return device;
}

// The font to set on a painter whose units are grid pixels, so that it prints at its size in
// points whatever the device's resolution.
QFont font_for_device(QFont font, const QPaintDevice& device) {
    if (font.pointSizeF() > 0) font.setPointSizeF(font.pointSizeF() * kGridPixelsPerInch / device.logicalDpiY());
    return font;
}

Qt::Alignment horizontal_or_centred(Qt::Alignment alignment) {
    alignment &= Qt::AlignHorizontal_Mask;
    return alignment ? alignment : Qt::AlignHCenter;
}

}  // namespace

// The pages of one print of a grid: where they break and how each is drawn. Laying out reads
// only the rows' heights; a page's cells are read when that page is drawn.
class GridPrintJob {
public:
    GridPrintJob(const GridWidget& grid, const QPageLayout& layout) : grid_(grid), settings_(grid.print_settings()) {
        const QSizeF paper = layout.fullRect(QPageLayout::Point).size();
        paper_points_ = paper;
        paper_ = QSizeF(paper.width() * kGridPixelsPerInch / 72, paper.height() * kGridPixelsPerInch / 72);
        const double per_tenth_mm = kGridPixelsPerInch / kTenthsOfMillimetrePerInch;
        area_ = QRectF(0, 0, paper_.width(), paper_.height())
                    .adjusted(settings_.left_margin * per_tenth_mm, settings_.top_margin * per_tenth_mm,
                              -settings_.right_margin * per_tenth_mm, -settings_.bottom_margin * per_tenth_mm);
        header_rows_ = std::min(grid.fixed_rows(), grid.row_count());
        double grid_width = 0;
        for (int c = 0; c < grid.column_count(); ++c) {
            const int w = grid.column_width(c);
            if (w <= 0) continue;
            columns_.push_back(c);
            column_left_.push_back(grid_width);
            const double printed = settings_.widen_columns_to_headers ? std::max<double>(w, header_width(c)) : w;
            column_width_.push_back(printed);
            grid_width += printed;
        }
        // A grid wider than the paper is shrunk to the paper's width.
        fit_ = grid_width > area_.width() ? area_.width() / grid_width : 1.0;
        page_width_ = area_.width() / fit_;
        page_height_ = area_.height() / fit_;

        title_font_ = QFont(settings_.title_font);
        title_font_.setPointSizeF(settings_.title_size * kPointsPerGridSizeUnit);
        title_font_.setBold(settings_.title_bold);
        title_height_ = settings_.title.isEmpty()
                            ? 0
                            : QFontMetricsF(title_font_, &measuring_device()).height() + kGapBelowTitle;
        number_font_ = grid.font();
        number_font_.setBold(true);
        number_height_ = settings_.page_numbers
                             ? QFontMetricsF(number_font_, &measuring_device()).height() + kGapAbovePageNumber
                             : 0;

        double header_height = 0;
        for (int r = 0; r < header_rows_; ++r) header_height += row_height(r);
        std::vector<double> heights;
        heights.reserve(static_cast<std::size_t>(std::max(0, grid.row_count() - header_rows_)));
        for (int r = header_rows_; r < grid.row_count(); ++r) heights.push_back(row_height(r));
        pages_ = split_rows_into_pages(heights, page_height_ - title_height_ - number_height_ - header_height);
        data_rows_ = static_cast<int>(heights.size());
    }

    int page_count() const { return static_cast<int>(pages_.size()); }
    // The paper in grid pixels, and in points.
    QSizeF paper_size() const { return paper_; }
    QSizeF paper_points() const { return paper_points_; }

    // Draws page (from 1) on a painter whose units are grid pixels with the paper's corner at 0, 0.
    void paint_page(QPainter& p, int page) {
        if (page < 1 || page > page_count()) return;
        if (device_dpi_ != p.device()->logicalDpiY()) {
            device_dpi_ = p.device()->logicalDpiY();
            looks_.clear();
        }
        p.save();
        p.translate(area_.topLeft());
        p.scale(fit_, fit_);
        double y = 0;
        if (!settings_.title.isEmpty()) {
            p.setFont(font_for_device(title_font_, *p.device()));
            p.setPen(Qt::black);
            p.drawText(QRectF(0, 0, page_width_, title_height_ - kGapBelowTitle),
                       int(horizontal_or_centred(settings_.title_alignment)) | Qt::AlignVCenter, settings_.title);
            y = title_height_;
        }
        for (int r = 0; r < header_rows_; ++r) y += draw_row(p, r, y);
        const int first = pages_[static_cast<std::size_t>(page - 1)];
        const int last = page < page_count() ? pages_[static_cast<std::size_t>(page)] : data_rows_;
        for (int i = first; i < last; ++i) y += draw_row(p, header_rows_ + i, y);
        if (settings_.page_numbers) {
            p.setFont(font_for_device(number_font_, *p.device()));
            p.setPen(Qt::black);
            p.drawText(QRectF(0, page_height_ - number_height_ + kGapAbovePageNumber, page_width_,
                              number_height_ - kGapAbovePageNumber),
                       int(horizontal_or_centred(settings_.page_number_alignment)) | Qt::AlignVCenter,
                       page_number_text(settings_.page_number_format, page, page_count()));
        }
        p.restore();
    }

private:
    struct CellLook {
        QFont font;
        std::unique_ptr<QFontMetricsF> metrics;  // at 96 dots per inch: widths in grid pixels
    };

    double row_height(int row) const { return std::max(1, grid_.row_height(row)); }

    // The width the header rows' texts of a column need, merged cells left out.
    double header_width(int column) const {
        double widest = 0;
        for (int r = 0; r < header_rows_; ++r) {
            const QString text = grid_.text(r, column);
            if (text.isEmpty() || grid_.column_span(r, column) > 1) continue;
            const QFontMetricsF metrics(grid_.cell_font(r, column), &measuring_device());
            widest = std::max(widest, std::ceil(metrics.horizontalAdvance(text)) + 2 * kCellPadding);
        }
        return widest;
    }

    CellLook& look(const CellStyle& style, int row, int column, const QPaintDevice& device) {
        auto it = looks_.find(&style);
        if (it == looks_.end()) {
            const QFont font = grid_.cell_font(row, column);
            CellLook look{font_for_device(font, device), std::make_unique<QFontMetricsF>(font, &measuring_device())};
            it = looks_.emplace(&style, std::move(look)).first;
        }
        return it->second;
    }

    double draw_row(QPainter& p, int row, double y) {
        const double h = row_height(row);
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            const int column = columns_[i];
            const int span = std::max(1, grid_.column_span(row, column));
            double width = column_width_[i];
            std::size_t j = i + 1;
            // A merged cell takes the visible columns it covers; the covered ones draw nothing.
            while (j < columns_.size() && columns_[j] < column + span) width += column_width_[j++];
            draw_cell(p, row, column, QRectF(column_left_[i], y, width, h));
            i = j - 1;
        }
        return h;
    }

    void draw_cell(QPainter& p, int row, int column, const QRectF& rect) {
        const CellStyle& style = grid_.cell_style(row, column);
        const bool title_cell = row < grid_.fixed_rows() || column < grid_.fixed_columns();
        if (style.background_color.isValid())
            p.fillRect(rect, style.background_color);
        else if (title_cell)
            p.fillRect(rect, kTitleCellShade);
        p.setPen(QPen(kRuleColour, 0.5));
        p.drawRect(rect);
        const QString text = grid_.text(row, column);
        if (text.isEmpty()) return;
        CellLook& cell_look = look(style, row, column, *p.device());
        p.setFont(cell_look.font);
        p.setPen(style.text_color.isValid() ? style.text_color : QColor(Qt::black));
        Qt::Alignment alignment = style.alignment;
        if (!(alignment & Qt::AlignHorizontal_Mask)) alignment |= Qt::AlignLeft;
        if (!(alignment & Qt::AlignVertical_Mask)) alignment |= Qt::AlignVCenter;
        const QRectF inside = rect.adjusted(kCellPadding, 0, -kCellPadding, 0);
        // A text wider than its cell ends in "…", as the grid shows it: cut at both edges, a centred
        // number would lose its leading digits on paper and read as another amount.
        const bool too_wide = cell_look.metrics->horizontalAdvance(text) > inside.width();
        const QString shown = too_wide ? cell_look.metrics->elidedText(text, Qt::ElideRight, inside.width()) : text;
        if (too_wide) {
            p.save();
            p.setClipRect(rect, Qt::IntersectClip);
        }
        p.drawText(inside, int(alignment) | Qt::TextSingleLine, shown);
        if (too_wide) p.restore();
    }

    const GridWidget& grid_;
    const GridPrintSettings settings_;
    QSizeF paper_, paper_points_;
    QRectF area_;
    double fit_ = 1, page_width_ = 0, page_height_ = 0;
    std::vector<int> columns_;
    std::vector<double> column_left_, column_width_;
    QFont title_font_, number_font_;
    double title_height_ = 0, number_height_ = 0;
    int header_rows_ = 0, data_rows_ = 0;
    std::vector<int> pages_;
    int device_dpi_ = 0;
    std::unordered_map<const CellStyle*, CellLook> looks_;
};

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

namespace {

bool print_job(GridPrintJob& job, QPrinter& printer) {
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer)) {
        report_print_failure(QStringLiteral("打印机无法开始打印"));
        return false;
    }
    painter.scale(printer.resolution() / kGridPixelsPerInch, printer.resolution() / kGridPixelsPerInch);
    // The printer's own page range (a print dialog's "pages from .. to"), 0 meaning all.
    const int from_page = printer.fromPage() > 0 ? printer.fromPage() : 1;
    const int to_page = printer.toPage() > 0 ? std::min(printer.toPage(), job.page_count()) : job.page_count();
    for (int page = from_page; page <= to_page; ++page) {
        if (page > from_page && !printer.newPage()) {
            painter.end();
            report_print_failure(QStringLiteral("打印机无法开始新的一页"));
            return false;
        }
        job.paint_page(painter, page);
    }
    if (!painter.end()) {
        report_print_failure(QStringLiteral("打印作业无法完成"));
        return false;
    }
    return true;
}

}  // namespace

bool print_grid(const GridWidget& grid, QPrinter& printer) {
    GridPrintJob job(grid, printer.pageLayout());
    return print_job(job, printer);
}

void print_preview_grid(const GridWidget& grid) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    std::unique_ptr<GridPrintJob> job = std::make_unique<GridPrintJob>(grid, printer.pageLayout());
    PreviewRequest request;
    request.title = grid.print_settings().title;
    request.printer = &printer;
    // The operator may change the paper in the print dialog: the pages are laid out again then.
    request.paint = [&grid, &job](QPrinter& target) {
        if (target.pageLayout().fullRect(QPageLayout::Point).size() != job->paper_points())
            job = std::make_unique<GridPrintJob>(grid, target.pageLayout());
        return print_job(*job, target);
    };
    request.page_count = job->page_count();
    request.page_size = job->paper_size();
    request.paint_page = [&job](QPainter& painter, int page) { job->paint_page(painter, page); };
    print_preview(request);
}

}  // namespace korvelin
