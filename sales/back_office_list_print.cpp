/*
 * Sets up the grid's print settings and appends a temporary footer row for an A4 list, runs the
 * print preview, then removes that row and gives the grid its one fixed column back.
 */
#include <QString>

#include "platform/widgets/grid_print.h"
#include "platform/widgets/grid_widget.h"
#include "sales/back_office_grid_tools.h"

namespace korvelin {

namespace {
// The one-line footer of the printed lists.
const QString kListFooter = QStringLiteral("本清单由销售后台管理打印");
}  // namespace

void print_back_office_list(GridWidget& grid, const QString& title, int footer_last_column,
                            int centre_last_column) {
    GridPrintSettings& print = grid.print_settings();
    print.title = title;
    print.title_font = QStringLiteral("微软雅黑");
    print.title_size = 35;
    print.title_bold = false;
    print.title_alignment = Qt::AlignHCenter;
    print.left_margin = 80;
    print.right_margin = 50;
    print.page_numbers = true;
    print.page_number_alignment = Qt::AlignHCenter;
    print.page_number_format = kDefaultPageNumberFormat;
    // No fixed column while printing; it is set back to one column once the preview returns.
    grid.set_fixed_columns(0);
    // The footer goes after the totals row, so remove_last_row afterwards takes exactly this row
    // and leaves the data as before.
    const int footer = grid.append_row();
    grid.set_span(footer, 0, 1, footer_last_column + 1);
    grid.set_row_height(footer, 30);
    grid.set_font_size(CellRange{footer, 0, footer, 0}, 24);
    grid.set_text(footer, 0, kListFooter);
    // Header, data, totals and footer are all centred over columns 0 .. centre_last_column.
    grid.set_alignment(CellRange{0, 0, grid.row_count(), centre_last_column}, Qt::AlignCenter);
    print_preview_grid(grid);
    grid.remove_last_row();
    grid.set_fixed_columns(1);
}

}  // namespace korvelin
