#pragma once
// Printing a GridWidget on paper (A4 unless the printer says otherwise), through the print
// preview. The page shows, on every page: the print title, the grid's fixed title rows (its
// header), as many data rows as fit, and the page number. Columns of width 0 stay hidden, merged
// cells print merged, every cell keeps its font, colour and alignment; a grid wider than the page
// is shrunk to the page's width. Cells of fixed title columns print shaded like the header
// (set_fixed_columns(0) prints the first column plainly).
// A text never prints cut as the grid shows it on screen: one too wide for its cell (or a title
// too wide for the page) prints smaller, down to a size still readable on paper, and beyond that
// on more lines (platform/printed_cell_text.h); a row keeps its height unless its lines need more.
// Printing only reads the grid: the preview may paint it any number of times. Laying the pages out
// reads the rows' heights and the lengths of the cells' texts (measuring only a text its length
// leaves in doubt); a long list (more than kPagesPreviewedAtOnce pages) is previewed page by page,
// each page drawn when the operator scrolls to it.
//
// Usage:
//   GridPrintSettings& print = grid->print_settings();
//   print.title = QStringLiteral("肥料销售记录");       // 微软雅黑 35, not bold, centred by default
//   print.left_margin = 80;                              // tenths of a millimetre
//   print.right_margin = 50;
//   print.page_numbers = true;                           // "第 %d 页 / 共 %d 页", bold, centred
//   grid->set_fixed_columns(0);
//   print_preview_grid(*grid);                           // modal; returns when it has closed
//   grid->set_fixed_columns(1);
//
// In tests a ScriptedResponder answers the preview: dialogs.answer_preview("/tmp/list.pdf")
// prints the pages into that PDF (read it back with pdftotext).

#include <QString>

#include <vector>

class QPrinter;

namespace korvelin {

class GridWidget;

// Opens the modal print preview of grid with its print settings.
void print_preview_grid(const GridWidget& grid);

// Paints every page of grid onto printer. False when the printer could not be painted on; the
// failure has then been shown ("打印失败" and the reason).
bool print_grid(const GridWidget& grid, QPrinter& printer);

// Splits data rows into pages: given the heights of the rows below the header, in order, and the
// height a page has for them, the index (into heights) of the first row of every page. A row
// taller than a page gets a page of its own. No rows: one page, starting at 0.
std::vector<int> split_rows_into_pages(const std::vector<double>& heights, double page_height);

// The page-number text: the first "%d" of format becomes page, the second page_count.
QString page_number_text(const QString& format, int page, int page_count);

}  // namespace korvelin
