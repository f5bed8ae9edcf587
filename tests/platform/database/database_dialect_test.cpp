/*
 * Covers the SQL dialect helpers and the statements that run through them. stored_date_time turns
 * the shop's date texts into the stored 'yyyy-MM-dd HH:mm:ss' form. convert_date_comparisons
 * applies that conversion to datetime comparisons in a statement's conditions and bound values,
 * and to_sqlite_statement and quote_identifier adjust statement text. StatementShapesTest connects
 * to a fresh seeded sales database and attaches one RecordSet in SetUp. Its tests run the shop's
 * statement forms, movement-row inserts, filters on an opened record set and transactions through
 * that connection.
 */
#include <gtest/gtest.h>

#include <QDateTime>

#include "data/database_files.h"
#include "data/records.h"
#include "platform/database/database_connection.h"
#include "platform/database/record_set.h"
#include "platform/database/sql_dialect.h"
#include "support/temp_program_folder.h"

namespace korvelin {
namespace {

// Missing time parts become zeros, and single-digit months, days, hours and minutes are padded. A
// date or time that does not exist, or text that is not a date, gives an empty string.
TEST(StoredDateTime, ConvertsTheShopsDateTexts) {
    struct Case {
        const char* text;
        const char* stored;
    } cases[] = {
        {"2021年12月4日", "2021-12-04 00:00:00"},
        {"2021年12月5日23时59分59秒", "2021-12-05 23:59:59"},
        {"2021年12月4日 9时5分", "2021-12-04 09:05:00"},
        {"2021年1月2日7时", "2021-01-02 07:00:00"},
        {"2021-12-05", "2021-12-05 00:00:00"},
        {"2021-12-05 08:30:01", "2021-12-05 08:30:01"},
        {"2021年2月30日", ""},  // no such day
        {"2021年12月4日25时", ""},
        {"", ""},
        {"昨天", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(stored_date_time(QString::fromUtf8(c.text)), QString::fromUtf8(c.stored)) << c.text;
}

// The statement and its values are changed in place through the pointers.
TEST(DateComparisons, ConditionsGetTheStoredFormOfDateTexts) {
    struct Case {
        const char* statement;
        SqlValues values;
        const char* converted;
        SqlValues converted_values;
    } cases[] = {
        // The records page's criteria, quoted as the shop writes them.
        {"select * from (select * from xsjl) where datetime>='2021年12月4日' and "
         "datetime<='2021年12月5日23时59分59秒'and feiliaomingcheng='尿素'",
         {},
         "select * from (select * from xsjl) where datetime>='2021-12-04 00:00:00' and "
         "datetime<='2021-12-05 23:59:59'and feiliaomingcheng='尿素'",
         {}},
        // Bound to markers; other markers keep their values, whatever they hold.
        {"select * from xsjl where yonghu=? and DateTime >= ? and xsjl.datetime<?",
         {"2021年12月4日", "2021年12月4日", "2021年12月5日"},
         "select * from xsjl where yonghu=? and DateTime >= ? and xsjl.datetime<?",
         {"2021年12月4日", "2021-12-04 00:00:00", "2021-12-05 00:00:00"}},
        {"select * from xsjl where \"datetime\" between ? and '2021年12月5日8时'",
         {"2021-12-04"},
         "select * from xsjl where \"datetime\" between ? and '2021-12-05 08:00:00'",
         {"2021-12-04 00:00:00"}},
        // A quote inside a text and a marker inside a text do not confuse the count.
        {"select * from xsjl where beizhu='it''s ?' and datetime=?", {"2021年1月2日7时"},
         "select * from xsjl where beizhu='it''s ?' and datetime=?", {"2021-01-02 07:00:00"}},
        // Left alone: texts that are not dates, a comparison quoted inside a text, other
        // columns, an UPDATE's SET, statements without conditions.
        {"select * from xsjl where datetime>=? and beizhu='datetime>=''2021年12月4日'''",
         {"昨天"},
         "select * from xsjl where datetime>=? and beizhu='datetime>=''2021年12月4日'''",
         {"昨天"}},
        {"select * from nhzl where riqi=? and mydatetime=?", {"2021年12月4日", "2021年12月4日"},
         "select * from nhzl where riqi=? and mydatetime=?", {"2021年12月4日", "2021年12月4日"}},
        {"update nhzl set datetime=? where id=?", {"2021年12月4日", 1},
         "update nhzl set datetime=? where id=?", {"2021年12月4日", 1}},
        {"insert into nhzl (datetime) values ('2021年12月4日')", {},
         "insert into nhzl (datetime) values ('2021年12月4日')", {}},
    };
    // In the second case the first marker belongs to yonghu, so its date-like text stays; the
    // markers compared with DateTime and xsjl.datetime are converted. In the fourth case the ?
    // inside 'it''s ?' is not counted, so the first value goes to datetime=?. Only a column named
    // datetime takes part, whether bare, quoted or qualified, so riqi and mydatetime keep their
    // values.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        QString statement = QString::fromUtf8(c.statement);
        SqlValues values = c.values;
        convert_date_comparisons(&statement, &values);
        EXPECT_EQ(statement, QString::fromUtf8(c.converted));
        EXPECT_EQ(values, c.converted_values);
    }
}

// Only a * between DELETE and FROM is removed, with or without a space before FROM; select * is
// left alone.
TEST(SqliteStatementText, RewritesOnlyWhatTheEngineLacks) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"delete * from 用户登录模块 where 用户名=?", "delete from 用户登录模块 where 用户名=?"},
        {"DELETE *FROM xsjl", "DELETE FROM xsjl"},
        {"select *from 用户登录模块", "select *from 用户登录模块"},
        {"select * from xsjl where beizhu=?", "select * from xsjl where beizhu=?"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(to_sqlite_statement(QString::fromUtf8(c.in)), QString::fromUtf8(c.out));
    // quote_identifier wraps a name in double quotes and doubles any double quote inside it, so
    // a"b becomes "a""b".
    EXPECT_EQ(quote_identifier("名称"), "\"名称\"");
    EXPECT_EQ(quote_identifier("a\"b"), "\"a\"\"b\"");
}

// SetUp connects to the folder's sales database and attaches rs to that connection. Members are
// destroyed in reverse order, so rs goes before conn, and conn goes before folder.
class StatementShapesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.ok());
        ASSERT_TRUE(conn.connect(folder.sales_database(), kDatabasePassword));
        ASSERT_TRUE(rs.attach(conn));
    }
    testing::TempProgramFolder folder;
    DatabaseConnection conn;
    RecordSet rs;
};

