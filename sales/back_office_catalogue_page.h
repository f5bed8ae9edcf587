#pragma once
// The back office's catalogue page: every product of 肥料 with its stock, products at or below
// the minimum stock in red, edited in place by administrators; the minimum stock setting, product
// entry, delete, A4 list print and export. It works on the back office's connection and lives on
// the controls inside 分组框2.

#include <QString>

#include <optional>

class QLineEdit;
class QProgressBar;

namespace korvelin {

class BackOfficeWindow;
class GridWidget;

inline constexpr int kCatalogueColumnCount = 11;
inline constexpr int kCatalogueIdColumn = 9;
inline constexpr int kCatalogueStockColumn = 8;
inline constexpr int kCatalogueExportColumns = 9;  // 序号 .. 库存(袋)

// Whether a stock text is at or below the minimum stock.
bool is_low_stock(const QString& stock_text, int minimum_stock);

// The catalogue field an in-place edit of a grid column writes, and the check its new text must
// pass. An empty field: the column is not editable.
QString catalogue_field_of_column(int column);
// Empty when the text is a valid value for the column; else why not.
QString catalogue_value_problem(int column, const QString& text);

class BackOfficeCataloguePage {
public:
    explicit BackOfficeCataloguePage(BackOfficeWindow& window);

    void setup_catalogue_grid();
    void fill_catalogue_grid();
    void delete_catalogue_rows();
    void save_minimum_stock();
    void catalogue_header_clicked(int row, int column);
    void print_catalogue_list();
    void export_catalogue_excel();

    GridWidget& grid() { return *grid_; }
    bool busy() const { return busy_; }

private:
    // fill_catalogue_grid for an action that already holds the page.
    void rebuild_catalogue_grid();
    // The 产品类别 list: the categories the catalogue holds.
    void fill_category_choices();
    void add_catalogue_totals_row();
    void colour_rows_by_stock(int first_row, int last_row);
    void update_catalogue_cell(int row, int column, const QString& before, const QString& after);
    // Writes one field of one product; false with the reason when the update did not change
    // exactly one row.
    bool write_catalogue_cell(int row, int column, const QString& text, QString& error);
    void catalogue_double_clicked();

    BackOfficeWindow& window_;
    GridWidget* grid_;
    QLineEdit* minimum_box_;
    QProgressBar* progress_;
    bool busy_ = false;
};

}  // namespace korvelin
