/*
 * Offers helpers shared by back office pages whose grids have a header in row 0, data rows, and a
 * totals row last. They sum a column, collect the ids of the selected rows, renumber column 0,
 * delete records, sort, and export a grid to .xlsx. The deleting functions build on one another:
 * selected_record_ids feeds delete_records, which runs in one transaction, and
 * delete_selected_records wraps both with a confirmation and notices. sort_back_office_grid
 * expects the totals row to be present and leaves it removed for the caller to add again.
 */
#include "sales/back_office_grid_tools.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QProgressBar>

#include "conventions/date_texts.h"
#include "common/grid_sort.h"
#include "common/notice_dialogs.h"
#include "conventions/text_conventions.h"
#include "platform/database/database_connection.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/grid_widget.h"
#include "platform/system/program_folder.h"
#include "platform/spreadsheet/spreadsheet_writer.h"
#include "sales/entry_checks.h"

namespace korvelin {

namespace {

constexpr int kRed = 255;

}  // namespace

// Rows 1..row_count−2 skip the header and the last row: with row_count 7, rows 1–5 are added.
double sum_back_office_grid_column(const GridWidget& grid, int column) {
    // Added in double precision and written once (total_to_text): a running sum in single
    // precision loses the small amounts that follow a large one, so the total would change with
    // the rows' order.
    double sum = 0;
    const GridModel& model = grid.grid_model();
    for (int r = 1; r <= grid.row_count() - 2; ++r) sum += text_to_number(model.text(r, column));
    return sum;
}

// Takes every row from the selection's first to its last. Rows whose id cell is not a whole number
// ≥ 1, such as the totals row, give no id.
std::vector<long long> selected_record_ids(const GridWidget& grid, int id_column) {
    std::vector<long long> ids;
    const QItemSelectionModel* selection = grid.selectionModel();
    if (!selection || !selection->hasSelection()) return ids;
    const int first = grid.selection_first_row();
    const int last = grid.selection_last_row();
    // A selection that begins on the header row yields no ids.
    if (first < 1) return ids;  // a selection that begins on the header row selects nothing
    for (int r = first; r <= last; ++r) {
        const std::optional<double> id = complete_number(grid.text(r, id_column));
        if (id && *id >= 1) ids.push_back(static_cast<long long>(*id));
    }
    return ids;
}

// Writes 1..last_row into column 0 from row 1 on. A last_row below 1 writes nothing.
void renumber_grid_rows(GridWidget& grid, int last_row) {
    // One change for the whole column: a change per cell keeps the view busy for each of them.
    std::vector<std::string> numbers;
    numbers.reserve(static_cast<std::size_t>(std::max(last_row, 0)));
    for (int r = 1; r <= last_row; ++r) numbers.push_back(std::to_string(r));
    grid.grid_model().set_column_texts(0, 1, std::move(numbers));
}

// All or nothing: if any delete fails, or changes anything but exactly one row, every delete is
// rolled back. With ids {4, 7} and record 7 already gone, record 4 stays.
bool delete_records(DatabaseConnection& connection, const QString& table, const std::vector<long long>& ids,
                    QString& error) {
    if (!connection.begin_transaction()) {
        error = connection.last_error();
        return false;
    }
    const QString statement = QStringLiteral("delete from ") + table + QStringLiteral(" where id=?");
    for (long long id : ids) {
        if (!connection.execute(statement, {QVariant(static_cast<qlonglong>(id))})) {
            error = connection.last_error();
            connection.rollback_transaction();
            return false;
        }
        if (rows_changed(connection) != 1) {
            error = QStringLiteral("记录 %1 已不存在").arg(id);
            connection.rollback_transaction();
            return false;
        }
    }
    if (!connection.commit_transaction()) {
        error = connection.last_error();
        connection.rollback_transaction();
        return false;
    }
    return true;
}

void delete_selected_records(const GridWidget& grid, int id_column, DatabaseConnection& connection,
                             const QString& table, const DeleteTexts& texts) {
    const std::vector<long long> ids = selected_record_ids(grid, id_column);
    if (ids.empty()) {
        show_notice(texts.nothing_selected, kRed);
    } else if (ask_confirm(texts.confirm.arg(ids.size())) == confirm_yes) {
        QString error;
        if (delete_records(connection, table, ids, error))
            show_notice(QStringLiteral("删除成功！"), kRed);
        else
            show_notice(texts.failed + error, kRed);
    }
}

// Precondition: the last row is the totals row, which this removes. The value returned is the last
// data row, which is also the number of data rows.
int sort_back_office_grid(GridWidget& grid, int column) {
    grid.remove_last_row();
    sort_grid_by_column(grid, column);
    const int last = grid.row_count() - 1;
    renumber_grid_rows(grid, last);
    return last;
}

// The date is taken at midnight, so the name carries today's date with a time of 00:00.
QString export_file_name(const QString& list_name) {
    return list_name + QStringLiteral("(") + date_time_to_text(QDateTime(current_local_date_time().date(), QTime(0, 0))) +
           QStringLiteral(").xlsx");
}

// An empty path means the dialog was cancelled; false is returned before the bar is touched. Once
// the bar is shown, HideOnExit hides it again on every return.
bool export_back_office_grid(const GridWidget& grid, int column_count, const QString& default_name,
                             QProgressBar& progress) {
    const QString path = save_file_dialog(QString(), QStringLiteral("Excel 工作簿|*.xlsx"), program_folder(),
                                          default_name);
    if (path.isEmpty()) return false;
    struct HideOnExit {
        QProgressBar& bar;
        ~HideOnExit() { bar.hide(); }
    } hide_on_exit{progress};
    progress.setRange(0, 100);
    progress.setValue(10);
    progress.show();
    progress.setValue(20);
    const int rows = grid.row_count();
    // Rescaled to rows + 20: the first 20 steps cover the start, then one step per row.
    progress.setRange(0, rows + 20);

    SpreadsheetWriter book;
    QString failure;
    QElapsedTimer since_repaint;
    since_repaint.start();
    const GridModel& model = grid.grid_model();
    // The first cell that fails to write stops both loops, and its error becomes the failure.
    for (int r = 0; r < rows && failure.isEmpty(); ++r) {
        for (int c = 0; c < column_count; ++c) {
            if (!book.set_text_utf8(r, c, model.text(r, c))) {
                failure = book.last_error();
                break;
            }
        }
        // Repaint now and then, not for every row: the page is blocked meanwhile.
        if (since_repaint.elapsed() > 100) {
            progress.setValue(20 + r);
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            since_repaint.restart();
        }
    }
    progress.setValue(20 + rows);
    // The file is saved only when every cell was written.
    if (failure.isEmpty() && !book.save_as(path)) failure = book.last_error();
    if (!failure.isEmpty()) {
        show_notice(QStringLiteral("导出失败!\r\n") + failure, kRed, 12);
        return false;
    }
    show_notice(QStringLiteral("导出成功!\r\n表格保存在") + path, kRed, 12);
    return true;
}

}  // namespace korvelin
