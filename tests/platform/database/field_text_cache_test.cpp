#include <gtest/gtest.h>

#include <limits>

#include "data/database_files.h"
#include "platform/database/database_connection.h"
#include "platform/database/field_text_cache.h"
#include "platform/database/record_set.h"
#include "support/temp_program_folder.h"

namespace korvelin {
namespace {

// Repeated and distinct values of every stored kind in one column, and more distinct values
// than the cache keeps: each row reads its own field text.
TEST(FieldTextCache, EveryRowGetsItsOwnFieldText) {
    testing::TempProgramFolder folder;
    ASSERT_TRUE(folder.ok());
    DatabaseConnection conn;
    ASSERT_TRUE(conn.connect(folder.sales_database(), kDatabasePassword));
    ASSERT_TRUE(conn.execute("create table mixed (v, s SINGLE)"));
    ASSERT_TRUE(conn.begin_transaction());
    // The integer 1 and the double whose bits read 1 must not share a text.
    const SqlValues firsts{QVariant(qlonglong(1)), QVariant(std::numeric_limits<double>::denorm_min()),
                           QVariant(QStringLiteral("尿素")), QVariant(QStringLiteral("尿素素")), QVariant(),
                           QVariant(QStringLiteral("尿素")), QVariant(2.5), QVariant(qlonglong(1))};
    for (const QVariant& v : firsts) ASSERT_TRUE(conn.execute("insert into mixed values (?, 3)", {v}));
    for (int i = 0; i < 6000; ++i)
        ASSERT_TRUE(conn.execute("insert into mixed values (?, ?)", {QVariant(qlonglong(i % 5000)), QVariant(i * 0.5)}));
    ASSERT_TRUE(conn.commit_transaction());

    RecordSet rs;
    ASSERT_TRUE(rs.attach(conn));
    ASSERT_TRUE(rs.open(QStringLiteral("select v, s from mixed order by rowid")));
    FieldTextCache v_texts, s_texts;
    for (int row = 0; !rs.at_end(); rs.move_next(), ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(v_texts.utf8_field(rs, 0), rs.field(0).toStdString());
        EXPECT_EQ(s_texts.utf8_field(rs, 1), rs.field(1).toStdString());
    }
    EXPECT_EQ(v_texts.utf8_field(rs, 0), "");  // past the last row
}

}  // namespace
}  // namespace korvelin
