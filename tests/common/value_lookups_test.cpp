// Key and cell lookups on a fresh sales database: found values, empty results, and the two
// different answers to a database that cannot be reached.

#include <gtest/gtest.h>

#include <QFile>

#include "common/program_state.h"
#include "common/value_lookups.h"
#include "data/database_files.h"
#include "platform/database/database_connection.h"
#include "platform/database/database_transaction.h"
#include "platform/widgets/window_manager.h"
#include "support/scripted_responder.h"
#include "support/temp_program_folder.h"

namespace korvelin::testing {
namespace {

// Exits are recorded instead of ending the process, so the tests can check a lookup that would end
// the program. The responder records every message box. TearDown removes the replacement.
class ValueLookupsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.ok());
        WindowManager::instance().set_process_exit([this](int code) { exit_codes.push_back(code); });
    }
    void TearDown() override { WindowManager::instance().set_process_exit(nullptr); }

    // Every lookup in the fixture goes to the fresh sales database with the standard password.
    QString key(const QString& table, const QString& column, const QString& value,
                const QString& field) {
        return lookup_value_by_key(folder.sales_database(), kDatabasePassword, table, column, value,
                                   field);
    }
    QString cell(const QString& table, int row, int column) {
        return read_table_cell(folder.sales_database(), kDatabasePassword, table, row, column);
    }
    // This path is expected not to exist, and no lookup may create it.
    QString missing_database() const { return folder.path() + QStringLiteral("/dumodb/无.mdb"); }

    TempProgramFolder folder;
    ScriptedResponder dialogs;
    std::vector<int> exit_codes;
};