TEST_F(StatementShapesTest, TheShopsStatementFormsRunAsWritten) {
    // The marker is followed directly by Order with no space between. The 氮肥品种 category holds two
    // rows, with 尿素 first by id.
    ASSERT_TRUE(rs.open("SELECT * FROM 肥料 WHERE 类别 =?Order By ID ASC", RecordSet::kStatement,
                        {"氮肥品种"}));
    EXPECT_EQ(rs.count(), 2);
    EXPECT_EQ(rs.field("名称"), "尿素");
    ASSERT_TRUE(rs.open("select *from 用户登录模块"));
    EXPECT_EQ(rs.count(), 0);
    // DISTINCT still yields 14, so every seeded name differs from the others.
    ASSERT_TRUE(rs.open("select DISTINCT 名称 from 肥料 "));
    EXPECT_EQ(rs.count(), 14);

    // Backquoted identifiers and a value holding a quote run as written.
    ASSERT_TRUE(conn.execute(
        "INSERT INTO `nhzl` ( `sfz`, `xingming`, `riqi`, `dizhi`, `jianjiedan`, `suxiaoling`, "
        "`suxiaojia`, `dikuaibiaoming`)  VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
        {"650102199001011234", "欧阳'娜", "2021年12月5日", "东地", "80", "15", "150", "k1"}));
    // The begins-with pattern is bound directly after like, with the quote inside the value.
    ASSERT_TRUE(rs.open("select * from nhzl where xingming like?order by id DESC",
                        RecordSet::kStatement, {QString("欧阳'") + "%"}));
    ASSERT_EQ(rs.count(), 1);
    const QString id = rs.field("id");  // `ID` answers to any letter case
    EXPECT_EQ(id, "1");
    EXPECT_EQ(rs.field("jianjiedan"), "80");
    // The update binds the id read back as text.
    ASSERT_TRUE(conn.execute(
        "UPDATE nhzl SET riqi=?,jianjiedan=?,suxiaoling=?, suxiaojia=? where id=?",
        {"2021年12月6日", "90", "16", "151", id}));
    ASSERT_TRUE(rs.open("select * from nhzl where ID=?", RecordSet::kStatement, {id}));
    EXPECT_EQ(rs.field("suxiaojia"), "151");
}

