/*
 * Runs the back office's catalogue page, which shows the 肥料 table in a grid. Row 0 is the header,
 * then one row per product, and a read-only totals row always comes last. Every action that
 * changes the rows removes the totals row and adds it again, so the 库存(袋) total stays current. An
 * in-place edit goes from the grid's commit signal through update_catalogue_cell to
 * write_catalogue_cell: it is checked, a new name must not be taken, and then one UPDATE writes
 * one field of one product by its id. The actions that rebuild, sort, delete, print or export
 * enter through BusyGuard on busy_, so a second action started while one runs is dropped.
 */
#include "sales/back_office_catalogue_page.h"

#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include <string>
#include <vector>

#include "common/notice_dialogs.h"
#include "common/program_state.h"
#include "conventions/text_conventions.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/grid_widget.h"
#include "platform/database/record_set.h"
#include "sales/back_office_grid_tools.h"
#include "sales/back_office_window.h"
#include "sales/entry_checks.h"

namespace korvelin {

namespace {

// One grid column. When plus_extra is set, state().back_office.catalogue_width_extra is added to
// the width.
struct CatalogueColumn {
    const char16_t* header;
    int width;
    bool plus_extra;
    const char16_t* field;  // the field shown and written; nullptr for the running number
};

// Indexed by grid column. Index 8 must match kCatalogueStockColumn and index 9 kCatalogueIdColumn.
// The id column has width 0, so it does not show.
const CatalogueColumn kColumns[kCatalogueColumnCount] = {
    {u"序号", 45, false, nullptr},         {u"产品名称", 180, true, u"名称"}, {u"产品类别", 150, true, u"类别"},
    {u"氮含量", 80, true, u"N1"},          {u"磷含量", 80, true, u"P1"},      {u"钾含量", 80, true, u"K1"},
    {u"单价", 80, true, u"Price"},         {u"包装", 80, true, u"bzh"},       {u"库存(袋)", 120, true, u"kucun"},
    {u"id", 0, false, u"id"},              {u"整件销售", 100, true, u"zhengbzh"},
};

constexpr int kLastColumn = kCatalogueColumnCount - 1;
constexpr int kPriceColumn = 6;
constexpr int kPackageColumn = 7;
constexpr int kWholeColumn = 10;
constexpr int kCategoryColumn = 2;
constexpr int kNameColumn = 1;
const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);
constexpr int kRedValue = 255;
const QString kAdministrator = QStringLiteral("管理员");

// Passes the stored text through a number and back, so every price is shown in number_to_text's
// form.
QString number_text(const QString& stored) {
    return QString::fromStdString(number_to_text(text_to_number(stored.toStdString())));
}

}  // namespace

// Equal counts as low: a stock of 20 with a minimum of 20 gives 0, which is ≤ kTolerance.
bool is_low_stock(const QString& stock_text, int minimum_stock) {
    return text_to_number(stock_text.toStdString()) - minimum_stock <= kTolerance;
}

QString catalogue_field_of_column(int column) {
    // Column 0 (the running number), the id column and indexes outside the table have no field,
    // which marks them as not editable.
    if (column <= 0 || column >= kCatalogueColumnCount || column == kCatalogueIdColumn) return {};
    return QString::fromUtf16(kColumns[column].field);
}

// Checks the trimmed text. N1, P1 and K1 (columns 3 to 5) must lie in 0..100 inclusive. Price and
// stock must be ≥ 0. The package must exceed kTolerance, so 0 is refused. 整件销售 takes only 真 or 假,
// and the category accepts any text, even empty.
QString catalogue_value_problem(int column, const QString& text) {
    const QString value = trimmed_name(text);
    switch (column) {
        case kNameColumn:
            return value.isEmpty() ? QStringLiteral("产品名称不能为空") : QString();
        case 3:
        case 4:
        case 5: {
            const std::optional<double> n = complete_number(value);
            return n && *n >= 0 && *n <= 100 ? QString() : QStringLiteral("含量必须是0到100之间的数");
        }
        case kPriceColumn:
        case kCatalogueStockColumn: {
            const std::optional<double> n = complete_number(value);
            return n && *n >= 0 ? QString() : QStringLiteral("必须是不小于0的数");
        }
        case kPackageColumn: {
            const std::optional<double> n = complete_number(value);
            return n && *n > kTolerance ? QString() : QStringLiteral("包装必须大于0");
        }
        case kWholeColumn:
            return value == QStringLiteral("真") || value == QStringLiteral("假") ? QString()
                                                                                 : QStringLiteral("只能是真或假");
        case kCategoryColumn:
            return {};
        default:
            return QStringLiteral("这一列不能修改");
    }
}

