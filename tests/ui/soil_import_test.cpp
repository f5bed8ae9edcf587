// The import page: spreadsheets read into the preview, the preview stored in nhzl in one
// transaction with plot keys no other plot has, and broken files refused.

#include <gtest/gtest.h>

#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <set>

#include "app/settings_window.h"
#include "common/excel_automation.h"
#include "platform/spreadsheet/automation.h"
#include "conventions/date_texts.h"
#include "common/program_state.h"
#include "data/database_files.h"
#include "platform/database/database_connection.h"
#include "platform/database/record_set.h"
#include "platform/widgets/window_manager.h"
#include "support/refused_writes.h"
#include "support/scripted_responder.h"
#include "support/soil_spreadsheet.h"
#include "support/temp_program_folder.h"

namespace korvelin::testing {
namespace {

// Fixture for the import page. The date clock is fixed at 2024-03-09 08:00, and the window is
// opened on the import page in SetUp. Opening messages are then dropped, so each test counts only
// its own. TearDown closes the windows and gives set_date_time_clock an empty function before
// freeing the variables.
class SoilImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.ok());
        init_program_variables();
        state().shell.database_file = kSalesDatabaseFile;
        set_date_time_clock([] { return QDateTime(QDate(2024, 3, 9), QTime(8, 0)); });
        window = open_settings_window(nullptr, SettingsWindow::import_page);
        dialogs.clear_records();
    }
    void TearDown() override {
        WindowManager::instance().close_all_windows_now();
        set_date_time_clock({});
        free_program_variables();
    }
    // The file answer is queued before 按钮3 is clicked, so the chooser opened by the click gets it.
    // An empty path plays a cancelled choice.
    void choose(const QString& path) {
        dialogs.answer_file(path);
        QTest::mouseClick(window->control<QPushButton>("按钮3"), Qt::LeftButton);
    }
    void import() { QTest::mouseClick(window->control<QPushButton>("按钮4"), Qt::LeftButton); }
    QTreeWidget* preview() { return window->control<QTreeWidget>("超级列表框_显示"); }
    // Reads the eight columns of preview row i. i must be below topLevelItemCount, because
    // topLevelItem returns null otherwise.
    QStringList preview_row(int i) {
        QStringList texts;
        for (int c = 0; c < 8; ++c) texts << preview()->topLevelItem(i)->text(c);
        return texts;
    }
    struct Plot {
        QString date, name, id_card, place, n, p, k, key;
    };
    // Returns the nhzl rows that have a datetime, in ID order. Any connection or query failure
    // gives an empty list.
    std::vector<Plot> imported() {
        std::vector<Plot> plots;
        DatabaseConnection conn;
        RecordSet rs;
        if (!conn.connect(folder.sales_database(), kDatabasePassword) || !rs.attach(conn) ||
            !rs.open(QStringLiteral("select * from nhzl where datetime is not null order by ID")))
            return plots;
        for (; !rs.at_end(); rs.move_next())
            plots.push_back({rs.field("datetime"), rs.field("xingming"), rs.field("sfz"), rs.field("dizhi"),
                             rs.field("jianjiedan"), rs.field("suxiaoling"), rs.field("suxiaojia"),
                             rs.field("dikuaibiaoming")});
        return plots;
    }

    TempProgramFolder folder;
    ScriptedResponder dialogs;
    QTemporaryDir dir;
    SettingsWindow* window = nullptr;
};

