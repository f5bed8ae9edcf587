// The automation class's other methods on the in-process spreadsheet model: members reached by
// name whatever their case, stated failures for what needs a visible spreadsheet program, and
// the sheet, cell and format methods doing what they report.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include "common/excel_automation.h"
#include "platform/spreadsheet/automation.h"
#include "support/xlsx_contents.h"

namespace korvelin::testing {
namespace {

class ExcelAutomationMethodsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The ASSERT in SetUp stops the test before any check runs on a program that failed to
        // start.
        ASSERT_TRUE(excel.start_excel());
        excel.new_workbook();
        ASSERT_TRUE(automation::last_error().isEmpty());
    }
    // Wraps the out-parameter of list_sheet_names so that a whole sheet order can be compared in
    // one expression.
    QStringList sheet_names() {
        QStringList names;
        excel.list_sheet_names(names);
        return names;
    }
    ExcelAutomation excel;
};

// The lower-case address "b2", the member names "RANGE" and "vALUE", and the absolute address
// "$B$2" all reach the one cell written here.
TEST_F(ExcelAutomationMethodsTest, MembersAreFoundWhateverTheirCase) {
    ObjectRef app = excel.get_application();
    excel.write_cell("b2", "麦地");
    // get_object on the application with the argument "B2" gives the range, and get_text reads its
    // value through the mixed-case member name.
    EXPECT_EQ(automation::get_text(automation::get_object(app, "RANGE", {"B2"}), "vALUE"), "麦地");
    EXPECT_EQ(excel.read_cell("$B$2"), "麦地");
}

TEST_F(ExcelAutomationMethodsTest, UnknownMembersFailWithAStatedError) {
    ObjectRef app = excel.get_application();
    // An unknown member gives an invalid result, and the error names the member that was asked
    // for.
    EXPECT_FALSE(automation::get(app, "NoSuchThing").isValid());
    EXPECT_TRUE(automation::last_error().contains("NoSuchThing"));
    // A chain goes on through the empty result and fails the same way.
    EXPECT_EQ(automation::get_text(automation::get_object(app, "NoSuchThing"), "Value"), "");
    EXPECT_FALSE(automation::last_error().isEmpty());
}

TEST_F(ExcelAutomationMethodsTest, WhatNeedsAVisibleProgramFailsWithItsReason) {
    // Hiding is accepted because the in-process model is never shown; asking for it to be shown is
    // refused and leaves a reason.
    EXPECT_TRUE(excel.set_visible(false));
    EXPECT_FALSE(excel.set_visible(true));
    EXPECT_FALSE(automation::last_error().isEmpty());
    EXPECT_FALSE(excel.get_visible());
    EXPECT_FALSE(excel.run_macro("宏1"));
    EXPECT_FALSE(excel.export_as_pdf("/tmp/x.pdf"));
    // print_sheet, set_page_margins, copy_range and show_save_as_dialog return nothing, so their
    // failure is read from last_error() after each call.
    excel.print_sheet("Sheet1");
    EXPECT_FALSE(automation::last_error().isEmpty());
    excel.set_page_margins(1, 1, 1, 1, 9);
    EXPECT_FALSE(automation::last_error().isEmpty());
    excel.copy_range("A1");
    EXPECT_FALSE(automation::last_error().isEmpty());
    excel.show_save_as_dialog();
    EXPECT_FALSE(automation::last_error().isEmpty());
    // The list starts with "old" to show that a failed list_file_tables still empties it and
    // returns 0.
    QStringList tables{"old"};
    EXPECT_EQ(excel.list_file_tables("/tmp/x.xls", tables), 0);
    EXPECT_TRUE(tables.isEmpty());
    EXPECT_FALSE(automation::last_error().isEmpty());
}

