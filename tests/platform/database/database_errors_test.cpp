// Failures of the database reach the operator's windows in Chinese: named by their kind where
// one fits, the engine's own English text only behind "数据库错误：", the shop's own refusals as
// they were worded.

#include <gtest/gtest.h>

#include <sqlcipher/sqlite3.h>

#include <QFile>

#include "data/database_files.h"
#include "platform/database/database_connection.h"
#include "platform/database/database_errors.h"
#include "platform/database/record_set.h"
#include "support/temp_program_folder.h"

namespace korvelin {
namespace {

using testing::TempProgramFolder;

// Extended codes such as SQLITE_BUSY_SNAPSHOT and SQLITE_IOERR_WRITE take the text of their
// primary code. A trigger's refusal passes through unchanged, a constraint failure gets a Chinese
// prefix before the engine's text, and SQLITE_ERROR gets 数据库错误： before the engine's text.
TEST(DatabaseErrors, EachKindOfEngineFailureHasItsChineseReason) {
    const struct {
        int code;
        const char* engine_message;
        const char* expected;
    } cases[] = {
        {SQLITE_BUSY, "database is locked", "数据库正被其他程序使用"},
        {SQLITE_LOCKED, "database table is locked", "数据库正被其他程序使用"},
        {SQLITE_BUSY_SNAPSHOT, "database is locked", "数据库正被其他程序使用"},
        {SQLITE_NOTADB, "file is encrypted or is not a database", "不是本程序的数据库文件，或文件已损坏"},
        {SQLITE_CORRUPT, "database disk image is malformed", "数据库文件已损坏"},
        {SQLITE_FULL, "database or disk is full", "磁盘已满，数据库无法写入"},
        {SQLITE_READONLY, "attempt to write a readonly database", "数据库文件只能读取，不能写入"},
        {SQLITE_CANTOPEN, "unable to open database file", "无法打开数据库文件"},
        {SQLITE_IOERR_WRITE, "disk I/O error", "读写数据库文件时出错"},
        {SQLITE_NOMEM, "out of memory", "内存不足"},
        {SQLITE_CONSTRAINT_TRIGGER, "肥料 表的 kucun 列只能存入数字", "肥料 表的 kucun 列只能存入数字"},
        {SQLITE_CONSTRAINT_UNIQUE, "UNIQUE constraint failed: t.a", "数据不符合数据库的约束：UNIQUE constraint failed: t.a"},
        {SQLITE_ERROR, "no such table: 没有", "数据库错误：no such table: 没有"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.engine_message);
        EXPECT_EQ(database_failure_text(c.code, QString::fromUtf8(c.engine_message)), QString::fromUtf8(c.expected));
        // is_database_busy must be true exactly for the codes whose text is the in-use text, here
        // SQLITE_BUSY, SQLITE_LOCKED and SQLITE_BUSY_SNAPSHOT.
        EXPECT_EQ(is_database_busy(c.code), QString::fromUtf8(c.expected) == database_in_use_text());
    }
}

// Where no statement of the shop failed (a whole file copied), the operator reads the kind alone:
// the engine's English has no place there, even when no kind fits.
TEST(DatabaseErrors, KindTextNamesTheKindOrTheCodeNeverTheEnginesWords) {
    // A code with no kind of its own shows its full number. The extended SQLITE_CONSTRAINT_UNIQUE
    // shows 2067 rather than its primary code, while SQLITE_IOERR_SHORT_READ still maps to the
    // read-write kind.
    const struct {
        int code;
        const char* expected;
    } cases[] = {
        {SQLITE_BUSY, "数据库正被其他程序使用"},
        {SQLITE_FULL, "磁盘已满，数据库无法写入"},
        {SQLITE_CORRUPT, "数据库文件已损坏"},
        {SQLITE_IOERR_SHORT_READ, "读写数据库文件时出错"},
        {SQLITE_ERROR, "数据库出错（错误码1）"},
        {SQLITE_CONSTRAINT_UNIQUE, "数据库出错（错误码2067）"},
        {SQLITE_MISUSE, "数据库出错（错误码21）"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(database_failure_kind_text(c.code), QString::fromUtf8(c.expected));
    }
}

TEST(DatabaseErrors, ConnectionsAndRecordSetsSayWhyInChinese) {
    TempProgramFolder folder;
    ASSERT_TRUE(folder.ok());
    DatabaseConnection idle;
    // Without a connection, execute, begin_transaction and a RecordSet's attach all fail with the
    // same not-connected text.
    EXPECT_FALSE(idle.execute("select 1"));
    EXPECT_EQ(idle.last_error(), "数据库没有连接");
    EXPECT_FALSE(idle.begin_transaction());
    EXPECT_EQ(idle.last_error(), "数据库没有连接");
    RecordSet unattached;
    EXPECT_FALSE(unattached.attach(idle));
    EXPECT_EQ(unattached.last_error(), "数据库没有连接");

    const QString junk = folder.path() + "/junk.mdb";
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 4096 bytes of 'x' are not a database. The file fails with the not-a-database kind, and the
    // failure is not marked busy.
    f.write(QByteArray(4096, 'x'));
    f.close();
    DatabaseConnection damaged;
    EXPECT_FALSE(damaged.connect(junk, kDatabasePassword));
    EXPECT_EQ(damaged.last_error(), "不是本程序的数据库文件，或文件已损坏");
    EXPECT_FALSE(damaged.last_failure_busy());

    DatabaseConnection conn;
    ASSERT_TRUE(conn.connect(folder.sales_database(), kDatabasePassword));
    // Only the unknown-table case carries the engine's English after the prefix. The marker count,
    // the two statements and the empty text each have their own wording, and the trigger on kucun
    // refuses 很多 in the shop's wording.
    const struct {
        const char* statement;
        SqlValues values;
        const char* expected;  // the whole text, or its beginning when it ends in "："
    } statements[] = {
        {"update 没有 set a=?", {"1"}, "数据库错误："},
        {"update 肥料 set kucun=? where 名称=?", {"1"}, "数据库语句有2个值的位置，却给了1个值"},
        {"select 1; delete from 肥料", {}, "一次只能执行一条数据库语句"},
        {"", {}, "数据库语句是空的"},
        {"update 肥料 set kucun=? where 名称=?", {"很多", "尿素"}, "肥料 表的 kucun 列只能存入数字"},
    };
    for (const auto& s : statements) {
        SCOPED_TRACE(s.statement);
        EXPECT_FALSE(conn.execute(s.statement, s.values));
        const QString expected = QString::fromUtf8(s.expected);
        // Only the unknown-table case ends in the full-width colon, so only that case is checked
        // by its beginning.
        if (expected.endsWith(u'：'))
            EXPECT_TRUE(conn.last_error().startsWith(expected)) << conn.last_error().toStdString();
        else
            EXPECT_EQ(conn.last_error(), expected);
    }
    // && runs the second begin only after the first succeeds, so the error read below comes from
    // the second begin. The rollback then closes the first transaction.
    EXPECT_FALSE(conn.begin_transaction() && conn.begin_transaction());
    EXPECT_EQ(conn.last_error(), "已经有一个打开的事务");
    conn.rollback_transaction();
}

// Another program holding the file makes a failure of its own kind: waiting may help.
TEST(DatabaseErrors, AFileHeldByAnotherConnectionIsInUseNotDamaged) {
    TempProgramFolder folder;
    ASSERT_TRUE(folder.ok());
    DatabaseConnection holder;
    ASSERT_TRUE(holder.connect(folder.sales_database(), kDatabasePassword));
    // begin exclusive keeps holder's lock on the file until the rollback below, so a second
    // connection cannot open it.
    ASSERT_TRUE(holder.execute("begin exclusive"));
    DatabaseConnection conn;
    EXPECT_FALSE(conn.connect(folder.sales_database(), kDatabasePassword));
    // The failure is reported as in use, not as damaged, and last_failure_busy marks it so.
    EXPECT_EQ(conn.last_error(), "数据库正被其他程序使用");
    EXPECT_TRUE(conn.last_failure_busy());
    ASSERT_TRUE(holder.execute("rollback"));
    // Once holder rolls back, the same connection object connects, and its busy flag clears.
    EXPECT_TRUE(conn.connect(folder.sales_database(), kDatabasePassword));
    EXPECT_FALSE(conn.last_failure_busy());
}

}  // namespace
}  // namespace korvelin
