// Charging a formula bill on a fresh sales database: the whole bill or nothing, stock taken off
// the stored stock inside the transaction, sales rows in the sale-row form.

#include <gtest/gtest.h>

#include "common/program_state.h"
#include "data/database_files.h"
#include "formula/formula_charge.h"
#include "platform/database/database_connection.h"
#include "platform/database/record_set.h"
#include "support/temp_program_folder.h"

namespace korvelin::testing {
namespace {

// Text fields of one bill line; bill_of spreads them over the parallel lists of BillLines.
struct Line {
    const char* product;
    const char* bags;
    const char* package;
    const char* weight;
    const char* list_price;
    const char* sale_price;
};

// Appends each line to every list in the same order, so index i describes one line in all of them.
// The amount per mu is 0 for every line, and bill_line_count is taken from the product list.
BillLines bill_of(std::initializer_list<Line> lines) {
    BillLines bill;
    for (const Line& l : lines) {
        bill.bill_products << QString::fromUtf8(l.product);
        bill.bill_bag_counts << QString::fromUtf8(l.bags);
        bill.bill_package_sizes << QString::fromUtf8(l.package);
        bill.bill_weights << QString::fromUtf8(l.weight);
        bill.bill_list_prices << QString::fromUtf8(l.list_price);
        bill.bill_sale_prices << QString::fromUtf8(l.sale_price);
        bill.bill_amounts_per_mu.push_back(0);
        // What the bill was built with; the charge reads the stock again.
        bill.bill_remaining_stock << QStringLiteral("999");
    }
    bill.bill_line_count = static_cast<int>(bill.bill_products.size());
    return bill;
}

// The three parties handed to every charge; the sale-row test shows where each one lands in the
// row.
const SaleParties kParties{QStringLiteral("王五"), QStringLiteral("张三"), QStringLiteral("备注")};

class FormulaChargeTest : public ::testing::Test {
protected:
    // Each test gets a fresh temporary folder and its sales database. records is attached to the
    // same connection that the charge uses.
    void SetUp() override {
        ASSERT_TRUE(folder.ok());
        ASSERT_TRUE(conn.connect(folder.sales_database(), kDatabasePassword));
        ASSERT_TRUE(records.attach(conn));
    }
    // Updates every row with that name, which the duplicate-name test relies on.
    void set_stock(const char* product, const char* stock) {
        ASSERT_TRUE(conn.execute(QStringLiteral("update 肥料 set kucun=? where 名称=?"),
                                 {QString::fromUtf8(stock), QString::fromUtf8(product)}));
    }
    // Stock of every row of that name, in id order.
    QStringList stocks(const char* product) {
        RecordSet rs;
        rs.attach(conn);
        rs.open(QStringLiteral("select kucun from 肥料 where 名称=? order by id"), RecordSet::kStatement,
                {QString::fromUtf8(product)});
        QStringList out;
        for (; !rs.at_end(); rs.move_next()) out << rs.field(QStringLiteral("kucun"));
        return out;
    }
    // Number of rows in xsjl, used to show that a refused charge wrote none.
    int sales_rows() {
        RecordSet rs;
        rs.attach(conn);
        rs.open(QStringLiteral("select count(*) as n from xsjl"));
        return rs.field(QStringLiteral("n")).toInt();
    }
    FormulaChargeResult charge(const BillLines& bill) {
        return charge_formula_bill(conn, records, bill, kParties);
    }

