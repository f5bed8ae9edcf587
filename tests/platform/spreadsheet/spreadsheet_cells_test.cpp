// Cell texts as every reader of the program sees them, cell references, and the size limits of
// spreadsheet files.

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include "platform/spreadsheet/spreadsheet_book.h"
#include "platform/spreadsheet/spreadsheet_file.h"
#include "support/comma_decimal_locale.h"
#include "support/soil_spreadsheet.h"

namespace korvelin::testing {
namespace {

// The expected texts are fixed: numbers get at most 15 significant digits, so 123456789012345 (15
// digits) stays whole, 1234567890123456 rounds to 1.23456789012346E+15, and 0.1 + 0.2 prints as
// 0.3. Values below 0.0001 switch to exponent form, so 0.0001 stays while 0.00001 becomes 1E-05.
// Whole numbers lose ".0", and a date at midnight shows only the day.
TEST(SpreadsheetCellText, ValuesReadAsTheShopExpects) {
    CommaDecimalLocale comma;  // the decimal point stays "." whatever the locale
    const std::pair<QVariant, const char*> cases[] = {
        {QVariant(), ""},
        {QVariant(QStringLiteral("013800000000")), "013800000000"},
        {QVariant(85.5), "85.5"},
        {QVariant(110.0), "110"},
        {QVariant(-0.25), "-0.25"},
        {QVariant(110101199003071234.0), "1.10101199003071E+17"},
        {QVariant(123456789012345.0), "123456789012345"},
        {QVariant(1234567890123456.0), "1.23456789012346E+15"},
        {QVariant(0.0001), "0.0001"},
        {QVariant(0.00001), "1E-05"},
        {QVariant(0.1 + 0.2), "0.3"},
        {QVariant(true), "TRUE"},
        {QVariant(false), "FALSE"},
        {QVariant(QDateTime(QDate(2024, 3, 7), QTime(0, 0))), "2024年3月7日"},
        {QVariant(QDateTime(QDate(2024, 3, 7), QTime(13, 45, 30))), "2024年3月7日13时45分30秒"},
        {QVariant(QDateTime(QDate(2024, 3, 7), QTime(13, 0))), "2024年3月7日13时"},
    };
    // SCOPED_TRACE labels each failure with the expected text, so a failing case can be found in
    // the output.
    for (const auto& [value, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(cell_value_text(value), QString::fromUtf8(text));
    }
    // The day fraction .5729166667 is 825 minutes, 13:45. The expected text has no seconds part,
    // so the stray fraction of a second must not show up as 0秒.
    EXPECT_EQ(cell_value_text(serial_to_date_time(45358.5729166667)), "2024年3月7日13时45分");
}

// CellRect fields are zero-based, so "$B$3" is row 2, column 1. A reversed range such as "H20:A1"
// comes back ordered as rows 0–19, columns 0–7. A whole-column or whole-row reference spans up to
// the sheet limits. Lowercase letters are accepted, and the last valid cell is XFD1048576. A lone
// row number, a column past XFD, row 0, three parts, an empty string or a lone column letter are
// all refused.
TEST(SpreadsheetCellReference, AddressesAndWholeRowsOrColumns) {
    struct Case {
        const char* text;
        bool ok;
        CellRect rect;
    };
    const Case cases[] = {
        {"A1", true, {0, 0, 0, 0}},          {"$B$3", true, {2, 1, 2, 1}},
        {"H20:A1", true, {0, 0, 19, 7}},     {"C:D", true, {0, 2, kSheetRowLimit - 1, 3}},
        {"3:5", true, {2, 0, 4, kSheetColumnLimit - 1}},
        {"xfd1048576", true, {kSheetRowLimit - 1, kSheetColumnLimit - 1, kSheetRowLimit - 1, kSheetColumnLimit - 1}},
        {"3", false, {}},                    {"XFE1", false, {}},   {"A0", false, {}},
        {"A1:B2:C3", false, {}},             {"", false, {}},       {"A", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CellRect rect;
        EXPECT_EQ(parse_cell_reference(QString::fromUtf8(c.text), rect), c.ok);
        // The rectangle is compared only when parsing succeeds. On failure its content is not
        // checked.
        if (!c.ok) continue;
        EXPECT_EQ(rect.first_row, c.rect.first_row);
        EXPECT_EQ(rect.first_column, c.rect.first_column);
        EXPECT_EQ(rect.last_row, c.rect.last_row);
        EXPECT_EQ(rect.last_column, c.rect.last_column);
    }
}

// Each of the three files must break a different limit and still get a refusal with a reason.
TEST(SpreadsheetFileLimits, OversizedFilesAreRefusedWithAReason) {
    QTemporaryDir dir;
    // More rows than any shop's list: refused, not read.
    const QString tall = dir.filePath("tall.xlsx");
    {
        // In constant-memory mode libxlsxwriter writes each row to disk as it goes, so the
        // workbook never holds all the rows in memory.
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        lxw_workbook* wb = workbook_new_opt(QFile::encodeName(tall).constData(), &options);
        lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
        // Rows 0 through 100000 inclusive make 100001 rows.
        for (lxw_row_t r = 0; r <= 100000; ++r) worksheet_write_number(ws, r, 0, 1, nullptr);
        ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
    }
    // A package whose parts claim to unpack to 600 MB.
    QFile fixture(spreadsheet_fixture("office_style.xlsx"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    QByteArray bomb = fixture.readAll();
    // This finds the first central directory record. Offset 24 in that record is its 4-byte
    // little-endian uncompressed size, which the loop below sets to 629145600 (600 × 1024 × 1024).
    // The local header and the data are left as they were.
    const qsizetype entry = bomb.indexOf(QByteArray("PK\x01\x02", 4));
    ASSERT_GE(entry, 0);
    const quint32 huge = 600u * 1024 * 1024;
    for (int i = 0; i < 4; ++i) bomb[entry + 24 + i] = char((huge >> (8 * i)) & 0xff);
    const QString bomb_path = dir.filePath("bomb.xlsx");
    QFile out(bomb_path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bomb);
    out.close();

    // Over 50 MB on disk (a sparse file: nothing is really written).
    const QString large = dir.filePath("large.xlsx");
    QFile big(large);
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    big.write("PK");
    // 51 × 1024 × 1024 = 53477376 bytes. The leading "PK" makes the file start like a zip package,
    // so only its size can be the reason for the refusal.
    ASSERT_TRUE(big.resize(51LL * 1024 * 1024));
    big.close();

    // A refusal must give a non-empty reason and leave no sheets in the book.
    for (const QString& path : {tall, bomb_path, large}) {
        SCOPED_TRACE(path.toStdString());
        SpreadsheetBook book;
        QString error;
        EXPECT_FALSE(read_spreadsheet_file(path, book, error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_TRUE(book.sheets.empty());
    }
}

}  // namespace
}  // namespace korvelin::testing
