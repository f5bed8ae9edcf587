// The records page: filters, totals, sort, delete, export.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include "back_office_fixture.h"
#include "platform/system/program_folder.h"
#include "sales/back_office_records_page.h"
#include "support/printed_text.h"
#include "support/typing.h"
#include "support/xlsx_contents.h"

namespace korvelin::testing {
namespace {

// Adds two helpers: one that reaches the page's filter boxes by control name, and one that reads
// the product and date columns of the records grid.
class RecordsPageTest : public BackOfficeTest {
protected:
    QComboBox* combo(const char16_t* name) { return window->control<QComboBox>(QString::fromUtf16(name)); }
    // The operator's choice of an item, as from the drop-down list.
    void choose(const char16_t* combo_name, const QString& item) {
        // An item missing from the list fails the test here, rather than choosing index -1.
        QComboBox* box = combo(combo_name);
        const int index = box->findText(item, Qt::MatchExactly);
        ASSERT_GE(index, 0) << item.toStdString();
        box->setCurrentIndex(index);
        // setCurrentIndex alone only emits currentIndexChanged. activated, the signal Qt emits for
        // a user's choice, is emitted by hand so that whatever listens to it runs as if the
        // operator had chosen.
        emit box->activated(index);
    }
    // Column 2 holds the product and column 1 the date. column_texts leaves out the header row and
    // the totals row.
    QStringList products_shown() { return column_texts(records_grid(), 2); }
    QStringList dates_shown() { return column_texts(records_grid(), 1); }
};

// The fixed clock, 5 December at 10:00, gives the bounds 4 December 00:00:00 and 5 December
// 23:59:59. The four records sit one second either side of them, so both bounds prove inclusive to
// the second.
TEST_F(RecordsPageTest, DefaultRangeTakesYesterdayFromMidnightToTheEndOfToday) {
    for (const MovementRow& row : {MovementRow{"2021-12-03 23:59:59", "甲"}, MovementRow{"2021-12-04 00:00:00", "乙"},
                                   MovementRow{"2021-12-05 23:59:59", "丙"}, MovementRow{"2021-12-06 00:00:00", "丁"}})
        add_record(row);
    open_back_office();
    EXPECT_EQ(window->control<QDateTimeEdit>(QStringLiteral("日期框_开始日期"))->dateTime(),
              QDateTime(QDate(2021, 12, 4), QTime(0, 0, 0)));
    EXPECT_EQ(window->control<QDateTimeEdit>(QStringLiteral("日期框_结束日期"))->dateTime(),
              QDateTime(QDate(2021, 12, 5), QTime(23, 59, 59)));
    EXPECT_EQ(products_shown(), QStringList({"乙", "丙"}));
    // Only the first ten characters of each stored datetime are shown.
    EXPECT_EQ(dates_shown(), QStringList({"2021-12-04", "2021-12-05"}));
    EXPECT_EQ(combo(u"组合框_肥料名称")->currentText(), "选择肥料名称");
    EXPECT_EQ(combo(u"组合框_操作员")->currentText(), "选择操作员");

    // The first of a month starts on that day.
    EXPECT_EQ(default_records_start(QDate(2021, 12, 1)), QDateTime(QDate(2021, 12, 1), QTime(0, 0)));
    // On 1 December the range does not reach back into November; it starts and ends on the first.
    EXPECT_EQ(default_records_end(QDate(2021, 12, 1)), QDateTime(QDate(2021, 12, 1), QTime(23, 59, 59)));

    // Widening the range refills at once.
    window->control<QDateTimeEdit>(QStringLiteral("日期框_结束日期"))
        ->setDateTime(QDateTime(QDate(2021, 12, 6), QTime(23, 59, 59)));
    // Only the end box changes, and 丁 (6 December 00:00) shows with no other step.
    EXPECT_EQ(products_shown(), QStringList({"乙", "丙", "丁"}));
}

TEST_F(RecordsPageTest, ProductOperatorAndViewFilters) {
    // A sale row stores its operator with a leading blank, a stock-in row without.
    add_record({"2021-12-05 08:00:00", "尿素", " 2", " 100", " 240", "230", " 2", "0", "38", " 张三"});
    add_record({"2021-12-05 08:10:00", "复合肥", " 1", " 40", " 128", "128", " 1", "0", "11", " 李四"});
    add_record({"2021-12-05 09:00:00", "尿素", "0", "0", "0", "0", "0", "20", "58", "张三"});
    open_back_office();
    // Three records but only two distinct products, so the box holds the all-products item plus
    // two.
    EXPECT_EQ(combo(u"组合框_肥料名称")->count(), 3);  // 全部肥料 + two products, stored order reversed
    EXPECT_EQ(combo(u"组合框_肥料名称")->itemText(0), "全部肥料");
    EXPECT_EQ(combo(u"组合框_肥料名称")->itemText(1), "复合肥");
    // One entry per operator, whichever way its rows store it.
    EXPECT_EQ(combo(u"组合框_操作员")->count(), 3);

    choose(u"组合框_肥料名称", "尿素");
    // Column 12 shows the stock-in amounts with four decimals: 0 from the sale row and 20 from the
    // stock-in row.
    EXPECT_EQ(column_texts(records_grid(), 12), QStringList({"0.0000", "20.0000"}));
    // Unlike choose, pick_from_list goes through the real drop-down, using the mouse and the keys.
    pick_from_list(combo(u"组合框_操作员"), "张三");
    // With the product filter still on 尿素, both forms of the name match. Column 14 keeps the blank
    // of the sale row.
    EXPECT_EQ(column_texts(records_grid(), 14), QStringList({" 张三", "张三"}));
    pick_from_list(combo(u"组合框_操作员"), "李四");
    // 李四 has no 尿素 record, so the two filters together leave no rows.
    EXPECT_EQ(column_texts(records_grid(), 14), QStringList());
    // Both filters are reset so that the view checks below start from all three records.
    choose(u"组合框_操作员", "全部操作员");
    choose(u"组合框_肥料名称", "全部肥料");
    EXPECT_EQ(products_shown(), QStringList({"尿素", "复合肥", "尿素"}));

    window->choose_navigator_item(navigator_stock_in);
    EXPECT_EQ(state().back_office.records_view_mode, "入库");
    // The stock-in view keeps only the row whose column 12 is non-zero. It also changes the
    // state's view mode and the title label.
    EXPECT_EQ(column_texts(records_grid(), 12), QStringList{"20.0000"});
    EXPECT_EQ(window->control<QLabel>(QStringLiteral("透明标签_表名"))->text(), "【入库记录】");
    window->choose_navigator_item(navigator_stock_out);
    // The stock-out view keeps the two sale rows.
    EXPECT_EQ(products_shown(), QStringList({"尿素", "复合肥"}));
    window->choose_navigator_item(navigator_all_records);
    EXPECT_EQ(window->control<QLabel>(QStringLiteral("透明标签_表名"))->text(), "【销售记录】");
    EXPECT_EQ(products_shown().size(), 3);
}

// Enter in a filter box chooses only an item of its list: neither the prompt nor a typed text
// that names no item filters the list (it would empty it, and a later export or print would write
// that empty list).
TEST_F(RecordsPageTest, EnterInAFilterBoxChoosesOnlyAnItemOfItsList) {
    add_record({"2021-12-05 08:00:00", "尿素", " 2", " 100", " 240", "230", " 2", "0", "38", " 张三"});
    add_record({"2021-12-05 08:10:00", "复合肥", " 1", " 40", " 128", "128", " 1", "0", "11", " 李四"});
    open_back_office();
    const QStringList all{"尿素", "复合肥"};
    // Each box gets the same checks. The trace names the prompt each box shows at first.
    for (const char16_t* name : {u"组合框_肥料名称", u"组合框_操作员"}) {
        QComboBox* box = combo(name);
        SCOPED_TRACE(box->currentText().toStdString());
        const int items = box->count();
        // The key goes to the box itself while it shows its prompt.
        QTest::keyClick(box, Qt::Key_Return);  // on the prompt
        EXPECT_EQ(products_shown(), all);
        retype_text(box, QStringLiteral("磷酸二铵"));
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
        // Under its default insert policy, an editable QComboBox adds typed text as a new item on
        // Enter. The count check shows that no item was added.
        EXPECT_EQ(products_shown(), all);
        EXPECT_EQ(box->count(), items);
    }
    // A product's own name is that product.
    retype_text(combo(u"组合框_肥料名称"), QStringLiteral("复合肥"));
    QTest::keyClick(combo(u"组合框_肥料名称"), Qt::Key_Return);
    EXPECT_EQ(products_shown(), QStringList{"复合肥"});
    // So is an operator's.
    retype_text(combo(u"组合框_肥料名称"), QStringLiteral("全部肥料"));
    QTest::keyClick(combo(u"组合框_肥料名称"), Qt::Key_Return);
    retype_text(combo(u"组合框_操作员"), QStringLiteral("张三"));
    QTest::keyClick(combo(u"组合框_操作员"), Qt::Key_Return);
    EXPECT_EQ(products_shown(), QStringList{"尿素"});
}

// Sale rows store their operator after a blank, stock-in rows without: the filter lists each
// operator once, by name, and shows all of its rows, stored either way, as they are stored.
TEST_F(RecordsPageTest, EachOperatorIsOneEntryThatShowsAllItsRows) {
    // The stock-in row is added once in range for 张三. It is then moved to 3 December 09:30, given
    // to 李四 and added again, so this second copy shows only after the start moves back a day.
    MovementRow stock_in{"2021-12-05 09:00:00", "尿素", "0", "0", "0", "0", "0", "20", "58", "张三"};
    add_record({"2021-12-05 08:00:00", "尿素", " 2", " 100", " 240", "230", " 2", "0", "38", " 张三"});
    add_record({"2021-12-05 08:10:00", "复合肥", " 1", " 40", " 128", "128", " 1", "0", "11", " 李四"});
    add_record(stock_in);
    stock_in.when = QStringLiteral("2021-12-03 09:30:00");  // before the range at first
    stock_in.product = QStringLiteral("复合肥");
    stock_in.operator_name = QStringLiteral("李四");
    add_record(stock_in);
    add_record({"2021-12-05 09:40:00", "复合肥", " 1", " 40", " 128", "128", " 1", "0", "10", " 张三"});
    open_back_office();
    QStringList operators;
    for (int i = 0; i < combo(u"组合框_操作员")->count(); ++i) operators << combo(u"组合框_操作员")->itemText(i);
    // Five stored rows with " 张三", "张三", " 李四" and "李四" still give exactly one entry per operator.
    EXPECT_EQ(operators, QStringList({"全部操作员", "李四", "张三"}));

    // Product and operator as stored, in id order; then with the range from 3 December on.
    const struct {
        int view;
        const char* operator_name;
        QStringList rows, widened;
    } cases[] = {
        {navigator_all_records, "张三", {"尿素| 张三", "尿素|张三", "复合肥| 张三"},
         {"尿素| 张三", "尿素|张三", "复合肥| 张三"}},
        {navigator_all_records, "李四", {"复合肥| 李四"}, {"复合肥| 李四", "复合肥|李四"}},
        {navigator_stock_in, "张三", {"尿素|张三"}, {"尿素|张三"}},
        {navigator_stock_in, "李四", {}, {"复合肥|李四"}},
        {navigator_stock_out, "张三", {"尿素| 张三", "复合肥| 张三"}, {"尿素| 张三", "复合肥| 张三"}},
        {navigator_stock_out, "李四", {"复合肥| 李四"}, {"复合肥| 李四"}},
    };
    // All data rows are joined into one string, so that a failure prints the whole list at once.
    auto rows_shown = [this] {
        QStringList rows;
        const GridWidget& grid = records_grid();
        for (int r = 1; r < grid.row_count() - 1; ++r) rows << grid.text(r, 2) + "|" + grid.text(r, 14);
        return rows.join(", ").toStdString();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "view " << c.view << ", " << c.operator_name);
        window->choose_navigator_item(c.view);
        pick_from_list(combo(u"组合框_操作员"), QString::fromUtf8(c.operator_name));
        EXPECT_EQ(rows_shown(), c.rows.join(", ").toStdString());
        auto* start = window->control<QDateTimeEdit>(QStringLiteral("日期框_开始日期"));
        // Focus and the day section are both needed for Key_Down to step the day by one rather
        // than change another section.
        start->setFocus();
        start->setCurrentSection(QDateTimeEdit::DaySection);
        QTest::keyClick(start, Qt::Key_Down);  // from 4 to 3 December
        EXPECT_EQ(rows_shown(), c.widened.join(", ").toStdString());
        // Moving the start back to 4 December gives the next case the default range again.
        QTest::keyClick(start, Qt::Key_Up);
    }
}

// With an operator chosen, the date range, a title click and the export work on that operator's
// rows: the export writes exactly the rows shown.
TEST_F(RecordsPageTest, OperatorFilterGoesWithDatesSortingAndExport) {
    add_record({"2021-12-05 08:00:00", "尿素", " 2", " 100", " 240", "230", " 2", "0", "38", " 张三"});
    add_record({"2021-12-05 08:10:00", "复合肥", " 1", " 40", " 128", "128", " 1", "0", "11", " 李四"});
    add_record({"2021-12-05 09:00:00", "硫酸钾", "0", "0", "0", "0", "0", "20", "58", "张三"});
    // The 磷肥 sale on 3 December lies outside the default range until the start moves back.
    add_record({"2021-12-03 09:00:00", "磷肥", " 3", " 150", " 300", "300", " 3", "0", "7", " 张三"});
    open_back_office();
    pick_from_list(combo(u"组合框_操作员"), "张三");
    // 李四's record is left out, and 磷肥 is not yet in range.
    EXPECT_EQ(products_shown(), QStringList({"尿素", "硫酸钾"}));

    auto* start = window->control<QDateTimeEdit>(QStringLiteral("日期框_开始日期"));
    start->setFocus();
    start->setCurrentSection(QDateTimeEdit::DaySection);
    QTest::keyClick(start, Qt::Key_Down);  // from 4 to 3 December
    EXPECT_EQ(products_shown(), QStringList({"尿素", "硫酸钾", "磷肥"}));

    GridWidget& grid = records_grid();
    QHeaderView* header = grid.horizontalHeader();
    // The click point is the middle of section 3, in the header viewport's coordinates, so
    // scrolling does not matter.
    const QPoint title(header->sectionViewportPosition(3) + header->sectionSize(3) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, title);  // 销售袋数, descending
    // Sorted by bags, descending: 磷肥 has 3, 尿素 2 and 硫酸钾 0.
    EXPECT_EQ(products_shown(), QStringList({"磷肥", "尿素", "硫酸钾"}));
    // 3 + 2 + 0 = 5, without 李四's single bag. Column 12 totals 20, which comes from 硫酸钾 alone.
    EXPECT_EQ(grid.text(grid.row_count() - 1, 3), "5");  // the totals of these rows alone
    EXPECT_EQ(grid.text(grid.row_count() - 1, 12), "20");

    const QString path = QDir(folder.path()).filePath(QStringLiteral("张三.xlsx"));
    dialogs.answer_file(path);
    QTest::mouseClick(window->control<QPushButton>(QStringLiteral("按钮_导出")), Qt::LeftButton);
    const XlsxContents book = read_xlsx(path);
    ASSERT_TRUE(book.ok) << book.error.toStdString();
    // last_row counts from zero, like the grid's rows, so the sheet ends at the totals row.
    EXPECT_EQ(book.last_row, grid.row_count() - 1);
    for (int r = 0; r < grid.row_count(); ++r) {
        // Column c maps to the letter 'a' + c and grid row r to sheet row r + 1, so grid cell (0,
        // 1) is b1. Column 0, the running number, is not compared.
        for (int c = 1; c < 15; ++c) {
            SCOPED_TRACE(::testing::Message() << "row " << r << " column " << c);
            EXPECT_EQ(book.text(QString(QChar('a' + c)) + QString::number(r + 1)), grid.text(r, c));
        }
    }
}

// operator_choices drops one leading blank from each stored text and lists each resulting name
// once. An empty input gives an empty list.
TEST(RecordsOperatorFilter, EachOperatorOnceByName) {
    const struct {
        QStringList stored;
        QStringList choices;
    } cases[] = {
        {{}, {}},
        {{" 张三", "张三"}, {"张三"}},
        {{"张三", " 张三"}, {"张三"}},
        {{" 李四", "张三", " 张三", "李四"}, {"李四", "张三"}},
        {{"  王五", " 王五"}, {" 王五", "王五"}},  // one blank is the sale row's, the other the name's
        {{"O'Neil", " O'Neil"}, {"O'Neil"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.join('/').toStdString());
        EXPECT_EQ(operator_choices(c.stored), c.choices);
    }
}

TEST_F(RecordsPageTest, AFilledListShowsItsNewestRowsAtTheEnd) {
    for (int i = 0; i < 120; ++i) add_record({"2021-12-05 08:00:00", "尿素"});
    open_back_office();
    // Pending layout and scroll events run before the bar is read. A value at the maximum means
    // the view is scrolled to the bottom.
    QCoreApplication::processEvents();
    QScrollBar* bar = records_grid().verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());
}

// A long list repeats most values (products, operators, prices) and has others that are new in
// every row (amounts here, the id); each cell shows its own record's text either way.
TEST_F(RecordsPageTest, EveryCellOfALongListShowsItsOwnRecordsText) {
    constexpr int kRecords = 5000;
    // All 5000 inserts go into one transaction, which is committed before the window opens.
    ASSERT_TRUE(db.begin_transaction());
    const QStringList products{"尿素", "复合肥(15-15-15)", "硫酸钾"};
    // The hour is i / 600 % 24 (00 to 08) and the minute is i % 60; for example, i = 601 gives
    // 01:01:00. Bags repeat every nine rows, while due (i * 0.25) and paid (i) are new in every
    // row. Every seventh row has a stock-in of 5, and the operators alternate.
    for (int i = 0; i < kRecords; ++i)
        add_record({QStringLiteral("2021-12-05 %1:%2:00").arg(i / 600 % 24, 2, 10, QLatin1Char('0')).arg(i % 60, 2, 10, QLatin1Char('0')),
                    products[i % 3], QString::number(i % 9), " 100", QString::number(i * 0.25), QString::number(i),
                    " 2", i % 7 == 0 ? "5" : "0", "38", i % 2 ? " 张三" : "李四"});
    ASSERT_TRUE(db.commit_transaction());
    open_back_office();
    const GridWidget& grid = records_grid();
    // The rows are the records plus the header row and the totals row.
    ASSERT_EQ(grid.row_count(), kRecords + 2);
    RecordSet stored;
    ASSERT_TRUE(stored.attach(db));
    ASSERT_TRUE(stored.open(QStringLiteral("select * from xsjl order by id")));
    const char* fields[] = {"feiliaomingcheng", "xsdaishu", "xszhongliang", "ysjine", "xsjine",
                            "ruku", "guanliyuan", "id"};
    // Each column is paired, index by index, with the field in fields. kRecordsIdColumn holds the
    // id.
    const int columns[] = {2, 3, 5, 8, 9, 12, 14, kRecordsIdColumn};
    // The grid is expected to list the records in id order from row 1. The first mismatch ends the
    // test with a single failure instead of thousands.
    for (int r = 1; !stored.at_end(); stored.move_next(), ++r) {
        for (int k = 0; k < 8; ++k) {
            if (grid.text(r, columns[k]) == stored.field(fields[k])) continue;
            ADD_FAILURE() << "row " << r << " " << fields[k] << ": " << grid.text(r, columns[k]).toStdString()
                          << " instead of " << stored.field(fields[k]).toStdString();
            return;
        }
        ASSERT_EQ(grid.text(r, 1), stored.field("datetime").left(10));
        // Column 0 numbers the rows 1 to n.
        ASSERT_EQ(grid.text(r, 0), QString::number(r));
    }
}

TEST_F(RecordsPageTest, TotalsRowHoldsTheSumsOfTheRowsShown) {
    add_record({"2021-12-05 08:00:00", "尿素", " 2", " 100", " 240.5", "230.25", " 2", "0", "38", " 张三"});
    add_record({"2021-12-05 08:10:00", "复合肥", " 3", " 120", " 384", "384", " 3", "0", "12", " 李四"});
    add_record({"2021-12-05 09:00:00", "尿素", "0", "0", "0", "0", "0", "20", "58", "张三"});
    open_back_office();
    const GridWidget& grid = records_grid();
    ASSERT_EQ(grid.row_count(), 5);
    const int t = grid.row_count() - 1;
    // "——" marks columns without a total. Bags are 2+3+0 = 5, weight 100+120 = 220, due 240.5+384
    // = 624.5, paid 230.25+384 = 614.25, out 2+3 = 5, in 20, and stock 38+12+58 = 108.
    EXPECT_EQ(row_texts(grid, t, 15),
              QStringList({"", "合计", "——", "5", "——", "220", "——", "——", "624.5", "614.25", "——", "5", "20",
                           "108", "——", "——"}));
    EXPECT_EQ(grid.text(t, kRecordsIdColumn), "");
    // The same as the database's sums.
    for (const auto& [column, field] : {std::pair{3, "xsdaishu"}, {5, "xszhongliang"}, {8, "ysjine"},
                                        {9, "xsjine"}, {11, "chuku"}, {12, "ruku"}, {13, "kucun"}}) {
        SCOPED_TRACE(field);
        EXPECT_DOUBLE_EQ(grid.text(t, column).toDouble(),
                         value(QStringLiteral("select total(%1) from xsjl").arg(field)).toDouble());
    }
    // The totals label is red and bold, and the data rows are blue.
    EXPECT_EQ(grid.cell_style(t, 1).text_color, QColor(255, 0, 0));
    EXPECT_TRUE(grid.cell_style(t, 1).bold);
    EXPECT_EQ(grid.cell_style(1, 1).text_color, QColor(0, 0, 255));
    // The id column is kept but has zero width.
    EXPECT_EQ(grid.column_width(kRecordsIdColumn), 0);
}

TEST_F(RecordsPageTest, SortKeepsTheTotalsRowLastAndRenumbers) {
    add_record({"2021-12-05 08:00:00", "乙", " 9"});
    add_record({"2021-12-05 08:10:00", "甲", " 10"});
    add_record({"2021-12-05 08:20:00", "丙", " 2"});
    open_back_office();
    GridWidget& grid = records_grid();
    // The first signal for column 3 sorts descending and the second sorts ascending.
    emit grid.title_clicked(0, 3);
    // A text sort would put "10.0000" after "9.0000" and "2.0000", so this order shows the sort is
    // numeric. The rows are renumbered, and the totals, 9 + 10 + 2 = 21, stay last.
    EXPECT_EQ(column_texts(grid, 3), QStringList({"10.0000", "9.0000", "2.0000"}));
    EXPECT_EQ(column_texts(grid, 0), QStringList({"1", "2", "3"}));
    EXPECT_EQ(grid.text(grid.row_count() - 1, 1), "合计");
    EXPECT_EQ(grid.text(grid.row_count() - 1, 3), "21");
    emit grid.title_clicked(0, 3);
    EXPECT_EQ(column_texts(grid, 3), QStringList({"2.0000", "9.0000", "10.0000"}));
    // Header, three records and totals: sorting added no row.
    EXPECT_EQ(grid.row_count(), 5);
}

// A total is the sum of the rows, whatever their order: one large amount before many small ones
// must not swallow them (added up in single precision, 16777216 + 1 stays 16777216).
TEST_F(RecordsPageTest, TotalsDoNotDependOnTheOrderOfTheRows) {
    MovementRow large{"2021-12-05 08:00:00"};
    large.paid = QStringLiteral("16777216");
    add_record(large);
    MovementRow small{"2021-12-05 08:10:00"};
    small.paid = QStringLiteral("1");
    for (int i = 0; i < 60; ++i) add_record(small);
    open_back_office();
    GridWidget& grid = records_grid();
    auto shown_total = [&grid] { return grid.text(grid.row_count() - 1, 9); };
    // One 16777216 and sixty 1s give 16777276, shown as 1.67773e+07. A sum stuck at 16777216 would
    // show as 1.67772e+07, so the digits tell the two apart.
    EXPECT_EQ(shown_total(), "1.67773e+07");  // 16777276, to 6 significant digits
    // Sorted by 实收金额 with clicks on its title: descending, then ascending.
    QHeaderView* header = grid.horizontalHeader();
    const QPoint title(header->sectionViewportPosition(9) + header->sectionSize(9) / 2, header->height() / 2);
    // Two clicks on the same title sort descending and then ascending. The totals row and its sum
    // are checked after each.
    for (const char* order : {"descending", "ascending"}) {
        SCOPED_TRACE(order);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, title);
        EXPECT_EQ(grid.text(grid.row_count() - 1, 1), "合计");
        EXPECT_EQ(shown_total(), "1.67773e+07");
    }
    EXPECT_EQ(grid.text(1, 9).toDouble(), 1);  // the ascending order puts the small amounts first
}

