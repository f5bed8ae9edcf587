/*
 * Exercises RecordSet over a DatabaseConnection on a fresh sales database: how field text follows
 * the stored type and declared column, cursor moves both ways, forward find, filters, and edits
 * written back by save_row or by any call that saves first. The fixture connects and attaches rs
 * before each test, and one() reads a single value through a record set of its own, so its reads
 * show what was actually stored rather than rs's buffered row. Temporary triggers make the engine
 * abort writes to 肥料, so the refused-save paths can be driven and then released.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <functional>

#include "data/database_files.h"
#include "platform/database/database_connection.h"
#include "platform/database/record_set.h"
#include "platform/database/sql_dialect.h"
#include "support/critical_messages.h"
#include "support/temp_program_folder.h"

namespace korvelin {
namespace {

// A fresh sales database with a connection and a record set attached to it.
class RecordSetTest : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so no test runs on an unopened
    // connection.
    void SetUp() override {
        ASSERT_TRUE(folder.ok());
        ASSERT_TRUE(conn.connect(folder.sales_database(), kDatabasePassword));
        ASSERT_TRUE(rs.attach(conn));
    }
    QString one(const QString& statement, const SqlValues& values, const QString& column) {
        RecordSet r;
        r.attach(conn);
        if (!r.open(statement, RecordSet::kStatement, values)) return "<failed>";
        return r.at_end() ? "<none>" : r.field(column);
    }

    // Declaration order sets lifetimes: rs is destroyed before the connection it is attached to,
    // and the folder with its file outlives both.
    testing::TempProgramFolder folder;
    DatabaseConnection conn;
    RecordSet rs;
};

TEST_F(RecordSetTest, FieldTextFollowsTheStoredTypeAndColumn) {
    // The declared column type sets the text: SINGLE shows four decimals, DOUBLE eight, INTEGER
    // none, as the cases below show.
    ASSERT_TRUE(conn.execute(
        "create table types (i INTEGER, s SINGLE, d DOUBLE, t TEXT, b BLOB, n SINGLE)"));
    // A null QVariant binds NULL, which reads as empty text; the blob reads as "[BLOB]" rather
    // than its bytes.
    ASSERT_TRUE(conn.execute("insert into types values (?,?,?,?,?,?)",
                             {"-42", "12.5", "0.1", "  文字 ", QByteArray("\x89PNG", 4), QVariant()}));
    // Empty strings bound into number columns read back as empty text, like a NULL.
    ASSERT_TRUE(conn.execute("insert into types values (?,?,?,?,?,?)",
                             {"", "3", "7", "", QByteArray(), ""}));
    ASSERT_TRUE(rs.open("types", RecordSet::kTable));
    struct Case {
        int row;
        const char* column;
        const char* text;
    } cases[] = {
        {0, "i", "-42"},        {0, "s", "12.5000"},    {0, "d", "0.10000000"},
        {0, "t", "  文字 "},    {0, "b", "[BLOB]"},     {0, "n", ""},
        {1, "i", ""},           {1, "s", "3.0000"},     {1, "d", "7.00000000"},
        {1, "t", ""},           {1, "n", ""},
    };
    for (const Case& c : cases) {
        // move_to takes a zero-based row index.
        rs.move_to(c.row);
        EXPECT_EQ(rs.field(c.column), QString::fromUtf8(c.text)) << c.row << " " << c.column;
    }
    // Computed columns have no declared type: whole numbers and doubles by their value.
    EXPECT_EQ(one("select count(*) as n from 肥料", {}, "n"), "14");
    // A non-whole computed value is shown with eight decimals, so 2.4 reads "2.40000000".
    EXPECT_EQ(one("select sum(Price) as p from 肥料 where 名称=?", {"尿素"}, "p"), "2.40000000");
}

// Readers of many rows keep a text per stored value: equal texts are stored once, and a field
// with a pending edit has no stored value to stand for it.
TEST_F(RecordSetTest, StoredValueStandsBehindTheFieldText) {
    ASSERT_TRUE(conn.execute("create table kept (s SINGLE, t TEXT)"));
    ASSERT_TRUE(conn.execute("insert into kept values (?,?)", {"12.5", "尿素"}));
    ASSERT_TRUE(conn.execute("insert into kept values (?,?)", {"3", "尿素"}));
    ASSERT_TRUE(rs.open("kept", RecordSet::kTable));
    // stored_value takes a column index and points at the current row's stored value, or is null
    // when there is none.
    ASSERT_NE(rs.stored_value(0), nullptr);
    EXPECT_EQ(rs.stored_value(0)->toDouble(), 12.5);
    const QVariant* first_text = rs.stored_value(1);
    ASSERT_NE(first_text, nullptr);
    EXPECT_EQ(first_text->toString(), "尿素");
    // Keeps the address of the string's character buffer, so the next row's text can be checked
    // for sharing it.
    const QChar* first_storage = static_cast<const QString*>(first_text->constData())->constData();
    rs.move_next();
    const QVariant* second_text = rs.stored_value(1);
    ASSERT_NE(second_text, nullptr);
    EXPECT_EQ(static_cast<const QString*>(second_text->constData())->constData(), first_storage);
    // Index 2 is past the two columns and -1 is before them; both give null.
    EXPECT_EQ(rs.stored_value(2), nullptr);
    EXPECT_EQ(rs.stored_value(-1), nullptr);
    ASSERT_TRUE(rs.write_field("t", "硫酸钾"));
    // Only the edited column loses its stored value; the other column keeps its own.
    EXPECT_EQ(rs.stored_value(1), nullptr);
    EXPECT_NE(rs.stored_value(0), nullptr);
    rs.cancel_edit();
    rs.move_next();
    EXPECT_EQ(rs.stored_value(0), nullptr);  // past the last row
}

TEST_F(RecordSetTest, FieldOutOfRangeOrWithoutCurrentRowIsEmpty) {
    ASSERT_TRUE(conn.execute("create table six (a TEXT, b TEXT, c TEXT, d TEXT, e TEXT, f TEXT)"));
    ASSERT_TRUE(conn.execute("insert into six values ('0','1','2','3','4','5')"));
    ASSERT_TRUE(rs.open("six", RecordSet::kTable));
    // Valid indexes run from 0 to field_count()-1; anything outside, or an unknown name, reads as
    // empty text.
    EXPECT_EQ(rs.field_count(), 6);
    EXPECT_EQ(rs.field(0), "0");
    EXPECT_EQ(rs.field(5), "5");
    EXPECT_EQ(rs.field(6), "");
    EXPECT_EQ(rs.field(7), "");
    EXPECT_EQ(rs.field(-1), "");
    EXPECT_EQ(rs.field("nonesuch"), "");
    rs.move_next();
    EXPECT_TRUE(rs.at_end());
    // Past the last row, and after close, every field reads empty.
    EXPECT_EQ(rs.field(0), "");
    rs.close();
    EXPECT_EQ(rs.field(0), "");
}

TEST_F(RecordSetTest, MovesWalkTheRowsBothWays) {
    ASSERT_TRUE(rs.open("select 名称 from 肥料 order by id "));
    ASSERT_EQ(rs.count(), 14);
    // A fresh open stands on the first row, so at_start means before the first row, not on it.
    EXPECT_FALSE(rs.at_start());
    EXPECT_FALSE(rs.at_end());
    // Walking backwards from the last row visits every row once (the back office fills its
    // filter lists this way).
    rs.move_last();
    QStringList backwards;
    // Looping count() times makes the last move_previous step from row 0 to before the first row,
    // which at_start then reports.
    for (int i = 0; i < rs.count(); ++i) {
        backwards << rs.field("名称");
        rs.move_previous();
    }
    EXPECT_TRUE(rs.at_start());
    EXPECT_EQ(backwards.first(), "硼砂");
    EXPECT_EQ(backwards.last(), "复合肥(15-15-15)");
    rs.move_to(5);
    EXPECT_EQ(rs.field("名称"), "尿素");
    // Moving to index count() lands at the end, one past the last row.
    rs.move_to(14);
    EXPECT_TRUE(rs.at_end());
    rs.move_first();
    EXPECT_EQ(rs.field(0), "复合肥(15-15-15)");

    ASSERT_TRUE(rs.open("select * from 肥料 where 名称 = ? ", RecordSet::kStatement, {"没有"}));
    EXPECT_EQ(rs.count(), 0);
    EXPECT_TRUE(rs.at_start());
    EXPECT_TRUE(rs.at_end());
}

TEST_F(RecordSetTest, FindSearchesForwardFromTheCurrentRow) {
    ASSERT_TRUE(rs.open("土壤养分丰缺指标", RecordSet::kTable));
    // find searches the named column from the current row forward and stops on the first match.
    ASSERT_TRUE(rs.find("Title", "速效磷"));
    EXPECT_EQ(rs.field("L3"), "10.00000000");
    EXPECT_FALSE(rs.find("Title", "碱解氮"));  // it lies behind the current row
    // A failed search leaves the cursor at the end.
    EXPECT_TRUE(rs.at_end());
    rs.move_first();
    EXPECT_TRUE(rs.find("Title", "碱解氮"));
    // The search starts on the current row itself: the 碱解氮 row matches and the cursor stays there.
    EXPECT_TRUE(rs.find("L5", "150"));  // numbers compare as numbers
    EXPECT_EQ(rs.field("Title"), "碱解氮");
}

TEST_F(RecordSetTest, QuoteInAProductNameGoesThroughInsertFindUpdateAndDelete) {
    // The name carries both quote kinds and a comment marker; every path binds it as a value, so
    // none of them ends the statement early.
    const QString name = "农夫's \"特供\" 肥';--";
    ASSERT_TRUE(rs.open(
        "insert into 肥料 (名称,类别,N1,P1,K1,Price,bzh,kucun,zhengbzh) values (?,?,?,?,?,?,?,?,?)",
        RecordSet::kStatement, {name, "氮肥品种", "46", "0", "0", "2.5", "40", "10", "真"}));
    // A statement that returns no rows succeeds but leaves the record set closed.
    EXPECT_FALSE(rs.is_open());
    EXPECT_EQ(one("select * from 肥料 where 名称 = ? ", {name}, "kucun"), "10.0000");

    ASSERT_TRUE(rs.open("肥料", RecordSet::kTable));
    ASSERT_TRUE(rs.find("名称", name));
    EXPECT_EQ(rs.field("Price"), "2.5000");

    // "kucun=?where" with no blank before where still parses.
    ASSERT_TRUE(rs.open("update 肥料 set kucun=?where 名称=?", RecordSet::kStatement, {"7", name}));
    ASSERT_TRUE(rs.open("update 肥料 set zhengbzh='假'where 名称=?", RecordSet::kStatement, {name}));
    EXPECT_EQ(one("select * from 肥料 where 名称 = ? ", {name}, "kucun"), "7.0000");
    EXPECT_EQ(one("select * from 肥料 where 名称 = ? ", {name}, "zhengbzh"), "假");

    // quote_identifier wraps the column name in the statement text; the id comes back from one()
    // as text and is bound as such.
    ASSERT_TRUE(conn.execute("UPDATE 肥料 SET " + quote_identifier("名称") + "=? where id=?",
                             {name + "2", one("select id from 肥料 where 名称=?", {name}, "id")}));
    EXPECT_EQ(one("select count(*) as n from 肥料 where 名称=?", {name}, "n"), "0");

    // The "delete *" form removes the renamed row, bringing the count back to 14.
    ASSERT_TRUE(rs.open("delete * from 肥料 where 名称=?", RecordSet::kStatement, {name + "2"}));
    EXPECT_EQ(one("select count(*) as n from 肥料", {}, "n"), "14");
}

TEST_F(RecordSetTest, EditsAreWrittenBackToTheTable) {
    // Add a setting row through the record set, as the settings window does.
    ASSERT_TRUE(rs.open("标记", RecordSet::kTable));
    // add_row starts a new row that write_field fills and save_row inserts.
    ASSERT_TRUE(rs.add_row());
    ASSERT_TRUE(rs.write_field("名称", "新设置"));
    ASSERT_TRUE(rs.write_field("内容", "它's"));
    // Before saving, field returns the pending text exactly as written.
    EXPECT_EQ(rs.field("内容"), "它's");
    ASSERT_TRUE(rs.save_row());
    EXPECT_EQ(one("select * from 标记 where 名称= ?", {"新设置"}, "内容"), "它's");

    // Restock: filter to the product's row, write the stock, save.
    ASSERT_TRUE(rs.open("select * from 肥料 order by id "));
    // filter narrows the open rows by a where clause with bound values; here only one row is left.
    ASSERT_TRUE(rs.filter("名称=?", {"尿素"}));
    ASSERT_EQ(rs.count(), 1);
    ASSERT_TRUE(rs.write_field("kucun", "12.5"));
    ASSERT_TRUE(rs.save_row());
    // After the save the field reads in the column's stored format, 12.5000, not the written 12.5.
    EXPECT_EQ(rs.field("kucun"), "12.5000");
    EXPECT_EQ(one("select * from 肥料 where 名称 = ? ", {"尿素"}, "kucun"), "12.5000");

    // A pending edit is saved when the record set moves on or closes.
    ASSERT_TRUE(rs.open("select * from 肥料 order by id "));
    ASSERT_TRUE(rs.write_field("kucun", "3"));
    // Moving on saves the pending edit of row id 1 first; close does the same for row id 2.
    rs.move_next();
    ASSERT_TRUE(rs.write_field("kucun", "4"));
    rs.close();
    EXPECT_EQ(one("select * from 肥料 where id=?", {1}, "kucun"), "3.0000");
    EXPECT_EQ(one("select * from 肥料 where id=?", {2}, "kucun"), "4.0000");

    // A new row gets its automatic id.
    ASSERT_TRUE(rs.open("nhzl", RecordSet::kTable));
    ASSERT_TRUE(rs.add_row());
    ASSERT_TRUE(rs.write_field("xingming", "王五"));
    ASSERT_TRUE(rs.save_row());
    // The automatic ID is readable right after save_row.
    EXPECT_EQ(rs.field("ID"), "1");
}

// The engine refuses every change of the catalogue's stock on this connection, as a file locked
// by another program or a full disk would.
void refuse_stock_writes(DatabaseConnection& conn) {
    // Temporary triggers belong to this connection only and abort before any change of kucun or
    // any insert on main.肥料, so a refused statement changes nothing.
    ASSERT_TRUE(conn.execute("create temp trigger refuse_update before update of kucun on main.肥料 "
                             "begin select raise(abort, 'refused'); end"));
    ASSERT_TRUE(conn.execute("create temp trigger refuse_insert before insert on main.肥料 "
                             "begin select raise(abort, 'refused'); end"));
}

void allow_stock_writes(DatabaseConnection& conn) {
    // An ASSERT failure in a void helper returns only from the helper; the calling test goes on.
    ASSERT_TRUE(conn.execute("drop trigger temp.refuse_update"));
    ASSERT_TRUE(conn.execute("drop trigger temp.refuse_insert"));
}

TEST_F(RecordSetTest, FailedSaveKeepsTheEditAndSaysSo) {
    refuse_stock_writes(conn);
    ASSERT_TRUE(rs.open("select * from 肥料 order by id "));
    ASSERT_TRUE(rs.write_field("kucun", "12"));
    EXPECT_FALSE(rs.save_row());
    EXPECT_FALSE(rs.last_error().isEmpty());
    EXPECT_TRUE(rs.has_pending_edit());
    // A refused save keeps the text as written, "12", not the stored format.
    EXPECT_EQ(rs.field("kucun"), "12");
    EXPECT_EQ(one("select * from 肥料 where id=?", {1}, "kucun"), "0.0000");

    // Every call that saves first refuses to go on, and leaves the record set where it was.
    const std::pair<const char*, std::function<bool()>> calls[] = {
        {"move_next", [&] { return rs.move_next(); }},
        {"move_first", [&] { return rs.move_first(); }},
        {"move_last", [&] { return rs.move_last(); }},
        {"move_previous", [&] { return rs.move_previous(); }},
        {"move_to", [&] { return rs.move_to(3); }},
        {"find", [&] { return rs.find("名称", "尿素"); }},
        {"filter", [&] { return rs.filter("名称=?", {"尿素"}); }},
        {"add_row", [&] { return rs.add_row(); }},
        {"close", [&] { return rs.close(); }},
        {"open", [&] { return rs.open("select * from 标记"); }},
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        // Each call tries to save first, fails, and must leave the record set open on row id 1
        // with its 14 rows and the unsaved "12".
        EXPECT_FALSE(call());
        EXPECT_TRUE(rs.is_open());
        EXPECT_EQ(rs.count(), 14);
        EXPECT_EQ(rs.field("id"), "1");
        EXPECT_EQ(rs.field("kucun"), "12");
    }

    // Once the file takes writes again, the same edit is saved.
    allow_stock_writes(conn);
    // Retrying the same pending edit succeeds once the triggers are gone.
    ASSERT_TRUE(rs.save_row()) << qPrintable(rs.last_error());
    EXPECT_FALSE(rs.has_pending_edit());
    EXPECT_EQ(rs.field("kucun"), "12.0000");
    EXPECT_EQ(one("select * from 肥料 where id=?", {1}, "kucun"), "12.0000");
    EXPECT_TRUE(rs.move_next());
    EXPECT_EQ(rs.field("id"), "2");
}

TEST_F(RecordSetTest, RefusedNewRowStaysUntilSavedOrCancelled) {
    refuse_stock_writes(conn);
    ASSERT_TRUE(rs.open("肥料", RecordSet::kTable));
    ASSERT_TRUE(rs.add_row());
    ASSERT_TRUE(rs.write_field("名称", "新肥"));
    EXPECT_FALSE(rs.save_row());
    // The refused new row stays in the record set, so 14 rows become 15.
    EXPECT_EQ(rs.count(), 15);
    EXPECT_EQ(rs.field("名称"), "新肥");
    // close also tries to save the pending new row, so it fails.
    EXPECT_FALSE(rs.close());

    // Cancelling drops the new row, bringing the count back to 14, after which close succeeds.
    rs.cancel_edit();
    EXPECT_FALSE(rs.has_pending_edit());
    EXPECT_EQ(rs.count(), 14);
    EXPECT_TRUE(rs.close());
    EXPECT_EQ(one("select count(*) as n from 肥料", {}, "n"), "14");

    // Cancelling an edit of a stored row leaves the row as stored.
    ASSERT_TRUE(rs.open("select * from 肥料 order by id "));
    ASSERT_TRUE(rs.write_field("kucun", "5"));
    rs.cancel_edit();
    // Cancelling an edit restores the stored text.
    EXPECT_EQ(rs.field("kucun"), "0.0000");
    EXPECT_TRUE(rs.move_next());
}

TEST_F(RecordSetTest, DestructorNeverWritesAndReportsAnEditNobodySaved) {
    {
        // Collects the critical messages raised in this scope: exactly one, naming the edit that
        // was never saved, and the destructor writes nothing.
        testing::ExpectedCriticals expected;
        {
            RecordSet forgotten;
            ASSERT_TRUE(forgotten.attach(conn));
            ASSERT_TRUE(forgotten.open("select * from 肥料 order by id "));
            ASSERT_TRUE(forgotten.write_field("kucun", "7"));
        }
        EXPECT_EQ(expected.messages().size(), 1);
        EXPECT_TRUE(expected.messages().value(0).contains("never saved"));
    }
    EXPECT_EQ(one("select * from 肥料 where id=?", {1}, "kucun"), "0.0000");

    // An edit whose failed save the caller was told of goes quietly (the test's own handler
    // fails the test on any critical message).
    refuse_stock_writes(conn);
    {
        RecordSet refused;
        ASSERT_TRUE(refused.attach(conn));
        ASSERT_TRUE(refused.open("select * from 肥料 order by id "));
        ASSERT_TRUE(refused.write_field("kucun", "7"));
        EXPECT_FALSE(refused.save_row());
    }
    allow_stock_writes(conn);
    EXPECT_EQ(one("select * from 肥料 where id=?", {1}, "kucun"), "0.0000");
}

TEST_F(RecordSetTest, DeleteByIdFilterRemovesOnlyThatRow) {
    ASSERT_TRUE(rs.open("select * from 肥料 order by id "));
    for (const char* id : {"3", "5"}) {
        // Each filter replaces the last one, so every pass narrows to one id and delete_row
        // removes just that row.
        ASSERT_TRUE(rs.filter("id=?", {id}));
        ASSERT_EQ(rs.count(), 1);
        ASSERT_TRUE(rs.delete_row());
    }
    EXPECT_TRUE(rs.save_row());  // nothing pending: still fine
    // An empty filter brings back every remaining row: 14 less the two deleted.
    ASSERT_TRUE(rs.filter(""));
    EXPECT_EQ(rs.count(), 12);
    EXPECT_EQ(one("select count(*) as n from 肥料 where id in (3, 5)", {}, "n"), "0");
    // A filter that matches nothing (the totals row's id 0) deletes nothing.
    ASSERT_TRUE(rs.filter("id=?", {"0"}));
    // With no matching row there is no current row, and delete_row fails.
    EXPECT_FALSE(rs.delete_row());
    EXPECT_EQ(one("select count(*) as n from 肥料", {}, "n"), "12");
}

TEST_F(RecordSetTest, ReadOnlyRowsRefuseEdits) {
    // DISTINCT rows map to no single stored row, so writes, deletes and new rows are all refused
    // with an error.
    ASSERT_TRUE(rs.open("select DISTINCT 类别 from 肥料 "));
    EXPECT_EQ(rs.count(), 7);
    EXPECT_FALSE(rs.write_field("类别", "x"));
    EXPECT_FALSE(rs.delete_row());
    EXPECT_FALSE(rs.add_row());
    EXPECT_FALSE(rs.last_error().isEmpty());
}

TEST_F(RecordSetTest, BadStatementsFailAndLeaveTheRecordSetClosed) {
    const char* statements[] = {"select * from 没有这个表", "select * from 肥料 where",
                                "insert into 肥料 (没有的列) values (?)"};
    for (const char* s : statements) {
        // Each bad statement fails at open, leaves the record set closed and at its end, and sets
        // last_error.
        EXPECT_FALSE(rs.open(s, RecordSet::kStatement, {"x"})) << s;
        EXPECT_FALSE(rs.is_open());
        EXPECT_TRUE(rs.at_end());
        EXPECT_FALSE(rs.last_error().isEmpty());
    }
    EXPECT_FALSE(rs.open("没有这个表", RecordSet::kTable));
    // Too few or too many values for the markers.
    EXPECT_FALSE(rs.open("select * from 肥料 where 名称=?", RecordSet::kStatement, {}));
    EXPECT_FALSE(rs.open("select * from 肥料", RecordSet::kStatement, {"x"}));
}

TEST_F(RecordSetTest, RecordSetOutlivingItsConnectionFailsCleanly) {
    auto temporary = std::make_unique<DatabaseConnection>();
    ASSERT_TRUE(temporary->connect(folder.sales_database(), kDatabasePassword));
    RecordSet orphan;
    ASSERT_TRUE(orphan.attach(*temporary));
    ASSERT_TRUE(orphan.open("select * from 肥料 order by id "));
    ASSERT_TRUE(orphan.write_field("kucun", "9"));
    // Destroying the connection under the record set makes both the save and the next open fail,
    // with no use of the destroyed connection.
    temporary.reset();
    EXPECT_FALSE(orphan.save_row());
    EXPECT_FALSE(orphan.open("肥料", RecordSet::kTable));
}

}  // namespace
}  // namespace korvelin