TEST_F(StatementShapesTest, MovementRowsGetTheirTimeAndReadBackInTheirForms) {
    StockMovementRecord sale;
    sale.feiliaomingcheng = "尿素";
    sale.xsdaishu = " 2";
    sale.baozhuang = " 40";
    sale.xszhongliang = " 80";
    sale.ysdanjia = " 2.4";
    sale.xsdanjia = " 2.4";
    sale.ysjine = " 192";
    sale.xsjine = "192";
    sale.yonghu = "张三";
    sale.chuku = " 2";
    sale.ruku = "0";
    sale.kucun = "8";
    sale.guanliyuan = " 李四";
    sale.beizhu = "";
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    // sale's datetime is left unset, and the stamp read back must fall between before and after,
    // so the row gets its time when it is inserted.
    ASSERT_TRUE(rs.open(kInsertMovementRow, RecordSet::kStatement, movement_values(sale)));
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);

    ASSERT_TRUE(rs.open("select * from xsjl order by id "));
    ASSERT_EQ(rs.count(), 1);
    const StockMovementRecord back = read_movement(rs);
    const QDateTime stamp = QDateTime::fromString(back.datetime, "yyyy-MM-dd HH:mm:ss");
    ASSERT_TRUE(stamp.isValid()) << qPrintable(back.datetime);
    // The stored stamp has whole seconds, so before is cut to its second. With before at
    // 10:00:00.700, a row stamped 10:00:00 would otherwise look earlier than before.
    EXPECT_GE(stamp, before.addMSecs(-before.time().msec()));  // local time, to the second
    EXPECT_LE(stamp, after);
    EXPECT_EQ(back.id, "1");
    // Number columns trim the leading blank and read back with a fixed count of decimals: four
    // here, eight for xszhongliang.
    EXPECT_EQ(back.xsdaishu, "2.0000");  // number columns drop the blank
    EXPECT_EQ(back.xszhongliang, "80.00000000");
    EXPECT_EQ(back.xsdanjia, "2.4000");
    EXPECT_EQ(back.ruku, "0.0000");
    EXPECT_EQ(back.guanliyuan, " 李四");  // text columns keep it

    StockMovementRecord stock_in;
    stock_in.feiliaomingcheng = "尿素";
    stock_in.xsdaishu = "0";
    stock_in.baozhuang = "40";
    stock_in.xszhongliang = "0";
    stock_in.ysdanjia = "";
    stock_in.xsdanjia = "";
    stock_in.ysjine = "0";
    stock_in.xsjine = "0";
    stock_in.chuku = "0";
    stock_in.ruku = "5";
    stock_in.kucun = "13";
    stock_in.guanliyuan = "李四";
    ASSERT_TRUE(conn.execute(kInsertMovementRow, movement_values(stock_in)));
    ASSERT_TRUE(rs.open("select * from xsjl order by id "));
    // The stock-in row is the second by id, so move_last reaches it.
    rs.move_last();
    // An empty price stays empty rather than becoming 0.0000.
    EXPECT_EQ(rs.field("xsdanjia"), "");
    EXPECT_EQ(rs.field("ruku"), "5.0000");
}

