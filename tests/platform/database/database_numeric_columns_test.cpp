// Number columns take numbers only, by every path that writes.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "data/database_files.h"
#include "data/records.h"
#include "platform/database/database_connection.h"
#include "platform/database/database_transaction.h"
#include "platform/database/external_database.h"
#include "platform/database/record_set.h"
#include "platform/database/sql_values.h"
#include "platform/database/sqlite_statement.h"
#include "support/temp_program_folder.h"

namespace korvelin {
namespace {

class NumericColumnsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.ok());
        ASSERT_TRUE(conn.connect(folder.sales_database(), kDatabasePassword));
    }
    // The stored value of 尿素's stock and its type, read on a connection of its own.
    QString stored_stock() {
        DatabaseConnection other;
        RecordSet r;
        if (!other.connect(folder.sales_database(), kDatabasePassword) || !r.attach(other) ||
            !r.open("select kucun, typeof(kucun) as t from 肥料 where 名称=?",
                    RecordSet::kStatement, {"尿素"}))
            return "<failed>";
        return r.field("kucun") + "|" + r.field("t");
    }
    QString count(const QString& table) {
        RecordSet r;
        r.attach(conn);
        return r.open("select count(*) as n from " + table) ? r.field("n") : "<failed>";
    }

    testing::TempProgramFolder folder;
    DatabaseConnection conn;
};

// The paths that run a statement which writes; true when the write was taken.
bool run_by_execute(DatabaseConnection& c, const QString& statement, const SqlValues& values, QString* error) {
    const bool ok = c.execute(statement, values);
    *error = c.last_error();
    return ok;
}

bool run_by_record_set(DatabaseConnection& c, const QString& statement, const SqlValues& values, QString* error) {
    RecordSet rs;
    rs.attach(c);
    const bool ok = rs.open(statement, RecordSet::kStatement, values);
    *error = rs.last_error();
    return ok;
}

bool run_by_account_unit(DatabaseConnection& c, const QString& statement, const SqlValues& values, QString* error) {
    ExternalDatabase db;
    if (!db.open(c.file_path(), "admin", kDatabasePassword)) return false;
    const bool ok = db.execute(statement, values);
    *error = db.last_error();
    return ok;
}

// Saves the record set's row being edited; dropped when refused.
bool save_edited_row(RecordSet& rs, QString* error) {
    const bool ok = rs.save_row();
    *error = rs.last_error();
    if (!ok) rs.cancel_edit();
    return ok;
}

// How each path writes `value` into 尿素's stock; true when the write was taken.
using StockWrite = std::function<bool(DatabaseConnection&, const QString& value, QString* error)>;

const std::pair<const char*, StockWrite> kStockWrites[] = {
    {"execute",
     [](DatabaseConnection& c, const QString& v, QString* error) {
         return run_by_execute(c, "update 肥料 set kucun=?where 名称=?", {v, "尿素"}, error);
     }},
    {"record set statement",
     [](DatabaseConnection& c, const QString& v, QString* error) {
         return run_by_record_set(c, "update 肥料 set kucun=?where 名称=?", {v, "尿素"}, error);
     }},
    {"record set edit",
     [](DatabaseConnection& c, const QString& v, QString* error) {
         RecordSet rs;
         rs.attach(c);
         if (!rs.open("select * from 肥料 order by id ") || !rs.filter("名称=?", {"尿素"}))
             return false;
         rs.write_field("kucun", v);
         return save_edited_row(rs, error);
     }},
    {"account unit",
     [](DatabaseConnection& c, const QString& v, QString* error) {
         return run_by_account_unit(c, "update 肥料 set kucun=? where 名称=?", {v, "尿素"}, error);
     }},
};

TEST_F(NumericColumnsTest, EveryPathStoresNumbersBlanksAsNullAndRefusesOtherTexts) {
    const struct {
        const char* value;
        const char* stored;  // field text | stored type; empty: refused
    } cases[] = {
        {" 36", "36.0000|integer"},   // a sale row's leading blank
        {"12.5 ", "12.5000|real"},
        {"\t-3\t", "-3.0000|integer"},
        {"1e2", "100.0000|integer"},
        {"", "|null"},
        {"   ", "|null"},
        {"　", "|null"},              // a full-width blank
        {"abc", ""},
        {"12abc", ""},
        {"1,5", ""},
        {"12 5", ""},
        {"--1", ""},
        // Near the largest single-precision number, and beyond it: that would read back as
        // infinity, which every reader takes for 0.
        {"3.4e38", "339999995214436424907732413799364296704.0000|real"},
        {"1e39", ""},
        {"-1e39", ""},
    };
    for (const auto& [path, write] : kStockWrites) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(path) + " \"" + c.value + "\"");
            [&] {
                ASSERT_TRUE(conn.execute("update 肥料 set kucun=7 where 名称=?", {"尿素"}));
                QString error;
                const bool taken = write(conn, QString::fromUtf8(c.value), &error);
                if (*c.stored) {
                    EXPECT_TRUE(taken) << qPrintable(error);
                    EXPECT_EQ(stored_stock(), QString::fromUtf8(c.stored));
                } else {
                    EXPECT_FALSE(taken);
                    EXPECT_TRUE(error.contains("kucun")) << qPrintable(error);
                    EXPECT_EQ(stored_stock(), "7.0000|integer");  // no effect at all
                }
            }();
        }
    }
}