TEST_F(RecordsPageTest, DeleteTakesTheSelectedRecordsOnlyAndCountsThem) {
    for (const char* name : {"甲", "乙", "丙"}) add_record({"2021-12-05 08:00:00", name});
    const QString stock_before = value(QStringLiteral("select kucun from 肥料 where id=1"));
    open_back_office();
    GridWidget& grid = records_grid();
    // Rows 2 and 3 and the totals row.
    grid.select_range(CellRange{2, 1, grid.row_count() - 1, 5});
    // The open listener takes this answer for the next confirm window. Without it, the window gets
    // confirm_no_choice.
    confirm_answers.push_back(confirm_yes);
    window->menu_action(BackOfficeMenuItem::delete_selected)->trigger();
    // Three rows were selected, but the totals row is not a record, so the count is 2 and only 甲
    // remains.
    EXPECT_EQ(confirms, QStringList{"确定要删除选择的【2】个销售记录？"});
    EXPECT_EQ(notices, QStringList{"删除成功！"});
    EXPECT_EQ(value(QStringLiteral("select group_concat(feiliaomingcheng) from xsjl")), "甲");
    EXPECT_EQ(products_shown(), QStringList{"甲"});
    // Deleting records leaves the stock alone.
    EXPECT_EQ(value(QStringLiteral("select kucun from 肥料 where id=1")), stock_before);
}

