#pragma once
// The back office's records page: the sales and stock-in rows of xsjl filtered by a date range,
// a product, an operator and the navigator's view, with a totals row; sorted by a title click,
// deleted, printed on A4 and exported to a spreadsheet file. It works on the back office's
// connection and lives on the controls inside 分组框1.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include "platform/database/sql_values.h"

class QComboBox;
class QDateTimeEdit;
class QProgressBar;

namespace korvelin {

class BackOfficeWindow;
class GridWidget;

// Grid columns of the records page.
inline constexpr int kRecordsColumnCount = 17;
inline constexpr int kRecordsIdColumn = 16;
inline constexpr int kRecordsExportColumns = 15;  // 序号 .. 操作员

// The filter of one fill: the statement and the values bound to it.
struct RecordsQuery {
    QString statement;
    SqlValues values;
};

// The records statement for a range, a product and operator (empty: all) and a view mode
// ("出入库", "入库", "出库"). An operator's rows are those stored with the name or with the
// name after one blank (see movement_operator()).
RecordsQuery build_records_query(const QDateTime& start, const QDateTime& end, const QString& product,
                                 const QString& operator_name, const QString& view_mode);

// The operator of a movement row as its stored text gives it: sale rows store the operator with
// one leading blank, stock-in rows without, and both are the same operator.
QString movement_operator(const QString& stored);

// The operator filter's entries for the stored operator texts, in their order: each operator
// once, by its name (movement_operator()), where it first comes.
QStringList operator_choices(const QStringList& stored);

// The default range on a given day: the day before at 00:00:00 (the first of a month: that day)
// to the day at 23:59:59.
QDateTime default_records_start(const QDate& today);
QDateTime default_records_end(const QDate& today);

class BackOfficeRecordsPage {
public:
    explicit BackOfficeRecordsPage(BackOfficeWindow& window);

    // fill_records_filters, setup_records_grid, build_records_filter, fill_records_grid.
    void show_records_view();
    void setup_records_grid();
    void fill_records_grid();
    void delete_sales_records();
    void records_header_clicked(int row, int column);
    void print_records_list();
    void export_records_excel();
    void set_default_dates(const QDate& today);

    GridWidget& grid() { return *grid_; }
    bool busy() const { return busy_; }

private:
    void fill_records_filters();
    void filter_changed();
    void add_records_totals_row();
    void scroll_records_to_end();

    BackOfficeWindow& window_;
    GridWidget* grid_;
    QDateTimeEdit* start_box_;
    QDateTimeEdit* end_box_;
    QComboBox* product_box_;
    QComboBox* operator_box_;
    QProgressBar* progress_;
    bool busy_ = false;
    // The product and operator chosen from the lists (0: all); a typed text chooses nothing.
    int chosen_product_ = 0;
    int chosen_operator_ = 0;
};

}  // namespace korvelin