TEST_F(StatementShapesTest, RecordsFilterOnDateTextsProductOperatorAndView) {
    struct Row {
        const char* when;
        const char* product;
        const char* operator_name;
        const char* ruku;
    } rows[] = {
        {"2021-12-03 23:59:59", "尿素", "李四", "0"},
        {"2021-12-04 00:00:00", "尿素", "李四", "0"},
        {"2021-12-05 09:05:00", "尿素", "王五", "3"},
        {"2021-12-05 23:59:59", "硫酸钾", "李四", "0"},
        {"2021-12-06 00:00:00", "尿素", "李四", "0"},
    };
    // The rows sit exactly on each boundary of the range used below or one second outside it.
    for (const Row& r : rows)
        ASSERT_TRUE(conn.execute(
            "insert into xsjl (datetime, feiliaomingcheng, guanliyuan, ruku) values (?,?,?,?)",
            {r.when, r.product, r.operator_name, r.ruku}));

    const QString from = stored_date_time("2021年12月4日");
    const QString to = stored_date_time("2021年12月5日23时59分59秒");
    // Each filter applies to all the rows opened, not to the previous filter's result, which is
    // why the empty criteria give all 5. Ids 2, 3 and 4 fall inside the range: two of them are 尿素,
    // ids 2 and 4 have 李四 with ruku 0, and only id 3 has ruku other than 0.
    struct Case {
        QString criteria;
        SqlValues values;
        int rows;
    } cases[] = {
        {"datetime>=? and datetime<=?", {from, to}, 3},
        {"datetime>=? and datetime<=?and feiliaomingcheng=?", {from, to, "尿素"}, 2},
        {"datetime>=? and datetime<=?and guanliyuan=?and ruku = 0", {from, to, "李四"}, 2},
        {"datetime>=? and datetime<=?and ruku <> 0", {from, to}, 1},
        {"", {}, 5},
    };
    ASSERT_TRUE(rs.open("select * from xsjl order by id "));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.criteria.toStdString());
        EXPECT_TRUE(rs.filter(c.criteria, c.values)) << qPrintable(rs.last_error());
        EXPECT_EQ(rs.count(), c.rows) << qPrintable(c.criteria);
    }
    // The shop's own date texts mean the same moments, quoted in the criteria or bound, in a
    // filter or in a statement.
    const Case shop_texts[] = {
        {"datetime>='2021年12月4日' and datetime<='2021年12月5日23时59分59秒'", {}, 3},
        {"datetime>='2021年12月4日' and datetime<='2021年12月5日23时59分59秒'and "
         "feiliaomingcheng='尿素'",
         {},
         2},
        {"datetime>=? and datetime<=?and ruku <> 0", {"2021年12月4日", "2021年12月5日23时59分59秒"}, 1},
        {"datetime>=? and datetime<?", {"2021年12月5日9时5分", "2021年12月6日"}, 2},
    };
    // In the last case, id 3's 09:05:00 is included by >= and the next day's 00:00:00 is excluded
    // by <, giving ids 3 and 4.
    for (const Case& c : shop_texts) {
        SCOPED_TRACE(c.criteria.toStdString());
        EXPECT_TRUE(rs.filter(c.criteria, c.values)) << qPrintable(rs.last_error());
        EXPECT_EQ(rs.count(), c.rows) << qPrintable(c.criteria);
    }
    RecordSet statement;
    statement.attach(conn);
    // The same shop texts, bound to a statement instead of a filter, select the same 3 rows.
    ASSERT_TRUE(statement.open("select * from xsjl where datetime>=? and datetime<=? order by id ",
                               RecordSet::kStatement, {"2021年12月4日", "2021年12月5日23时59分59秒"}));
    EXPECT_EQ(statement.count(), 3);
    // Records stay in id order under a filter.
    ASSERT_TRUE(rs.filter("guanliyuan=?", {"李四"}));
    QStringList ids;
    for (rs.move_first(); !rs.at_end(); rs.move_next()) ids << rs.field("id");
    EXPECT_EQ(ids, QStringList({"1", "2", "4", "5"}));
    EXPECT_FALSE(rs.filter("nonesuch=?", {"1"}));
    EXPECT_EQ(rs.count(), 4);  // a failed filter keeps the rows shown
}

TEST_F(StatementShapesTest, ATransactionWritesAllOrNothing) {
    ASSERT_TRUE(conn.begin_transaction());
    // A second begin fails while the first transaction is still open.
    EXPECT_FALSE(conn.begin_transaction());
    // open can run an update too; it and the insert below both belong to the open transaction.
    ASSERT_TRUE(rs.open("update 肥料 set kucun=?where 名称=?", RecordSet::kStatement, {"1", "尿素"}));
    ASSERT_TRUE(conn.execute(kInsertMovementRow, movement_values(StockMovementRecord{})));
    // The rollback removes both writes: no movement row is left, and kucun is back at its seeded
    // 0.0000.
    ASSERT_TRUE(conn.rollback_transaction());
    RecordSet check;
    check.attach(conn);
    ASSERT_TRUE(check.open("select count(*) as n from xsjl"));
    EXPECT_EQ(check.field("n"), "0");
    ASSERT_TRUE(check.open("select * from 肥料 where 名称 = ? ", RecordSet::kStatement, {"尿素"}));
    EXPECT_EQ(check.field("kucun"), "0.0000");

    ASSERT_TRUE(conn.begin_transaction());
    ASSERT_TRUE(conn.execute("update 肥料 set kucun=?where 名称=?", {"1", "尿素"}));
    ASSERT_TRUE(conn.commit_transaction());
    // Commit ends the transaction, and the update stays.
    EXPECT_FALSE(conn.in_transaction());
    ASSERT_TRUE(check.open("select * from 肥料 where 名称 = ? ", RecordSet::kStatement, {"尿素"}));
    EXPECT_EQ(check.field("kucun"), "1.0000");
}

}  // namespace
}  // namespace korvelin
