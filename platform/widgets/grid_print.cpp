#include "platform/widgets/grid_print.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>

#include "platform/widgets/dialogs.h"
#include "platform/widgets/grid_widget.h"
#include "platform/widgets/print_failure.h"
#include "platform/widgets/printed_cell_text.h"

namespace korvelin {

namespace {

// The grid's sizes are screen pixels; on paper one of them is 1/96 inch. The whole page is laid
// out in these units, so that the preview and the print break the pages alike.
constexpr double kGridPixelsPerInch = 96;
constexpr double kTenthsOfMillimetrePerInch = 254;
constexpr double kCellPadding = 3;
constexpr double kCellVerticalPadding = 1;
// The smallest size a cell's text shrinks to before it wraps, in points on the paper (the whole
// grid may already print smaller than on screen to fit the page's width).
constexpr double kReadablePrintedPoints = 5;
constexpr double kGapBelowTitle = 8;
constexpr double kGapAbovePageNumber = 6;
const QColor kTitleCellShade(235, 235, 235);
const QColor kRuleColour(96, 96, 96);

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

QFont at_points(QFont font, double points) {
    font.setPointSizeF(points);
    return font;
}

// Draws a fitted text into rect with device_font (the fit's size, set for the painter's device):
// one line as the grid draws it, more lines as a block placed by the vertical alignment, each line
// placed by the horizontal one.
void draw_fitted_text(QPainter& p, const PrintedCellText& fit, const QFont& font, const QFont& device_font,
                      const QRectF& rect, Qt::Alignment alignment) {
    p.setFont(device_font);
    if (fit.lines.size() == 1) {
        p.drawText(rect, int(alignment) | Qt::TextSingleLine, fit.lines.front());
        return;
    }
    const QFontMetricsF metrics(at_points(font, fit.point_size), &print_measuring_device());
    double top = rect.top() + (rect.height() - fit.height) / 2;
    if (alignment & Qt::AlignTop) top = rect.top();
    if (alignment & Qt::AlignBottom) top = rect.bottom() - fit.height;
    const int horizontal = int(alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter | Qt::TextSingleLine;
    for (const QString& line : fit.lines) {
        p.drawText(QRectF(rect.left(), top, rect.width(), metrics.height()), horizontal, line);
        top += metrics.lineSpacing();
    }
}

}  // namespace

// The pages of one print of a grid: where they break and how each is drawn. Laying out reads the
// rows' heights and, to find the rows a wrapped text makes taller, only as much of each cell as
// tells it surely prints on one line (its length); a page's cells are drawn when that page is.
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
        floor_points_ = kReadablePrintedPoints / fit_;

        title_font_ = QFont(settings_.title_font);
        title_font_.setPointSizeF(settings_.title_size * kPointsPerGridSizeUnit);
        title_font_.setBold(settings_.title_bold);
        if (!settings_.title.isEmpty()) {
            const double line = QFontMetricsF(title_font_, &print_measuring_device()).height();
            title_ = fit_printed_cell_text(settings_.title, title_font_, QSizeF(page_width_, line), floor_points_);
            title_height_ = std::max(line, title_.height) + kGapBelowTitle;
        }
        number_font_ = grid.font();
        number_font_.setBold(true);
        number_height_ = settings_.page_numbers
                             ? QFontMetricsF(number_font_, &print_measuring_device()).height() + kGapAbovePageNumber
                             : 0;