// Flags that the model only stores are read back as they were set.
TEST_F(ExcelAutomationMethodsTest, StoredFlagsReadBack) {
    EXPECT_TRUE(excel.set_screen_updating(false));
    EXPECT_FALSE(excel.get_screen_updating());
    EXPECT_TRUE(excel.set_status_bar("正在导入"));
    EXPECT_EQ(excel.get_status_bar(), "正在导入");
    EXPECT_TRUE(excel.set_display_alerts(false));
    EXPECT_TRUE(excel.set_display_status_bar(false));
    EXPECT_TRUE(excel.set_cut_copy_mode(false));
    // Cut-copy mode can only be switched off; switching it on is refused.
    EXPECT_FALSE(excel.set_cut_copy_mode(true));
    // The description is built from lines joined with CRLF, and exactly eight such breaks are
    // expected.
    EXPECT_EQ(excel.describe_excel().count("\r\n"), 8);
}

TEST_F(ExcelAutomationMethodsTest, SheetsAreAddedRenamedCopiedMovedAndDeleted) {
    ASSERT_EQ(sheet_names(), QStringList{"Sheet1"});
    // After this call the order is Sheet2, Sheet1, because the new sheet goes in front of the
    // active one.
    ASSERT_NE(excel.add_sheet(), nullptr);  // before the active sheet, and active
    EXPECT_EQ(sheet_names(), (QStringList{"Sheet2", "Sheet1"}));
    EXPECT_TRUE(excel.rename_sheet(std::nullopt, QString("Sheet2"), "土壤"));
    EXPECT_FALSE(excel.rename_sheet(2, std::nullopt, "土壤"));  // names are unique
    // Position 0, not before: the copy goes after the last sheet and takes the new name.
    EXPECT_TRUE(excel.copy_sheet("土壤", 0, false, QString("副本")));
    EXPECT_EQ(sheet_names(), (QStringList{"土壤", "Sheet1", "副本"}));
    // Target position 0 moves the sheet to the end, so "土壤" goes from first to last: Sheet1, 副本,
    // 土壤.
    EXPECT_TRUE(excel.move_sheet(QString("土壤"), std::nullopt, 0));
    EXPECT_EQ(sheet_names(), (QStringList{"Sheet1", "副本", "土壤"}));
    EXPECT_EQ(excel.activate_sheet(QString("副本")), "副本");
    QString name;
    // get_active_sheet returns the sheet's 1-based position, and 副本 is second, and it fills in the
    // name through the out-parameter.
    EXPECT_EQ(excel.get_active_sheet(name), 2);
    EXPECT_EQ(name, "副本");
    EXPECT_TRUE(excel.delete_sheet(QString("副本")));
    // Deleting a name that does not exist fails and leaves the sheet list as it was.
    EXPECT_FALSE(excel.delete_sheet(QString("没有")));
    EXPECT_EQ(sheet_names(), (QStringList{"Sheet1", "土壤"}));
    QStringList list{"x"};
    excel.clear_sheet_list(list);
    EXPECT_TRUE(list.isEmpty());
}

// A copy is named "<name> (2)", "<name> (3)" ...; a name too long for that is cut before the
// number, since a sheet name holds at most 31 characters.
TEST_F(ExcelAutomationMethodsTest, CopiesOfLongSheetNamesAreCutToFit) {
    // The lengths run from 27 to 31. With 30, the name plus " (2)" would be 34 characters, so the
    // stem is cut to 27 and the copy is 27 + 4 = 31. With 27 the stem is already 27 and nothing is
    // cut.
    for (int length : {27, 28, 29, 30, 31}) {
        SCOPED_TRACE(length);
        // The lambda lets an ASSERT end only this length's round. A new book each time makes the
        // renamed sheet the only one.
        [&] {
            ExcelAutomation book;
            ASSERT_TRUE(book.start_excel());
            book.new_workbook();
            const QString name = QStringLiteral("土").repeated(length);
            const QString stem = QStringLiteral("土").repeated(std::min(length, 27));
            ASSERT_TRUE(book.rename_sheet(1, std::nullopt, name));
            // Both copies are made from the original name, so the second copy takes the next free
            // number, "(3)".
            EXPECT_TRUE(book.copy_sheet(name, 0, false));
            EXPECT_TRUE(book.copy_sheet(name, 0, false));
            QStringList names;
            book.list_sheet_names(names);
            EXPECT_EQ(names, (QStringList{name, stem + " (2)", stem + " (3)"}));
        }();
    }
}

