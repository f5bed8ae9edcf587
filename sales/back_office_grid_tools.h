#pragma once
// What the back office's two pages do alike with their grids: the column sums of the totals row,
// the ids of the selected records, renumbering after a sort, the A4 list print and the export
// to a spreadsheet file. Each grid has the header in row 0, the data rows below it and, last,
// the totals row.

#include <QString>

#include <functional>
#include <vector>

class QProgressBar;

namespace korvelin {

class DatabaseConnection;
class GridWidget;

// The sum over the data rows (row 1 .. row count - 2) of one column, each cell read as a number
// by the program's text-to-number rule, added up in double precision so that the order of the
// rows does not show in the total (the totals row writes it with total_to_text).
double sum_back_office_grid_column(const GridWidget& grid, int column);

// The ids (the number in id_column) of the rows of the grid's selection. Only rows that hold a
// record count: the header and the totals row (whose id cell is empty) never give an id.
std::vector<long long> selected_record_ids(const GridWidget& grid, int id_column);

// Column 0 of the data rows (row 1 .. last_row) := 1, 2, ...
void renumber_grid_rows(GridWidget& grid, int last_row);

// Deletes the rows of `table` with the given ids in one transaction on connection; every delete
// must remove exactly one row. False (nothing deleted) with the reason otherwise.
bool delete_records(DatabaseConnection& connection, const QString& table, const std::vector<long long>& ids,
                    QString& error);

// What deleting the selected records says: when no record is selected, the question (%1 is how
// many records), and the first line of a failure (the reason follows it).
struct DeleteTexts {
    QString nothing_selected;
    QString confirm;
    QString failed;
};

// Deletes the records selected in the grid (ids in id_column) from `table` once the operator
// confirms, all in one transaction, and tells the outcome in red. The caller refills the grid.
void delete_selected_records(const GridWidget& grid, int id_column, DatabaseConnection& connection,
                             const QString& table, const DeleteTexts& texts);

// After a click on a header: drops the totals row, sorts the data rows by the column and numbers
// them again. Returns the last data row; the caller adds its totals row back.
int sort_back_office_grid(GridWidget& grid, int column);

// The A4 list print: print title, margins 8 mm left and 5 mm right, a footer row merged over
// columns 0 .. footer_last_column, cells centred over columns 0 .. centre_last_column, page
// numbers, no fixed title column while printing; all is put back afterwards.
void print_back_office_list(GridWidget& grid, const QString& title, int footer_last_column,
                            int centre_last_column);

// The export: asks for the file (save dialog in the program folder, the given default name), then
// writes grid rows 0 .. row count - 1 and columns 0 .. column_count - 1 to the first sheet of a
// new workbook, every cell as text, and tells the outcome: "导出成功!\r\n表格保存在" + path, or the
// failure with its reason. The progress bar shows while it runs and is hidden on every path.
// False when cancelled or failed.
bool export_back_office_grid(const GridWidget& grid, int column_count, const QString& default_name,
                             QProgressBar& progress);

// "肥料销售记录(" + today's date text + ").xlsx" and the like.
QString export_file_name(const QString& list_name);

// Guards a page against a second fill, sort or export while one runs (an export lets the window
// repaint and so could let a click through).
class BusyGuard {
public:
    explicit BusyGuard(bool& busy) : busy_(busy), entered_(!busy) { if (entered_) busy_ = true; }
    ~BusyGuard() { if (entered_) busy_ = false; }
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;
    // False when another action of the page was already running: the caller returns at once.
    bool entered() const { return entered_; }

private:
    bool& busy_;
    bool entered_;
};

}  // namespace korvelin
