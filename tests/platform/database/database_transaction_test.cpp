// One user action, one transaction: all of it or nothing, whichever way a statement fails.

#include <gtest/gtest.h>

#include <QDir>

#include "data/database_files.h"
#include "data/records.h"
#include "platform/database/database_connection.h"
#include "platform/database/database_transaction.h"
#include "platform/database/record_set.h"
#include "support/refused_writes.h"
#include "support/temp_program_folder.h"

namespace korvelin {
namespace {

using testing::RefusedWrites;

class DatabaseTransactionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.ok());
        ASSERT_TRUE(conn.connect(folder.sales_database(), kDatabasePassword));
        ASSERT_TRUE(rs.attach(conn));
    }
    // Read on a connection of its own: what another window would see.
    QString stored(const QString& statement, const SqlValues& values, const QString& column) {
        DatabaseConnection other;
        RecordSet r;
        if (!other.connect(folder.sales_database(), kDatabasePassword) || !r.attach(other) ||
            !r.open(statement, RecordSet::kStatement, values))
            return "<failed>";
        return r.at_end() ? "<none>" : r.field(column);
    }
    QString stock(const char* product) {
        return stored("select * from 肥料 where 名称 = ? ", {product}, "kucun");
    }
    QString movements() { return stored("select count(*) as n from xsjl", {}, "n"); }

    // A charge of two lines as the sale windows write it: stock down, one movement row each.
    void charge_two_lines() {
        for (const char* product : {"复合肥(15-15-15)", "尿素"}) {
            conn.execute("update 肥料 set kucun=?where 名称=?", {"3", product});
            StockMovementRecord row;
            row.feiliaomingcheng = product;
            rs.open(kInsertMovementRow, RecordSet::kStatement, movement_values(row));
        }
    }

    testing::TempProgramFolder folder;
    DatabaseConnection conn;
    RecordSet rs;
};

TEST_F(DatabaseTransactionTest, CommitStoresEveryStatement) {
    DatabaseTransaction charge(conn);
    ASSERT_TRUE(charge.begun());
    charge_two_lines();
    EXPECT_EQ(stock("尿素"), "0.0000");  // nobody else sees it before the commit
    ASSERT_TRUE(charge.commit()) << qPrintable(conn.last_error());
    EXPECT_EQ(stock("尿素"), "3.0000");
    EXPECT_EQ(stock("复合肥(15-15-15)"), "3.0000");
    EXPECT_EQ(movements(), "2");
    EXPECT_FALSE(charge.commit());  // already ended
}

TEST_F(DatabaseTransactionTest, AnyFailedStatementRollsBackTheWholeAction) {
    const struct {
        const char* name;
        const char* table;
        RefusedWrites::Operation operation;
        const char* condition;
    } cases[] = {
        {"the second line's stock", "肥料", RefusedWrites::kUpdate, "OLD.名称 = '尿素'"},
        {"the second line's movement row", "xsjl", RefusedWrites::kInsert,
         "NEW.feiliaomingcheng = '尿素'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        [&] {
            RefusedWrites refuse(folder.sales_database(), c.table, c.operation, c.condition);
            ASSERT_TRUE(refuse.ok());
            DatabaseTransaction charge(conn);
            ASSERT_TRUE(charge.begun());
            charge_two_lines();  // the failure is not even checked here
            EXPECT_FALSE(charge.commit());
            EXPECT_TRUE(conn.last_error().contains("测试拒绝写入")) << qPrintable(conn.last_error());
            EXPECT_FALSE(conn.in_transaction());
            EXPECT_EQ(stock("复合肥(15-15-15)"), "0.0000");
            EXPECT_EQ(stock("尿素"), "0.0000");
            EXPECT_EQ(movements(), "0");
        }();
    }
    // The refusal is gone with its guard, and the connection takes a new action.
    DatabaseTransaction again(conn);
    charge_two_lines();
    EXPECT_TRUE(again.commit()) << qPrintable(conn.last_error());
    EXPECT_EQ(movements(), "2");
}

TEST_F(DatabaseTransactionTest, LeavingTheScopeWithoutCommitRollsBack) {
    {
        DatabaseTransaction charge(conn);
        ASSERT_TRUE(charge.begun());
        charge_two_lines();
    }
    EXPECT_FALSE(conn.in_transaction());
    EXPECT_EQ(movements(), "0");
    DatabaseTransaction undone(conn);
    charge_two_lines();
    EXPECT_TRUE(undone.rollback());
    EXPECT_FALSE(undone.commit());
    EXPECT_EQ(movements(), "0");
}

TEST_F(DatabaseTransactionTest, AFailedStatementOutsideATransactionChangesNothingElse) {
    // A failure before the action began does not spoil it.
    EXPECT_FALSE(conn.execute("update 没有 set a=?", {"1"}));
    DatabaseTransaction charge(conn);
    ASSERT_TRUE(charge.begun());
    charge_two_lines();
    EXPECT_TRUE(charge.commit());
}

TEST_F(DatabaseTransactionTest, ASecondWriterIsRefusedAtItsBegin) {
    DatabaseTransaction first(conn);
    ASSERT_TRUE(first.begun());
    DatabaseConnection other;
    ASSERT_TRUE(other.connect(folder.sales_database(), kDatabasePassword));
    DatabaseTransaction second(other);
    EXPECT_FALSE(second.begun());
    EXPECT_FALSE(other.last_error().isEmpty());
    EXPECT_FALSE(second.commit());
    // The connection with the open transaction is the one found for the file, by any spelling.
    EXPECT_EQ(DatabaseConnection::in_transaction_on(folder.sales_database()), &conn);
    const QString roundabout = folder.path() + "/dumodb/../dumodb/dumoxs.mdb";
    EXPECT_EQ(DatabaseConnection::in_transaction_on(roundabout), &conn);
    EXPECT_EQ(DatabaseConnection::in_transaction_on(folder.crop_picture_database()), nullptr);
    EXPECT_TRUE(first.commit());
    EXPECT_EQ(DatabaseConnection::in_transaction_on(folder.sales_database()), nullptr);
}

}  // namespace
}  // namespace korvelin