TEST_F(RecordsPageTest, DeleteWithoutARecordOrCancelledOrFailingKeepsEverything) {
    for (const char* name : {"甲", "乙"}) add_record({"2021-12-05 08:00:00", name});
    open_back_office();
    GridWidget& grid = records_grid();

    // A selection of only the totals row holds no record. It gives the notice and no confirm
    // window.
    grid.select_range(CellRange{grid.row_count() - 1, 1, grid.row_count() - 1, 3});  // the totals row alone
    window->records_page().delete_sales_records();
    EXPECT_EQ(notices, QStringList{"请先选择要删除的销售记录！"});

    grid.select_range(CellRange{1, 1, 2, 1});
    // Cancelling in the confirm window leaves both records.
    confirm_answers.push_back(confirm_no);
    window->records_page().delete_sales_records();
    EXPECT_EQ(count("xsjl"), 2);

    // A record deleted elsewhere meanwhile: nothing is deleted and the failure is told.
    grid.select_range(CellRange{1, 1, 2, 1});
    // 乙 is removed through the test's own connection between the selection and the delete. 甲
    // survives as well, so the count of 1 shows that nothing more was deleted.
    ASSERT_TRUE(db.execute(QStringLiteral("delete from xsjl where feiliaomingcheng='乙'")));
    confirm_answers.push_back(confirm_yes);
    window->records_page().delete_sales_records();
    EXPECT_EQ(count("xsjl"), 1);
    // The first notice is from the empty selection. The cancel gave none, and the second is the
    // failure.
    ASSERT_EQ(notices.size(), 2);
    EXPECT_TRUE(notices[1].startsWith("删除失败")) << notices[1].toStdString();
}

