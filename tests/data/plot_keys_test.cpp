// Keys of new plots: the time, but never a key already stored.

#include <gtest/gtest.h>

#include <QDateTime>

#include "conventions/date_texts.h"
#include "data/database_files.h"
#include "data/plot_keys.h"
#include "platform/database/database_connection.h"
#include "support/temp_program_folder.h"

namespace korvelin::testing {
namespace {

TEST(PlotKeys, TheTimeUnlessAStoredKeyIsAsLateOrLater) {
    struct Case {
        const char* name;
        long long now, largest, single, base;
    };
    const Case cases[] = {
        {"nothing stored", 1700000000, 0, 1700000000, 1700000000},
        {"stored keys older", 1700000000, 1690000000, 1700000000, 1700000000},
        {"a key of this second", 1700000000, 1700000000, 1700000001, 1700000000},
        {"an import ran ahead", 1700000000, 1700000250, 1700000251, 1700000250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(single_plot_key(c.now, c.largest), c.single);
        EXPECT_EQ(plot_key_base(c.now, c.largest), c.base);
    }
}

class PlotKeysDatabase : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.ok());
        ASSERT_TRUE(conn.connect(folder.sales_database(), kDatabasePassword));
        set_date_time_clock([] { return QDateTime(QDate(2024, 3, 7), QTime(12, 0, 0)); });
        now = format_unix_timestamp().toLongLong();
        ASSERT_GT(now, 1000000000);
    }
    void TearDown() override { set_date_time_clock({}); }
    void store_key(const QString& key) {
        ASSERT_TRUE(conn.execute(QStringLiteral("insert into nhzl (sfz, dikuaibiaoming) values (?, ?)"),
                                 {QStringLiteral("110101199003071234"), key}));
    }

    TempProgramFolder folder;
    DatabaseConnection conn;
    long long now = 0;
};

TEST_F(PlotKeysDatabase, StoredKeysCompareAsNumbersAndOddKeysArePassedOver) {
    ASSERT_TRUE(conn.execute(QStringLiteral("delete from nhzl")));
    EXPECT_EQ(largest_stored_plot_key(conn), 0);
    EXPECT_EQ(next_plot_key(conn), plot_key_text(now));

    // As texts "999" would be the largest; as numbers the ten-digit key is.
    store_key(plot_key_text(now + 5));
    store_key(QStringLiteral("999"));
    store_key(QStringLiteral("abc"));
    store_key(QStringLiteral("12345678901234567890123"));
    store_key(QString());
    EXPECT_EQ(largest_stored_plot_key(conn), now + 5);
    EXPECT_EQ(next_plot_key(conn), plot_key_text(now + 6));
    EXPECT_EQ(plot_key_base(conn), now + 5);

    store_key(QStringLiteral("0") + plot_key_text(now + 40));  // a sheet's leading zero
    EXPECT_EQ(next_plot_key(conn), plot_key_text(now + 41));
}

TEST_F(PlotKeysDatabase, TwoNewPlotsInOneSecondGetTwoKeys) {
    const std::optional<QString> first = next_plot_key(conn);
    ASSERT_TRUE(first);
    store_key(*first);
    const std::optional<QString> second = next_plot_key(conn);
    ASSERT_TRUE(second);
    EXPECT_NE(*first, *second);
    EXPECT_EQ(second->toLongLong(), first->toLongLong() + 1);
}

TEST_F(PlotKeysDatabase, AFailedReadIsReported) {
    ASSERT_TRUE(conn.execute(QStringLiteral("drop table nhzl")));
    EXPECT_FALSE(largest_stored_plot_key(conn));
    EXPECT_FALSE(next_plot_key(conn));
    EXPECT_FALSE(plot_key_base(conn));
}

}  // namespace
}  // namespace korvelin::testing