TEST_F(SoilImportTest, ChosenFileFillsThePreviewAndImportTwiceStoresDistinctKeys) {
    const QString path = dir.filePath("土壤.xlsx");
    // Writes three data rows. Preview row 1 is the second one, numbered "2".
    ASSERT_TRUE(write_soil_xlsx(path, 3));
    choose(path);
    EXPECT_EQ(window->control<QLineEdit>("编辑框_excel文件")->text(), path);
    ASSERT_EQ(preview()->topLevelItemCount(), 3);
    EXPECT_EQ(preview_row(1), (QStringList{"2", "2024年3月7日", "农户2", "11010119900307123X", "地块2", "85.5", "20", "110"}));
    EXPECT_TRUE(dialogs.messages().empty());

    import();
    EXPECT_EQ(dialogs.last_text(), "已经成功导入3条资料");
    import();
    // A second import of the same preview is accepted and stores the rows again.
    EXPECT_EQ(dialogs.last_text(), "已经成功导入3条资料");
    const auto plots = imported();
    ASSERT_EQ(plots.size(), 6u);
    EXPECT_EQ(plots[0].date, "2024年3月7日");
    EXPECT_EQ(plots[0].name, "农户1");
    EXPECT_EQ(plots[0].id_card, "11010119900307123X");
    EXPECT_EQ(plots[0].place, "地块1");
    EXPECT_EQ(plots[0].n, "85.5");
    std::set<QString> keys;
    for (const Plot& p : plots) keys.insert(p.key);
    // Six rows have six keys, so no key is reused across the two imports. The first two rows get
    // consecutive keys.
    EXPECT_EQ(keys.size(), 6u);
    EXPECT_EQ(plots[0].key.toLongLong() + 1, plots[1].key.toLongLong());
    EXPECT_EQ(preview()->topLevelItemCount(), 3);  // the preview stays for another import
    EXPECT_TRUE(window->control<QPushButton>("按钮1")->isEnabled());
    EXPECT_FALSE(window->control<QGroupBox>("分组框_数据处理")->isVisible());
}

TEST_F(SoilImportTest, TwoFilesAppendAndClearEmpties) {
    const QString first = dir.filePath("a.xlsx"), second = dir.filePath("b.xlsx");
    ASSERT_TRUE(write_soil_xlsx(first, 2));
    ASSERT_TRUE(write_soil_xlsx(second, 1, XlsxMode::constant_memory));
    choose(first);
    // A second choice appends to the preview instead of replacing it. That gives 2 + 1 rows, and
    // the third row is the first row of the second file.
    choose(second);
    ASSERT_EQ(preview()->topLevelItemCount(), 3);
    EXPECT_EQ(preview_row(2)[2], "农户1");
    dialogs.answer_file("");  // cancelled: nothing changes
    QTest::mouseClick(window->control<QPushButton>("按钮3"), Qt::LeftButton);
    EXPECT_EQ(preview()->topLevelItemCount(), 3);
    // 按钮1 empties the preview. An import after that stores nothing and says so.
    QTest::mouseClick(window->control<QPushButton>("按钮1"), Qt::LeftButton);
    EXPECT_EQ(preview()->topLevelItemCount(), 0);
    import();
    EXPECT_EQ(dialogs.last_text(), "没有数据导入！");
    EXPECT_TRUE(imported().empty());
}

TEST_F(SoilImportTest, UsedRangeAwayFromA1AndOnlyAHeadingRow) {
    choose(spreadsheet_fixture("office_style.xlsx"));  // heading in row 3 from column B
    ASSERT_EQ(preview()->topLevelItemCount(), 2);
    // Cells come out as the sheet shows them: a boolean as "TRUE", a date as 2024年3月7日, a small
    // number as "1.5E-05", with outer spaces kept.
    EXPECT_EQ(preview_row(0), (QStringList{"7", "TRUE", "AB", "14", "", "2024年3月7日", "1.5E-05", ""}));
    EXPECT_EQ(preview_row(1)[0], " 空格 ");

    const QString heading_only = dir.filePath("h.xlsx");
    // A file with only the heading appends no rows, so the count stays at the two rows already
    // shown.
    ASSERT_TRUE(write_soil_xlsx(heading_only, 0));
    choose(heading_only);
    EXPECT_EQ(preview()->topLevelItemCount(), 2);
}