TEST_F(ExcelAutomationMethodsTest, CellsFormulasAndUsedRange) {
    excel.write_cell("C3", "1");
    // Arguments are sheet 1, row 5, column 4, which is cell D5. The used range then spans C3 to
    // E5: rows 3 to 5 and columns 3 to 5, giving 3 by 3 with its origin at (3, 3).
    EXPECT_TRUE(excel.write_sheet_cell(1, 5, 4, "尾"));
    excel.write_formula("E5", "=C3*2");
    EXPECT_EQ(excel.read_formula("E5"), "=C3*2");
    EXPECT_EQ(excel.read_cell("E5"), "");  // no calculation, no stored result
    EXPECT_EQ(excel.read_sheet_cell(1, 5, 4).toString(), "尾");
    int rows = 0, columns = 0, first_row = 0, first_column = 0;
    // Both range queries return error text, and an empty string means success; the sizes come back
    // through the references.
    EXPECT_EQ(excel.get_used_range_size(rows, columns), "");
    EXPECT_EQ(excel.get_used_range_origin(first_row, first_column), "");
    EXPECT_EQ(std::make_pair(rows, columns), std::make_pair(3, 3));
    EXPECT_EQ(std::make_pair(first_row, first_column), std::make_pair(3, 3));
    // Deleting column C moves D5 to C5. Inserting row 1 then moves it to C6, and deleting two rows
    // through A1 and A2 brings it back to C4.
    excel.delete_entire_column("C1");
    EXPECT_EQ(excel.read_cell("C5"), "尾");
    excel.insert_rows("1:1");
    EXPECT_EQ(excel.read_cell("C6"), "尾");
    excel.delete_first_sheet_rows("A1", "A2");
    EXPECT_EQ(excel.read_cell("C4"), "尾");
}

TEST_F(ExcelAutomationMethodsTest, SelectionAndActiveCell) {
    int first = 0;
    // For B2:D7, true asks for rows: 6 rows (2 to 7) starting at row 2. false asks for columns: 3
    // columns (B to D) starting at column 2.
    EXPECT_EQ(excel.get_selection_extent("B2:D7", true, first), 6);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(excel.get_selection_extent("B2:D7", false, first), 3);
    EXPECT_EQ(first, 2);
    int row = 0, column = 0;
    excel.select_cells("C4");
    excel.get_active_cell(row, column);
    // C4 is row 4, column 3, and both are counted from 1.
    EXPECT_EQ(std::make_pair(row, column), std::make_pair(4, 3));
    EXPECT_FALSE(excel.has_no_active_cell());
    EXPECT_TRUE(excel.can_edit_active_cell());
    // Once the sheet is protected, the same active cell is reported as not editable.
    EXPECT_TRUE(excel.protect_sheet("口令"));
    EXPECT_FALSE(excel.can_edit_active_cell());
}

