/*
 * Checks that ExternalDatabase runs account statements with bound values and returns integer
 * result handles, each with its own cursor, and that opening fails on a missing file or a password
 * other than kDatabasePassword.
 */
#include <gtest/gtest.h>

#include "data/database_files.h"
#include "platform/database/external_database.h"
#include "support/temp_program_folder.h"

namespace korvelin {
namespace {

TEST(ExternalDatabase, AccountsGoThroughBoundStatementsAndResultHandles) {
    testing::TempProgramFolder folder;
    ASSERT_TRUE(folder.ok());
    ExternalDatabase db;
    ASSERT_TRUE(db.open(folder.sales_database(), "admin", kDatabasePassword));

    const char* insert = "insert into 用户登录模块(用户名,密码,权限)values(?,?,?)";
    // The apostrophe in "o'brien" travels as a bound value, so it needs no quoting and must read
    // back unchanged.
    ASSERT_TRUE(db.execute(insert, {"o'brien", "0123456789abcdef0123456789abcdef", "管理员"}));
    ASSERT_TRUE(db.execute(insert, {"张三", "fedcba9876543210fedcba9876543210", "操作员"}));

    // query returns a positive handle on success and 0 on failure, as the missing table and the
    // closed database show further down.
    const int all = db.query("select *from 用户登录模块");
    ASSERT_GT(all, 0);
    QStringList names;
    // Every cursor call takes the handle, so several results can be walked at once; rows come back
    // in insertion order here.
    for (db.move_first(all); !db.at_end(all); db.move_next(all)) names << db.field(all, "用户名");
    EXPECT_EQ(names, QStringList({"o'brien", "张三"}));

    const int one = db.query("select * from 用户登录模块 where 用户名=? and 密码=?",
                             {"o'brien", "0123456789abcdef0123456789abcdef"});
    ASSERT_GT(one, 0);
    // A second query gets a new handle while the first is still open.
    EXPECT_NE(one, all);
    EXPECT_FALSE(db.at_end(one));
    EXPECT_EQ(db.field(one, "权限"), "管理员");
    db.close_result(one);
    EXPECT_EQ(db.field(one, "权限"), "");  // a closed handle reads nothing
    EXPECT_TRUE(db.at_end(one));

    ASSERT_TRUE(db.execute("update 用户登录模块 set 权限=? where 用户名=?", {"操作员", "o'brien"}));
    // The "delete * from" form is taken as a plain delete: only one row is left afterwards.
    ASSERT_TRUE(db.execute("delete * from 用户登录模块 where 用户名=?", {"张三"}));
    const int rest = db.query("select *from 用户登录模块");
    ASSERT_GT(rest, 0);
    EXPECT_EQ(db.field(rest, "权限"), "操作员");
    db.move_next(rest);
    EXPECT_TRUE(db.at_end(rest));

    const int none = db.query("select * from 用户登录模块 where 用户名=?", {"nobody"});
    ASSERT_GT(none, 0);
    // An empty result is at its start and at its end at once.
    EXPECT_TRUE(db.at_start(none));
    EXPECT_TRUE(db.at_end(none));

    EXPECT_EQ(db.query("select * from 没有这个表"), 0);
    EXPECT_FALSE(db.execute("update 没有这个表 set a=?", {"1"}));
    EXPECT_FALSE(db.last_error().isEmpty());
    db.close();
    EXPECT_FALSE(db.is_open());
    EXPECT_EQ(db.query("select *from 用户登录模块"), 0);
}

TEST(ExternalDatabase, OpenFailsOnAMissingFileOrAnotherPassword) {
    testing::TempProgramFolder folder;
    ASSERT_TRUE(folder.ok());
    ExternalDatabase db;
    EXPECT_FALSE(db.open(folder.path() + "/none.mdb", "admin", kDatabasePassword));
    // An empty user name is not what makes this fail: the same empty name opens the file with the
    // right password below.
    EXPECT_FALSE(db.open(folder.sales_database(), "", "abc1234567"));
    EXPECT_FALSE(db.is_open());
    EXPECT_TRUE(db.open(folder.sales_database(), "", kDatabasePassword));
}

}  // namespace
}  // namespace korvelin