TEST_F(RecordsPageTest, ExportWritesHeaderRecordsAndTotalsAsText) {
    add_record({"2021-12-05 08:00:00", "尿素", " 2"});
    add_record({"2021-12-05 08:10:00", "复合肥", " 3"});
    // The product "0012" checks that leading zeros survive, because every cell is written as text.
    add_record({"2021-12-05 09:00:00", "0012", " 1"});
    open_back_office();
    const QString path = QDir(folder.path()).filePath(QStringLiteral("肥料销售记录(2021年12月5日).xlsx"));
    dialogs.answer_file(path);
    QTest::mouseClick(window->control<QPushButton>(QStringLiteral("按钮_导出")), Qt::LeftButton);
    ASSERT_EQ(dialogs.files().size(), 1u);
    EXPECT_EQ(dialogs.files()[0].kind, FileDialogKind::save);
    // The proposed name carries the date from the fixed clock.
    EXPECT_EQ(dialogs.files()[0].initial_name, "肥料销售记录(2021年12月5日).xlsx");
    EXPECT_EQ(dialogs.files()[0].initial_folder, program_folder());
    EXPECT_EQ(notices, QStringList{"导出成功!\r\n表格保存在" + path});
    // The progress bar is hidden again once the export ends.
    EXPECT_TRUE(window->control<QProgressBar>(QStringLiteral("进度条1"))->isHidden());

    const XlsxContents book = read_xlsx(path);
    ASSERT_TRUE(book.ok) << book.error.toStdString();
    // last_row and last_column count from zero.
    EXPECT_EQ(book.last_row, 4);     // rows 1 .. 5
    EXPECT_EQ(book.last_column, 14);  // columns a .. o
    const GridWidget& grid = records_grid();
    for (int r = 0; r < grid.row_count(); ++r) {
        for (int c = 0; c < 15; ++c) {
            SCOPED_TRACE(::testing::Message() << "row " << r << " column " << c);
            const XlsxCell* cell = book.cell(QString(QChar('a' + c)) + QString::number(r + 1));
            // An empty grid cell has no cell in the sheet. Every other cell is text in the "@"
            // format, with the grid's exact text.
            if (grid.text(r, c).isEmpty()) {
                EXPECT_EQ(cell, nullptr);
                continue;
            }
            EXPECT_NE(cell, nullptr);
            if (!cell) continue;
            EXPECT_TRUE(cell->is_text);
            EXPECT_EQ(cell->format, "@");
            EXPECT_EQ(cell->text, grid.text(r, c));
        }
    }
    EXPECT_EQ(book.text("c4"), "0012");
    EXPECT_EQ(book.text("b5"), "合计");
}