    TempProgramFolder folder;
    DatabaseConnection conn;
    RecordSet records;
};

TEST(FormulaSaleRow, ValuesCarryTheLeadingBlanksOfTheSaleRowForm) {
    const BillLines bill = bill_of({{"复合肥(15-15-15)", "36", "40.0000", "1440", "3.2000", "3.2"}});
    const SqlValues values = formula_sale_row_values(bill, 0, QStringLiteral("14"), kParties);
    const QStringList expected = {"复合肥(15-15-15)", " 36", " 40.0000", " 1440", " 3.2", " 3.2",
                                  " 4608", "4608", "王五", " 36", "0", "14", " 张三", "备注"};
    ASSERT_EQ(values.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(values[i].toString(), expected[i]);
    }
}

// The compound's two lines take 36 + 4 bags: 50 → 14 → 10. The nitrogen product goes 10 → 7. Each
// sales row records the stock after its own line, so lines are taken off in bill order. xsjine is
// kg × sale price: 1440 × 3.2 = 4608, 120 × 2.5 = 300 and 160 × 3 = 480.
TEST_F(FormulaChargeTest, StockIsDecrementedInsideTheTransactionAndOneRowWrittenPerLine) {
    set_stock("复合肥(15-15-15)", "50");
    set_stock("尿素", "10");
    // Two lines of one product both count; another sale since the bill was built is kept.
    const BillLines bill = bill_of({{"复合肥(15-15-15)", "36", "40", "1440", "3.2", "3.2"},
                                    {"尿素", "3", "40", "120", "2.4", "2.5"},
                                    {"复合肥(15-15-15)", "4", "40", "160", "3.2", "3"}});
    const FormulaChargeResult r = charge(bill);
    ASSERT_EQ(r.outcome, FormulaChargeResult::charged) << r.message.toStdString();
    EXPECT_EQ(stocks("复合肥(15-15-15)"), QStringList{"10.0000"});
    EXPECT_EQ(stocks("尿素"), QStringList{"7.0000"});

    RecordSet rs;
    rs.attach(conn);
    rs.open(QStringLiteral("select * from xsjl order by id"));
    const struct {
        const char* product;
        double chuku, kucun, xsjine;
    } rows[] = {{"复合肥(15-15-15)", 36, 14, 4608}, {"尿素", 3, 7, 300}, {"复合肥(15-15-15)", 4, 10, 480}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.product);
        // The lambda lets ASSERT_FALSE(at_end) stop only the current row.
        [&] {
            ASSERT_FALSE(rs.at_end());
            EXPECT_EQ(rs.field(QStringLiteral("feiliaomingcheng")), QString::fromUtf8(row.product));
            EXPECT_DOUBLE_EQ(rs.field(QStringLiteral("chuku")).toDouble(), row.chuku);
            EXPECT_DOUBLE_EQ(rs.field(QStringLiteral("ruku")).toDouble(), 0);
            EXPECT_DOUBLE_EQ(rs.field(QStringLiteral("kucun")).toDouble(), row.kucun);
            EXPECT_DOUBLE_EQ(rs.field(QStringLiteral("xsjine")).toDouble(), row.xsjine);
            EXPECT_EQ(rs.field(QStringLiteral("yonghu")), "王五");
            EXPECT_EQ(rs.field(QStringLiteral("guanliyuan")), " 张三");
            EXPECT_EQ(rs.field(QStringLiteral("beizhu")), "备注");
            EXPECT_FALSE(rs.field(QStringLiteral("datetime")).isEmpty());
            rs.move_next();
        }();
    }
    EXPECT_TRUE(rs.at_end());
}

// A second catalogue row with the same name is inserted, and set_stock then sets both rows to 20.
// After 5 bags, only the row with the lower id drops to 15.
TEST_F(FormulaChargeTest, OnlyTheFirstRowOfANameIsCharged) {
    ASSERT_TRUE(conn.execute(QStringLiteral("insert into 肥料 (名称,类别,Price,bzh,kucun) values (?,?,?,?,?)"),
                             {QStringLiteral("尿素"), QStringLiteral("氮肥品种"), QStringLiteral("2"),
                              QStringLiteral("40"), QStringLiteral("80")}));
    set_stock("尿素", "20");  // both rows
    ASSERT_EQ(charge(bill_of({{"尿素", "5", "40", "200", "2.4", "2.4"}})).outcome,
              FormulaChargeResult::charged);
    EXPECT_EQ(stocks("尿素"), (QStringList{"15.0000", "20.0000"}));
}

// Each case starts from stock 30 and 10 with the same three-line bill. The compound needs 36 + 4 =
// 40 bags against 30, so the short-stock case reports 10 missing. The triggers abort the sales
// insert or the stock update. In every case the transaction must be closed and stock and sales
// rows untouched.
TEST_F(FormulaChargeTest, RefusalsWriteNothing) {
    const struct {
        const char* what;
        const char* trigger;  // a statement that makes the database refuse a write
        FormulaChargeResult::Outcome outcome;
        const char* message_start;
    } cases[] = {
        {"the sales row fails", "create trigger refuse before insert on xsjl begin select raise(abort, '写入被拒绝'); end",
         FormulaChargeResult::failed, "收费失败，未保存\n"},
        {"the stock update fails", "create trigger refuse before update on 肥料 begin select raise(abort, '写入被拒绝'); end",
         FormulaChargeResult::failed, "收费失败，未保存\n"},
        {"the stock runs short", nullptr, FormulaChargeResult::short_stock,
         "【复合肥(15-15-15)】库存缺【10】袋\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        [&] {
            set_stock("复合肥(15-15-15)", "30");
            set_stock("尿素", "10");
            if (c.trigger) {
                ASSERT_TRUE(conn.execute(QString::fromUtf8(c.trigger)));
            }
            const FormulaChargeResult r = charge(bill_of({{"尿素", "3", "40", "120", "2.4", "2.4"},
                                                          {"复合肥(15-15-15)", "36", "40", "1440", "3.2", "3.2"},
                                                          {"复合肥(15-15-15)", "4", "40", "160", "3.2", "3.2"}}));
            EXPECT_EQ(r.outcome, c.outcome);
            EXPECT_TRUE(r.message.startsWith(QString::fromUtf8(c.message_start))) << r.message.toStdString();
            EXPECT_FALSE(conn.in_transaction());
            EXPECT_EQ(stocks("复合肥(15-15-15)"), QStringList{"30.0000"});
            EXPECT_EQ(stocks("尿素"), QStringList{"10.0000"});
            EXPECT_EQ(sales_rows(), 0);
            // Dropping the trigger lets the next case start without it.
            if (c.trigger) {
                ASSERT_TRUE(conn.execute(QStringLiteral("drop trigger refuse")));
            }
        }();
    }
}

// The first line is valid and must be rolled back too when the second product has no catalogue
// row.
TEST_F(FormulaChargeTest, AProductMissingFromTheCatalogueFailsTheWholeCharge) {
    set_stock("尿素", "10");
    const FormulaChargeResult r = charge(bill_of({{"尿素", "3", "40", "120", "2.4", "2.4"},
                                                  {"不存在的肥料", "1", "40", "40", "1", "1"}}));
    EXPECT_EQ(r.outcome, FormulaChargeResult::failed);
    EXPECT_EQ(r.message, "收费失败，未保存\n【不存在的肥料】不在肥料表中");
    EXPECT_EQ(stocks("尿素"), QStringList{"10.0000"});
    EXPECT_EQ(sales_rows(), 0);
}

// A second connection holds an open transaction on the same file, so the charge cannot write.
// After that transaction rolls back, the same bill charges normally, so the failed charge left
// this connection usable.
TEST_F(FormulaChargeTest, AnotherWriterHoldingTheDatabaseFailsTheChargeCleanly) {
    set_stock("尿素", "10");
    DatabaseConnection other;
    ASSERT_TRUE(other.connect(folder.sales_database(), kDatabasePassword));
    ASSERT_TRUE(other.begin_transaction());
    const FormulaChargeResult r = charge(bill_of({{"尿素", "3", "40", "120", "2.4", "2.4"}}));
    EXPECT_EQ(r.outcome, FormulaChargeResult::failed);
    EXPECT_TRUE(r.message.startsWith(QStringLiteral("收费失败，未保存"))) << r.message.toStdString();
    ASSERT_TRUE(other.rollback_transaction());
    EXPECT_EQ(stocks("尿素"), QStringList{"10.0000"});
    EXPECT_EQ(charge(bill_of({{"尿素", "3", "40", "120", "2.4", "2.4"}})).outcome,
              FormulaChargeResult::charged);
}

}  // namespace
}  // namespace korvelin::testing