        column_looks_.resize(columns_.size());
        row_heights_.reserve(static_cast<std::size_t>(grid.row_count()));
        for (int r = 0; r < grid.row_count(); ++r) row_heights_.push_back(printed_row_height(r));
        double header_height = 0;
        for (int r = 0; r < header_rows_; ++r) header_height += row_heights_[static_cast<std::size_t>(r)];
        const std::vector<double> heights(row_heights_.begin() + header_rows_, row_heights_.end());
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
            fitted_.clear();
        }
        p.save();
        p.translate(area_.topLeft());
        p.scale(fit_, fit_);
        double y = 0;
        if (!settings_.title.isEmpty()) {
            p.setPen(Qt::black);
            draw_fitted_text(p, title_, title_font_,
                             font_for_device(at_points(title_font_, title_.point_size), *p.device()),
                             QRectF(0, 0, page_width_, title_height_ - kGapBelowTitle),
                             horizontal_or_centred(settings_.title_alignment) | Qt::AlignVCenter);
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
        QFont font;                              // as measured
        QFont device_font;                       // the same for the painter's device
        std::unique_ptr<QFontMetricsF> metrics;  // at 96 dots per inch: widths in grid pixels
    };
    // A text that does not fit its cell at its own size, as it prints there.
    struct FittedText {
        PrintedCellText fit;
        QFont device_font;
    };
    // Fitted texts of one look in one size of cell: a list repeats its product names.
    using FittedTexts = std::map<std::tuple<const CellStyle*, double, double>, QHash<QString, FittedText>>;
    // What laying out the rows knows of the texts of one look in one shown column.
    struct ColumnLook {
        OneLineAtFloor check;
        std::unordered_map<std::string, bool> measured;  // one line at the floor?
    };
    struct ColumnLooks {
        std::unordered_map<const CellStyle*, ColumnLook> looks;
        const CellStyle* last_style = nullptr;  // a column's rows mostly share one look
        ColumnLook* last = nullptr;
    };

    double row_height(int row) const { return std::max(1, grid_.row_height(row)); }

    // The width the header rows' texts of a column need, merged cells left out.
    double header_width(int column) const {
        double widest = 0;
        for (int r = 0; r < header_rows_; ++r) {
            const QString text = grid_.text(r, column);
            if (text.isEmpty() || grid_.column_span(r, column) > 1) continue;
            const QFontMetricsF metrics(grid_.cell_font(r, column), &print_measuring_device());
            widest = std::max(widest, std::ceil(metrics.horizontalAdvance(text)) + 2 * kCellPadding);
        }
        return widest;
    }

