// The settings window's three setting pages: loading and saving the 标记 rows, missing rows
// added, the spin buttons' clamp, and no success reported for a save that did not happen.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include "app/settings_window.h"
#include "common/program_state.h"
#include "data/database_files.h"
#include "platform/database/database_connection.h"
#include "platform/database/record_set.h"
#include "platform/widgets/window_manager.h"
#include "support/refused_writes.h"
#include "support/scripted_responder.h"
#include "support/temp_program_folder.h"

namespace korvelin::testing {
namespace {

// Fixture for the settings window: each test gets a fresh temporary program folder, program
// variables pointed at the sales database file, and a responder that records message boxes. Tests
// read and write 标记 through their own connections, apart from the window's.
class SettingsWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.ok());
        init_program_variables();
        state().shell.database_file = kSalesDatabaseFile;
    }
    // Windows are closed before the program variables are freed, so no window stays open over
    // freed state.
    void TearDown() override {
        WindowManager::instance().close_all_windows_now();
        free_program_variables();
    }
    // Opens a new connection for each statement. An ASSERT failing inside this void helper returns
    // only from the helper, so the calling test keeps running, with the database error attached to
    // the failure.
    void run(const QString& statement, const SqlValues& values = {}) {
        DatabaseConnection conn;
        ASSERT_TRUE(conn.connect(folder.sales_database(), kDatabasePassword));
        ASSERT_TRUE(conn.execute(statement, values)) << conn.last_error().toStdString();
    }
    // Reads 标记 as a map from 名称 to 内容. Any failure to connect, attach or open gives an empty map.
    // A name stored twice keeps the value of the row read last.
    std::map<QString, QString> settings_rows() {
        std::map<QString, QString> rows;
        DatabaseConnection conn;
        RecordSet rs;
        if (!conn.connect(folder.sales_database(), kDatabasePassword) || !rs.attach(conn) ||
            !rs.open(QStringLiteral("select * from 标记")))
            return rows;
        for (; !rs.at_end(); rs.move_next()) rows[rs.field("名称")] = rs.field("内容");
        return rows;
    }
    // Keeps the window in the member so box() and press() can find its controls; they must not be
    // called before this.
    SettingsWindow* open_window(int page = SettingsWindow::shop_page) {
        window = open_settings_window(nullptr, page);
        return window;
    }
    QLineEdit* box(const char* name) { return window->control<QLineEdit>(QString::fromUtf8(name)); }
    void press(const char* name) {
        QTest::mouseClick(window->control<QPushButton>(QString::fromUtf8(name)), Qt::LeftButton);
    }

    TempProgramFolder folder;
    ScriptedResponder dialogs;
    SettingsWindow* window = nullptr;
};

TEST_F(SettingsWindowTest, OpensWithTheStoredValuesOnTheChosenPage) {
    run("delete from 标记");
    // The values keep their outer spaces, and the phone row is stored under a name with an inner
    // space. Each value is still expected in its box unchanged.
    run("insert into 标记 values ('肥料店名称', ' 丰收 农资 '), ('肥料店 电话', '0531-1234'), "
        "('打印机类型', 'A4 打印机'), ('氮调整系数', '5.5'), ('磷调整系数', '-2'), ('钾调整系数', '0')");
    open_window(SettingsWindow::coefficient_page);
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_EQ(window->caption(), "资料管理页面");
    EXPECT_EQ(window->size(), QSize(681, 412));
    EXPECT_EQ(window->control<QTabWidget>("选择夹1")->currentIndex(), 2);
    EXPECT_EQ(box("编辑框_名称")->text(), " 丰收 农资 ");
    EXPECT_EQ(box("编辑框_电话")->text(), "0531-1234");
    EXPECT_EQ(box("编辑框_氮调整系数")->text(), "5.5");
    EXPECT_EQ(box("编辑框_磷调整系数")->text(), "-2");
    // With 打印机类型 stored as 'A4 打印机', the first radio button is the checked one.
    EXPECT_TRUE(window->control<QRadioButton>("单选框1")->isChecked());
    EXPECT_TRUE(box("编辑框_氮调整系数")->isReadOnly());
}

