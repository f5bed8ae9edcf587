// The shop settings loaded from table 标记 when the main window opens.

#include <gtest/gtest.h>

#include "app/settings_loader.h"
#include "data/database_files.h"
#include "platform/database/database_connection.h"
#include "platform/database/record_set.h"
#include "support/temp_program_folder.h"

namespace korvelin::testing {
namespace {

class SettingsLoaderTest : public ::testing::Test {
protected:
    // The loader reads through record_set, which is attached to the sales database of a fresh
    // temporary folder, so every test starts from that folder's own 标记 rows.
    void SetUp() override {
        ASSERT_TRUE(folder.ok());
        ASSERT_TRUE(connection.connect(folder.sales_database(), kDatabasePassword));
        ASSERT_TRUE(record_set.attach(connection));
    }
    // Deleting before inserting keeps one row per name, so a second store replaces the value. Both
    // statements bind their values as parameters, so quotes in a value need no escaping.
    void store(const QString& name, const QString& value) {
        ASSERT_TRUE(connection.execute(QStringLiteral("delete from 标记 where 名称=?"), {name}));
        ASSERT_TRUE(connection.execute(QStringLiteral("insert into 标记 (名称,内容) values (?,?)"),
                                       {name, value}));
    }
    void remove(const QString& name) {
        ASSERT_TRUE(connection.execute(QStringLiteral("delete from 标记 where 名称=?"), {name}));
    }
    AppSettings load() {
        // A fresh AppSettings for each load keeps values from an earlier load from hiding a
        // setting that was not read.
        AppSettings settings;
        load_app_settings(record_set, settings);
        return settings;
    }

    TempProgramFolder folder;
    DatabaseConnection connection;
    RecordSet record_set;
};

// Each of the seven row names feeds one field. The three coefficients stay text as stored; only
// the minimum stock is turned into a number.
TEST_F(SettingsLoaderTest, EveryRowGoesToItsSetting) {
    store(QStringLiteral("肥料店名称"), QStringLiteral("丰收农资"));
    store(QStringLiteral("肥料店电话"), QStringLiteral("0371-6666888"));
    store(QStringLiteral("打印机类型"), QStringLiteral("小票打印机"));
    store(QStringLiteral("氮调整系数"), QStringLiteral("1.1"));
    store(QStringLiteral("磷调整系数"), QStringLiteral("0.9"));
    store(QStringLiteral("钾调整系数"), QStringLiteral("1"));
    store(QStringLiteral("最小库存"), QStringLiteral("7"));
    const AppSettings s = load();
    EXPECT_EQ(s.shop_name, QStringLiteral("丰收农资"));
    EXPECT_EQ(s.shop_phone, QStringLiteral("0371-6666888"));
    EXPECT_EQ(s.printer_type, QStringLiteral("小票打印机"));
    EXPECT_EQ(s.nitrogen_coefficient, QStringLiteral("1.1"));
    EXPECT_EQ(s.phosphorus_coefficient, QStringLiteral("0.9"));
    EXPECT_EQ(s.potassium_coefficient, QStringLiteral("1"));
    EXPECT_EQ(s.minimum_stock, 7);
}

TEST_F(SettingsLoaderTest, MissingRowsReadEmptyAndMinimumStockZero) {
    // With every row named by app_setting_row_names gone, the text settings read empty and the
    // minimum stock reads 0.
    for (const QString& name : app_setting_row_names()) remove(name);
    const AppSettings s = load();
    EXPECT_TRUE(s.shop_name.isEmpty());
    EXPECT_TRUE(s.printer_type.isEmpty());
    EXPECT_TRUE(s.nitrogen_coefficient.isEmpty());
    EXPECT_EQ(s.minimum_stock, 0);
}

TEST_F(SettingsLoaderTest, ANameWithQuotesIsLoadedAsStored) {
    // Single and double quotes in the stored value come back unchanged.
    store(QStringLiteral("肥料店名称"), QStringLiteral("老王's \"放心\"农资"));
    EXPECT_EQ(load().shop_name, QStringLiteral("老王's \"放心\"农资"));
}

TEST_F(SettingsLoaderTest, RowNamesMatchExactlyNotByPattern) {
    // A row whose name only resembles the setting's is not taken for it.
    remove(QStringLiteral("肥料店电话"));
    // A trailing blank and a % wildcard must not match. The phone row was removed first, so only
    // these near-names remain.
    store(QStringLiteral("肥料店电话 "), QStringLiteral("123"));
    store(QStringLiteral("肥料店%"), QStringLiteral("456"));
    EXPECT_TRUE(load().shop_phone.isEmpty());
}

struct MinimumStockCase {
    const char* stored;
    int expected;
};

class MinimumStockTest : public SettingsLoaderTest,
                         public ::testing::WithParamInterface<MinimumStockCase> {};

// The stored text is read as a number and cut toward zero: 12.9 gives 12 and -3.7 gives -3.
// Leading digits count, even full-width ones, so ８袋 gives 8. Text with no digits gives 0, and a
// value too large for int stops at 2147483647.
TEST_P(MinimumStockTest, TextTruncatedTowardZero) {
    store(QStringLiteral("最小库存"), QString::fromUtf8(GetParam().stored));
    EXPECT_EQ(load().minimum_stock, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(StoredTexts, MinimumStockTest,
                         ::testing::Values(MinimumStockCase{"12.9", 12}, MinimumStockCase{"5", 5},
                                           MinimumStockCase{"", 0}, MinimumStockCase{"abc", 0},
                                           MinimumStockCase{"-3.7", -3},
                                           MinimumStockCase{"８袋", 8},
                                           MinimumStockCase{"99999999999999", 2147483647}));

}  // namespace
}  // namespace korvelin::testing
