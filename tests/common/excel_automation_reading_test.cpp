// The spreadsheet automation class reading files written by the common producers: cell texts as
// the import sees them, the active sheet, the used range, and broken files failing cleanly.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <map>

#include "common/excel_automation.h"
#include "platform/spreadsheet/automation.h"
#include "support/soil_spreadsheet.h"

// gtest finds this printer for QString, so a failed comparison shows the text in quotes as UTF-8
// instead of raw bytes.
void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace korvelin::testing {
namespace {

// Holds what open_book records, so a test can check the result of opening and the used-range size
// after the fact.
struct OpenedBook {
    ExcelAutomation excel;
    bool opened = false;
    QString open_error;
    int rows = 0, columns = 0;
    QString range_error;
};

// The error is copied right after open_workbook, before set_visible and get_used_range_size make
// calls that could change last_error(). The range query's error text goes to range_error, and an
// empty one means success.
void open_book(OpenedBook& book, const QString& path) {
    ASSERT_TRUE(book.excel.start_excel());
    book.opened = book.excel.open_workbook(path);
    book.open_error = automation::last_error();
    book.excel.set_visible(false);
    book.range_error = book.excel.get_used_range_size(book.rows, book.columns);
}

class ExcelAutomationReadingTest : public ::testing::Test {
protected:
    // Each test gets its own temporary folder, which is removed with the fixture.
    QTemporaryDir dir;
};

TEST_F(ExcelAutomationReadingTest, LibxlsxwriterFilesReadInBothModes) {
    // Both writer modes must give the same texts. Three data rows and a title row make 4 rows by 8
    // columns, and I2 lies past the last column, so it reads "".
    for (XlsxMode mode : {XlsxMode::shared_strings, XlsxMode::constant_memory}) {
        SCOPED_TRACE(mode == XlsxMode::shared_strings ? "shared strings" : "constant memory");
        // The lambda makes an ASSERT end only this mode's round, and both rounds reuse the same
        // file name.
        [&] {
            const QString path = dir.filePath(QStringLiteral("soil.xlsx"));
            ASSERT_TRUE(write_soil_xlsx(path, 3, mode));
            OpenedBook book;
            open_book(book, path);
            EXPECT_TRUE(book.opened) << book.open_error.toStdString();
            EXPECT_EQ(book.range_error, "");
            EXPECT_EQ(book.rows, 4);
            EXPECT_EQ(book.columns, 8);
            EXPECT_EQ(book.excel.read_cell("A1"), "序号");
            EXPECT_EQ(book.excel.read_cell("A2"), "1");
            EXPECT_EQ(book.excel.read_cell("B2"), "2024年3月7日");
            EXPECT_EQ(book.excel.read_cell("C4"), "农户3");
            EXPECT_EQ(book.excel.read_cell("D3"), "11010119900307123X");
            EXPECT_EQ(book.excel.read_cell("F2"), "85.5");
            EXPECT_EQ(book.excel.read_cell("I2"), "");
            book.excel.quit_excel();
        }();
    }
}

// One fixture file with its expected used-range size, its active sheet's name and the texts of
// chosen cells.
struct FixtureCase {
    const char* file;
    int rows, columns;
    QString active_sheet;
    std::map<QString, QString> cells;
};

TEST_F(ExcelAutomationReadingTest, FilesOfOtherProducersReadCompletely) {
    const FixtureCase cases[] = {
        // Inline strings, absolute relationship targets, activeTab on the second sheet.
        {"openpyxl_inline.xlsx", 3, 10, "土壤",
         {{"D2", "11010119900307123X"}, {"D3", "1.10101199003071E+17"}, {"B2", "2024年3月7日"},
          {"B3", "2024年3月7日13时45分30秒"}, {"C3", "李四"}, {"G3", "18.25"}, {"I2", "TRUE"},
          {"J2", ""}, {"H2", "110"}}},
        // Used range from B3; TRUE(); stored formula results; a formula without one; an error.
        {"office_style.xlsx", 3, 7, "数据",
         {{"B3", "序号"}, {"C3", "客户名称"}, {"C4", "TRUE"}, {"D4", "AB"}, {"E4", "14"}, {"F4", ""},
          {"G4", "2024年3月7日"}, {"H4", "1.5E-05"}, {"B5", " 空格 "}, {"C5", "#DIV/0!"}}},
        // The active table from the view settings; TRUE(); repeated rows and cells.
        {"libreoffice.ods", 4, 7, "土壤",
         {{"A2", "1"}, {"B2", "2024年3月7日"}, {"C2", "张  三"}, {"D2", "11010119900307123X"}, {"E2", "TRUE"},
          {"F2", "1.10101199003071E+17"}, {"G2", "2"}, {"C3", "重复"}, {"C4", "重复"}, {"A3", ""}}},
        // Formula results (a number, a boolean) and the active sheet, read from the workbook stream.
        {"xlwt.xls", 3, 11, "土壤",
         {{"D2", "11010119900307123X"}, {"D3", "1.10101199003071E+17"}, {"B2", "2024年3月7日"},
          {"F2", "85.5"}, {"A3", "2"}, {"J2", "171"}, {"K2", "TRUE"}}},
    };
    for (const FixtureCase& c : cases) {
        SCOPED_TRACE(c.file);
        OpenedBook book;
        // spreadsheet_fixture turns the file name into the path of a stored fixture.
        open_book(book, spreadsheet_fixture(QString::fromUtf8(c.file)));
        EXPECT_TRUE(book.opened) << book.open_error.toStdString();
        EXPECT_EQ(book.range_error, "");
        EXPECT_EQ(book.rows, c.rows);
        EXPECT_EQ(book.columns, c.columns);
        QString name;
        book.excel.get_active_sheet(name);
        EXPECT_EQ(name, c.active_sheet);
        // The address is printed with each mismatch because the map puts the cells out of their
        // listed order.
        for (const auto& [address, text] : c.cells) EXPECT_EQ(book.excel.read_cell(address), text) << address.toStdString();
    }
}

TEST_F(ExcelAutomationReadingTest, BrokenFilesFailCleanly) {
    QFile good(spreadsheet_fixture(QStringLiteral("office_style.xlsx")));
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    const QByteArray xlsx = good.readAll();
    QByteArray random(4096, '\0');
    // A fixed formula fills the block, so every run writes the same bytes.
    for (int i = 0; i < random.size(); ++i) random[i] = char((i * 7919 + 13) % 251);
    // The fixed 8-byte header is put before the same block. The last case appends a further 32
    // bytes to it.
    QByteArray fake_xls = QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + random;
    const std::pair<const char*, QByteArray> cases[] = {
        {"empty", QByteArray()},
        {"random bytes", random},
        {"truncated zip", xlsx.left(xlsx.size() / 2)},
        {"zip without a workbook", xlsx.left(30) + QByteArray(200, 'x')},
        {"compound file that is no workbook", fake_xls},
        {"password-protected package", fake_xls + QByteArray("E\0n\0c\0r\0y\0p\0t\0e\0d\0P\0a\0c\0k\0a\0g\0e\0", 32)},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        [&] {
            // Every case writes to the same name, and Truncate removes the previous case's bytes
            // first.
            const QString path = dir.filePath(QStringLiteral("broken.xlsx"));
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(bytes);
            f.close();
            OpenedBook book;
            open_book(book, path);
            // Every broken file must fail to open, report a range error, leave the size at 0 by 0
            // and read A1 as "".
            EXPECT_FALSE(book.opened);
            EXPECT_FALSE(book.range_error.isEmpty());
            EXPECT_EQ(book.rows, 0);
            EXPECT_EQ(book.columns, 0);
            EXPECT_EQ(book.excel.read_cell("A1"), "");
        }();
    }
}

TEST_F(ExcelAutomationReadingTest, WithoutApplicationEverythingIsEmpty) {
    ExcelAutomation excel;
    // The counts start at 5 to show that a failed range query resets them to 0.
    int rows = 5, columns = 5;
    EXPECT_FALSE(excel.get_used_range_size(rows, columns).isEmpty());
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(columns, 0);
    EXPECT_EQ(excel.read_cell("A1"), "");
    EXPECT_FALSE(excel.open_workbook(spreadsheet_fixture(QStringLiteral("office_style.xlsx"))));
    excel.quit_excel();
    excel.quit_excel();  // a second quit on the empty application fails silently
}

// After a good file is open, a failed open drops it, so no earlier workbook remains.
TEST_F(ExcelAutomationReadingTest, MissingFileLeavesWorkbookEmpty) {
    ExcelAutomation excel;
    ASSERT_TRUE(excel.start_excel());
    ASSERT_TRUE(excel.open_workbook(spreadsheet_fixture(QStringLiteral("office_style.xlsx"))));
    EXPECT_NE(excel.get_workbook(), nullptr);
    EXPECT_FALSE(excel.open_workbook(dir.filePath(QStringLiteral("无此文件.xlsx"))));
    EXPECT_EQ(excel.get_workbook(), nullptr);
}

}  // namespace
}  // namespace korvelin::testing