// Every control is looked up by its name in the window; row 0 and column 0 stay fixed when
// scrolling.
BackOfficeCataloguePage::BackOfficeCataloguePage(BackOfficeWindow& window)
    : window_(window),
      grid_(window.control<GridWidget>(QStringLiteral("高级表格1"))),
      minimum_box_(window.control<QLineEdit>(QStringLiteral("编辑框_最小库存"))),
      progress_(window.control<QProgressBar>(QStringLiteral("进度条2"))) {
    grid_->set_column_count(kCatalogueColumnCount);
    grid_->set_fixed_rows(1);
    grid_->set_fixed_columns(1);
    // The validator lets digits and '-' through in any order; the full check is complete_number in
    // save_minimum_stock.
    minimum_box_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9-]*")), minimum_box_));
    // Connects a named button's click to a member handler. The window is the context object, so
    // the connection ends with the window.
    auto button = [this, &window](const char16_t* name, void (BackOfficeCataloguePage::*handler)()) {
        QObject::connect(window.control<QPushButton>(QString::fromUtf16(name)), &QPushButton::clicked, &window,
                         [this, handler] { (this->*handler)(); });
    };
    button(u"按钮_最小库存", &BackOfficeCataloguePage::save_minimum_stock);
    button(u"按钮_删除肥料", &BackOfficeCataloguePage::delete_catalogue_rows);
    button(u"按钮_导出1", &BackOfficeCataloguePage::export_catalogue_excel);
    button(u"按钮_打印1", &BackOfficeCataloguePage::print_catalogue_list);
    QObject::connect(grid_, &GridWidget::title_clicked, &window,
                     [this](int row, int column) { catalogue_header_clicked(row, column); });
    QObject::connect(grid_, &GridWidget::cell_edit_started, &window,
                     [](int, int, const QString& text) { state().back_office.cell_text_before_edit = text; });
    QObject::connect(grid_, &GridWidget::cell_edit_committed, &window,
                     [this](int row, int column, const QString& before, const QString& after) {
                         update_catalogue_cell(row, column, before, after);
                     });
    QObject::connect(grid_, &GridWidget::cell_double_clicked, &window, [this] { catalogue_double_clicked(); });
}

void BackOfficeCataloguePage::setup_catalogue_grid() {
    // The box shows the minimum in use each time the grid is set up, whatever was typed into it
    // earlier.
    minimum_box_->setText(QString::fromStdString(std::to_string(state().settings.minimum_stock)));
    grid_->set_row_height(0, 30);
    const int extra = state().back_office.catalogue_width_extra;
    for (int c = 0; c < kCatalogueColumnCount; ++c) {
        grid_->set_text(0, c, QString::fromUtf16(kColumns[c].header));
        grid_->set_column_width(c, kColumns[c].width + (kColumns[c].plus_extra ? extra : 0));
    }
    grid_->set_column_kind(kWholeColumn, CellKind::DropDown);
    // A category typed into the list enters the catalogue as a new one; 整件销售 is 真 or 假 alone.
    grid_->set_column_kind(kCategoryColumn, CellKind::EditableDropDown);
    grid_->set_column_kind(kCatalogueIdColumn, CellKind::ReadOnly);
    const CellRange header{0, 0, 0, kLastColumn};
    grid_->set_font_size(header, 20);
    grid_->set_font_name(header, QStringLiteral("微软雅黑"));
}