TEST_F(RecordsPageTest, ExportThatCannotBeSavedSaysSoAndCancelWritesNothing) {
    add_record({"2021-12-05 08:00:00"});
    open_back_office();
    // An empty answer stands for a cancelled save dialog: no file and no notice.
    dialogs.answer_file(QString());
    window->records_page().export_records_excel();
    EXPECT_TRUE(notices.isEmpty());
    // A folder that does not exist makes the save fail. This gives one failure notice, and the
    // progress bar is hidden again.
    dialogs.answer_file(QDir(folder.path()).filePath(QStringLiteral("没有的文件夹/记录.xlsx")));
    window->records_page().export_records_excel();
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].startsWith("导出失败")) << notices[0].toStdString();
    EXPECT_TRUE(window->control<QProgressBar>(QStringLiteral("进度条1"))->isHidden());
}

TEST_F(RecordsPageTest, ListPrintShowsTheGridWithTitleAndPutsTheGridBack) {
    add_record({"2021-12-05 08:00:00", "尿素"});
    open_back_office();
    GridWidget& grid = records_grid();
    const int rows = grid.row_count();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("list.pdf"));
    // The preview is answered by writing a PDF file.
    dialogs.answer_preview(pdf);
    QTest::mouseClick(window->control<QPushButton>(QStringLiteral("按钮_打印")), Qt::LeftButton);
    EXPECT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(grid.print_settings().title, "肥料销售记录");
    EXPECT_EQ(grid.print_settings().left_margin, 80);
    EXPECT_EQ(grid.print_settings().right_margin, 50);
    EXPECT_TRUE(grid.print_settings().page_numbers);
    // After printing, the grid keeps its rows and its single fixed column.
    EXPECT_EQ(grid.row_count(), rows);
    EXPECT_EQ(grid.fixed_columns(), 1);
}

