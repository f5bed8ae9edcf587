// One budget for reading one spreadsheet file: every kind of work a file can make the reader do is
// charged to an account and never given back, and a file whose charges pass the pools is refused
// the moment they do. The accounts are the program's own figures, the same on every machine, so
// the tests hold the reader to them; memory is measured as well, in a child process.

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>

#include "platform/spreadsheet/read_budget.h"
#include "platform/spreadsheet/spreadsheet_book.h"
#include "platform/spreadsheet/spreadsheet_file.h"
#include "support/child_process.h"
#include "support/crafted_spreadsheets.h"
#include "support/spreadsheet_child_read.h"
#include "support/spreadsheet_package_builders.h"
#include "support/stored_zip.h"
#include "support/xls_fixture_writer.h"

namespace korvelin::testing {
namespace {

// What reading any one file may cost, whatever it holds or claims.
constexpr qint64 kBudgetKib = 256 * 1024;

bool chinese_only(const QString& reason) {
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    return !reason.isEmpty() && !reason.contains(latin);
}

QString write_file(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    return write_bytes(path, bytes) ? path : QString();
}

struct Read {
    bool ok = false;
    QString error;
    QString first_cell;
    size_t sheets = 0;
};

// Reads the bytes as a file of that name on the given budget.
Read read_on(ReadBudget& budget, const QByteArray& bytes, const char* name) {
    QTemporaryDir dir;
    Read r;
    const QString path = write_file(dir, QString::fromUtf8(name), bytes);
    if (path.isEmpty()) {
        r.error = QStringLiteral("(not written)");
        return r;
    }
    SpreadsheetBook book;
    r.ok = read_spreadsheet_file(path, book, r.error, budget);
    r.sheets = book.sheets.size();
    if (r.ok && !book.sheets.empty()) r.first_cell = cell_value_text(book.sheets[0].value(0, 0));
    return r;
}

const QByteArray kOneCell = "<sheetData><row r=\"1\"><c r=\"A1\"><v>7</v></c></row></sheetData>";

TEST(SpreadsheetFileBudget, CraftedFilesAreReadOrRefusedWithinTheBudget) {
    QTemporaryDir dir;
    for (const CraftedSpreadsheet& c : crafted_spreadsheets()) {
        SCOPED_TRACE(c.kind);
        const QByteArray bytes = c.build();
        const QString path = write_file(dir, QString::fromLatin1(c.name), bytes);
        EXPECT_FALSE(path.isEmpty());
        if (path.isEmpty()) continue;
        const ChildSpreadsheetRead read = read_spreadsheet_in_child(path);
        EXPECT_TRUE(read.run.exited) << read.run.ending().toStdString();
        if (!read.run.exited) continue;
        EXPECT_EQ(read.ok, c.reason.isEmpty()) << "first cell: " << read.first_cell.toStdString();
        EXPECT_EQ(read.error.toStdString(), c.reason.toStdString());
        if (!read.ok) {
            EXPECT_TRUE(chinese_only(read.error)) << read.error.toStdString();
        }
        if (resident_memory_is_the_programs()) {
            EXPECT_LT(read.peak_growth_kib, kBudgetKib);
        }
        ::testing::Test::RecordProperty(
            c.name, QStringLiteral("%1 KB, %2 KiB peak, %3 ms, charged %4 MB and %5 ms: %6")
                        .arg(bytes.size() / 1024)
                        .arg(read.peak_growth_kib)
                        .arg(read.cpu_ms)
                        .arg(read.memory_charged / (1024 * 1024))
                        .arg(read.work_charged / (kWorkUnitsPerSecond / 1000))
                        .arg(read.error)
                        .toStdString());
    }
}

// Each kind of work a file can ask for is charged as it is done: a mend that stops charging one
// leaves its account short here, whatever the pools would have allowed.
TEST(SpreadsheetFileBudget, EachKindOfWorkIsChargedToItsAccount) {
    const QByteArray padding_sheet = worksheet_xml(kOneCell + QByteArray(100000, ' '));
    QByteArray long_names, long_targets, tables, spaced_numbers, labels;
    for (int i = 0; i < 10; ++i) {
        long_names += sheet_entry(i, QByteArray(1000, char('a' + i)), "rId1");
        long_targets += worksheet_relationship("r" + QByteArray::number(i), QByteArray(1000, char('a' + i)));
    }
    for (int i = 0; i < 1000; ++i) tables += "<table:table table:name=\"t\"/>";
    QByteArray spaced_texts;
    for (int i = 0; i < 3; ++i) {
        spaced_numbers += "<table:table-cell office:value-type=\"float\" office:value=\"1\"><text:p>1<text:s text:c=\"1000\"/>"
                          "</text:p></table:table-cell>";
        spaced_texts += "<table:table-cell office:value-type=\"string\"><text:p>1<text:s text:c=\"1000\"/>"
                        "</text:p></table:table-cell>";
    }
    // Labels of an older workbook are bytes in its code page: 土壤 in code page 936.
    for (int i = 0; i < 1000; ++i)
        labels += xls::record(0x0204, xls::u16(i) + xls::u16(0) + xls::u16(0) + xls::u16(4) + QByteArray("\xcd\xc1\xc8\xc0", 4));
    XlsWorkbook older;
    older.biff5 = true;
    older.globals = xls::record(0x0042, xls::u16(936)) + xls::xf(0);
    older.sheets.push_back({QStringLiteral("表"), labels});
    struct Case {
        const char* what;
        const char* name;
        QByteArray file;
        ReadAccount account;
        qint64 least, most;
    };
    const Case cases[] = {
        {"a part three sheets name is unpacked three times", "reread.xlsx",
         sheets_naming_one_part(3, padding_sheet), ReadAccount::unpacked_bytes, 3 * padding_sheet.size(), 1 << 30},
        {"a part three sheets name is parsed three times", "reread.xlsx",
         sheets_naming_one_part(3, padding_sheet), ReadAccount::parsed_bytes, 3 * padding_sheet.size(), 1 << 30},
        {"the unpacker's window and state, and the parser's", "reread.xlsx", sheets_naming_one_part(3, padding_sheet),
         ReadAccount::library_memory, 5 * 32 * 1024, 1 << 30},
        {"1 000 tables", "tables.ods", ods_package(tables), ReadAccount::sheets, 1000, 1000},
        {"sheet names of 1 000 characters", "names.xlsx",
         xlsx_package_of(long_names, worksheet_relationship("rId1", "worksheets/sheet1.xml"),
                         {{"xl/worksheets/sheet1.xml", worksheet_xml(kOneCell)}}),
         ReadAccount::names, 10 * 1000, 1 << 30},
        {"relationship targets of 1 000 characters", "targets.xlsx",
         xlsx_package_of(sheet_entry(0, "土壤", "r0"), long_targets, {}), ReadAccount::names, 10 * 1000, 1 << 30},
        {"spaces spelt out in text cells", "spaces.ods",
         ods_package(ods_table("土壤", "<table:table-row>" + spaced_texts + "</table:table-row>")),
         ReadAccount::built_units, 3 * 1001, 1 << 30},
        {"spaces not spelt out in number cells, whose value their tag gives", "spaces.ods",
         ods_package(ods_table("土壤", "<table:table-row>" + spaced_numbers + "</table:table-row>")),
         ReadAccount::built_units, 0, 0},
        {"references, each a token", "references.xlsx",
         xlsx_of_sheet(worksheet_xml("<sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>" +
                                     QByteArray("&lt;").repeated(1000) + "</t></is></c></row></sheetData>")),
         ReadAccount::xml_tokens, 1000, 1 << 30},
        {"a text kept from references in an attribute", "attribute.ods",
         ods_package(ods_table("土壤", "<table:table-row><table:table-cell office:value-type=\"string\" office:string-value=\"" +
                                          QByteArray("&#60;").repeated(1000) + "\"/></table:table-row>")),
         ReadAccount::text_units, 1000, 1 << 30},
        {"an older workbook's labels, through one converter", "older.xls",
         xls_compound_file(xls_workbook_stream(older), QStringLiteral("Book")).bytes, ReadAccount::converters, 1, 1},
        {"an older workbook's labels, each kept", "older.xls",
         xls_compound_file(xls_workbook_stream(older), QStringLiteral("Book")).bytes, ReadAccount::cells, 1000, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReadBudget budget;
        const Read r = read_on(budget, c.file, c.name);
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_GE(budget.spent(c.account), c.least);
        EXPECT_LE(budget.spent(c.account), c.most);
    }
}

// The parser stops at the declaration's name, before its internal subset: nothing of the
// entities is scanned twice or kept, in whichever encoding the part is written.
TEST(SpreadsheetXml, DocumentTypeIsRefusedBeforeAnythingOfItIsKept) {
    const QByteArray sheet = worksheet_xml(kOneCell, entity_declarations("worksheet", 40, 1000000));
    const QString wide = QString::fromUtf8(sheet).replace(QStringLiteral("UTF-8"), QStringLiteral("UTF-16"));
    const QByteArray utf16 =
        QByteArray("\xFF\xFE", 2) + QByteArray(reinterpret_cast<const char*>(wide.utf16()), wide.size() * 2);
    struct Case {
        const char* what;
        QByteArray part;
    };
    const Case cases[] = {{"UTF-8", sheet}, {"UTF-16", utf16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReadBudget budget;
        const Read r = read_on(budget, xlsx_of_sheet(c.part), "doctype.xlsx");
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error.toStdString(), "工作表内容已损坏（含有文档类型声明）");
        // One buffer of the sheet and the small parts before it; the parsers' own state.
        EXPECT_LT(budget.spent(ReadAccount::parsed_bytes), 2 * 64 * 1024);
        EXPECT_LT(budget.spent(ReadAccount::library_memory), 1024 * 1024);
    }
}

TEST(SpreadsheetXml, OnlyUtf8AndUtf16AreRead) {
    const QByteArray body = "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">" + kOneCell +
                            "</worksheet>";
    struct Case {
        const char* encoding;
        bool read;
    };
    const Case cases[] = {{"UTF-8", true},       {"utf-8", true},     {"ISO-8859-1", false}, {"US-ASCII", false},
                          {"UTF-7", false},      {"UTF-32", false},   {"Shift_JIS", false},  {"GB2312", false},
                          {"ISO-2022-JP", false}, {"windows-1252", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.encoding);
        ReadBudget budget;
        const QByteArray part = "<?xml version=\"1.0\" encoding=\"" + QByteArray(c.encoding) + "\"?>" + body;
        const Read r = read_on(budget, xlsx_of_sheet(part), "encoding.xlsx");
        EXPECT_EQ(r.ok, c.read) << r.error.toStdString();
        EXPECT_EQ(r.ok ? r.first_cell.toStdString() : r.error.toStdString(),
                  c.read ? "7" : "文件使用了不支持的文字编码，无法读取");
    }
}

// A part is whole or refused: whatever its directory entry says that its data does not bear out
// would otherwise read as a sheet that looks complete.
TEST(SpreadsheetZipParts, APartIsWholeOrRefused) {
    const QByteArray sheet = worksheet_xml(kOneCell);
    const QByteArray name = "xl/worksheets/sheet1.xml";
    const QByteArray stored = xlsx_package_with_parts(sheet);
    const QByteArray deflated = xlsx_of_sheet(sheet);
    QByteArray changed_cell = stored;
    changed_cell.replace(">7</v>", ">8</v>");
    struct Case {
        const char* what;
        QByteArray file;
        const char* outcome;  // A1, or the reason
    };
    const Case cases[] = {
        {"stored, whole", stored, "7"},
        {"deflated, whole", deflated, "7"},
        {"stored, its data 150 MB short of the declared size", with_declared_size(stored, name, quint32(sheet.size() + 150000000)),
         "文件已损坏：压缩内容无法读取"},
        {"deflated, its data ending before the declared size", with_declared_size(deflated, name, quint32(sheet.size() + 1)),
         "文件已损坏：压缩内容无法读取"},
        {"deflated, its data going on past the declared size", with_declared_size(deflated, name, quint32(sheet.size() - 1)),
         "文件已损坏：压缩内容无法读取"},
        {"stored, a byte changed so that its CRC-32 differs", changed_cell, "文件已损坏：压缩内容无法读取"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReadBudget budget;
        const Read r = read_on(budget, c.file, "part.xlsx");
        EXPECT_EQ((r.ok ? r.first_cell : r.error).toStdString(), c.outcome);
    }
}

// A budget serves the whole file: two sheets (tables) that each fit it alone do not fit it
// together.
TEST(SpreadsheetFileBudget, OneBudgetServesEverySheetOfAFile) {
    QByteArray xlsx_rows = "<sheetData>", ods_rows, xls_cells;
    for (int row = 0; row < 200; ++row) {
        xlsx_rows += "<row>" + QByteArray("<c><v>1</v></c>").repeated(10) + "</row>";
        ods_rows += "<table:table-row><table:table-cell office:value-type=\"float\" office:value=\"1\" "
                    "table:number-columns-repeated=\"10\"/></table:table-row>";
        xls_cells += xls::mul_rk(row, 0, std::vector<std::pair<int, quint32>>(10, {0, (1 << 2) | 2}));
    }
    xlsx_rows += "</sheetData>";
    const QByteArray xlsx_sheet = worksheet_xml(xlsx_rows);
    auto xls_of = [&xls_cells](int sheets) {
        XlsWorkbook book;
        book.globals = xls::xf(0);
        for (int i = 0; i < sheets; ++i) book.sheets.push_back({QStringLiteral("表%1").arg(i), xls_cells});
        return xls_compound_file(xls_workbook_stream(book)).bytes;
    };
    struct Case {
        const char* what;
        const char* name;
        QByteArray one, two;
    };
    const Case cases[] = {
        {".xlsx", "two.xlsx", xlsx_of_sheet(xlsx_sheet),
         xlsx_package_of(sheet_entry(0, "一", "rId1") + sheet_entry(1, "二", "rId1"),
                         worksheet_relationship("rId1", "worksheets/sheet1.xml"), {{"xl/worksheets/sheet1.xml", xlsx_sheet}})},
        {".ods", "two.ods", ods_package(ods_table("一", ods_rows)),
         ods_package(ods_table("一", ods_rows) + ods_table("二", ods_rows))},
        {".xls", "two.xls", xls_of(1), xls_of(2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReadBudget measure;
        const Read alone = read_on(measure, c.one, c.name);
        EXPECT_TRUE(alone.ok) << alone.error.toStdString();
        // Room for one sheet's cells and a little more, not for two.
        const qint64 cells_memory = measure.spent(ReadAccount::cells) * kReadCosts[int(ReadAccount::cells)].memory;
        const qint64 pool = measure.memory_charged() + cells_memory / 2;
        ReadBudget one_budget(pool), two_budget(pool);
        EXPECT_TRUE(read_on(one_budget, c.one, c.name).ok);
        const Read both = read_on(two_budget, c.two, c.name);
        EXPECT_FALSE(both.ok);
        EXPECT_EQ(both.error.toStdString(), "文件过大，内存不足");
        EXPECT_EQ(int(two_budget.exhausted_by()), int(ReadAccount::cells));
    }
}

// A part is unpacked a few kilobytes at a time as it is read, never whole.
TEST(SpreadsheetFileBudget, LargePartsAreUnpackedAsTheyAreRead) {
    const QByteArray file = xlsx_package_with_parts(
        worksheet_xml("<sheetData><row r=\"1\"><c r=\"A1\"><v>7</v></c></row>" +
                      QByteArray("<x a=\"" + QByteArray(1000, 'a') + "\"/>").repeated(40000) + "</sheetData>"),
        {}, true);
    QTemporaryDir dir;
    const QString path = write_file(dir, QStringLiteral("large-part.xlsx"), file);
    ASSERT_FALSE(path.isEmpty());
    const ChildSpreadsheetRead read = read_spreadsheet_in_child(path);
    ASSERT_TRUE(read.run.exited) << read.run.ending().toStdString();
    EXPECT_TRUE(read.ok) << read.error.toStdString();
    EXPECT_EQ(read.first_cell.toStdString(), "7");
    // 40 MB of XML, held whole, would take as much again and twice that once decoded.
    if (resident_memory_is_the_programs()) {
        EXPECT_LT(read.peak_growth_kib, 32 * 1024);
    }
}

// A binary workbook's bytes are held once, and let go once its workbook stream is out of them:
// while its cells are stored, the file is no longer there beside them.
TEST(SpreadsheetFileBudget, AnXlsFileIsHeldOnce) {
    // 16 MB of records the reader passes over, and 300 000 number cells stored (about 33 MB, twice
    // the file).
    const QByteArray ignored = xls::record(0x00EF, QByteArray(8000, '\x5A'));
    const std::vector<std::pair<int, quint32>> values(250, {0, (7 << 2) | 2});
    QByteArray cells;
    for (int row = 0; row < 1200; ++row) cells += xls::mul_rk(row, 0, values);
    const QByteArray file = xls_file(xls::xf(0), cells + ignored.repeated(2000));
    QTemporaryDir dir;
    const QString path = write_file(dir, QStringLiteral("large.xls"), file);
    ASSERT_FALSE(path.isEmpty());
    const ChildSpreadsheetRead read = read_spreadsheet_in_child(path);
    ASSERT_TRUE(read.run.exited) << read.run.ending().toStdString();
    EXPECT_TRUE(read.ok) << read.error.toStdString();
    EXPECT_EQ(read.first_cell.toStdString(), "7");
    EXPECT_EQ(read.cells, 300000);
    // The stream and the cells, three times the file, but never the file beside them: four times.
    if (resident_memory_is_the_programs()) {
        EXPECT_LT(read.peak_growth_kib, file.size() * 7 / 2 / 1024);
    }
}

QByteArray utf16(const QString& text, bool big_endian) {
    QByteArray out;
    for (const QChar ch : QChar(0xFEFF) + text) {
        const char high = char(ch.unicode() >> 8), low = char(ch.unicode() & 0xFF);
        out += big_endian ? high : low;
        out += big_endian ? low : high;
    }
    return out;
}

// Parts in UTF-16 are read by their 16-bit units, whose bytes taken one by one can look like
// markup ("ℼD" is the bytes of "<!D" in UTF-16LE).
TEST(SpreadsheetFileBudget, PartsInUtf16ReadAsTheyAre) {
    const QString sheet = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-16\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>ℼD丼丢</t></is></c></row></sheetData></worksheet>");
    struct Case {
        const char* what;
        bool big_endian;
    };
    const Case cases[] = {{"little-endian", false}, {"big-endian", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReadBudget budget;
        const Read r = read_on(budget, xlsx_package_with_parts(utf16(sheet, c.big_endian)), "utf16.xlsx");
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(r.first_cell.toStdString(), "ℼD丼丢");
    }
}

// The parser's English never reaches the operator, nor does the file's own text, but for a
// sheet's name, cut short.
TEST(SpreadsheetFileReasons, ReasonsAreChineseAndNeverTheFilesText) {
    const QByteArray cell = "<sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row></sheetData>";
    const QByteArray first_shared = "<sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row></sheetData>";
    XlsWorkbook long_name;
    long_name.globals = xls::xf(0);
    long_name.sheets.push_back({QStringLiteral("土壤").repeated(100), xls::number(0, 0, 0, 1).chopped(1)});
    struct Case {
        const char* what;
        const char* name;
        QByteArray file;
        const char* reason;
    };
    const Case cases[] = {
        {"an .xlsx sheet cut short", "cut.xlsx", xlsx_package_with_parts(worksheet_xml(cell).chopped(20)), "工作表内容已损坏"},
        {"an .xlsx sheet with mismatched tags", "tags.xlsx", xlsx_package("<sheetData><row></sheetData>"),
         "工作表内容已损坏"},
        {"damaged shared strings", "strings.xlsx",
         xlsx_package_with_parts(worksheet_xml(first_shared), shared_strings_xml("<si><t>甲</si>")), "共享字符串已损坏"},
        {"an .ods content with mismatched tags", "tags.ods",
         ods_package(ods_table("土壤", "<table:table-row><table:table-cell></table:table-row>")), "表格内容已损坏"},
        {"an .xlsx sheet declaring a document type", "doctype.xlsx",
         xlsx_package_with_parts(worksheet_xml(cell, "<!DOCTYPE worksheet>")), "工作表内容已损坏（含有文档类型声明）"},
        {"a cell address of words", "address.xlsx",
         xlsx_package("<sheetData><row r=\"1\"><c r=\"Hello\"><v>1</v></c></row></sheetData>"), "单元格地址无法识别"},
        {"a cell address of a megabyte", "long-address.xlsx",
         xlsx_package("<sheetData><row r=\"1\"><c r=\"A" + QByteArray(1000000, '1') + "\"><v>1</v></c></row></sheetData>"),
         "单元格地址无法识别"},
        {"a row number of words", "row.xlsx", xlsx_package("<sheetData><row r=\"Hello\"><c><v>1</v></c></row></sheetData>"),
         "行号无法识别"},
        {"an .xls sheet of a long name, cut short", "long-name.xls", xls_compound_file(xls_workbook_stream(long_name)).bytes,
         "工作表“土壤土壤土壤土壤土壤土壤土壤土壤土壤土壤土壤土壤土壤土壤土壤…”已损坏，无法读取"},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReadBudget budget;
        const Read r = read_on(budget, c.file, c.name);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error.toStdString(), c.reason);
    }
}

}  // namespace
}  // namespace korvelin::testing
