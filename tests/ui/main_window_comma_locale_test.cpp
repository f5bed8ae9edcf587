// The main window opens under a comma-decimal system locale exactly as under any other: its
// geometry numbers from config.ini and the shop settings read with the program's own number rule.

#include <QToolButton>

#include "common/window_geometry.h"
#include "data/database_files.h"
#include "main_window_fixture.h"
#include "platform/database/database_connection.h"
#include "platform/system/ini_file.h"
#include "platform/system/program_folder.h"
#include "support/comma_decimal_locale.h"

namespace korvelin::testing {
namespace {

using MainWindowCommaLocaleTest = MainWindowTest;

TEST_F(MainWindowCommaLocaleTest, GeometryAndSettingsReadWithAPoint) {
    CommaDecimalLocale comma;
    ASSERT_TRUE(comma.ok()) << comma.why_not();
    // A hand-edited file may hold any form the number rule reads; only the exponent forms tell a
    // point from the end of the number once the value is cut to a whole number.
    ASSERT_TRUE(write_default_config());
    ASSERT_TRUE(write_config_key(kConfigWidthKey, QStringLiteral("0.9e3")));
    ASSERT_TRUE(write_config_key(kConfigHeightKey, QStringLiteral("6.5e2")));
    ASSERT_TRUE(write_config_key(kConfigTopKey, QStringLiteral("12.7")));
    ASSERT_TRUE(write_config_key(kConfigLeftKey, QStringLiteral("3.2e1")));
    {
        DatabaseConnection connection;
        ASSERT_TRUE(connection.connect(folder.sales_database(), kDatabasePassword));
        ASSERT_TRUE(connection.execute(QStringLiteral("update 标记 set 内容=? where 名称=?"),
                                       {QStringLiteral("1.5e1"), QStringLiteral("最小库存")}));
    }

    MainWindow* w = open<MainWindow>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->size(), QSize(900, 650));
    EXPECT_EQ(w->pos(), QPoint(32, 12));
    EXPECT_EQ(state().settings.minimum_stock, 15);
    EXPECT_TRUE(dialogs.messages().empty());

    // Scaling and the geometry written back stay in whole numbers with no locale marks.
    QToolButton* button = w->control<QToolButton>(QStringLiteral("超级按钮1"));
    w->resize(1024, 768);
    settle();
    const QRect designed = button->geometry();
    w->resize(2048, 1536);
    settle();
    EXPECT_EQ(button->geometry(), QRect(designed.x() * 2, designed.y() * 2, designed.width() * 2,
                                        designed.height() * 2));
    EXPECT_EQ(ini::read(config_file(), kConfigSection, kConfigWidthKey), QStringLiteral("2048"));
    EXPECT_EQ(ini::read(config_file(), kConfigSection, kConfigHeightKey), QStringLiteral("1536"));
}

}  // namespace
}  // namespace korvelin::testing