TEST_F(ExcelAutomationMethodsTest, FormatsAndHiddenParts) {
    // Hiding values stores the format ";;;", and B2 inside A1:B2 shows that the whole range got
    // it. Text that is not a range is refused.
    EXPECT_TRUE(excel.hide_values("A1:B2", true));
    ObjectRef app = excel.get_application();
    EXPECT_EQ(automation::get_text(automation::get_object(app, "Range", {"B2"}), "NumberFormatLocal"), ";;;");
    EXPECT_FALSE(excel.hide_values("不是区域", true));
    // Only the name and the bold flag are checked. The size 14 and the fourth argument are left
    // unchecked.
    excel.set_font("A1", QString("黑体"), 14.0f, std::nullopt, true);
    ObjectRef font = automation::get_object(automation::get_object(app, "Range", {"A1"}), "Font");
    EXPECT_EQ(automation::get_text(font, "Name"), "黑体");
    EXPECT_TRUE(automation::get_bool(font, "Bold"));
    EXPECT_TRUE(excel.set_interior_color("A1", 6));
    excel.set_alignment("A1", 2, 9);  // 9 is no choice: the vertical alignment stays
    // The horizontal choice 2 reads back as -4108. The vertical alignment keeps -4107, which it
    // had before the call.
    EXPECT_EQ(automation::get_number(automation::get_object(app, "Range", {"A1"}), "HorizontalAlignment"), -4108);
    EXPECT_EQ(automation::get_number(automation::get_object(app, "Range", {"A1"}), "VerticalAlignment"), -4107);
    // Row 4 lies inside 3:5. For the columns, C:D hides column 3 but leaves column 5 (E) visible,
    // so the bounds are checked on both sides.
    excel.set_hidden("3:5", true);
    EXPECT_TRUE(automation::get_bool(automation::get_object(app, "Rows", {4}), "Hidden"));
    excel.set_hidden("C:D", true);
    EXPECT_TRUE(automation::get_bool(automation::get_object(app, "Columns", {3}), "Hidden"));
    EXPECT_FALSE(automation::get_bool(automation::get_object(app, "Columns", {5}), "Hidden"));
    // B2 lies inside A1:C3, and its border item 7 reads back with line style 1 after the call.
    excel.set_borders("A1", "C3", 2, 255);
    ObjectRef left = automation::get_object(
        automation::get_object(automation::get_object(app, "Range", {"B2"}), "Borders"), "Item", {7});
    EXPECT_EQ(automation::get_number(left, "LineStyle"), 1);
}

// The model has no page setup: every header written is refused with a reason, so a position
// that writes nothing is the one that leaves no failure behind.
TEST_F(ExcelAutomationMethodsTest, PageHeaderOnlyAtTheThreePositions) {
    // Positions outside 0 to 2 write nothing, so no error appears. The lambda keeps a failed
    // ASSERT inside one position's round.
    for (int position : {-1, 3}) {
        SCOPED_TRACE(position);
        [&] {
            // Also checks that the header text never lands in cell A1.
            ASSERT_EQ(excel.read_cell("A1"), "");
            ASSERT_EQ(automation::last_error(), "");
            excel.set_page_header(QString("页眉"), position);
            EXPECT_EQ(automation::last_error(), "");  // no such position: nothing is written
        }();
    }
    for (int position : {0, 1, 2}) {
        SCOPED_TRACE(position);
        [&] {
            ASSERT_EQ(excel.read_cell("A1"), "");
            excel.set_page_header(QString("页眉"), position);
            EXPECT_FALSE(automation::last_error().isEmpty());
        }();
    }
}

TEST_F(ExcelAutomationMethodsTest, SavedWorkbookReadsBackAndWhatCannotBeSavedIsRefused) {
    QTemporaryDir dir;
    const QString path = dir.filePath("导出.xlsx");
    excel.write_cell("A1", "身份证");
    // The long identifier ending in X is text and must come back with every character.
    excel.write_cell("A2", "11010119900307123X");
    ObjectRef app = excel.get_application();
    // The number is written straight through automation, so it is saved as a number and reads back
    // from the file as "85.5".
    automation::put(automation::get_object(app, "Range", {"B2"}), "Value", 85.5);
    excel.save_workbook_as(path);
    ASSERT_EQ(automation::last_error(), "");
    // The workbook path is the folder the file was saved in, not the file itself.
    EXPECT_EQ(excel.get_workbook_path(), dir.path());
    // A second program opens the saved file, so the values are checked as they are in the file and
    // not as they are in the writer's memory.
    ExcelAutomation reader;
    ASSERT_TRUE(reader.start_excel());
    ASSERT_TRUE(reader.open_workbook(path));
    EXPECT_EQ(reader.read_cell("A2"), "11010119900307123X");
    EXPECT_EQ(reader.read_cell("B2"), "85.5");

    // A formula with no stored result cannot be saved. Clearing C1 makes the same save succeed.
    excel.write_formula("C1", "=B2*2");
    excel.save_workbook();
    EXPECT_FALSE(automation::last_error().isEmpty());
    excel.write_cell("C1", "");
    excel.save_workbook();
    EXPECT_EQ(automation::last_error(), "");
    // A bold font on A1 is a format the saved file cannot keep, so the save is refused again.
    excel.set_font("A1", std::nullopt, std::nullopt, std::nullopt, true);
    excel.save_workbook();
    EXPECT_FALSE(automation::last_error().isEmpty());
    // A name that is not a spreadsheet file type is refused.
    excel.save_workbook_as(dir.filePath("不是表格.txt"));
    EXPECT_FALSE(automation::last_error().isEmpty());
}

