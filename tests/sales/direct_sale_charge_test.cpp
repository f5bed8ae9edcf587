// Charging a direct sale: the stock and sales rows written in one transaction, or nothing.

#include "sales_fixture.h"

namespace korvelin::testing {
namespace {

using DirectSaleChargeTest = SalesTest;

TEST_F(DirectSaleChargeTest, OneLineWritesTheStockAndASalesRowUnderTheSaleStamp) {
    open_sales();
    add_line(QStringLiteral("小包肥"), QStringLiteral("3"));
    // The OK answer is queued before the press because the 确定要收费？ confirmation is asked inside it.
    dialogs.answer(answer_ok);
    press(QStringLiteral("按钮3"));
    EXPECT_EQ(dialogs.messages().at(0).text, QStringLiteral("确定要收费？"));
    // 10 bags in stock less the 3 sold leaves 7.0000.
    EXPECT_EQ(stock_of(QStringLiteral("小包肥")), QStringLiteral("7.0000"));
    RecordSet rs;
    rs.attach(db);
    ASSERT_TRUE(rs.open("select * from xsjl order by id "));
    ASSERT_EQ(rs.count(), 1);
    const StockMovementRecord m = read_movement(rs);
    EXPECT_EQ(m.feiliaomingcheng, QStringLiteral("小包肥"));
    // The sale stamp is stored in yonghu and also becomes the customer name once the sale is
    // charged.
    EXPECT_EQ(m.yonghu, QStringLiteral("20211205140309"));
    EXPECT_EQ(m.xsdaishu, QStringLiteral("3.0000"));
    EXPECT_EQ(m.chuku, QStringLiteral("3.0000"));
    EXPECT_EQ(m.ruku, QStringLiteral("0.0000"));
    EXPECT_EQ(m.kucun, QStringLiteral("7.0000"));
    EXPECT_EQ(m.ysjine, QStringLiteral("11.00000000"));
    // The operator name is stored with its leading space.
    EXPECT_EQ(m.guanliyuan, QStringLiteral(" 李四"));
    EXPECT_EQ(m.beizhu, QStringLiteral("备注"));
    EXPECT_EQ(state().customer.customer_name, QStringLiteral("20211205140309"));
    // Once charged, the charge button stays disabled and sale_charged is 1 until a new line starts
    // another sale.
    EXPECT_FALSE(sales->control<QPushButton>(QStringLiteral("按钮3"))->isEnabled());
    EXPECT_EQ(state().entered.sale_charged, 1);
    // The next line starts the next sale.
    add_line(QStringLiteral("小包肥"), QStringLiteral("1"));
    // The new sale's grid holds three rows, with the new quantity in row 1.
    EXPECT_EQ(grid().row_count(), 3);
    EXPECT_EQ(grid().text(1, 3), QStringLiteral("1"));
    EXPECT_TRUE(sales->control<QPushButton>(QStringLiteral("按钮3"))->isEnabled());
}

// Lines of one product are summed against its stock. 3 + 4 = 7 fits in 10 and leaves 3 with two
// rows written; 6 + 6 = 12 exceeds 10, so the whole sale is refused and nothing is written.
TEST_F(DirectSaleChargeTest, TwoLinesOfOneProductBothCountOrTheSaleIsRefused) {
    const struct {
        const char* first;
        const char* second;
        bool charged;
        const char* stock;
        int rows;
    } cases[] = {{"3", "4", true, "3.0000", 2}, {"6", "6", false, "10.0000", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.second);
        // Each case starts from 10 bags and an empty xsjl table, so the first case's writes cannot
        // affect the second.
        const bool prepared =
            db.execute("update 肥料 set kucun=10 where 名称='小包肥'") && db.execute("delete from xsjl");
        EXPECT_TRUE(prepared);
        if (!prepared) continue;
        dialogs.clear_records();
        open_sales();
        add_line(QStringLiteral("小包肥"), QString::fromLatin1(c.first));
        add_line(QStringLiteral("小包肥"), QString::fromLatin1(c.second));
        dialogs.answer(answer_ok);
        press(QStringLiteral("按钮3"));
        EXPECT_EQ(stock_of(QStringLiteral("小包肥")), QString::fromLatin1(c.stock));
        EXPECT_EQ(movement_rows(), c.rows);
        EXPECT_EQ(state().entered.sale_charged, c.charged ? 1 : 0);
        EXPECT_EQ(sales->control<QPushButton>(QStringLiteral("按钮3"))->isEnabled(), !c.charged);
        if (!c.charged) {
            EXPECT_EQ(dialogs.last_text(), QStringLiteral("库存不够！"));
        }
        // Closing the windows, settling and zeroing sale_charged let the next case open a fresh
        // sale.
        WindowManager::instance().close_all_windows_now();
        settle();
        state().entered.sale_charged = 0;
    }
}

TEST_F(DirectSaleChargeTest, AFailingStatementWritesNothingAndSaysWhy) {
    // The trigger aborts every insert into xsjl with its own message, so the charge fails partway
    // through.
    ASSERT_TRUE(db.execute("create trigger refuse before insert on xsjl begin select raise(abort, '磁盘已满'); end"));
    open_sales();
    add_line(QStringLiteral("尿素"), QStringLiteral("40"));
    add_line(QStringLiteral("小包肥"), QStringLiteral("2"));
    dialogs.answer(answer_ok);
    press(QStringLiteral("按钮3"));
    // The failure message starts with its own text and then carries the database's message.
    EXPECT_TRUE(dialogs.last_text().startsWith(QStringLiteral("收费失败，未保存"))) << dialogs.last_text().toStdString();
    EXPECT_TRUE(dialogs.last_text().contains(QStringLiteral("磁盘已满")));
    // Both stocks keep their values even though the stock updates come before the refused insert,
    // so the updates are rolled back with it.
    EXPECT_EQ(stock_of(QStringLiteral("尿素")), QStringLiteral("20.0000"));
    EXPECT_EQ(stock_of(QStringLiteral("小包肥")), QStringLiteral("10.0000"));
    EXPECT_EQ(movement_rows(), 0);
    EXPECT_TRUE(sales->control<QPushButton>(QStringLiteral("按钮3"))->isEnabled());
    EXPECT_EQ(state().entered.sale_charged, 0);
    // The customer name keeps its value from before the charge, because no sale stamp was taken.
    EXPECT_EQ(state().customer.customer_name, QStringLiteral("120514"));
}

TEST_F(DirectSaleChargeTest, CancelWritesNothingAndAnEmptySaleChargesNothing) {
    open_sales();
    add_line(QStringLiteral("小包肥"), QStringLiteral("2"));
    dialogs.answer(answer_cancel);
    press(QStringLiteral("按钮3"));
    EXPECT_EQ(movement_rows(), 0);
    EXPECT_TRUE(sales->control<QPushButton>(QStringLiteral("按钮3"))->isEnabled());
    // Cancelling leaves the line in place, so the grid still has its three rows.
    EXPECT_EQ(grid().row_count(), 3);

    // Selecting row 1 across columns 0 to 7 and pressing 删除 removes the only line, leaving an
    // empty sale.
    grid().select_range(CellRange{1, 0, 1, 7});
    press(QStringLiteral("删除"));
    dialogs.answer(answer_ok);
    press(QStringLiteral("按钮3"));
    EXPECT_EQ(movement_rows(), 0);
    EXPECT_FALSE(sales->control<QPushButton>(QStringLiteral("按钮3"))->isEnabled());
    // An empty sale writes no rows yet still counts as charged and disables the button.
    EXPECT_EQ(state().entered.sale_charged, 1);
}

}  // namespace
}  // namespace korvelin::testing