// How each path inserts a product "新肥" whose stock is `value`; true when the row was taken.
const std::pair<const char*, StockWrite> kStockInserts[] = {
    {"execute",
     [](DatabaseConnection& c, const QString& v, QString* error) {
         return run_by_execute(c, "insert into 肥料 (名称,kucun) values (?,?)", {"新肥", v}, error);
     }},
    {"record set statement",
     [](DatabaseConnection& c, const QString& v, QString* error) {
         return run_by_record_set(c, "insert into 肥料 (名称,kucun) values (?,?)", {"新肥", v}, error);
     }},
    {"record set new row",
     [](DatabaseConnection& c, const QString& v, QString* error) {
         RecordSet rs;
         rs.attach(c);
         if (!rs.open("肥料", RecordSet::kTable) || !rs.add_row()) return false;
         rs.write_field("名称", "新肥");
         rs.write_field("kucun", v);
         return save_edited_row(rs, error);
     }},
    {"account unit",
     [](DatabaseConnection& c, const QString& v, QString* error) {
         return run_by_account_unit(c, "insert into 肥料 (名称,kucun) values (?,?)", {"新肥", v}, error);
     }},
};

// A new row is held to single precision as an updated one is: a stock of 1e39 bags would read
// back as infinity, which every reader takes for 0.
TEST_F(NumericColumnsTest, EveryPathThatInsertsRefusesANumberBeyondSinglePrecision) {
    const struct {
        const char* value;
        const char* stored;  // field text | stored type; empty: refused
    } cases[] = {
        {"3.4e38", "339999995214436424907732413799364296704.0000|real"},
        {"-3.4e38", "-339999995214436424907732413799364296704.0000|real"},
        {"1e39", ""},
        {"-1e39", ""},
        {"1e307", ""},
    };
    for (const auto& [path, insert] : kStockInserts) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(path) + " \"" + c.value + "\"");
            const bool cleared = conn.execute("delete from 肥料 where 名称=?", {"新肥"});
            EXPECT_TRUE(cleared) << qPrintable(conn.last_error());
            if (!cleared) continue;
            QString error;
            const bool taken = insert(conn, QString::fromUtf8(c.value), &error);
            RecordSet r;
            r.attach(conn);
            const bool read = r.open("select kucun, typeof(kucun) as t from 肥料 where 名称=?", RecordSet::kStatement,
                                     {"新肥"});
            EXPECT_TRUE(read) << qPrintable(r.last_error());
            if (*c.stored) {
                EXPECT_TRUE(taken) << qPrintable(error);
                EXPECT_EQ(read && !r.at_end() ? r.field("kucun") + "|" + r.field("t") : "<no row>",
                          QString::fromUtf8(c.stored));
            } else {
                EXPECT_FALSE(taken);
                EXPECT_TRUE(error.contains("kucun")) << qPrintable(error);
                EXPECT_TRUE(read && r.at_end()) << "the row was not written";
            }
        }
    }
    // A sale row whose price no single-precision column holds.
    StockMovementRecord sale;
    sale.feiliaomingcheng = "尿素";
    sale.xsdaishu = "1";
    sale.xszhongliang = "0.001";
    sale.xsdanjia = " 1" + QString(39, '0');
    sale.xsjine = "1e36";
    EXPECT_FALSE(conn.execute(kInsertMovementRow, movement_values(sale)));
    EXPECT_TRUE(conn.last_error().contains("xsjl 表的 xsdanjia 列的数字超出范围")) << qPrintable(conn.last_error());
    EXPECT_EQ(count("xsjl"), "0");
}