void BackOfficeCataloguePage::fill_catalogue_grid() {
    // If the page is already busy, this call does nothing.
    BusyGuard guard(busy_);
    if (!guard.entered()) return;
    rebuild_catalogue_grid();
}

void BackOfficeCataloguePage::rebuild_catalogue_grid() {
    setup_catalogue_grid();
    fill_category_choices();

    RecordSet& records = window_.record_set();
    std::vector<GridModel::Texts> rows;
    // last_sql holds each statement before it runs. Rows come grouped by 类别.
    state().shell.last_sql = QStringLiteral("select * from 肥料 order by 类别 ");
    if (records.open(state().shell.last_sql)) {
        std::vector<int> fields(kCatalogueColumnCount, -1);
        const QStringList names = records.field_names();
        // Field positions are looked up by name once per open, and column 0 is skipped because it
        // is the running number. A field the result lacks gets −1.
        for (int c = 1; c < kCatalogueColumnCount; ++c)
            fields[c] = static_cast<int>(names.indexOf(QString::fromUtf16(kColumns[c].field)));
        rows.reserve(static_cast<std::size_t>(records.count()));
        for (int number = 1; !records.at_end(); records.move_next(), ++number) {
            GridModel::Texts row(kCatalogueColumnCount);
            row[0] = std::to_string(number);
            for (int c = 1; c < kCatalogueColumnCount; ++c) {
                const QString text = records.field(fields[c]);
                // Only the price is normalised; every other field is shown as stored.
                row[c] = (c == kPriceColumn ? number_text(text) : text).toStdString();
            }
            rows.push_back(std::move(row));
        }
    }
    const int data_rows = static_cast<int>(rows.size());
    grid_->set_row_count(1);
    grid_->set_row_count(1 + data_rows);
    if (data_rows > 0) {
        grid_->grid_model().replace_row_texts(1, std::move(rows));
        const CellRange data{1, 1, data_rows, kLastColumn};
        grid_->set_font_size(data, 18);
        grid_->set_font_name(data, QStringLiteral("仿宋_GB2312"));
        // Colours rows 1..data_rows before the totals row exists, so that row takes only its own
        // red.
        colour_rows_by_stock(1, data_rows);
    }
    // Covers the header and data rows only; add_catalogue_totals_row aligns the row it adds.
    grid_->set_alignment(CellRange{0, 0, grid_->row_count(), kLastColumn}, Qt::AlignCenter);
    add_catalogue_totals_row();
}

void BackOfficeCataloguePage::fill_category_choices() {
    RecordSet& records = window_.record_set();
    QStringList categories;
    state().shell.last_sql = QStringLiteral("select DISTINCT 类别 from 肥料 ");
    if (records.open(state().shell.last_sql))
        for (; !records.at_end(); records.move_next()) categories << records.field(0);
    grid_->set_column_choices(kCategoryColumn, categories);
}

// Colours each run of rows with the same stock state in one call. Rows 1–5 that are low, low,
// high, high, low give three calls: 1–2 red, 3–4 blue, 5 red. Column 0 is left uncoloured.
void BackOfficeCataloguePage::colour_rows_by_stock(int first_row, int last_row) {
    const int minimum = state().settings.minimum_stock;
    // Runs of rows of one colour are coloured together.
    int run_start = first_row;
    for (int r = first_row; r <= last_row; ++r) {
        const bool low = is_low_stock(grid_->text(r, kCatalogueStockColumn), minimum);
        const bool next_differs =
            r == last_row || is_low_stock(grid_->text(r + 1, kCatalogueStockColumn), minimum) != low;
        if (next_differs) {
            grid_->set_text_color(CellRange{run_start, 1, r, kLastColumn}, low ? kRed : kBlue);
            run_start = r + 1;
        }
    }
}