// On screen a cell too narrow for its text ends in "…"; the printed list is read on its own, so
// a product name or an amount cut there ("复合肥(15-15-···", "128.00···") would name another
// product or another sum. Every text prints whole.
TEST_F(RecordsPageTest, ListPrintShowsLongProductNamesAndLargeAmountsWhole) {
    const QString name = QStringLiteral("复合肥(15-15-15)硫酸钾型含腐植酸");
    MovementRow sale{"2021-12-05 08:00:00", name};
    // The amounts are far wider than their columns, and the name is longer than the shorter
    // 复合肥(15-15-15) of the second record.
    sale.bags = QStringLiteral("1280");
    sale.weight = QStringLiteral("64000");
    sale.due = QStringLiteral("128000000.00");
    sale.paid = QStringLiteral("127999999.50");
    sale.stock = QStringLiteral("40.00");
    add_record(sale);
    add_record({"2021-12-05 09:00:00", QStringLiteral("复合肥(15-15-15)")});
    open_back_office();
    const QString text = text_printed_by(window->control<QPushButton>(QStringLiteral("按钮_打印")), dialogs);
    const GridWidget& grid = records_grid();
    for (int row = 1; row < grid.row_count(); ++row) {
        for (int column = 1; column <= 15; ++column) {
            // Stored values keep their leading blanks, such as " 1280", so blanks are removed
            // before searching the printed text. The loop goes down to the totals row.
            const QString cell = grid.text(row, column).remove(QLatin1Char(' '));
            SCOPED_TRACE(cell.toStdString());
            EXPECT_TRUE(text.contains(cell)) << text.toStdString();
        }
    }
    // No cell was cut short with an ellipsis anywhere in the print.
    EXPECT_FALSE(text.contains(QStringLiteral("…")));
}

}  // namespace
}  // namespace korvelin::testing