TEST_F(NumericColumnsTest, ARefusedRowIsNotInsertedAndTheOthersOfTheStatementStay) {
    // The stock-in row leaves its sale price empty: it is stored, the price as NULL.
    StockMovementRecord stock_in;
    stock_in.feiliaomingcheng = "尿素";
    stock_in.xsdaishu = "0";
    stock_in.baozhuang = "40";
    stock_in.ruku = "5";
    stock_in.kucun = "13";
    ASSERT_TRUE(conn.execute(kInsertMovementRow, movement_values(stock_in))) << qPrintable(conn.last_error());
    RecordSet rs;
    rs.attach(conn);
    ASSERT_TRUE(rs.open("select xsdanjia, typeof(xsdanjia) as t, ruku from xsjl"));
    EXPECT_EQ(rs.field("xsdanjia"), "");
    EXPECT_EQ(rs.field("t"), "null");
    EXPECT_EQ(rs.field("ruku"), "5.0000");

    // A bag count that is not a number: the row is not written.
    StockMovementRecord sale = stock_in;
    sale.xsdaishu = " 两袋";
    EXPECT_FALSE(conn.execute(kInsertMovementRow, movement_values(sale)));
    EXPECT_TRUE(conn.last_error().contains("xsdaishu")) << qPrintable(conn.last_error());
    EXPECT_EQ(count("xsjl"), "1");

    // One refused row of a statement that changes many undoes the whole statement.
    ASSERT_TRUE(conn.execute("update 肥料 set kucun=1"));
    EXPECT_FALSE(conn.execute("update 肥料 set kucun=case when 名称=? then 'x' else 2 end", {"尿素"}));
    ASSERT_TRUE(rs.open("select count(*) as n from 肥料 where kucun=1"));
    EXPECT_EQ(rs.field("n"), "14");

    // A new row through the record set with empty boxes ("添加其他产品") is still added.
    ASSERT_TRUE(rs.open("肥料", RecordSet::kTable));
    ASSERT_TRUE(rs.add_row());
    for (const char* column : {"N1", "P1", "K1", "Price", "bzh", "kucun"}) rs.write_field(column, "");
    rs.write_field("名称", "新肥");
    ASSERT_TRUE(rs.save_row()) << qPrintable(rs.last_error());
    EXPECT_EQ(rs.field("Price"), "");
    EXPECT_EQ(count("肥料"), "15");
}

TEST_F(NumericColumnsTest, AnUpdateIsNotBlockedByAnOldTextInAnotherColumn) {
    // A file written before the checks may hold a text in a number column.
    DatabaseConnection raw;
    ASSERT_TRUE(raw.connect(folder.sales_database(), kDatabasePassword));
    ASSERT_TRUE(conn.execute("update 肥料 set kucun=1 where 名称=?", {"尿素"}));  // checks on
    sqlite3* handle = raw.handle();
    ASSERT_NE(handle, nullptr);
    // Written around the checks (on the bare engine handle), as an older program would have.
    ASSERT_TRUE(SqliteStatement(handle, "update 肥料 set Price='旧' where 名称='尿素'", {}).run_to_end());
    EXPECT_TRUE(conn.execute("update 肥料 set kucun=? where 名称=?", {"4", "尿素"}))
        << qPrintable(conn.last_error());
    EXPECT_FALSE(conn.execute("update 肥料 set Price=? where 名称=?", {"新", "尿素"}));
}

TEST_F(NumericColumnsTest, ChecksSurviveARolledBackActionAndApplyInsideTransactions) {
    const QString update = "update 肥料 set kucun=? where 名称=?";
    {
        // The first write of the connection adds the checks inside the transaction, and the
        // statement is kept prepared for its next run; the rollback takes the checks away.
        DatabaseTransaction action(conn);
        ASSERT_TRUE(action.begun());
        EXPECT_TRUE(conn.execute(update, {"2", "尿素"}));
    }
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        EXPECT_FALSE(conn.execute(update, {"abc", "尿素"}));
        EXPECT_TRUE(conn.execute(update, {" 5", "尿素"}));
        EXPECT_EQ(stored_stock(), "5.0000|integer");
    }
    {
        DatabaseTransaction action(conn);
        ASSERT_TRUE(action.begun());
        EXPECT_FALSE(conn.execute("update 肥料 set kucun=? where 名称=?", {"abc", "尿素"}));
        EXPECT_FALSE(action.commit());
    }
    EXPECT_FALSE(conn.execute("update 肥料 set kucun=? where 名称=?", {"abc", "尿素"}));
    EXPECT_TRUE(conn.execute("update 肥料 set kucun=? where 名称=?", {" 8", "尿素"}));
    EXPECT_EQ(stored_stock(), "8.0000|integer");
}

}  // namespace
}  // namespace korvelin