void BackOfficeCataloguePage::add_catalogue_totals_row() {
    // After the append, sum_back_office_grid_column adds rows 1..row_count−2, which are exactly
    // the data rows. The stock column gets the total and the id column is left empty; every other
    // column gets ——.
    const int t = grid_->append_row();
    grid_->set_text(t, 1, QStringLiteral("合计"));
    for (int c = 2; c <= kLastColumn; ++c) {
        if (c == kCatalogueIdColumn) continue;
        grid_->set_text(t, c, c == kCatalogueStockColumn
                                  ? QString::fromStdString(total_to_text(sum_back_office_grid_column(*grid_, c)))
                                  : QStringLiteral("——"));
    }
    const CellRange totals{t, 1, t, kLastColumn};
    grid_->set_font_size(totals, 20);
    grid_->set_text_color(totals, kRed);
    grid_->set_font_name(totals, QStringLiteral("黑体"));
    grid_->set_font_bold(totals, true);
    grid_->set_alignment(CellRange{t, 0, t, kLastColumn}, Qt::AlignCenter);
    // The totals row is no product: it cannot be edited.
    grid_->set_cell_kind(CellRange{t, 0, t, kLastColumn}, CellKind::ReadOnly);
}

void BackOfficeCataloguePage::catalogue_double_clicked() {
    // Only shows a notice; it does not stop the edit, and write_catalogue_cell makes no permission
    // check.
    if (state().session.current_permission != kAdministrator)
        show_notice(QStringLiteral("只有管理员权限才可以进行修改！"), kRedValue);
}

bool BackOfficeCataloguePage::write_catalogue_cell(int row, int column, const QString& text, QString& error) {
    // The row's product is found through the hidden id column, which must hold a whole number ≥ 1.
    // The totals row, whose id cell is empty, is refused here.
    const QString field = catalogue_field_of_column(column);
    const std::optional<double> id = complete_number(grid_->text(row, kCatalogueIdColumn));
    if (field.isEmpty() || !id || *id < 1) {
        error = QStringLiteral("这一格不能修改");
        return false;
    }
    const QString value = trimmed_name(text);
    error = catalogue_value_problem(column, value);
    if (!error.isEmpty()) return false;
    DatabaseConnection& connection = window_.connection();
    if (column == kNameColumn) {
        // The product's own id is passed, so keeping its current name is not a clash. An empty
        // optional means the check itself failed, and the connection's error is reported.
        const std::optional<bool> taken = name_taken(connection, value, static_cast<long long>(*id));
        if (!taken || *taken) {
            error = taken ? QStringLiteral("该名称已存在") : connection.last_error();
            return false;
        }
    }
    // Only the field name is joined into the statement, and it comes from kColumns; the value and
    // id are bound as parameters.
    state().shell.last_sql = QStringLiteral("UPDATE 肥料 SET ") + field + QStringLiteral("=? where id=?");
    if (!connection.execute(state().shell.last_sql, {value, QVariant(static_cast<qlonglong>(*id))})) {
        error = connection.last_error();
        return false;
    }
    // Zero rows changed means another user or action deleted the product after the grid was
    // filled.
    if (rows_changed(connection) != 1) {
        error = QStringLiteral("该产品已不存在");
        return false;
    }
    return true;
}

void BackOfficeCataloguePage::update_catalogue_cell(int row, int column, const QString& before,
                                                    const QString& after) {
    state().back_office.cell_text_before_edit = before;
    state().back_office.cell_text_after_edit = after;
    // An unchanged text and column 0 write nothing. A failed write puts the old text back in the
    // cell, so the grid keeps matching the table.
    if (after != before && column != 0) {
        QString error;
        if (!write_catalogue_cell(row, column, after, error)) {
            message_box(QStringLiteral("修改失败。"));
            grid_->set_text(row, column, before);
        } else if (column == kCategoryColumn) {
            // The other rows' lists offer a category typed here at once, and no longer one that
            // no product has left, as the page opened again would.
            fill_category_choices();
        }
    }
    // Rebuilt after every commit, even a failed one, so the stock total follows the cell.
    grid_->remove_last_row();
    add_catalogue_totals_row();
}