    // The cells a row draws: each shown column's cell (its index among the shown ones and its
    // grid column) with the width it covers, merged cells taking the shown columns they span (the
    // covered ones draw nothing).
    template <class Draw>
    void for_each_cell(int row, Draw draw) const {
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            const int column = columns_[i];
            const int span = std::max(1, grid_.column_span(row, column));
            double width = column_width_[i];
            std::size_t j = i + 1;
            while (j < columns_.size() && columns_[j] < column + span) width += column_width_[j++];
            draw(i, column, column_left_[i], width);
            i = j - 1;
        }
    }

    static QSizeF room_in(QSizeF cell) {
        return {cell.width() - 2 * kCellPadding, cell.height() - 2 * kCellVerticalPadding};
    }

    // The row's height on paper: its own, or more when a cell's text wraps into more lines than
    // the row holds. A list of many thousand rows is laid out before the preview opens: a text is
    // measured only when its length leaves it in doubt, and then once for all the rows holding it.
    double printed_row_height(int row) {
        const double own = row_height(row);
        const GridModel& model = grid_.grid_model();
        // Most rows: every text fits the row in its own column, and so in a merged cell wider than
        // that. Only the others look up their merges.
        bool fits = true;
        for (std::size_t i = 0; i < columns_.size() && fits; ++i) {
            const std::string& text = model.text(row, columns_[i]);
            fits = text.empty() || one_line_at_floor(row, i, text) ||
                   wrapped_height(row, columns_[i], column_width_[i], own, text) <= own;
        }
        if (fits) return own;
        double needed = own;
        for_each_cell(row, [&](std::size_t i, int column, double, double width) {
            const std::string& text = model.text(row, column);
            if (!text.empty() && !one_line_at_floor(row, i, text))
                needed = std::max(needed, wrapped_height(row, column, width, own, text));
        });
        return needed;
    }

    // The height a row of height own needs for a text wrapped in a cell of width: own when the
    // text is on one line after all (such a row keeps its height, as on screen).
    double wrapped_height(int row, int column, double width, double own, const std::string& text) {
        auto& heights = wrapped_heights_[std::make_tuple(&grid_.cell_style(row, column), width, own)];
        auto it = heights.find(text);
        if (it == heights.end()) {
            const PrintedCellText fit = fit_printed_cell_text(
                QString::fromStdString(text), grid_.cell_font(row, column), room_in(QSizeF(width, own)), floor_points_);
            it = heights.emplace(text, fit.lines.size() > 1 ? fit.height + 2 * kCellVerticalPadding : own).first;
        }
        return it->second;
    }

    // Whether the text of a cell in the i-th shown column prints on one line, at the floor or larger,
    // in that column's width.
    bool one_line_at_floor(int row, std::size_t i, const std::string& text) {
        ColumnLooks& looks = column_looks_[i];
        const CellStyle* style = &grid_.cell_style(row, columns_[i]);
        if (style != looks.last_style) {
            auto it = looks.looks.find(style);
            if (it == looks.looks.end()) {
                const OneLineAtFloor check(grid_.cell_font(row, columns_[i]), floor_points_);
                it = looks.looks.emplace(style, ColumnLook{check, {}}).first;
            }
            looks.last_style = style;
            looks.last = &it->second;
        }
        ColumnLook& look = *looks.last;
        const double width = column_width_[i] - 2 * kCellPadding;
        if (look.check.surely_fits(text, width)) return true;
        auto it = look.measured.find(text);
        if (it == look.measured.end())
            it = look.measured.emplace(text, look.check.fits(QString::fromStdString(text), width)).first;
        return it->second;
    }

    CellLook& look(const CellStyle& style, int row, int column, const QPaintDevice& device) {
        auto it = looks_.find(&style);
        if (it == looks_.end()) {
            const QFont font = grid_.cell_font(row, column);
            CellLook look{font, font_for_device(font, device),
                          std::make_unique<QFontMetricsF>(font, &print_measuring_device())};
            it = looks_.emplace(&style, std::move(look)).first;
        }
        return it->second;
    }

    double draw_row(QPainter& p, int row, double y) {
        const double h = row_heights_[static_cast<std::size_t>(row)];
        for_each_cell(row, [&](std::size_t, int column, double left, double width) {
            draw_cell(p, row, column, QRectF(left, y, width, h));
        });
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
        const CellLook& cell_look = look(style, row, column, *p.device());
        p.setPen(style.text_color.isValid() ? style.text_color : QColor(Qt::black));
        Qt::Alignment alignment = style.alignment;
        if (!(alignment & Qt::AlignHorizontal_Mask)) alignment |= Qt::AlignLeft;
        if (!(alignment & Qt::AlignVertical_Mask)) alignment |= Qt::AlignVCenter;
        const QRectF inside = rect.adjusted(kCellPadding, 0, -kCellPadding, 0);
        if (cell_look.metrics->horizontalAdvance(text) <= inside.width()) {
            p.setFont(cell_look.device_font);
            p.drawText(inside, int(alignment) | Qt::TextSingleLine, text);
            return;
        }
        // The whole text, smaller or on more lines: never cut as on screen.
        QHash<QString, FittedText>& fitted = fitted_[std::make_tuple(&style, rect.width(), rect.height())];
        auto it = fitted.find(text);
        if (it == fitted.end()) {
            PrintedCellText fit = fit_printed_cell_text(text, cell_look.font, room_in(rect.size()), floor_points_);
            QFont device_font = font_for_device(at_points(cell_look.font, fit.point_size), *p.device());
            it = fitted.insert(text, FittedText{std::move(fit), std::move(device_font)});
        }
        draw_fitted_text(p, it->fit, cell_look.font, it->device_font,
                         it->fit.lines.size() == 1 ? inside
                                                   : rect.adjusted(kCellPadding, kCellVerticalPadding,
                                                                   -kCellPadding, -kCellVerticalPadding),
                         alignment);
    }

    const GridWidget& grid_;
    const GridPrintSettings settings_;
    QSizeF paper_, paper_points_;
    QRectF area_;
    double fit_ = 1, page_width_ = 0, page_height_ = 0, floor_points_ = kReadablePrintedPoints;
    std::vector<int> columns_;
    std::vector<double> column_left_, column_width_;
    QFont title_font_, number_font_;
    PrintedCellText title_;
    double title_height_ = 0, number_height_ = 0;
    int header_rows_ = 0, data_rows_ = 0;
    std::vector<double> row_heights_;  // every row's, header rows included
    std::vector<int> pages_;
    int device_dpi_ = 0;
    std::unordered_map<const CellStyle*, CellLook> looks_;
    FittedTexts fitted_;
    std::vector<ColumnLooks> column_looks_;  // one for each shown column
    // The row heights wrapped texts need, for a look, a cell width and a row height.
    std::map<std::tuple<const CellStyle*, double, double>, std::unordered_map<std::string, double>>
        wrapped_heights_;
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