// Number fields come back as text with four decimals, for example 3.2 reads as "3.2000".
TEST_F(ValueLookupsTest, KeyLookupReadsTheFieldOfTheMatchingRow) {
    const struct {
        const char* table;
        const char* key;
        const char* field;
        const char* value;
    } cases[] = {
        {"肥料", "复合肥(15-15-15)", "Price", "3.2000"},
        {"肥料", "复合肥(15-15-15)", "类别", "三元肥品种"},
        {"肥料", "复合肥(20-10-10)", "N1", "20.0000"},
        // An empty field of a found row is empty text too.
        {"肥料", "复合肥(15-15-15)", "N0", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(key(QString::fromUtf8(c.table), QStringLiteral("名称"), QString::fromUtf8(c.key),
                      QString::fromUtf8(c.field)),
                  QString::fromUtf8(c.value))
            << c.key << " " << c.field;
    // A found value, even an empty one, shows no message.
    EXPECT_TRUE(dialogs.messages().empty());
}

TEST_F(ValueLookupsTest, KeyLookupGivesEmptyTextWhenNothingMatches) {
    // A miss right after a hit must not hand back the previous result.
    ASSERT_EQ(key("肥料", "名称", "复合肥(15-15-15)", "Price"), "3.2000");
    EXPECT_EQ(key("肥料", "名称", "没有这个肥料", "Price"), "");
    // A miss also clears the result that the request kept from the hit before it.
    EXPECT_EQ(state().key_lookup.key_lookup_result, "");
    // A missing field, column or table gives empty text without a message and without ending the
    // program.
    EXPECT_EQ(key("肥料", "名称", "复合肥(15-15-15)", "没有这个字段"), "");
    EXPECT_EQ(key("肥料", "没有这一列", "复合肥(15-15-15)", "Price"), "");
    EXPECT_EQ(key("没有这张表", "名称", "x", "Price"), "");
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_TRUE(exit_codes.empty());
}

TEST_F(ValueLookupsTest, KeyWithAQuoteIsFoundLikeAnyOther) {
    DatabaseConnection conn;
    ASSERT_TRUE(conn.connect(folder.sales_database(), kDatabasePassword));
    // The key is written with bound parameters, so both kinds of quote reach the table unchanged,
    // and the lookup must find it.
    ASSERT_TRUE(conn.execute("insert into 肥料 (名称, Price) values (?, ?)", {"王'牌\"肥", "2.5"}));
    conn.disconnect();
    EXPECT_EQ(key("肥料", "名称", "王'牌\"肥", "Price"), "2.5000");
}

TEST_F(ValueLookupsTest, KeyLookupKeepsItsArgumentsAndResultInTheRequest) {
    key("肥料", "名称", "复合肥(15-15-15)", "bzh");
    // The request in program state keeps every argument of the last lookup along with its result.
    const KeyLookupRequest& request = state().key_lookup;
    EXPECT_EQ(request.key_lookup_database, folder.sales_database());
    EXPECT_EQ(request.key_lookup_table, "肥料");
    EXPECT_EQ(request.key_lookup_column, "名称");
    EXPECT_EQ(request.key_lookup_value, "复合肥(15-15-15)");
    EXPECT_EQ(request.key_lookup_field, "bzh");
    EXPECT_EQ(request.key_lookup_result, "40.0000");
}

TEST_F(ValueLookupsTest, KeyLookupOnAMissingDatabaseEndsTheProgram) {
    // The recorded exit lets the call return, and it gives "". The message carries the default
    // title and the exit code is 0.
    const QString result = lookup_value_by_key(missing_database(), kDatabasePassword, "肥料", "名称",
                                               "复合肥(15-15-15)", "Price");
    EXPECT_EQ(result, "");
    EXPECT_EQ(dialogs.message_texts(), QStringList{"数据库连接失败"});
    EXPECT_EQ(dialogs.messages().at(0).title, kDefaultMessageTitle);
    EXPECT_EQ(exit_codes, std::vector<int>{0});
    EXPECT_FALSE(QFile::exists(missing_database())) << "a lookup must never create a database";
}

TEST_F(ValueLookupsTest, KeyLookupWithAWrongPasswordEndsTheProgram) {
    // A wrong password is treated like a missing file: the same message and exit code 0.
    lookup_value_by_key(folder.sales_database(), "abc0000000", "肥料", "名称", "x", "Price");
    EXPECT_EQ(dialogs.message_texts(), QStringList{"数据库连接失败"});
    EXPECT_EQ(exit_codes, std::vector<int>{0});
}

TEST_F(ValueLookupsTest, CellLookupCountsRowsFromOneAndFieldsFromZero) {
    // 纯磷基追肥料比例: 名称, 二元肥比例, 三元肥比例 with two rows.
    const struct {
        int row, column;
        const char* value;
    } cases[] = {
        {1, 0, "一种三元肥加二元肥"},
        {2, 0, "两种三元肥加二元肥"},
        {1, 1, "40"},
        {2, 2, "60"},
        {5, 1, ""},   // past the last row
        {0, 1, ""},   // before the first row
        {-1, 1, ""},
        {1, 3, ""},   // past the last field
        {1, -1, ""},
    };
    // Rows count from 1 and fields from 0, so row 1 field 1 is the first row's 二元肥比例. Positions
    // outside the table give "".
    for (const auto& c : cases) {
        const QString value = cell("纯磷基追肥料比例", c.row, c.column);
        // Numbers read in their column's form; compare them as numbers.
        if (QString::fromUtf8(c.value).toDouble() != 0)
            EXPECT_DOUBLE_EQ(value.toDouble(), QString::fromUtf8(c.value).toDouble())
                << c.row << "," << c.column << " " << value.toStdString();
        else
            EXPECT_EQ(value, QString::fromUtf8(c.value)) << c.row << "," << c.column;
    }
    EXPECT_EQ(cell("没有这张表", 1, 0), "");
    EXPECT_TRUE(dialogs.messages().empty());
}

TEST_F(ValueLookupsTest, CellLookupOnAMissingDatabaseReportsAndGoesOn) {
    // A stale result is put in first, to show that a failed connection clears it instead of
    // leaving it behind.
    state().cell_lookup.cell_lookup_result = QStringLiteral("上一次的结果");
    const QString result = read_table_cell(missing_database(), kDatabasePassword, "数据", 2, 1);
    EXPECT_EQ(result, "");
    EXPECT_EQ(state().cell_lookup.cell_lookup_result, "");
    EXPECT_EQ(dialogs.message_texts(), QStringList{"数据库连接失败"});
    // Unlike the key lookup, the cell lookup only shows the message and does not end the program.
    EXPECT_TRUE(exit_codes.empty());
    // The program goes on: the next lookup on the right file works.
    EXPECT_NE(cell("纯磷基追肥料比例", 1, 0), "");
}

TEST_F(ValueLookupsTest, LookupsInsideAnActionReadItsOwnWrites) {
    DatabaseConnection conn;
    ASSERT_TRUE(conn.connect(folder.sales_database(), kDatabasePassword));
    {
        // Lookups made while the action is open must see its uncommitted updates, which shows they
        // go through the action's connection.
        DatabaseTransaction action(conn);
        ASSERT_TRUE(action.begun());
        ASSERT_TRUE(conn.execute("update 肥料 set kucun=? where 名称=?", {"5", "尿素"}));
        ASSERT_TRUE(conn.execute("update 纯磷基追肥料比例 set 二元肥比例=? where 名称=?",
                                 {"41", "一种三元肥加二元肥"}));
        EXPECT_EQ(key("肥料", "名称", "尿素", "kucun"), "5.0000");
        EXPECT_DOUBLE_EQ(cell("纯磷基追肥料比例", 1, 1).toDouble(), 41);
        // The same file named another way is still the action's file.
        EXPECT_EQ(lookup_value_by_key(folder.path() + "/dumodb/./dumoxs.mdb", kDatabasePassword,
                                      "肥料", "名称", "尿素", "kucun"),
                  "5.0000");
        EXPECT_TRUE(action.commit()) << qPrintable(conn.last_error());
    }
    // After the commit, a lookup outside the action still reads 5.
    EXPECT_EQ(key("肥料", "名称", "尿素", "kucun"), "5.0000");

    {
        DatabaseTransaction undone(conn);
        ASSERT_TRUE(conn.execute("update 肥料 set kucun=? where 名称=?", {"9", "尿素"}));
        EXPECT_EQ(key("肥料", "名称", "尿素", "kucun"), "9.0000");
    }
    EXPECT_EQ(key("肥料", "名称", "尿素", "kucun"), "5.0000");
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_TRUE(exit_codes.empty());
}

}  // namespace
}  // namespace korvelin::testing
