#pragma once
// The direct sale: the operator picks a category and a product, enters the quantity in the
// quantity dialog, and each confirmed quantity becomes a line of the sale grid, under which a
// totals row is kept. Lines can be deleted, the sale charged in one transaction and a receipt
// printed (A4 or thermal, as the printer setting says).

#include <QString>

#include <vector>

#include "common/work_window.h"
#include "platform/database/database_connection.h"
#include "platform/widgets/printer_unit.h"
#include "platform/database/record_set.h"

class QListWidgetItem;

namespace korvelin {

class GridWidget;
class QuantityDialog;

class SalesWindow : public WorkWindow {
    Q_OBJECT
public:
    SalesWindow();

    GridWidget* grid();
    // The thermal printer unit (打印机1); tests point it at a PDF file.
    PrinterUnit& printer_unit() { return 打印机1; }

    // The quantity dialog's "确定" with a quantity: the line joins the sale.
    void quantity_ok_clicked(QuantityDialog& dialog);

    // The operator's picks and buttons, as the window's controls raise them.
    void sales_category_chosen();
    void product_list_item_chosen(QListWidgetItem* item);
    void charge_direct_sale();
    void print_receipt();
    void delete_sale_lines_clicked();
    // Header texts and column widths for the grid's current width.
    void setup_sales_grid();

protected:
    void created() override;  // sales_window_created
    bool close_requested() override;
    void moved() override;
    void resized() override;

private:
    void fill_sales_categories();
    void fill_product_list(const QString& category);
    void add_sale_line();
    void add_sales_totals_row();
    void renumber_sale_lines();
    void collect_sale_lines();
    void sales_back_clicked();

    DatabaseConnection 数据库连接1;
    RecordSet 记录集1, 记录集_销售列表;
    PrinterUnit 打印机1;
    // The catalogue row (id) of each line, in grid order: the charge updates the product it was
    // picked from, whatever its name. Kept beside the grid, whose columns are the receipt's.
    std::vector<QString> line_product_ids_;
    QString chosen_product_id_;
};

// A line's 应收 or 实收: the unit price times the weight, rounded to whole yuan, as text.
QString sale_line_amount(const QString& price, const QString& weight);

// The sum of a column over the line rows (1 .. row count - 2), added in double precision; the
// totals row writes it with total_to_text.
double sum_sale_grid_column(const GridWidget& grid, int column);

}  // namespace korvelin
