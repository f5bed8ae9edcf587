/*
 * Runs the records page. The date boxes and the product and operator lists feed
 * build_records_query, and its statement fills the grid with one row per record; then a totals row
 * is appended and the view is scrolled to the newest rows. Show, filter change, sort, delete,
 * print and export each hold busy_ through a BusyGuard and return at once if another action is
 * running. The list choices are kept in chosen_product_ and chosen_operator_, and both go back to
 * 0 whenever fill_records_filters rebuilds the lists. Every column's width, database field and
 * totals kind come from kColumns, indexed by grid column.
 */
#include "sales/back_office_records_page.h"


#include <QComboBox>
#include <QDateTimeEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QSignalBlocker>
#include <QTimer>

#include <string>
#include <vector>

#include "conventions/date_texts.h"
#include "common/program_state.h"
#include "conventions/text_conventions.h"
#include "platform/widgets/grid_widget.h"
#include "platform/database/field_text_cache.h"
#include "platform/database/record_set.h"
#include "sales/back_office_grid_tools.h"
#include "sales/back_office_window.h"

namespace korvelin {

namespace {

// One grid column: its header text, its width before scaling, the xsjl field it shows, and what
// the totals row puts in it.
struct RecordsColumn {
    const char16_t* header;
    int base_width;
    const char* field;  // nullptr: not a field (running number)
    // sum: the column's total; dash: a dash; label: the word 合计; none: the cell stays empty.
    enum Total { none, sum, dash, label } total;
};

// Indexed by grid column. The base widths of columns 0..15 add up to 1060, the constant that
// setup_records_grid divides by.
const RecordsColumn kColumns[kRecordsColumnCount] = {
    {u"序号", 35, nullptr, RecordsColumn::none},
    {u"销售日期", 100, "datetime", RecordsColumn::label},
    {u"产品名称", 100, "feiliaomingcheng", RecordsColumn::dash},
    {u"销售袋数", 67, "xsdaishu", RecordsColumn::sum},
    {u"包装", 55, "baozhuang", RecordsColumn::dash},
    {u"总重量", 58, "xszhongliang", RecordsColumn::sum},
    {u"应收单价", 66, "ysdanjia", RecordsColumn::dash},
    {u"实收单价", 66, "xsdanjia", RecordsColumn::dash},
    {u"应收金额", 66, "ysjine", RecordsColumn::sum},
    {u"实收金额", 66, "xsjine", RecordsColumn::sum},
    {u"用户", 65, "yonghu", RecordsColumn::dash},
    {u"出库(袋)", 60, "chuku", RecordsColumn::sum},
    {u"入库(袋)", 60, "ruku", RecordsColumn::sum},
    {u"库存(袋)", 66, "kucun", RecordsColumn::sum},
    {u"操作员", 65, "guanliyuan", RecordsColumn::dash},
    {u"备注", 65, "beizhu", RecordsColumn::dash},
    {u"id", 0, "id", RecordsColumn::none},
};

const QString kAllProducts = QStringLiteral("全部肥料");
const QString kAllOperators = QStringLiteral("全部操作员");
const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);
// 备注 is the last column with text shown; column 16 holds the id at width 0.
constexpr int kLastShownColumn = 15;

// Same layout as the stored time texts, so comparing the texts in SQL compares the times.
QString stored_date_time(const QDateTime& value) {
    return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

}  // namespace

RecordsQuery build_records_query(const QDateTime& start, const QDateTime& end, const QString& product,
                                 const QString& operator_name, const QString& view_mode) {
    // The range is compared with the stored time texts (YYYY-MM-DD HH:MM:SS), which order as
    // the times do, so both ends are taken with their time of day.
    RecordsQuery query;
    // Values are bound in the order of the placeholders, and each condition appends its values
    // straight after its text, which keeps the two in step.
    query.statement = QStringLiteral("select * from xsjl where datetime>=? and datetime<=?");
    query.values = {stored_date_time(start), stored_date_time(end)};
    if (!product.isEmpty()) {
        query.statement += QStringLiteral(" and feiliaomingcheng=?");
        query.values << product;
    }
    if (!operator_name.isEmpty()) {
        query.statement += QStringLiteral(" and guanliyuan in (?,?)");
        // Sale rows store the operator after one blank and stock-in rows without it, so both forms
        // are bound.
        query.values << operator_name << QStringLiteral(" ") + operator_name;
    }
    // Any other mode, such as 出入库, adds no condition and keeps both kinds of rows.
    if (view_mode == QStringLiteral("出库")) query.statement += QStringLiteral(" and ruku = 0");
    else if (view_mode == QStringLiteral("入库")) query.statement += QStringLiteral(" and ruku <> 0");
    // The rows come in id order, and the running numbers in column 0 follow that order.
    query.statement += QStringLiteral(" order by id");
    return query;
}

QString movement_operator(const QString& stored) {
    // Only one leading blank is removed: two blanks before A give one blank before A.
    return stored.startsWith(QLatin1Char(' ')) ? stored.mid(1) : stored;
}

// Example: [" A", "A", "B"] gives ["A", "B"]. The second text folds into the first, and the order
// is that of the input.
QStringList operator_choices(const QStringList& stored) {
    QStringList names;
    QSet<QString> listed;
    for (const QString& text : stored) {
        const QString name = movement_operator(text);
        if (listed.contains(name)) continue;
        listed.insert(name);
        names << name;
    }
    return names;
}

QDateTime default_records_start(const QDate& today) {
    // The day before, limited to the month's first day.
    const int day = std::max(1, today.day() - 1);
    return QDateTime(QDate(today.year(), today.month(), day), QTime(0, 0, 0));
}

QDateTime default_records_end(const QDate& today) { return QDateTime(today, QTime(23, 59, 59)); }

BackOfficeRecordsPage::BackOfficeRecordsPage(BackOfficeWindow& window)
    : window_(window),
      grid_(window.control<GridWidget>(QStringLiteral("高级表格"))),
      start_box_(window.control<QDateTimeEdit>(QStringLiteral("日期框_开始日期"))),
      end_box_(window.control<QDateTimeEdit>(QStringLiteral("日期框_结束日期"))),
      product_box_(window.control<QComboBox>(QStringLiteral("组合框_肥料名称"))),
      operator_box_(window.control<QComboBox>(QStringLiteral("组合框_操作员"))),
      progress_(window.control<QProgressBar>(QStringLiteral("进度条1"))) {
    // The header row stays fixed while scrolling, column 0 is fixed, and no cell can be edited.
    grid_->set_column_count(kRecordsColumnCount);
    grid_->set_fixed_rows(1);
    grid_->set_fixed_columns(1);
    grid_->set_editable(false);
    // activated comes from the operator's choice in the list, so only such a choice sets the
    // index. Text typed into the box leaves it unchanged.
    QObject::connect(product_box_, &QComboBox::activated, &window, [this](int index) {
        chosen_product_ = index;
        filter_changed();
    });
    QObject::connect(operator_box_, &QComboBox::activated, &window, [this](int index) {
        chosen_operator_ = index;
        filter_changed();
    });
    // dateTimeChanged also fires when code sets a date, which is why set_default_dates blocks
    // these signals.
    QObject::connect(start_box_, &QDateTimeEdit::dateTimeChanged, &window, [this] { filter_changed(); });
    QObject::connect(end_box_, &QDateTimeEdit::dateTimeChanged, &window, [this] { filter_changed(); });
    QObject::connect(grid_, &GridWidget::title_clicked, &window,
                     [this](int row, int column) { records_header_clicked(row, column); });
    QObject::connect(window.control<QPushButton>(QStringLiteral("按钮_导出")), &QPushButton::clicked, &window,
                     [this] { export_records_excel(); });
    QObject::connect(window.control<QPushButton>(QStringLiteral("按钮_打印")), &QPushButton::clicked, &window,
                     [this] { print_records_list(); });
}

void BackOfficeRecordsPage::set_default_dates(const QDate& today) {
    // Without the blockers, each of the two sets would run filter_changed and so a fill.
    const QSignalBlocker block_start(start_box_);
    const QSignalBlocker block_end(end_box_);
    start_box_->setDateTime(default_records_start(today));
    end_box_->setDateTime(default_records_end(today));
}

void BackOfficeRecordsPage::show_records_view() {
    BusyGuard guard(busy_);
    if (!guard.entered()) return;
    // Order matters: the lists are rebuilt and both choices reset to 0 first, so the fill that
    // follows reads all products and all operators.
    fill_records_filters();
    setup_records_grid();
    fill_records_grid();
}

void BackOfficeRecordsPage::filter_changed() {
    // Checked before the guard, so no fill is tried while the record set has no open connection.
    if (!window_.connection().is_connected()) return;
    BusyGuard guard(busy_);
    if (!guard.entered()) return;
    fill_records_grid();
}

void BackOfficeRecordsPage::fill_records_filters() {
    RecordSet& records = window_.record_set();
    // The texts the query returns, last first.
    auto stored_texts = [&records](const QString& statement) {
        QStringList texts;
        state().shell.last_sql = statement;
        if (records.open(statement))
            for (records.move_last(); !records.at_start(); records.move_previous()) texts << records.field(0);
        return texts;
    };
    // Signals stay blocked while the list is rebuilt. Entry 0 is the all entry, and the prompt
    // replaces the box's shown text.
    auto refill = [](QComboBox* box, const QString& all, const QStringList& choices, const QString& prompt) {
        const QSignalBlocker block(box);
        box->clear();
        box->addItems(QStringList{all} + choices);
        box->setCurrentIndex(0);
        box->setEditText(prompt);
    };
    refill(product_box_, kAllProducts, stored_texts(QStringLiteral("select DISTINCT feiliaomingcheng from xsjl ")),
           QStringLiteral("选择肥料名称"));
    refill(operator_box_, kAllOperators,
           operator_choices(stored_texts(QStringLiteral("select DISTINCT guanliyuan from xsjl "))),
           QStringLiteral("选择操作员"));
    // Reset because the rebuilt lists can put different entries under the old indexes.
    chosen_product_ = 0;
    chosen_operator_ = 0;
}

void BackOfficeRecordsPage::setup_records_grid() {
    const int extra = state().back_office.records_width_extra;
    // The divisor is the 1060 of base widths plus extra for 16 columns. With extra 0 and a grid
    // 1060 wide, x is 1 and every column gets its base width.
    const float x = static_cast<float>(grid_->width()) / static_cast<float>(16 * extra + 1060);
    grid_->set_row_height(0, 30);
    for (int c = 0; c < kRecordsColumnCount; ++c) {
        grid_->set_text(0, c, QString::fromUtf16(kColumns[c].header));
        // Column 0 keeps 35 without scaling, and the id column is hidden at width 0.
        if (c == 0) grid_->set_column_width(c, 35);
        else if (c == kRecordsIdColumn) grid_->set_column_width(c, 0);
        else grid_->set_column_width(c, static_cast<int>(x * static_cast<float>(extra + kColumns[c].base_width)));
    }
    const CellRange header{0, 0, 0, kLastShownColumn};
    grid_->set_font_size(header, 20);
    grid_->set_font_name(header, QStringLiteral("微软雅黑"));
}

void BackOfficeRecordsPage::fill_records_grid() {
    // Index 0 is the all entry; the empty string then adds no condition in build_records_query.
    const QString product = chosen_product_ > 0 ? product_box_->itemText(chosen_product_) : QString();
    const QString operator_name = chosen_operator_ > 0 ? operator_box_->itemText(chosen_operator_) : QString();
    const RecordsQuery query = build_records_query(start_box_->dateTime(), end_box_->dateTime(), product,
                                                   operator_name, state().back_office.records_view_mode);
    state().shell.last_sql = query.statement;

    RecordSet& records = window_.record_set();
    std::vector<GridModel::Texts> rows;
    if (records.open(query.statement, RecordSet::kStatement, query.values)) {
        // Field numbers once, then every row in one pass.
        std::vector<int> fields(kRecordsColumnCount, -1);
        const QStringList names = records.field_names();
        for (int c = 1; c < kRecordsColumnCount; ++c)
            fields[c] = static_cast<int>(names.indexOf(QString::fromLatin1(kColumns[c].field)));
        // Every row's cells are allocated first, one after the other: the totals then read a
        // column through memory in order instead of jumping between scattered rows.
        rows.assign(static_cast<std::size_t>(records.count()), GridModel::Texts(kRecordsColumnCount));
        std::vector<FieldTextCache> texts(kRecordsColumnCount);  // one per column
        std::size_t i = 0;
        // Stops at the record set's end or when the preallocated rows are full, whichever comes
        // first; resize(i) then drops rows that count() promised but the walk never reached.
        for (int number = 1; !records.at_end() && i < rows.size(); records.move_next(), ++number, ++i) {
            GridModel::Texts& row = rows[i];
            // Running number from 1 in read order, which sort_back_office_grid renumbers after a
            // sort.
            row[0] = std::to_string(number);
            for (int c = 1; c < kRecordsColumnCount; ++c) row[c] = texts[c].utf8_field(records, fields[c]);
            // The date only: the first 10 bytes of the stored time text, kept in the cell itself.
            if (row[1].size() > 10) {
                row[1].resize(10);
                // Asks the string to give back the bytes the time part held.
                row[1].shrink_to_fit();
            }
        }
        rows.resize(i);
    }
    const int data_rows = static_cast<int>(rows.size());
    // Keeps only the header row, which drops the previous fill together with its totals row.
    grid_->set_row_count(1);
    grid_->append_rows(std::move(rows));
    if (data_rows > 0) {
        // Styled only when rows came back, because rows 1 .. 0 would be no range. The font name
        // covers columns 1..13, so 14 and 15 keep the grid's font.
        grid_->set_font_size(CellRange{1, 1, data_rows, kLastShownColumn}, 18);
        grid_->set_text_color(CellRange{1, 1, data_rows, kLastShownColumn}, kBlue);
        grid_->set_font_name(CellRange{1, 1, data_rows, 13}, QStringLiteral("仿宋_GB2312"));
    }
    grid_->set_alignment(CellRange{0, 0, grid_->row_count(), kLastShownColumn}, Qt::AlignCenter);
    add_records_totals_row();
    scroll_records_to_end();
}

void BackOfficeRecordsPage::add_records_totals_row() {
    // Appended before the sums. sum_back_office_grid_column reads rows 1 .. row count - 2, which
    // with this empty row last are exactly the data rows. If the sums ran first, the last data row
    // would be left out.
    const int t = grid_->append_row();
    // Only columns 0..15: the id cell of column 16 stays empty, so a selected totals row never
    // yields an id, and column 0 (none) stays empty too.
    for (int c = 0; c <= kLastShownColumn; ++c) {
        switch (kColumns[c].total) {
            case RecordsColumn::sum:
                grid_->set_text(t, c, QString::fromStdString(total_to_text(sum_back_office_grid_column(*grid_, c))));
                break;
            case RecordsColumn::dash:
                grid_->set_text(t, c, QStringLiteral("——"));
                break;
            case RecordsColumn::label:
                grid_->set_text(t, c, QStringLiteral("合计"));
                break;
            case RecordsColumn::none:
                break;
        }
    }
    // The style starts at column 1, while the alignment below also covers the empty column 0.
    const CellRange totals{t, 1, t, kLastShownColumn};
    grid_->set_font_size(totals, 19);
    grid_->set_text_color(totals, kRed);
    grid_->set_font_name(totals, QStringLiteral("黑体"));
    grid_->set_font_bold(totals, true);
    grid_->set_alignment(CellRange{t, 0, t, kLastShownColumn}, Qt::AlignCenter);
}

void BackOfficeRecordsPage::scroll_records_to_end() {
    grid_->scroll_to_leftmost();
    // The view works out its new height lazily; without this the scroll range is still that of
    // the previous fill and the paging below stops at once.
    grid_->doItemsLayout();
    // Page down (row count / 20) times; once at the end, further pages change nothing.
    const int pages = grid_->row_count() / 20;
    for (int i = 0; i < pages; ++i) {
        // Stops as soon as the bar is at its maximum, since further pages move nothing.
        if (grid_->verticalScrollBar()->value() >= grid_->verticalScrollBar()->maximum()) break;
        grid_->page_down();
    }
    // A page holds fewer than 20 rows when the window is small, so the pages alone can stop short
    // of the newest rows; and a fill while the window opens is followed by its sizing, which
    // changes the range again: end at the bottom once that has happened too.
    grid_->verticalScrollBar()->setValue(grid_->verticalScrollBar()->maximum());
    // Tied to the grid as context, so the call is dropped if the grid is destroyed first. It runs
    // after the events already queued, including the window's sizing.
    QTimer::singleShot(0, grid_, [grid = grid_] {
        grid->doItemsLayout();
        grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
    });
}

void BackOfficeRecordsPage::records_header_clicked(int, int column) {
    BusyGuard guard(busy_);
    // With fewer than 2 rows only the header is there, and nothing is sorted.
    if (!guard.entered() || grid_->row_count() < 2) return;
    // The returned last row is not needed: add_records_totals_row appends after whatever row is
    // last.
    sort_back_office_grid(*grid_, column);
    add_records_totals_row();
}

void BackOfficeRecordsPage::delete_sales_records() {
    BusyGuard guard(busy_);
    if (!guard.entered()) return;
    delete_selected_records(*grid_, kRecordsIdColumn, window_.connection(), QStringLiteral("xsjl"),
                            {QStringLiteral("请先选择要删除的销售记录！"),
                             QStringLiteral("确定要删除选择的【%1】个销售记录？"),
                             QStringLiteral("删除失败，没有删除任何记录。\r\n")});
    // Refilled whatever the outcome, so a failed delete still shows the rows as stored.
    fill_records_grid();
}

void BackOfficeRecordsPage::print_records_list() {
    BusyGuard guard(busy_);
    if (!guard.entered()) return;
    // The footer spans columns 0..15, and the cells are centred over the same columns.
    print_back_office_list(*grid_, QStringLiteral("肥料销售记录"), kLastShownColumn, kLastShownColumn);
}

void BackOfficeRecordsPage::export_records_excel() {
    BusyGuard guard(busy_);
    if (!guard.entered()) return;
    // 15 columns means columns 0..14, so 备注 and the id are not written.
    export_back_office_grid(*grid_, kRecordsExportColumns, export_file_name(QStringLiteral("肥料销售记录")), *progress_);
}

}  // namespace korvelin