TEST_F(ExcelAutomationMethodsTest, SaveAsKeepsTheSheetsOwnName) {
    QTemporaryDir dir;
    const QString path = dir.filePath("土壤.xlsx");
    excel.write_cell("A1", "身份证");
    ASSERT_TRUE(excel.rename_sheet(1, std::nullopt, "土壤资料"));
    excel.save_workbook_as(path);
    ASSERT_EQ(automation::last_error(), "");
    // The file is read back without the automation class, so the sheet name is checked in the
    // written package itself.
    const XlsxContents saved = read_xlsx(path);
    ASSERT_TRUE(saved.ok) << saved.error.toStdString();
    EXPECT_EQ(saved.sheet_names, QStringList{"土壤资料"});
    EXPECT_EQ(saved.text("A1"), "身份证");
}

// What the file cannot hold is refused with its reason, and no file is written.
TEST(ExcelAutomationSaveAs, WhatTheFileCannotKeepIsRefusedAndNothingWritten) {
    // Each case pairs a label with a change that is made after A1 is written. The ASSERTs inside
    // the changes end only the enclosing lambda.
    const std::pair<const char*, std::function<void(ExcelAutomation&)>> cases[] = {
        {"sheet protection", [](ExcelAutomation& e) { ASSERT_TRUE(e.protect_sheet("口令")); }},
        {"an added empty sheet", [](ExcelAutomation& e) { ASSERT_NE(e.add_sheet(), nullptr); }},
        {"a second sheet with content",
         [](ExcelAutomation& e) {
             ASSERT_NE(e.add_sheet(), nullptr);
             e.write_cell("B2", "尿素");
         }},
    };
    // Each case gets its own folder and program, so a file or a sheet left by one case cannot
    // affect the next.
    for (const auto& [what, change] : cases) {
        SCOPED_TRACE(what);
        [&] {
            QTemporaryDir dir;
            const QString path = dir.filePath("导出.xlsx");
            ExcelAutomation excel;
            ASSERT_TRUE(excel.start_excel());
            excel.new_workbook();
            excel.write_cell("A1", "身份证");
            change(excel);
            excel.save_workbook_as(path);
            EXPECT_FALSE(automation::last_error().isEmpty());
            EXPECT_FALSE(QFile::exists(path));
            // The listing includes hidden files, which shows that a refused save leaves no
            // temporary file in the folder either.
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
        }();
    }
}

TEST(ExcelAutomationColumnLetters, AsTheShopCountsThem) {
    // 27 is the first two-letter column and 702 = 26 × 27 is the last, ZZ. Column 0 is expected to
    // give "Z".
    const std::pair<int, const char*> cases[] = {{1, "A"}, {26, "Z"}, {27, "AA"}, {52, "AZ"},
                                                 {702, "ZZ"}, {703, "AAA"}, {0, "Z"}};
    for (const auto& [column, letters] : cases) {
        SCOPED_TRACE(column);
        EXPECT_EQ(ExcelAutomation::column_letters(column), letters);
    }
}

}  // namespace
}  // namespace korvelin::testing
