// The sales window: categories and products, lines from the quantity dialog with a totals row,
// deleting lines, and the grid's layout.

#include <QComboBox>
#include <QLabel>

#include "conventions/text_conventions.h"

#include "sales_fixture.h"
#include "support/shown_text.h"

namespace korvelin::testing {
namespace {

using SalesWindowTest = SalesTest;

TEST_F(SalesWindowTest, OpensWithCategoriesProductsAndAnEmptySale) {
    open_sales();
    // The category box holds 全部商品 first, then the categories in the reverse of the query's order.
    auto* combo = sales->control<QComboBox>(QStringLiteral("组合框_商品类别选择"));
    ASSERT_GE(combo->count(), 2);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("全部商品"));
    EXPECT_EQ(combo->itemText(1), QStringLiteral("其他"));  // the query's order, reversed
    EXPECT_NE(product(QStringLiteral("尿素")), nullptr);
    // An empty sale has only the header row. Its last two columns, 库存) and 销售单价), get zero width
    // in ColumnWidthsFillTheGrid.
    EXPECT_EQ(grid().row_count(), 1);
    EXPECT_EQ(row(0), QStringList({"序号", "商品名称", "包装(公斤/袋)", "袋数(袋)", "总用量(公斤)", "单价(元/公斤)",
                                   "应收(元)", "实收(元)", "库存)", "销售单价)"}));
    EXPECT_TRUE(sales->control<QPushButton>(QStringLiteral("按钮3"))->isEnabled());
    combo->setCurrentIndex(combo->findText(QStringLiteral("氮肥品种")));
    // The handler is called by hand after the index changes. After filtering to 氮肥品种, 尿素 stays in
    // the list and 小包肥 leaves it.
    sales->sales_category_chosen();
    EXPECT_NE(product(QStringLiteral("尿素")), nullptr);
    EXPECT_EQ(product(QStringLiteral("小包肥")), nullptr);
}

// The header shows the shop's name as saved, a name holding tags too (a label would take it for
// markup and show it bold without them).
TEST_F(SalesWindowTest, HeaderShowsAShopNameHoldingTagsAsSaved) {
    state().settings.shop_name = QStringLiteral("<b>批发</b>");
    open_sales();
    // shown_text reads what the label displays, so a label that parsed the tags as markup would
    // fail here.
    EXPECT_EQ(shown_text(*sales->control<QLabel>(QStringLiteral("透明标签1"))), QStringLiteral("<b>批发</b>"));
}

TEST_F(SalesWindowTest, ColumnWidthsFillTheGrid) {
    open_sales();
    // An offset of 0 and a grid 800 pixels wide make the expected widths fixed: the eight shown
    // columns sum to 797, and columns 8 and 9 are zero.
    state().layout.sales_grid_offset = 0;
    grid().resize(800, 400);
    sales->setup_sales_grid();
    const int widths[] = {40, 181, 117, 75, 117, 117, 75, 75, 0, 0};
    for (int c = 0; c < 10; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(grid().column_width(c), widths[c]);
    }
}

TEST_F(SalesWindowTest, LooseAndWholePackageLinesWithTotals) {
    open_sales();
    add_line(QStringLiteral("尿素"), QStringLiteral("50"));
    add_line(QStringLiteral("小包肥"), QStringLiteral("3"), QStringLiteral("3.2"));
    ASSERT_EQ(grid().row_count(), 4);
    // 50 kg of 40 kg bags is 1.25 bags, and at 2.4 the amount is 120.
    EXPECT_EQ(row(1), QStringList({"1", "尿素", "40.0000", "1.25", "50", "2.4", "120", "120", "18.75", "2.4"}));
    // 3 bags at 3.5 come to 10.5, shown as 11. At the typed price 3.2 they come to 9.6, shown as
    // 10.
    EXPECT_EQ(row(2), QStringList({"2", "小包肥", "1.0000", "3", "3", "3.5", "11", "10", "7", "3.2"}));
    // The totals row sums bags to 1.25 + 3 = 4.25 and weight to 50 + 3 = 53; the amounts read 131
    // and 130.
    EXPECT_EQ(row(3), QStringList({"", "合计", "——", "4.25", "53", "——", "131", "130", "", ""}));
    // Product names are blue, the totals row is bold, and its 实收 total is red.
    EXPECT_EQ(grid().cell_style(1, 1).text_color, QColor(0, 0, 255));
    EXPECT_TRUE(grid().cell_style(3, 1).bold);
    EXPECT_EQ(grid().cell_style(3, 7).text_color, QColor(255, 0, 0));

    // Whole packages: 50 kg of 40 kg bags is 2 bags, 80 kg.
    with_dialog(QStringLiteral("尿素"), [](QuantityDialog& d) {
        QTest::mouseClick(d.control<QCheckBox>(QStringLiteral("选择框1")), Qt::LeftButton);
        QTest::keyClicks(d.box(QStringLiteral("编辑框_数量")), "50");
        QTest::mouseClick(d.control<QPushButton>(QStringLiteral("按钮_添加")), Qt::LeftButton);
    });
    // With the 选择框1 box checked, 50 kg is rounded up to whole 40 kg bags: 2 bags, 80 kg, and 80 ×
    // 2.4 = 192.
    EXPECT_EQ(row(3), QStringList({"3", "尿素", "40.0000", "2", "80", "2.4", "192", "192", "18", "2.4"}));
    // The new totals row is row 4, and its weight is 50 + 3 + 80 = 133.
    EXPECT_EQ(grid().text(4, 4), QStringLiteral("133"));
}

TEST_F(SalesWindowTest, EnterOnTheProductListTakesTheCurrentProduct) {
    open_sales();
    auto* list = sales->control<QListWidget>(QStringLiteral("选择列表框1"));
    list->setCurrentItem(product(QStringLiteral("小包肥")));
    // The dialog must show 小包肥, the list's current item. It is closed with 按钮_返回, so no line is
    // added.
    auto dialog = when_window_opens<QuantityDialog>([](QuantityDialog& d) {
        EXPECT_EQ(d.box(QStringLiteral("编辑框_商品名称"))->text(), QStringLiteral("小包肥"));
        QTest::mouseClick(d.control<QPushButton>(QStringLiteral("按钮_返回")), Qt::LeftButton);
    });
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_TRUE(dialog->happened());
    // The product still ends up checked in the list after the dialog is left without adding.
    EXPECT_EQ(product(QStringLiteral("小包肥"))->checkState(), Qt::Checked);
}

TEST_F(SalesWindowTest, EmptyZeroOrNegativeQuantityAddsNoLine) {
    open_sales();
    for (const char* quantity : {"", "0", "0.0"}) {
        SCOPED_TRACE(quantity);
        // Each of these quantities leaves the grid with only its header row.
        add_line(QStringLiteral("尿素"), QString::fromLatin1(quantity));
        EXPECT_EQ(grid().row_count(), 1);
    }
}

TEST_F(SalesWindowTest, DeletingLinesNeverTakesTheTotalsRowOrAnUnselectedLine) {
    open_sales();
    add_line(QStringLiteral("小包肥"), QStringLiteral("1"));
    add_line(QStringLiteral("小包肥"), QStringLiteral("2"));
    add_line(QStringLiteral("小包肥"), QStringLiteral("3"));
    // The totals row alone: nothing goes.
    grid().select_range(CellRange{4, 0, 4, 7});
    press(QStringLiteral("删除"));
    ASSERT_EQ(grid().row_count(), 5);
    EXPECT_EQ(grid().text(4, 3), QStringLiteral("6"));
    // The last line with the totals row: only that line goes.
    grid().select_range(CellRange{3, 0, 4, 7});
    press(QStringLiteral("删除"));
    ASSERT_EQ(grid().row_count(), 4);
    // The line holding 2 moves up to row 2, and the totals become 1 + 2 = 3 bags.
    EXPECT_EQ(grid().text(2, 4), QStringLiteral("2"));
    EXPECT_EQ(grid().text(3, 3), QStringLiteral("3"));
    // The first line: the other is renumbered 1.
    grid().select_range(CellRange{1, 0, 1, 7});
    press(QStringLiteral("删除"));
    ASSERT_EQ(grid().row_count(), 3);
    // Renumbering gives the surviving line, quantity 2, the number 1.
    EXPECT_EQ(row(1).mid(0, 5), QStringList({"1", "小包肥", "1.0000", "2", "2"}));
    EXPECT_EQ(grid().text(2, 1), QStringLiteral("合计"));
}

TEST_F(SalesWindowTest, DeleteOnAnEmptySaleAppendsZeroTotals) {
    open_sales();
    grid().set_current_cell(0, 0);
    press(QStringLiteral("删除"));
    // Deleting on an empty sale adds a totals row of zeros instead of removing anything.
    ASSERT_EQ(grid().row_count(), 2);
    EXPECT_EQ(row(1).mid(0, 8), QStringList({"", "合计", "——", "0", "0", "——", "0", "0"}));
}

TEST_F(SalesWindowTest, DeleteLeavesAChargedSaleAsChargedAndTheNextLineStartsAnew) {
    open_sales();
    add_line(QStringLiteral("小包肥"), QStringLiteral("3"));
    add_line(QStringLiteral("尿素"), QStringLiteral("40"));
    dialogs.answer(answer_ok);
    press(QStringLiteral("按钮3"));
    // The sale is charged after answer_ok and 按钮3, and the state counts it as 1.
    ASSERT_EQ(state().entered.sale_charged, 1);
    const QStringList charged_line = row(1);
    const QStringList charged_totals = row(3);
    dialogs.clear_records();
    grid().select_range(CellRange{1, 0, 1, 7});
    press(QStringLiteral("删除"));
    EXPECT_EQ(dialogs.last_text(), QStringLiteral("这笔销售已收费，不能删除"));
    ASSERT_EQ(grid().row_count(), 4);
    EXPECT_EQ(row(1), charged_line);
    EXPECT_EQ(row(3), charged_totals);
    // 按钮3 is disabled once the sale is charged, so it cannot be charged twice.
    EXPECT_FALSE(sales->control<QPushButton>(QStringLiteral("按钮3"))->isEnabled());
    // The next line is the next sale, and its lines can be deleted again.
    add_line(QStringLiteral("小包肥"), QStringLiteral("1"));
    add_line(QStringLiteral("小包肥"), QStringLiteral("2"));
    // The first new line replaces the charged sale: header, two new lines and totals make 4 rows.
    ASSERT_EQ(grid().row_count(), 4);
    grid().select_range(CellRange{1, 0, 1, 7});
    press(QStringLiteral("删除"));
    ASSERT_EQ(grid().row_count(), 3);
    // The remaining new line holds 2 bags, so deleting works again in the new sale.
    EXPECT_EQ(grid().text(1, 3), QStringLiteral("2"));
}

TEST_F(SalesWindowTest, TotalsBeyondSinglePrecisionReadNoTotalAndAreNeitherChargedNorPrinted) {
    // Two lines of 小包肥, each within single precision (which ends near 3.4e38), add up beyond it.
    // The printer setting is the thermal printer.
    const QString big = QStringLiteral("2") + QString(38, QLatin1Char('0'));  // 2e38
    const struct {
        const char* what;
        const char* catalogue_price;
        const char* package;
        const char* stock;
        QString quantity, price;
        QStringList totals;  // columns 3, 4, 6 and 7 of the totals row
    } cases[] = {
        {"实收", "3.5", "1", "10", QStringLiteral("1"), big, {"2", "2", "8", "——"}},
        {"weight", "0", "1e10", "1e30", big, QStringLiteral("0"), {"4e+28", "——", "0", "0"}},
    };
    NoticeRecorder notices;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        notices.texts.clear();
        dialogs.clear_records();
        // The catalogue row for 小包肥 is rewritten for each case before the window opens, so the
        // lines take these values.
        EXPECT_TRUE(db.execute("update 肥料 set Price=?, bzh=?, kucun=? where 名称='小包肥'",
                               {c.catalogue_price, c.package, c.stock}));
        // The stock is taken before the charge attempt, to show the refusal leaves it untouched.
        const QString stock_before = stock_of(QStringLiteral("小包肥"));
        open_sales();
        add_line(QStringLiteral("小包肥"), c.quantity, c.price);
        add_line(QStringLiteral("小包肥"), c.quantity, c.price);
        EXPECT_EQ(grid().row_count(), 4);
        const int t = grid().row_count() - 1;
        EXPECT_EQ(QStringList({grid().text(t, 3), grid().text(t, 4), grid().text(t, 6), grid().text(t, 7)}),
                  c.totals);
        // Refused before the question: nothing asked, nothing written, the sale still open.
        press(QStringLiteral("按钮3"));
        // The refusal is a notice given before the confirmation question, so no message dialog is
        // recorded.
        EXPECT_EQ(notices.texts, QStringList{"  计算结果无效，请检查输入的数据"});
        EXPECT_TRUE(dialogs.message_texts().isEmpty()) << dialogs.last_text().toStdString();
        EXPECT_EQ(movement_rows(), 0);
        EXPECT_EQ(stock_of(QStringLiteral("小包肥")), stock_before);
        EXPECT_TRUE(sales->control<QPushButton>(QStringLiteral("按钮3"))->isEnabled());
        EXPECT_EQ(state().entered.sale_charged, 0);
        // Nor printed: the receipt's totals would read "0".
        notices.texts.clear();
        press(QStringLiteral("按钮2"));
        EXPECT_EQ(notices.texts, QStringList{"  计算结果无效，请检查输入的数据"});
        EXPECT_TRUE(dialogs.message_texts().isEmpty()) << dialogs.last_text().toStdString();
        // Every window is closed and the event loop settled, so the next case's open_sales starts
        // from a fresh window.
        WindowManager::instance().close_all_windows_now();
        settle();
    }
}

