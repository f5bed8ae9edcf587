/*
 * Exercises DatabaseConnection against a temporary program folder. The tests open the seeded sales
 * database and read it through an attached RecordSet. They check that missing, damaged or wrongly
 * keyed files are refused without being created or changed, and they create a new keyed file. They
 * also check that every failed statement leaves a reason in last_error. A RecordSet attaches only
 * after its connection has connected.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QRandomGenerator>

#include "data/database_files.h"
#include "platform/database/database_connection.h"
#include "platform/database/record_set.h"
#include "support/temp_program_folder.h"

namespace korvelin {
namespace {

using testing::TempProgramFolder;

QByteArray file_bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void write_file(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(DatabaseConnection, OpensTheSeededSalesDatabase) {
    TempProgramFolder folder;
    ASSERT_TRUE(folder.ok());
    DatabaseConnection conn;
    ASSERT_TRUE(conn.connect(folder.sales_database(), kDatabasePassword)) << qPrintable(conn.last_error());
    RecordSet rs;
    ASSERT_TRUE(rs.attach(conn));
    ASSERT_TRUE(rs.open("select * from 肥料 order by id "));
    // The seeded fertilizer table holds 14 rows. The first by id is the compound fertilizer, and
    // Price comes back as text with four decimals.
    EXPECT_EQ(rs.count(), 14);
    EXPECT_EQ(rs.field("名称"), "复合肥(15-15-15)");
    EXPECT_EQ(rs.field("Price"), "3.2000");
}

TEST(DatabaseConnection, MissingFileIsNotCreated) {
    TempProgramFolder folder(false);
    const QString path = folder.path() + "/dumodb/dumoxs.mdb";
    const QString flat = folder.path() + "/nothing.mdb";
    for (const QString& p : {path, flat}) {
        DatabaseConnection conn;
        EXPECT_FALSE(conn.connect(p, kDatabasePassword));
        EXPECT_FALSE(conn.is_connected());
        // A failed connect may create neither the file nor, for the nested path, its dumodb
        // folder.
        EXPECT_FALSE(QFile::exists(p));
        EXPECT_FALSE(conn.last_error().isEmpty());
    }
}

TEST(DatabaseConnection, DamagedOrForeignFileFailsAndIsLeftAsItWas) {
    TempProgramFolder folder;
    ASSERT_TRUE(folder.ok());
    QByteArray noise(8192, '\0');
    for (auto& b : noise) b = char(QRandomGenerator::global()->bounded(256));
    const QString damaged = folder.path() + "/damaged.mdb";
    write_file(damaged, noise);
    const QString empty = folder.path() + "/empty.mdb";
    write_file(empty, QByteArray());

    // The last two cases point at the valid sales database with a wrong or an empty password,
    // which must fail just like a damaged or empty file.
    struct Case {
        QString path;
        QString password;
    } cases[] = {
        {damaged, kDatabasePassword},
        {empty, kDatabasePassword},
        {folder.sales_database(), "abc0000000"},
        {folder.sales_database(), ""},
    };
    for (const Case& c : cases) {
        const QByteArray before = file_bytes(c.path);
        DatabaseConnection conn;
        EXPECT_FALSE(conn.connect(c.path, c.password)) << qPrintable(c.path);
        EXPECT_FALSE(conn.is_connected());
        // A failed connect leaves the file byte for byte as it was, the zero-length one included.
        EXPECT_EQ(file_bytes(c.path), before) << qPrintable(c.path);
    }
}

TEST(DatabaseConnection, CreatingMakesTheFileButNotItsFolder) {
    TempProgramFolder folder(false);
    DatabaseConnection conn;
    // connect_creating makes the file only when its folder already exists.
    EXPECT_FALSE(conn.connect_creating(folder.path() + "/no/such/folder/a.mdb", kDatabasePassword));
    const QString path = folder.path() + "/new.mdb";
    ASSERT_TRUE(conn.connect_creating(path, kDatabasePassword));
    ASSERT_TRUE(conn.execute("create table t (a TEXT)"));
    // The quote travels inside a bound value, and the same bound value is accepted again by the
    // select after reconnecting.
    ASSERT_TRUE(conn.execute("insert into t values (?)", {"x'y"}));
    conn.disconnect();
    EXPECT_FALSE(conn.is_connected());
    // The new file opens only with its own password.
    EXPECT_FALSE(conn.connect(path, "abc0000000"));
    ASSERT_TRUE(conn.connect(path, kDatabasePassword));
    EXPECT_TRUE(conn.execute("select * from t where a=?", {"x'y"}));
}

TEST(DatabaseConnection, FailedStatementsReportWhy) {
    TempProgramFolder folder;
    ASSERT_TRUE(folder.ok());
    DatabaseConnection conn;
    EXPECT_FALSE(conn.execute("select 1"));  // not connected
    ASSERT_TRUE(conn.connect(folder.sales_database(), kDatabasePassword));
    // One case each: an unknown table, two markers with one value, two statements in one text, and
    // an empty text.
    struct Case {
        const char* statement;
        SqlValues values;
    } cases[] = {
        {"update 没有 set a=?", {"1"}},
        {"update 肥料 set kucun=? where 名称=?", {"1"}},
        {"select 1; delete from 肥料", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(conn.execute(c.statement, c.values)) << c.statement;
        EXPECT_FALSE(conn.last_error().isEmpty()) << c.statement;
    }
    // A successful statement clears the error left by the previous failure.
    EXPECT_TRUE(conn.execute("select count(*) from 肥料"));
    EXPECT_TRUE(conn.last_error().isEmpty());
    RecordSet rs;
    rs.attach(conn);
    ASSERT_TRUE(rs.open("select count(*) as n from 肥料"));
    EXPECT_EQ(rs.field("n"), "14");  // the two-statement text ran nothing
}

}  // namespace
}  // namespace korvelin
