// The .xlsx writer behind the exports, checked by reading the files back, and the automation
// model's SaveAs that writes through it.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "platform/spreadsheet/automation.h"
#include "platform/spreadsheet/spreadsheet_writer.h"
#include "support/xlsx_contents.h"
#include "support/xls_fixture_writer.h"

namespace korvelin::testing {
namespace {

// Each test gets a fresh temporary folder; path() names a file inside it and entries() lists what
// the test left there.
class SpreadsheetWriterTest : public ::testing::Test {
protected:
    // The default name mixes Chinese characters and parentheses, so every save that uses it goes
    // through a non-ASCII path.
    QString path(const QString& name = QStringLiteral("肥料销售记录(2021年12月5日).xlsx")) const {
        return dir_.filePath(name);
    }
    static QByteArray bytes(const QString& file) {
        QFile f(file);
        // A file that cannot be opened gives an empty array, so a missing file never equals
        // non-empty expected content.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Files left in the folder besides the given ones (a temporary file left behind shows here).
    QStringList entries() const {
        // Hidden is included so that a dot-named temporary file would also be listed;
        // NoDotAndDotDot drops the folder's own entries.
        return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    QTemporaryDir dir_;
};

TEST_F(SpreadsheetWriterTest, EveryCellReadsBackAsTextFormattedAsText) {
    SpreadsheetWriter book;
    // Texts a number-guessing writer would change: leading zeros, long digit strings, leading
    // blanks of sale rows, a decimal with trailing zeros, a formula-looking text.
    const QStringList texts{"序号", "0012", "110101199003071234", " 张三", "12.5000", "=A1*2", "合计"};
    for (int i = 0; i < texts.size(); ++i) ASSERT_TRUE(book.set_text(i, 0, texts[i]));
    ASSERT_TRUE(book.set_text_at("O7", QStringLiteral("尾")));
    ASSERT_TRUE(book.save_as(path())) << book.last_error().toStdString();

    const XlsxContents read = read_xlsx(path());
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    // The last cell written is O7, named set_text_at: row 7 gives index 6, and O is column index
    // 14 counting A as 0, so both maxima come from that one cell.
    EXPECT_EQ(read.last_row, 6);
    EXPECT_EQ(read.last_column, 14);
    for (int i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(texts[i].toStdString());
        // The reader looks cells up by lowercase name; row index i is cell name row i + 1.
        const XlsxCell* cell = read.cell(QStringLiteral("a%1").arg(i + 1));
        EXPECT_NE(cell, nullptr);
        if (!cell) continue;
        EXPECT_TRUE(cell->is_text);
        EXPECT_EQ(cell->text, texts[i]);
        // "@" is the text number format, so a spreadsheet program keeps the cell as typed instead
        // of converting it.
        EXPECT_EQ(cell->format, "@");
    }
    EXPECT_EQ(read.text("o7"), QStringLiteral("尾"));
    // Only the saved file is in the folder, so saving left no temporary file behind.
    EXPECT_EQ(entries(), QStringList{QFileInfo(path()).fileName()});
}

TEST_F(SpreadsheetWriterTest, EmptyTextLeavesAnEmptyCellAndLaterTextReplacesEarlier) {
    SpreadsheetWriter book;
    ASSERT_TRUE(book.set_text(0, 0, QStringLiteral("旧")));
    ASSERT_TRUE(book.set_text(0, 0, QStringLiteral("新")));
    ASSERT_TRUE(book.set_text(0, 1, QString()));
    ASSERT_TRUE(book.set_text(0, 2, QStringLiteral("c")));
    ASSERT_TRUE(book.save_as(path()));
    const XlsxContents read = read_xlsx(path());
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.text("a1"), QStringLiteral("新"));
    // An empty text produces no cell at all, not a cell holding an empty string.
    EXPECT_EQ(read.cell("b1"), nullptr);
    EXPECT_EQ(read.text("c1"), "c");
}

TEST_F(SpreadsheetWriterTest, CellNames) {
    struct Case {
        const char* name;
        bool ok;
        int row, column;
    };
    // Column letters count in base 26 from A = 1, minus 1: AA is 26 + 1 - 1 = 26, and XFD is
    // 24·676 + 6·26 + 4 - 1 = 16383. That makes XFD1048576 the last valid cell, and one past it in
    // either direction is refused.
    const Case cases[] = {{"a1", true, 0, 0},     {"O5", true, 4, 14},   {"AA10", true, 9, 26},
                          {"xfd1048576", true, 1048575, 16383},         {"a0", false, 0, 0},
                          {"1a", false, 0, 0},    {"a", false, 0, 0},    {"", false, 0, 0},
                          {"a1b", false, 0, 0},   {"xfe1", false, 0, 0}, {"a1048577", false, 0, 0},
                          {"甲1", false, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Row and column start at -1 and are checked only when parsing succeeds, so a failed parse
        // may leave them at any value.
        int row = -1, column = -1;
        EXPECT_EQ(SpreadsheetWriter::parse_cell_name(QString::fromUtf8(c.name), row, column), c.ok);
        if (c.ok) {
            EXPECT_EQ(row, c.row);
            EXPECT_EQ(column, c.column);
        }
    }
}

TEST_F(SpreadsheetWriterTest, LongestTextFitsOneMoreIsRefusedAndNothingIsSaved) {
    QFile old(path());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("earlier export");
    old.close();

    SpreadsheetWriter book;
    // Exactly kMaxCellTextLength characters are accepted; one more is refused.
    ASSERT_TRUE(book.set_text(0, 0, QString(SpreadsheetWriter::kMaxCellTextLength, QChar(u'肥'))));
    EXPECT_FALSE(book.set_text(1, 0, QString(SpreadsheetWriter::kMaxCellTextLength + 1, QChar(u'x'))));
    EXPECT_FALSE(book.last_error().isEmpty());
    // The refusal stays with the book: save_as still fails although the refused cell was never
    // stored, and the earlier file keeps its bytes.
    EXPECT_FALSE(book.save_as(path()));
    EXPECT_FALSE(book.last_error().isEmpty());
    EXPECT_EQ(bytes(path()), "earlier export");  // the file that was there is untouched

    book.close();  // a fresh start forgets the refused cell
    ASSERT_TRUE(book.set_text(0, 0, QString(SpreadsheetWriter::kMaxCellTextLength, QChar(u'肥'))));
    ASSERT_TRUE(book.save_as(path())) << book.last_error().toStdString();
    const XlsxContents read = read_xlsx(path());
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.text("a1").size(), SpreadsheetWriter::kMaxCellTextLength);
    // After the successful save only that one file is in the folder.
    EXPECT_EQ(entries().size(), 1);
}

TEST_F(SpreadsheetWriterTest, Utf8TextsCountTheirLengthAsSpreadsheetsDo) {
    SpreadsheetWriter book;
    // 𝄞 is two UTF-16 units: 16 383 of them plus one character reach the limit exactly.
    std::string longest;
    // Each of these characters counts as two UTF-16 units: 16383 of them make 32766, and 肥 adds
    // one to reach the limit of 32767. The extra "x" below makes 32768, which is refused.
    for (int i = 0; i < 16383; ++i) longest += "\xF0\x9D\x84\x9E";
    longest += "\xE8\x82\xA5";  // 肥
    ASSERT_TRUE(book.set_text_utf8(0, 0, longest));
    EXPECT_FALSE(book.set_text_utf8(1, 0, longest + "x"));
    book.close();
    ASSERT_TRUE(book.set_text_utf8(0, 0, "\xE5\xB0\xBF\xE7\xB4\xA0"));  // 尿素
    // Empty UTF-8 input behaves like an empty QString and leaves no cell.
    ASSERT_TRUE(book.set_text_utf8(0, 1, ""));
    ASSERT_TRUE(book.save_as(path()));
    const XlsxContents read = read_xlsx(path());
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.text("a1"), QStringLiteral("尿素"));
    EXPECT_EQ(read.cell("b1"), nullptr);
}

TEST_F(SpreadsheetWriterTest, CellsOutsideTheSheetAreRefused) {
    SpreadsheetWriter book;
    EXPECT_FALSE(book.set_text(-1, 0, "x"));
    // kMaxColumns is one past the last column index, so it is the first refused column.
    EXPECT_FALSE(book.set_text(0, SpreadsheetWriter::kMaxColumns, "x"));
    EXPECT_FALSE(book.set_text_at("a0", "x"));
    EXPECT_FALSE(book.save_as(path()));
    // Because every cell was refused, save_as fails without even creating the file.
    EXPECT_FALSE(QFile::exists(path()));
}

TEST_F(SpreadsheetWriterTest, UnwritablePlacesFailWithAReasonAndLeaveNothingBehind) {
    // The targets are a missing folder, the folder itself, an empty path and a file under /proc;
    // each save must fail.
    const QString places[] = {dir_.filePath("没有的文件夹/a.xlsx"), dir_.path(), QString(),
                              QStringLiteral("/proc/肥料.xlsx")};
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    for (const QString& place : places) {
        SCOPED_TRACE(place.toStdString());
        SpreadsheetWriter book;
        const bool written = book.set_text(0, 0, "x");
        EXPECT_TRUE(written);
        if (!written) continue;
        EXPECT_FALSE(book.save_as(place));
        EXPECT_FALSE(book.last_error().isEmpty());
        // The reason is the operator's: Chinese, apart from the names of the places.
        QString reason = book.last_error();
        // The absolute path, its parent and the path as given are all removed from the message, so
        // any Latin letter left over comes from the message's own wording.
        for (const QString& name : {QFileInfo(place).absoluteFilePath(), QFileInfo(place).absolutePath(), place})
            if (!name.isEmpty()) reason.remove(name);
        EXPECT_FALSE(reason.contains(latin)) << book.last_error().toStdString();
    }
    // None of the failed saves left anything in the folder.
    EXPECT_TRUE(entries().isEmpty());
}

TEST_F(SpreadsheetWriterTest, TheSheetKeepsTheNameGivenAndANameNoFileCanHoldIsRefused) {
    {
        SpreadsheetWriter book;
        ASSERT_TRUE(book.set_text(0, 0, "x"));
        ASSERT_TRUE(book.save_as(path()));
        // A book given no sheet name is written with the sheet named "Sheet1".
        EXPECT_EQ(read_xlsx(path()).sheet_names, QStringList{"Sheet1"});
    }
    SpreadsheetWriter book;
    ASSERT_TRUE(book.set_text(0, 0, "x"));
    book.set_sheet_name(QStringLiteral("土壤资料"));
    ASSERT_TRUE(book.save_as(path())) << book.last_error().toStdString();
    EXPECT_EQ(read_xlsx(path()).sheet_names, QStringList{"土壤资料"});
    // The refused names are an empty name, one containing '/', and 32 characters, which is one
    // over the 31 allowed.
    for (const QString& name : {QString(""), QStringLiteral("土壤/资料"), QStringLiteral("土").repeated(32)}) {
        SCOPED_TRACE(name.toStdString());
        book.set_sheet_name(name);
        // These saves target a different file, so the check below shows that the refused saves
        // created nothing.
        EXPECT_FALSE(book.save_as(path("另一个.xlsx")));
        EXPECT_FALSE(book.last_error().isEmpty());
    }
    EXPECT_EQ(entries(), QStringList{QFileInfo(path()).fileName()});
}

// A sheet may bring from the file it was read from a name no .xlsx file can hold; SaveAs says
// so in the automation layer's last error and writes nothing.
TEST_F(SpreadsheetWriterTest, SaveAsRefusesASheetNameNoFileCanHold) {
    const QString names[] = {
        QStringLiteral("土壤/资料"), QStringLiteral("土壤\\资料"), QStringLiteral("[土壤]"),
        QStringLiteral("土壤:2024"), QStringLiteral("土壤*"),       QStringLiteral("土壤?"),
        QStringLiteral("'土壤"),     QStringLiteral("土壤'"),       QStringLiteral("土").repeated(32),
    };
    ObjectRef excel;
    ASSERT_TRUE(automation::create_object(QStringLiteral("Excel.Application"), excel));
    const ObjectRef workbooks = automation::get_object(excel, QStringLiteral("Workbooks"));
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        XlsWorkbook book;
        // The fixture is a minimal workbook: one XF record in the globals and one sheet carrying
        // the tested name, with a label in A1.
        book.globals = xls::xf(0);
        book.sheets.push_back({name, xls::label(0, 0, 0, QStringLiteral("身份证"))});
        const QString source = path(QStringLiteral("来源.xls"));
        const bool written = write_bytes(source, xls_compound_file(xls_workbook_stream(book)).bytes);
        EXPECT_TRUE(written);
        if (!written) continue;
        const ObjectRef opened = automation::call_object(workbooks, QStringLiteral("Open"), {source});
        EXPECT_EQ(automation::last_error().toStdString(), "");
        // When Open fails, there is no workbook to save, so the iteration is skipped.
        if (!automation::last_error().isEmpty()) continue;
        // The source is removed before SaveAs, so the empty folder checked below proves that
        // SaveAs wrote nothing.
        EXPECT_TRUE(QFile::remove(source));
        automation::call(opened, QStringLiteral("SaveAs"), {path(QStringLiteral("导出.xlsx"))});
        EXPECT_EQ(automation::last_error().toStdString(),
                  QStringLiteral("工作表名称“%1”无效：须为1到31个字符，不能含有 []:*?/\\").arg(name).toStdString());
        EXPECT_EQ(entries(), QStringList{});
        // Each book is closed so that the next name is tested on a freshly opened workbook.
        automation::call(opened, QStringLiteral("Close"));
    }
}

TEST_F(SpreadsheetWriterTest, SavingReplacesAnEarlierFileWhole) {
    {
        SpreadsheetWriter book;
        for (int r = 0; r < 50; ++r) ASSERT_TRUE(book.set_text(r, 0, QStringLiteral("旧%1").arg(r)));
        ASSERT_TRUE(book.save_as(path()));
    }
    SpreadsheetWriter book;
    ASSERT_TRUE(book.set_text(0, 0, QStringLiteral("新")));
    ASSERT_TRUE(book.save_as(path()));
    const XlsxContents read = read_xlsx(path());
    ASSERT_TRUE(read.ok);
    // The old file had 50 rows; a last row of 0 shows the new save replaced the file whole instead
    // of merging into it.
    EXPECT_EQ(read.last_row, 0);
    EXPECT_EQ(read.text("a1"), QStringLiteral("新"));
    // The replacement file stays readable and writable by its owner.
    EXPECT_TRUE(QFileInfo(path()).permission(QFile::ReadOwner | QFile::WriteOwner));
    EXPECT_EQ(entries().size(), 1);
}

}  // namespace
}  // namespace korvelin::testing