TEST_F(SoilImportTest, BlankRowInsideTheRangeIsStoredWithEmptyFields) {
    ExcelAutomation writer;
    ASSERT_TRUE(writer.start_excel());
    writer.new_workbook();
    // Cells A1, C2 and C4 make a used range of rows 1 to 4. Row 1 is the heading, which leaves
    // three data rows, the middle one blank.
    writer.write_cell("A1", "序号");
    writer.write_cell("C2", "张三");
    writer.write_cell("C4", "李四");
    const QString path = dir.filePath("空行.xlsx");
    writer.save_workbook_as(path);
    // An empty last_error means the automation calls above succeeded.
    ASSERT_EQ(automation::last_error(), "");
    choose(path);
    ASSERT_EQ(preview()->topLevelItemCount(), 3);
    // The blank row is kept as eight empty cells, not skipped. After import it is a stored row
    // with an empty name that still gets a key.
    EXPECT_EQ(preview_row(1), QStringList(8, QString()));
    import();
    EXPECT_EQ(dialogs.last_text(), "已经成功导入3条资料");
    const auto plots = imported();
    ASSERT_EQ(plots.size(), 3u);
    EXPECT_EQ(plots[1].name, "");
    EXPECT_FALSE(plots[1].key.isEmpty());
}

TEST_F(SoilImportTest, BrokenFileIsRefusedWithAMessage) {
    const QString path = dir.filePath("坏.xlsx");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file has an .xlsx name but not a workbook's content.
    f.write("PK\x03\x04 not really a spreadsheet");
    f.close();
    choose(path);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_TRUE(dialogs.last_text().startsWith("无法读取该文件：")) << dialogs.last_text().toStdString();
    EXPECT_EQ(preview()->topLevelItemCount(), 0);
    // After the refusal, the choose button is enabled again for another try.
    EXPECT_TRUE(window->control<QPushButton>("按钮3")->isEnabled());
}

TEST_F(SoilImportTest, OneRefusedRowStoresNothingAndNamesTheRow) {
    const QString path = dir.filePath("土壤.xlsx");
    ASSERT_TRUE(write_soil_xlsx(path, 3));
    choose(path);
    // The refusal is set up after the preview is loaded, so only the import meets it. The insert
    // of the second row, 农户2's, is refused.
    RefusedWrites refuse(folder.sales_database(), "nhzl", RefusedWrites::kInsert, "NEW.xingming = '农户2'");
    ASSERT_TRUE(refuse.ok());
    import();
    // One refused row rolls back the whole import. The message names the row by its position and
    // its farmer.
    EXPECT_TRUE(dialogs.last_text().startsWith("导入失败，没有导入任何资料：第2行（农户2）"))
        << dialogs.last_text().toStdString();
    EXPECT_TRUE(imported().empty());
    EXPECT_FALSE(window->busy());
}

// Why an import stored nothing is told in Chinese, also when the reason is the database's.
TEST_F(SoilImportTest, ADatabaseThatCannotBeWrittenIsToldInChinese) {
    const QString path = dir.filePath("土壤.xlsx");
    ASSERT_TRUE(write_soil_xlsx(path, 3));
    // Matches any ASCII letter, so the messages below must contain none.
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    {
        SCOPED_TRACE("held by another program");
        choose(path);
        // A second connection holds an exclusive transaction, so the import cannot write. This
        // connection lives only inside this block.
        DatabaseConnection holder;
        ASSERT_TRUE(holder.connect(folder.sales_database(), kDatabasePassword));
        ASSERT_TRUE(holder.execute(QStringLiteral("begin exclusive")));
        import();
        EXPECT_EQ(dialogs.last_text(), "导入失败，没有导入任何资料：数据库正被其他程序使用");
        EXPECT_FALSE(dialogs.last_text().contains(latin));
    }
    EXPECT_TRUE(imported().empty());
    {
        SCOPED_TRACE("no connection: the database was missing when the window opened");
        // The window is closed and the database moved aside. The window reopened below then has no
        // connection and reports that on opening.
        WindowManager::instance().close_all_windows_now();
        ASSERT_TRUE(QFile::rename(folder.sales_database(), folder.sales_database() + ".moved"));
        window = open_settings_window(nullptr, SettingsWindow::import_page);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(dialogs.last_text(), "连接access数据库失败，请认真检查！");
        choose(path);
        import();
        // Choosing a file still works without a database; only the import reports the missing
        // connection.
        EXPECT_EQ(dialogs.last_text(), "导入失败，没有导入任何资料：数据库没有连接");
        EXPECT_FALSE(dialogs.last_text().contains(latin));
    }
}

}  // namespace
}  // namespace korvelin::testing