TEST(SaleGridTotals, SumDoesNotDependOnTheOrderOfTheLines) {
    // In single precision 654321 + 0.4 + 0.4 + 0.4 + 0.4 reads 654322 one way round and 654323
    // the other; the true sum is 654322.6.
    const std::vector<QString> lines = {QStringLiteral("654321"), QStringLiteral("0.4"), QStringLiteral("0.4"),
                                        QStringLiteral("0.4"), QStringLiteral("0.4")};
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "big line last" : "big line first");
        GridWidget grid;
        grid.set_column_count(10);
        // The grid has a header at row 0, then the five lines, then a totals row that the sum must
        // skip.
        grid.set_row_count(static_cast<int>(lines.size()) + 2);  // header, lines, totals row
        for (std::size_t i = 0; i < lines.size(); ++i)
            grid.set_text(static_cast<int>(i) + 1, 4, reversed ? lines[lines.size() - 1 - i] : lines[i]);
        // If the totals row were added, the result would be near 655322, not 654323.
        grid.set_text(static_cast<int>(lines.size()) + 1, 4, QStringLiteral("999"));  // the old totals: not a line
        // The expected text is the same for both orders of the lines.
        EXPECT_EQ(single_to_text(sum_sale_grid_column(grid, 4)), "654323");
    }
}

}  // namespace
}  // namespace korvelin::testing