// With 标记 empty, opening shows two messages and leaves both radio buttons unchecked. Each save
// button then inserts its own rows. The whole table is compared, so no extra row may appear.
TEST_F(SettingsWindowTest, NewDatabaseWithoutRowsReportsAndSavingAddsThem) {
    run("delete from 标记");
    open_window();
    EXPECT_EQ(dialogs.message_texts(), (QStringList{"没有找到路径", "没有找到路径"}));
    EXPECT_FALSE(window->control<QRadioButton>("单选框1")->isChecked());
    EXPECT_FALSE(window->control<QRadioButton>("单选框2")->isChecked());
    box("编辑框_名称")->setText("丰收农资");
    box("编辑框_电话")->setText("0531-1234");
    press("按钮_添加1");
    EXPECT_EQ(dialogs.last_text(), "保存成功！");
    // Stepping up from an empty box gives "1". The phosphorus and potassium rows are still stored,
    // as "0".
    window->control<QSpinBox>("调节器1")->stepUp();
    press("按钮_添加3");
    EXPECT_EQ(dialogs.last_text(), "保存成功！");
    window->control<QRadioButton>("单选框2")->setChecked(true);
    press("按钮_添加2");
    EXPECT_EQ(dialogs.last_text(), "选择成功！");
    EXPECT_EQ(settings_rows(), (std::map<QString, QString>{{"肥料店名称", "丰收农资"},
                                                           {"肥料店电话", "0531-1234"},
                                                           {"氮调整系数", "1"},
                                                           {"磷调整系数", "0"},
                                                           {"钾调整系数", "0"},
                                                           {"打印机类型", "8cm热敏打印机"}}));
    EXPECT_EQ(state().settings.shop_name, "丰收农资");
    EXPECT_EQ(state().settings.nitrogen_coefficient, "1");
    EXPECT_EQ(state().settings.printer_type, "8cm热敏打印机");
}

// Only the name row exists. 按钮_添加1 updates it and inserts the phone row, and adds none of the
// coefficient or printer rows.
TEST_F(SettingsWindowTest, AMissingRowIsAddedBesideAnExistingOne) {
    run("delete from 标记");
    run("insert into 标记 values ('肥料店名称', '旧名')");
    open_window();
    box("编辑框_名称")->setText("新名");
    box("编辑框_电话")->setText("110");
    press("按钮_添加1");
    EXPECT_EQ(dialogs.last_text(), "保存成功！");
    EXPECT_EQ(settings_rows(), (std::map<QString, QString>{{"肥料店名称", "新名"}, {"肥料店电话", "110"}}));
}

TEST_F(SettingsWindowTest, SpinButtonsStepByOneWithinMinusAndPlus99) {
    struct Case {
        const char* stored;
        bool up;
        const char* shown;
    };
    // Each case gives the stored text, the step direction and the expected text. A step changes
    // the value by one and keeps the fraction, so 5.5 goes up to 6.5. The result is clamped to
    // ±99, so 98.5 goes up to 99, not 99.5. An empty box counts as 0, so up gives 1.
    const Case cases[] = {{"99", true, "99"}, {"-99", false, "-99"}, {"5.5", true, "6.5"},
                          {"98.5", true, "99"}, {"0", false, "-1"}, {"", true, "1"}};
    open_window(SettingsWindow::coefficient_page);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        box("编辑框_钾调整系数")->setText(c.stored);
        auto* spin = window->control<QSpinBox>("调节器3");
        c.up ? spin->stepUp() : spin->stepDown();
        EXPECT_EQ(box("编辑框_钾调整系数")->text(), c.shown);
    }
}

TEST_F(SettingsWindowTest, RefusedWriteIsNotReportedAsSaved) {
    // From here on, updates of 标记 are refused, and the snapshot below is taken under that refusal.
    RefusedWrites refuse(folder.sales_database(), "标记", RefusedWrites::kUpdate);
    ASSERT_TRUE(refuse.ok());
    const auto before = settings_rows();
    open_window();
    // Drops the messages from opening, so the save's single message is the only one counted.
    dialogs.clear_records();
    box("编辑框_名称")->setText("新名");
    press("按钮_添加1");
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_TRUE(dialogs.last_text().startsWith("保存失败：")) << dialogs.last_text().toStdString();
    EXPECT_EQ(settings_rows(), before);
    EXPECT_EQ(state().settings.shop_name, "新名");  // the variable keeps its new value
}

TEST_F(SettingsWindowTest, WithoutDatabaseEveryPageReportsTheTableCannotBeOpened) {
    // With the database file gone, opening reports one connection failure with a stop icon. The
    // first save button and 按钮6 then each report that the table cannot be opened, while the state
    // still takes the typed name.
    QFile::remove(folder.sales_database());
    open_window();
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].text, "连接access数据库失败，请认真检查！");
    EXPECT_EQ(dialogs.messages()[0].icon, MessageIcon::stop);
    box("编辑框_名称")->setText("新名");
    press("按钮_添加1");
    press("按钮6");
    // mid(1) skips the connection failure shown on opening.
    EXPECT_EQ(dialogs.message_texts().mid(1), (QStringList{"打开标记表失败", "打开标记表失败"}));
    EXPECT_EQ(state().settings.shop_name, "新名");
}

}  // namespace
}  // namespace korvelin::testing