void BackOfficeCataloguePage::save_minimum_stock() {
    // An empty box is the minimum 0, and 0 is stored, so the table holds what the program uses.
    const QString typed = minimum_box_->text().isEmpty() ? QStringLiteral("0") : minimum_box_->text();
    const std::optional<double> minimum = complete_number(typed);
    if (!minimum) {
        message_box(QStringLiteral("输入信息不全！"));
        return;
    }
    // The value in use is set before the table is written, so it holds even when the save below
    // fails.
    state().settings.minimum_stock = text_to_int(typed.toStdString());
    DatabaseConnection& connection = window_.connection();
    RecordSet settings;
    if (!settings.attach(connection) || !settings.open(QStringLiteral("标记"), RecordSet::kTable)) {
        message_box(QStringLiteral("打开标记表失败"));
        return;
    }
    const QString name_field = QStringLiteral("名称");
    const QString value_field = QStringLiteral("内容");
    const QString wanted = QStringLiteral("最小库存");
    bool written = connection.begin_transaction();
    bool matched = false;
    // Every row whose 名称, with blanks removed, equals 最小库存 is rewritten, not just the first. The
    // loop stops at the first failed write.
    for (; written && !settings.at_end(); settings.move_next()) {
        if (QString::fromStdString(remove_blanks(settings.field(name_field).toStdString())) != wanted) continue;
        matched = true;
        written = settings.write_field(value_field, typed) && settings.save_row();
    }
    // When no row matched, the setting is added as a new row.
    if (written && !matched)
        written = settings.add_row() && settings.write_field(name_field, wanted) &&
                  settings.write_field(value_field, typed) && settings.save_row();
    if (written) written = connection.commit_transaction();
    if (!written) {
        // The record set's error is preferred; when it has none, the connection's is used. A
        // rollback is needed only when the transaction is still open.
        const QString reason = settings.last_error().isEmpty() ? connection.last_error() : settings.last_error();
        if (connection.in_transaction()) connection.rollback_transaction();
        message_box(QStringLiteral("设置失败。\n") + reason);
        return;
    }
    message_box(QStringLiteral("设置成功！"));
}

void BackOfficeCataloguePage::delete_catalogue_rows() {
    BusyGuard guard(busy_);
    if (!guard.entered()) return;
    // The grid is rebuilt afterwards, whether or not anything was deleted, so it shows what the
    // table holds.
    delete_selected_records(*grid_, kCatalogueIdColumn, window_.connection(), QStringLiteral("肥料"),
                            {QStringLiteral("请先选择要删除的资料！"),
                             QStringLiteral("确定要删除选择的【%1】个肥料的资料？"),
                             QStringLiteral("删除失败，没有删除任何资料。\r\n")});
    rebuild_catalogue_grid();
}

void BackOfficeCataloguePage::catalogue_header_clicked(int, int column) {
    BusyGuard guard(busy_);
    // Fewer than two rows means only the header is there, with no totals row to remove, so there
    // is nothing to sort.
    if (!guard.entered() || grid_->row_count() < 2) return;
    // The sort removes the totals row and renumbers the rows; it returns the last data row, and
    // the totals row is added back below.
    const int last = sort_back_office_grid(*grid_, column);
    // Low stock belongs to the product, not to the grid position it had before the sort.
    if (last >= 1) colour_rows_by_stock(1, last);
    add_catalogue_totals_row();
}

void BackOfficeCataloguePage::print_catalogue_list() {
    BusyGuard guard(busy_);
    if (!guard.entered()) return;
    // Passes the stock and id columns along with the grid and the list's title.
    print_back_office_list(*grid_, QStringLiteral("肥料品种清单"), kCatalogueStockColumn, kCatalogueIdColumn);
}

void BackOfficeCataloguePage::export_catalogue_excel() {
    BusyGuard guard(busy_);
    if (!guard.entered()) return;
    // Only the first kCatalogueExportColumns columns are exported (序号 to 库存(B袋) as listed), so the
    // id and 整件销售 columns stay out of the file.
    export_back_office_grid(*grid_, kCatalogueExportColumns, export_file_name(QStringLiteral("肥料品种清单")),
                            *progress_);
}

}  // namespace korvelin
