// Binary .xls workbooks read through read_spreadsheet_file: cell values as the .xlsx reader gives
// them, strings split over CONTINUE records, sheets, password-protected and oversized files, and
// damaged compound files and records refused with a reason.

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include "platform/spreadsheet/spreadsheet_book.h"
#include "platform/spreadsheet/spreadsheet_file.h"
#include "platform/spreadsheet/spreadsheet_limits.h"
#include "support/soil_spreadsheet.h"
#include "support/xls_fixture_writer.h"

namespace korvelin::testing {
namespace {

using namespace xls;

struct ReadResult {
    bool ok = false;
    QString error;
    SpreadsheetBook book;

    // The cell's text as UTF-8, for readable failures.
    std::string text(const char* address, int sheet = 0) const {
        CellRect rect;
        if (!parse_cell_reference(QString::fromLatin1(address), rect) || size_t(sheet) >= book.sheets.size())
            return "<no sheet>";
        return cell_value_text(book.sheets[size_t(sheet)].value(rect.first_row, rect.first_column)).toStdString();
    }
};

class XlsReaderTest : public ::testing::Test {
protected:
    ReadResult read_bytes(const QByteArray& bytes, const char* name = "book.xls") {
        ReadResult r;
        const QString path = dir.filePath(QString::fromLatin1(name));
        if (!write_bytes(path, bytes)) {
            ADD_FAILURE() << "cannot write " << name;
            return r;
        }
        r.ok = read_spreadsheet_file(path, r.book, r.error);
        return r;
    }
    ReadResult read_book(const XlsWorkbook& book) {
        return read_bytes(xls_compound_file(xls_workbook_stream(book)).bytes);
    }

public:
    // An older workbook, in the "Book" stream such workbooks use.
    ReadResult read_older(const XlsWorkbook& book) {
        return read_bytes(xls_compound_file(xls_workbook_stream(book), QStringLiteral("Book")).bytes);
    }

protected:

    QTemporaryDir dir;
};

quint32 get32(const QByteArray& b, qint64 at) {
    quint32 v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | quint8(b[at + i]);
    return v;
}

void put32(QByteArray& b, qint64 at, quint32 v) {
    for (int i = 0; i < 4; ++i) b[at + i] = char((v >> (8 * i)) & 0xff);
}

void put16(QByteArray& b, qint64 at, int v) {
    b[at] = char(v & 0xff);
    b[at + 1] = char((v >> 8) & 0xff);
}

// The cell formats of the value tests, by XF index.
enum Xf { general, builtin_date, custom_date, builtin_time, quoted_d, red_number, custom_time };

QByteArray value_formats() {
    return format(164, QStringLiteral("yyyy\"年\"m\"月\"d\"日\"")) + format(165, QStringLiteral("0.00\" d\"")) +
           format(166, QStringLiteral("[Red]0.0")) + format(167, QStringLiteral("hh:mm:ss")) + xf(0) + xf(14) +
           xf(164) + xf(20) + xf(165) + xf(166) + xf(167);
}

struct ValueCase {
    const char* address;
    const char* text;
};

TEST_F(XlsReaderTest, ConstantsReadAsInTheOtherFormats) {
    XlsWorkbook book;
    book.globals = value_formats() + sst({QStringLiteral("序号"), QStringLiteral("张三")});
    const quint32 half = 0x3FE00000;  // 0.5 as a compact number: the high bits of the double
    QByteArray cells = label_sst(0, 0, general, 0) + label(0, 1, general, QStringLiteral("李四")) +
                       label(0, 2, general, QStringLiteral("plain")) + number(1, 0, general, 85.5) +
                       rk(1, 1, general, (110 << 2) | 2) + rk(1, 2, general, (8550 << 2) | 3) +
                       rk(1, 3, general, half) +
                       mul_rk(2, 0, {{general, (1 << 2) | 2}, {builtin_date, (45358 << 2) | 2}, {general, (3 << 2) | 2}}) +
                       bool_err(3, 0, general, 1, false) + bool_err(3, 1, general, 0, false);
    const int errors[] = {0x00, 0x07, 0x0F, 0x17, 0x1D, 0x24, 0x2A};
    for (int i = 0; i < 7; ++i) cells += bool_err(4, i, general, errors[i], true);
    cells += number(5, 0, builtin_date, 45358) + number(5, 1, custom_date, 45358) +
             number(5, 2, builtin_date, 45358.5729166667) + number(5, 3, builtin_time, 0.5) +
             number(5, 4, custom_time, 0.5729166667) + number(5, 5, quoted_d, 45358) +
             number(5, 6, red_number, 45358);
    book.sheets.push_back({QStringLiteral("土壤"), cells});
    const ReadResult r = read_book(book);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const ValueCase cases[] = {
        {"A1", "序号"}, {"B1", "李四"}, {"C1", "plain"},
        {"A2", "85.5"}, {"B2", "110"}, {"C2", "85.5"}, {"D2", "0.5"},
        {"A3", "1"}, {"B3", "2024年3月7日"}, {"C3", "3"},
        {"A4", "TRUE"}, {"B4", "FALSE"},
        {"A5", "#NULL!"}, {"B5", "#DIV/0!"}, {"C5", "#VALUE!"}, {"D5", "#REF!"}, {"E5", "#NAME?"},
        {"F5", "#NUM!"}, {"G5", "#N/A"},
        {"A6", "2024年3月7日"}, {"B6", "2024年3月7日"}, {"C6", "2024年3月7日13时45分"},
        {"D6", "1899年12月30日12时"}, {"E6", "1899年12月30日13时45分"}, {"F6", "45358"}, {"G6", "45358"},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(r.text(c.address), c.text);
    }
}

TEST_F(XlsReaderTest, FormulaResultsReadAsInTheOtherFormats) {
    XlsWorkbook book;
    book.globals = value_formats();
    const QByteArray cells =
        formula_number(0, 0, general, 171) + formula_number(0, 1, builtin_date, 45358) +
        formula_number(0, 2, builtin_time, 0.5) +
        // A formula filled down: its shared formula stands between it and its text result.
        formula_special(1, 0, general, 0) + shared_formula(1, 3, 0) + string_result(QStringLiteral("AB")) +
        formula_special(1, 1, general, 0) + array_formula(1, 1, 1) + string_result(QStringLiteral("数组")) +
        formula_special(1, 2, general, 0) + string_result(QStringLiteral("EF")) +
        formula_special(2, 0, general, 1, 1) + formula_special(2, 1, general, 1, 0) +
        formula_special(2, 2, general, 2, 0x07) + formula_special(2, 3, general, 2, 0x2A) +
        formula_special(2, 4, general, 3) +
        // A text result whose STRING record is missing leaves the cell empty, not the next one.
        formula_special(3, 0, general, 0) + number(3, 1, general, 7);
    book.sheets.push_back({QStringLiteral("公式"), cells});
    const ReadResult r = read_book(book);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const ValueCase cases[] = {
        {"A1", "171"}, {"B1", "2024年3月7日"}, {"C1", "1899年12月30日12时"},
        {"A2", "AB"}, {"B2", "数组"}, {"C2", "EF"},
        {"A3", "TRUE"}, {"B3", "FALSE"}, {"C3", "#DIV/0!"}, {"D3", "#N/A"}, {"E3", ""},
        {"A4", ""}, {"B4", "7"},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(r.text(c.address), c.text);
    }
}

// The same values through libxlsxwriter and the .xlsx reader: both readers must agree.
TEST_F(XlsReaderTest, DatesTimesAndBooleansMatchTheXlsxReader) {
    struct Case {
        const char* format;  // nullptr: no number format
        double value;
    };
    const Case cases[] = {{nullptr, 45358}, {"yyyy-mm-dd", 45358}, {"yyyy\"年\"m\"月\"d\"日\"", 45358},
                          {"h:mm", 0.5},    {"hh:mm:ss", 0.5729166667}, {"0.00\" d\"", 45358},
                          {"[Red]0.0", 12}, {"m/d/yy h:mm", 45358.75}};
    const QString xlsx_path = dir.filePath(QStringLiteral("same.xlsx"));
    lxw_workbook* wb = workbook_new(QFile::encodeName(xlsx_path).constData());
    ASSERT_NE(wb, nullptr);
    lxw_worksheet* ws = workbook_add_worksheet(wb, "表");
    XlsWorkbook book;
    QByteArray cells;
    int id = 164;
    for (int i = 0; i < int(std::size(cases)); ++i) {
        lxw_format* f = nullptr;
        int xf_index = 0;
        if (cases[i].format) {
            f = workbook_add_format(wb);
            format_set_num_format(f, cases[i].format);
            book.globals += format(id, QString::fromUtf8(cases[i].format));
            xf_index = i + 1;
        }
        worksheet_write_number(ws, lxw_row_t(i), 0, cases[i].value, f);
        cells += number(i, 0, xf_index, cases[i].value);
        ++id;
    }
    book.globals += xf(0);
    for (int i = 0, fid = 164; i < int(std::size(cases)); ++i, ++fid)
        if (cases[i].format) book.globals += xf(fid);
        else book.globals += xf(0);
    worksheet_write_boolean(ws, lxw_row_t(std::size(cases)), 0, 1, nullptr);
    worksheet_write_boolean(ws, lxw_row_t(std::size(cases) + 1), 0, 0, nullptr);
    ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
    cells += bool_err(int(std::size(cases)), 0, 0, 1, false) + bool_err(int(std::size(cases)) + 1, 0, 0, 0, false);
    book.sheets.push_back({QStringLiteral("表"), cells});

    SpreadsheetBook from_xlsx;
    QString error;
    ASSERT_TRUE(read_spreadsheet_file(xlsx_path, from_xlsx, error)) << error.toStdString();
    const ReadResult r = read_book(book);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    for (int row = 0; row < int(std::size(cases)) + 2; ++row) {
        SCOPED_TRACE(row < int(std::size(cases)) && cases[row].format ? cases[row].format : "general");
        EXPECT_EQ(cell_value_text(r.book.sheets[0].value(row, 0)).toStdString(),
                  cell_value_text(from_xlsx.sheets[0].value(row, 0)).toStdString());
    }
}

// The 1900 date system counts 1900-01-01 as day 1 and has a 29 February 1900, day 60, which no
// calendar has: such a day, like a negative serial, is no date and reads as its number, in both
// formats alike.
TEST_F(XlsReaderTest, EarlySerialsFollowThe1900DateSystemInBothFormats) {
    struct Case {
        double serial;
        const char* text;
    };
    const Case cases[] = {
        {0.5, "1899年12月30日12时"},  // a time of day alone
        {1, "1900年1月1日"},          {1.75, "1900年1月1日18时"},  {2, "1900年1月2日"},
        {59, "1900年2月28日"},        {59.5, "1900年2月28日12时"}, {60, "60"},
        {60.25, "60.25"},             {61, "1900年3月1日"},        {45358, "2024年3月7日"},
        {2958465, "9999年12月31日"},  {2958466, "2958466"},
        {-1, "-1"},                   {-0.5, "-0.5"},              {-45358, "-45358"},
    };
    const QString xlsx_path = dir.filePath(QStringLiteral("early.xlsx"));
    lxw_workbook* wb = workbook_new(QFile::encodeName(xlsx_path).constData());
    ASSERT_NE(wb, nullptr);
    lxw_worksheet* ws = workbook_add_worksheet(wb, "日期");
    lxw_format* date_format = workbook_add_format(wb);
    format_set_num_format(date_format, "yyyy-mm-dd hh:mm");
    XlsWorkbook book;
    book.globals = format(164, QStringLiteral("yyyy-mm-dd hh:mm")) + xf(0) + xf(164);
    QByteArray cells;
    for (int i = 0; i < int(std::size(cases)); ++i) {
        worksheet_write_number(ws, lxw_row_t(i), 0, cases[i].serial, date_format);
        cells += number(i, 0, 1, cases[i].serial);
    }
    ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
    book.sheets.push_back({QStringLiteral("日期"), cells});

    SpreadsheetBook from_xlsx;
    QString error;
    ASSERT_TRUE(read_spreadsheet_file(xlsx_path, from_xlsx, error)) << error.toStdString();
    const ReadResult from_xls = read_book(book);
    ASSERT_TRUE(from_xls.ok) << from_xls.error.toStdString();
    for (int row = 0; row < int(std::size(cases)); ++row) {
        SCOPED_TRACE(cases[row].text);
        EXPECT_EQ(cell_value_text(from_xls.book.sheets[0].value(row, 0)).toStdString(), cases[row].text);
        EXPECT_EQ(cell_value_text(from_xlsx.sheets[0].value(row, 0)).toStdString(), cases[row].text);
    }
}

TEST_F(XlsReaderTest, DatesCountFrom1904WhenTheWorkbookSaysSo) {
    XlsWorkbook book;
    book.globals = date_mode_1904() + xf(0) + xf(14);
    book.sheets.push_back({QStringLiteral("表"), number(0, 0, 1, 0) + number(0, 1, 1, 43896)});
    const ReadResult r = read_book(book);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.text("A1"), "1904年1月1日");
    EXPECT_EQ(r.text("B1"), "2024年3月7日");
}

// Shared strings that go on in CONTINUE records: a split inside the characters begins the next
// record with an option byte (which may switch to 16-bit characters); a split inside the rich-text
// runs or the phonetic data does not.
TEST_F(XlsReaderTest, SharedStringsSplitOverContinueRecords) {
    const QByteArray first = u32(5) + u32(5) + unicode_string(QStringLiteral("甲乙")) +
                             // "ABCDEF", 8-bit, split after "ABC"
                             u16(6) + u8(0) + QByteArray("ABC");
    const QByteArray second = u8(1) + u16('D') + u16(0x4E19) + u16('F') +  // goes on 16-bit: "D丙F"
                              // rich text with 2 runs and 6 bytes of phonetic data, split in the runs
                              u16(3) + u8(0x0C) + u16(2) + u32(6) + QByteArray("xyz") + QByteArray(5, '\x11');
    const QByteArray third = QByteArray(3, '\x22') + QByteArray(6, '\x33') +
                             // a 16-bit string split in the middle, going on 8-bit
                             u16(4) + u8(1) + u16(0x6C2E) + u16(0x78F7);
    const QByteArray fourth = u8(0) + QByteArray("K2") + unicode_string(QStringLiteral("末"));
    XlsWorkbook book;
    book.globals = xf(0) + record(0x00FC, first) + record(0x003C, second) + record(0x003C, third) +
                   record(0x003C, fourth);
    QByteArray cells;
    for (int i = 0; i < 5; ++i) cells += label_sst(i, 0, 0, quint32(i));
    book.sheets.push_back({QStringLiteral("表"), cells});
    const ReadResult r = read_book(book);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.text("A1"), "甲乙");
    EXPECT_EQ(r.text("A2"), "ABCD丙F");
    EXPECT_EQ(r.text("A3"), "xyz");
    EXPECT_EQ(r.text("A4"), "氮磷K2");
    EXPECT_EQ(r.text("A5"), "末");
}

// The table says how many strings it holds; what follows them (a stray byte, padding) is not a
// string and no reason to refuse a file other programs open.
TEST_F(XlsReaderTest, SharedStringsStopAtTheDeclaredCount) {
    const QByteArray two = unicode_string(QStringLiteral("甲")) + unicode_string(QStringLiteral("乙"));
    struct Case {
        const char* what;
        QByteArray body;
    };
    const Case cases[] = {
        {"a stray byte after the last string", u32(2) + u32(2) + two + u8(7)},
        {"zeros after the last string", u32(2) + u32(2) + two + QByteArray(5, '\0')},
        {"a count above the strings there are", u32(3) + u32(3) + two},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        XlsWorkbook book;
        book.globals = xf(0) + record(0x00FC, c.body);
        book.sheets.push_back({QStringLiteral("表"), label_sst(0, 0, 0, 0) + label_sst(1, 0, 0, 1)});
        const ReadResult r = read_book(book);
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(r.text("A1"), "甲");
        EXPECT_EQ(r.text("A2"), "乙");
    }
}

TEST_F(XlsReaderTest, SheetsNamesAndTheActiveOne) {
    XlsWorkbook book;
    book.globals = window1(2) + xf(0) + sst({QStringLiteral("不是这一页"), QStringLiteral("土壤数据")});
    book.sheets.push_back({QStringLiteral("说明"), label_sst(0, 0, 0, 0)});
    book.sheets.push_back({QStringLiteral("图表"), QByteArray(), 2});
    book.sheets.push_back({QStringLiteral("土壤"), label_sst(0, 0, 0, 1) +
                                                     // an embedded chart's records are not the sheet's cells
                                                     record(0x0809, u16(0x0600) + u16(0x0020) + QByteArray(12, '\0')) +
                                                     number(5, 5, 0, 99) + record(0x000A, {}) + number(1, 0, 0, 2)});
    const ReadResult r = read_book(book);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    ASSERT_EQ(r.book.sheets.size(), 2u);
    EXPECT_EQ(r.book.sheets[0].name.toStdString(), "说明");
    EXPECT_EQ(r.book.sheets[1].name.toStdString(), "土壤");
    EXPECT_EQ(r.book.active_sheet, 1);
    EXPECT_EQ(r.text("A1", 1), "土壤数据");
    EXPECT_EQ(r.text("A2", 1), "2");
    EXPECT_EQ(r.text("F6", 1), "");

    // A sheet that is never read (the chart) may point anywhere.
    QByteArray stream = xls_workbook_stream(book);
    const qint64 first_entry = 4 + 16 + book.globals.size();
    const qint64 chart_entry = first_entry + 4 + quint8(stream[first_entry + 2]);
    ASSERT_EQ(stream.mid(chart_entry, 2), QByteArray("\x85\x00", 2));
    put32(stream, chart_entry + 4, 0);
    const ReadResult pointing_nowhere = read_bytes(xls_compound_file(stream).bytes);
    ASSERT_TRUE(pointing_nowhere.ok) << pointing_nowhere.error.toStdString();
    EXPECT_EQ(pointing_nowhere.text("A2", 1), "2");
}

TEST_F(XlsReaderTest, OlderWorkbooksReadTheirCodePage) {
    XlsWorkbook book;
    book.biff5 = true;
    book.globals = record(0x0042, u16(936)) + xf(0);
    const QByteArray gbk("\xcd\xc1\xc8\xc0", 4);  // 土壤
    book.sheets.push_back({QStringLiteral("Sheet1"), record(0x0204, u16(0) + u16(0) + u16(0) + u16(4) + gbk) +
                                                         number(0, 1, 0, 85.5) +
                                                         formula_special(0, 2, 0, 0) +
                                                         record(0x0207, u16(3) + QByteArray("abc"))});
    const ReadResult r = read_bytes(xls_compound_file(xls_workbook_stream(book), QStringLiteral("Book")).bytes);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.book.sheets[0].name.toStdString(), "Sheet1");
    EXPECT_EQ(r.text("A1"), "土壤");
    EXPECT_EQ(r.text("B1"), "85.5");
    EXPECT_EQ(r.text("C1"), "abc");
}

// The 8-bit texts of an older workbook, raw: a cell, a formula's text result, a number format.
QByteArray older_label(int row, int column, const QByteArray& bytes) {
    return record(0x0204, u16(row) + u16(column) + u16(0) + u16(int(bytes.size())) + bytes);
}
QByteArray older_string_result(const QByteArray& bytes) { return record(0x0207, u16(int(bytes.size())) + bytes); }
QByteArray older_format(int id, const QByteArray& bytes) {
    return record(0x041E, u16(id) + u8(int(bytes.size())) + bytes);
}

// An older workbook of one sheet whose name, first cell and formula result are `bytes`, written
// in `code_page`.
ReadResult read_older_workbook(XlsReaderTest& test, int code_page, const QByteArray& bytes,
                               const QByteArray& format_bytes = "0.00") {
    XlsWorkbook book;
    book.biff5 = true;
    book.globals = record(0x0042, u16(code_page)) + older_format(164, format_bytes) + xf(0) + xf(164);
    // The fixture writes an older sheet name as the Latin-1 bytes of the name given.
    book.sheets.push_back({QString::fromLatin1(bytes), older_label(0, 0, bytes) + formula_special(0, 1, 0, 0) +
                                                           older_string_result(bytes) + number(0, 2, 1, 45358)});
    return test.read_older(book);
}

TEST_F(XlsReaderTest, OlderWorkbooksReadTextsInTheirCodePage) {
    struct Case {
        int code_page;
        QByteArray bytes;
        const char* text;
    };
    const Case cases[] = {
        {1252, QByteArray("\x80 \x93quoted\x94 \x97 5\x89"), "€ “quoted” — 5‰"},
        {950, QByteArray("\xa4\x67\xc4\x5b"), "土壤"},
        {936, QByteArray("\xd1\xf9\xc6\xb7"), "样品"},
        {932, QByteArray("\x94\xec\x97\xbf"), "肥料"},
        {949, QByteArray("\xba\xf1\xb7\xe1"), "비료"},
        {874, QByteArray("\xbb\xd8\xeb\xc2"), "ปุ๋ย"},
        {1250, QByteArray("\xa3\xf3\x64\x9f"), "Łódź"},
        {1251, QByteArray("\xcf\xee\xf7\xe2\xe0"), "Почва"},
        {1253, QByteArray("\xcb\xdf\xf0\xe1\xf3\xec\xe1"), "Λίπασμα"},
        {1254, QByteArray("\x47\xfc\x62\x72\x65"), "Gübre"},
        {1255, QByteArray("\xe3\xf9\xef"), "דשן"},
        {1256, QByteArray("\xd3\xe3\xc7\xcf"), "سماد"},
        {1257, QByteArray("\x54\x72\xe0\xf0\x6f\x73"), "Trąšos"},
        {1258, QByteArray("\x50\x68\xe2\x6e\x20\x62\xf3\x6e"), "Phân bón"},
        {10000, QByteArray("\x43\x61\x66\x8e"), "Café"},
        {437, QByteArray("\x44\x81\x6e\x67\x65\x72"), "Dünger"},
        {866, QByteArray("\x93\xa4\xae\xa1\xe0\xa5\xad\xa8\xa5"), "Удобрение"},
        {65001, QByteArray("\xe5\x9c\x9f\xe5\xa3\xa4"), "土壤"},
        // A code page nobody can decode still reads texts of ASCII, which all code pages share.
        {1361, QByteArray("Sheet1"), "Sheet1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code_page);
        const ReadResult r = read_older_workbook(*this, c.code_page, c.bytes);
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        if (r.book.sheets.size() != 1) {
            ADD_FAILURE() << "no sheet";
            continue;
        }
        EXPECT_EQ(r.book.sheets[0].name.toStdString(), c.text);
        EXPECT_EQ(r.text("A1"), c.text);
        EXPECT_EQ(r.text("B1"), c.text);
        EXPECT_EQ(r.text("C1"), "45358");
    }
}

TEST_F(XlsReaderTest, OlderWorkbookInAnUnknownCodePageIsRefusedNotGarbled) {
    const QByteArray johab("\x8b\x61", 2);  // a Korean syllable in code page 1361
    struct Case {
        const char* what;
        int code_page;
        QByteArray text, format;
    };
    const Case cases[] = {
        {"texts", 1361, johab, "0.00"},
        {"number format", 1361, "Sheet1", "0.00 " + johab},
        {"no code page of this number", 4711, johab, "0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ReadResult r = read_older_workbook(*this, c.code_page, c.text, c.format);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, QStringLiteral("文件的文字编码（代码页%1）无法识别，无法读取").arg(c.code_page));
        EXPECT_TRUE(r.book.sheets.empty());
    }
}

// Newer workbooks keep their 8-bit texts as the low bytes of UTF-16, whatever code page they name.
TEST_F(XlsReaderTest, NewerWorkbooksKeepEightBitTextsAsTheLowBytesOfUnicode) {
    XlsWorkbook book;
    book.globals = record(0x0042, u16(936)) + xf(0);
    book.sheets.push_back({QStringLiteral("Sheet1"), label(0, 0, 0, QString::fromLatin1("caf\xe9 \xd1\xf9"))});
    const ReadResult r = read_book(book);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.text("A1"), "café Ñù");
}

// What the spreadsheet programs do with a password: every record body after FILEPASS encrypted,
// but for the BOFs and the sheets' stream offsets.
QByteArray encrypted_after_file_pass(const QByteArray& stream) {
    QByteArray out = stream;
    bool encrypted = false;
    for (qint64 at = 0; at + 4 <= out.size();) {
        const int type = quint8(out[at]) | quint8(out[at + 1]) << 8;
        const int length = quint8(out[at + 2]) | quint8(out[at + 3]) << 8;
        if (encrypted && type != 0x0809)
            for (qint64 i = type == 0x0085 ? 4 : 0; i < length; ++i) out[at + 4 + i] = char(out[at + 4 + i] ^ 0x5A ^ i);
        if (type == 0x002F) encrypted = true;
        at += 4 + length;
    }
    return out;
}

TEST_F(XlsReaderTest, PasswordProtectedWorkbookSaysSo) {
    const std::pair<const char*, QByteArray> protections[] = {
        {"obfuscated", record(0x002F, u16(0) + u16(0x1234) + u16(0x5678))},
        {"RC4", record(0x002F, u16(1) + u16(1) + u16(1) + QByteArray(48, '\x42'))},
        {"RC4 with a cryptographic provider",
         record(0x002F, u16(1) + u16(4) + u16(2) + u32(0x04) + u32(0x24) + QByteArray(150, '\x17'))},
    };
    for (const auto& [name, file_pass_record] : protections) {
        SCOPED_TRACE(name);
        XlsWorkbook book;
        book.globals = file_pass_record + xf(0) + sst({QStringLiteral("密")});
        book.sheets.push_back({QStringLiteral("表"), label_sst(0, 0, 0, 0) + number(1, 0, 0, 1)});
        const ReadResult r = read_bytes(xls_compound_file(encrypted_after_file_pass(xls_workbook_stream(book))).bytes);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error.toStdString(), "文件设有密码，无法读取");
        EXPECT_TRUE(r.book.sheets.empty());
    }
}

// A password-protected package is a compound file that keeps the workbook, encrypted, in a
// stream named "EncryptedPackage"; the same name inside a cell's text is no password.
TEST_F(XlsReaderTest, PasswordIsTheEncryptedPackageStreamNotAText) {
    QByteArray scrambled;
    quint32 state = 20261212;
    for (int i = 0; i < 6000; ++i) {
        state = state * 1664525u + 1013904223u;
        scrambled += char(state >> 24);
    }
    const QByteArray package = xls_compound_file(scrambled, QStringLiteral("EncryptedPackage")).bytes;
    for (const char* name : {"加密.xlsx", "加密.xls"}) {
        SCOPED_TRACE(name);
        const ReadResult r = read_bytes(package, name);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error.toStdString(), "文件设有密码，无法读取");
        EXPECT_TRUE(r.book.sheets.empty());
    }

    const QString text = QStringLiteral("样品EncryptedPackage");
    XlsWorkbook book;
    book.globals = xf(0) + sst({text});
    book.sheets.push_back({text, label(0, 0, 0, text) + label_sst(1, 0, 0, 0)});
    const ReadResult r = read_book(book);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.book.sheets[0].name, text);
    EXPECT_EQ(r.text("A1"), "样品EncryptedPackage");
    EXPECT_EQ(r.text("A2"), "样品EncryptedPackage");

    // An embedded object (a chart, a document) keeps its own streams in a storage of the workbook:
    // one named EncryptedPackage there is that object's, not the file's password.
    XlsWorkbook plain;
    plain.globals = xf(0);
    plain.sheets.push_back({QStringLiteral("土壤"), number(0, 0, 0, 7)});
    const ReadResult embedded = read_bytes(
        xls_compound_file(xls_workbook_stream(plain), QStringLiteral("Workbook"), QStringLiteral("EncryptedPackage")).bytes);
    EXPECT_TRUE(embedded.ok) << embedded.error.toStdString();
    EXPECT_EQ(embedded.text("A1"), "7");
}

// More of a kind than the read's memory pays for, whatever else the file holds.
qint64 beyond_memory(ReadAccount account) { return kReadMemoryPool / kReadCosts[int(account)].memory + 1; }

// 256 compact numbers to a record, row after row, one row past what the budget pays for. The
// file is large enough to need the further lists of the allocation table.
TEST_F(XlsReaderTest, WorkbookWithTooManyCellsIsRefused) {
    std::vector<std::pair<int, quint32>> row_values(256, {0, (7 << 2) | 2});
    const int rows = int(beyond_memory(ReadAccount::cells) / 256) + 1;
    QByteArray cells;
    cells.reserve(qsizetype(rows) * (4 + 6 + 256 * 6));
    const QByteArray row_record = mul_rk(0, 0, row_values);
    for (int row = 0; row < rows; ++row) {
        cells += row_record;
        put16(cells, cells.size() - row_record.size() + 4, row);
    }
    XlsWorkbook book;
    book.globals = xf(0);
    book.sheets.push_back({QStringLiteral("表"), cells});
    const ReadResult r = read_book(book);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error.toStdString(), "文件过大，内存不足");
    EXPECT_TRUE(r.book.sheets.empty());
}

// More shared strings than the budget pays for, each an empty string of three bytes.
TEST_F(XlsReaderTest, TooManySharedStringsAreRefused) {
    const int strings_per_record = 8220 / 3;
    const QByteArray empty_strings = QByteArray(3 * strings_per_record, '\0');
    qint64 strings = strings_per_record;
    QByteArray continued;
    for (; strings <= beyond_memory(ReadAccount::texts); strings += strings_per_record)
        continued += record(0x003C, empty_strings);
    const QByteArray globals =
        xf(0) + record(0x00FC, u32(quint32(strings)) + u32(quint32(strings)) + empty_strings) + continued;
    XlsWorkbook book;
    book.globals = globals;
    book.sheets.push_back({QStringLiteral("表"), number(0, 0, 0, 1)});
    const ReadResult r = read_book(book);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error.toStdString(), "文件过大，内存不足");
}

TEST_F(XlsReaderTest, LargeWorkbookWithinTheLimitReads) {
    std::vector<std::pair<int, quint32>> row_values(200, {0, (7 << 2) | 2});
    QByteArray cells;
    for (int row = 0; row < 2000; ++row) cells += mul_rk(row, 0, row_values);
    XlsWorkbook book;
    book.globals = xf(0);
    book.sheets.push_back({QStringLiteral("表"), cells});
    const ReadResult r = read_book(book);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.book.sheets[0].cells.size(), 400000u);
    EXPECT_EQ(r.text("GR2000"), "7");
}

XlsWorkbook small_book() {
    XlsWorkbook book;
    book.globals = xf(0) + xf(14) + sst({QStringLiteral("序号"), QStringLiteral("张三")});
    book.sheets.push_back({QStringLiteral("表"), label_sst(0, 0, 0, 0) + label_sst(1, 0, 0, 1) +
                                                    number(1, 1, 1, 45358) + formula_special(1, 2, 0, 0) +
                                                    shared_formula(1, 2, 2) + string_result(QStringLiteral("AB"))});
    return book;
}

// A stream over 4096 bytes lies in ordinary sectors; below, in the mini stream.
XlsWorkbook padded_book() {
    XlsWorkbook book = small_book();
    for (int i = 0; i < 400; ++i) book.sheets[0].cells += number(10 + i, 0, 0, i);
    return book;
}

TEST_F(XlsReaderTest, DamagedCompoundFilesAreRefused) {
    const XlsCompoundFile big = xls_compound_file(xls_workbook_stream(padded_book()));
    const XlsCompoundFile mini = xls_compound_file(xls_workbook_stream(small_book()));
    ASSERT_FALSE(big.mini);
    ASSERT_TRUE(mini.mini);
    ASSERT_TRUE(read_bytes(big.bytes).ok);
    ASSERT_TRUE(read_bytes(mini.bytes).ok);

    struct Case {
        const char* name;
        QByteArray bytes;
    };
    std::vector<Case> cases;
    auto changed = [](QByteArray b, auto&& change) {
        change(b);
        return b;
    };
    cases.push_back({"stream chain loops", changed(big.bytes, [&](QByteArray& b) {
                         put32(b, big.fat_offset + 4 * (big.stream_start + 1), big.stream_start);
                     })});
    cases.push_back({"stream chain leaves the table", changed(big.bytes, [&](QByteArray& b) {
                         put32(b, big.fat_offset + 4 * big.stream_start, 0x00ffffff);
                     })});
    cases.push_back({"stream chain ends early", changed(big.bytes, [&](QByteArray& b) {
                         put32(b, big.fat_offset + 4 * big.stream_start, 0xfffffffe);
                     })});
    cases.push_back({"stream chain runs into a free sector", changed(big.bytes, [&](QByteArray& b) {
                         put32(b, big.fat_offset + 4 * big.stream_start, 0xffffffff);
                     })});
    cases.push_back({"directory chain loops", changed(big.bytes, [&](QByteArray& b) {
                         put32(b, big.fat_offset + 4 * big.directory_sector, big.directory_sector);
                     })});
    cases.push_back({"directory starts past the end", changed(big.bytes, [&](QByteArray& b) { put32(b, 48, 0x00100000); })});
    cases.push_back({"table sector past the end", changed(big.bytes, [&](QByteArray& b) { put32(b, 76, 0x7fffffff); })});
    cases.push_back({"table sector listed twice", changed(big.bytes, [&](QByteArray& b) { put32(b, 80, get32(b, 76)); })});
    cases.push_back({"list of table sectors loops", changed(big.bytes, [&](QByteArray& b) {
                         const quint32 self = quint32(b.size() / 512 - 1);
                         QByteArray list(512, '\xff');
                         put32(list, 508, self);
                         b += list;
                         put32(b, 68, self);
                     })});
    cases.push_back({"stream larger than the file", changed(big.bytes, [&](QByteArray& b) {
                         put32(b, big.stream_entry_offset + 120, 0x7fffffff);
                     })});
    cases.push_back({"stream larger than its chain", changed(big.bytes, [&](QByteArray& b) {
                         put32(b, big.stream_entry_offset + 120, get32(b, big.stream_entry_offset + 120) + 2048);
                     })});
    cases.push_back({"sector size of 128 bytes", changed(big.bytes, [&](QByteArray& b) { put16(b, 30, 7); })});
    cases.push_back({"cut inside the stream", big.bytes.left((qint64(big.stream_start) + 3) * 512 + 100)});
    cases.push_back({"cut after the header", big.bytes.left(512)});
    cases.push_back({"mini chain loops", changed(mini.bytes, [&](QByteArray& b) {
                         put32(b, mini.mini_fat_offset + 4, 0);
                     })});
    cases.push_back({"mini chain leaves the mini stream", changed(mini.bytes, [&](QByteArray& b) {
                         put32(b, mini.mini_fat_offset, 0x00001000);
                     })});
    cases.push_back({"mini table chain loops", changed(mini.bytes, [&](QByteArray& b) {
                         const quint32 table_sector = quint32(mini.mini_fat_offset / 512 - 1);
                         put32(b, mini.fat_offset + 4 * table_sector, table_sector);
                     })});
    cases.push_back({"no workbook stream", changed(big.bytes, [&](QByteArray& b) {
                         b[big.stream_entry_offset] = 'X';
                     })});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadResult r = read_bytes(c.bytes);
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.error.isEmpty());
        EXPECT_TRUE(r.book.sheets.empty());
    }
}

// A workbook embedded in the file (a storage of its own under the root) holds a "Workbook" stream
// too; the file's own is the one directly under the root, wherever the directory lists it.
TEST_F(XlsReaderTest, EmbeddedWorkbookIsNotTheFilesOwn) {
    const XlsCompoundFile file = xls_compound_file(xls_workbook_stream(padded_book()));
    QByteArray b = file.bytes;
    const qint64 directory = file.stream_entry_offset - 128;
    auto entry = [&](int n) { return directory + 128 * n; };
    auto set_name = [&](int n, const QString& name) {
        for (int i = 0; i < 32; ++i) put16(b, entry(n) + 2 * i, i < name.size() ? name[i].unicode() : 0);
        put16(b, entry(n) + 64, int(name.size() + 1) * 2);
    };
    b.replace(entry(3), 128, b.mid(entry(1), 128));  // the file's own stream moves to the end
    put32(b, entry(0) + 76, 3);                      // the root's tree: 3, with 1 on its left
    put32(b, entry(3) + 68, 1);
    set_name(1, QStringLiteral("MBD0001A2B3"));      // 1: an embedded object's storage ...
    b[entry(1) + 66] = 1;
    put32(b, entry(1) + 76, 2);
    put32(b, entry(1) + 116, 0);
    put32(b, entry(1) + 120, 0);
    b.replace(entry(2), 128, b.mid(entry(3), 128));  // ... holding a workbook of its own, cut short
    put32(b, entry(2) + 120, 4200);
    const ReadResult r = read_bytes(b);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.text("A2"), "张三");
    EXPECT_EQ(r.text("A410"), "399");
}

// Records whose lengths or offsets do not fit the bytes at hand.
TEST_F(XlsReaderTest, DamagedRecordsAreRefused) {
    struct Case {
        const char* name;
        XlsWorkbook book;
        bool cut = false;  // the stream's last 10 bytes cut off
    };
    std::vector<Case> cases;
    auto with_cells = [](const QByteArray& cells) {
        XlsWorkbook b = small_book();
        b.sheets[0].cells += cells;
        return b;
    };
    cases.push_back({"number record too short", with_cells(record(0x0203, u16(0) + u16(0) + u16(0) + u32(0)))});
    cases.push_back({"label longer than its record", with_cells(record(0x0204, u16(0) + u16(5) + u16(0) + u16(40) + u8(0) + "ab"))});
    cases.push_back({"multiple numbers of a broken length", with_cells(record(0x00BD, u16(0) + u16(0) + u16(0) + u32(2) + u8(0)))});
    cases.push_back({"formula too short", with_cells(record(0x0006, QByteArray(12, '\0')))});
    cases.push_back({"column past the sheet", with_cells(number(0, 20000, 0, 1))});
    {
        XlsWorkbook b = small_book();
        b.globals += record(0x00FC, u32(1) + u32(1) + u16(50) + u8(0) + "short");
        cases.push_back({"shared string longer than its records", b});
    }
    {
        XlsWorkbook b = small_book();
        b.globals += record(0x00FC, u32(1) + u32(1) + u16(2) + u8(0x04) + u32(0x7fffffff) + "ab");
        cases.push_back({"phonetic data past the end", b});
    }
    cases.push_back({"stream cut inside the sheet", small_book(), true});
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray stream = xls_workbook_stream(c.book);
        if (c.cut) stream.chop(10);
        const ReadResult r = read_bytes(xls_compound_file(stream).bytes);
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.error.isEmpty());
        EXPECT_TRUE(r.book.sheets.empty());
    }

    // Sheet offsets: past the stream, into the globals, two sheets on the same records.
    const QByteArray stream = xls_workbook_stream(small_book());
    const qint64 sheet_list = 4 + 16 + small_book().globals.size();  // after the BOF and the globals
    ASSERT_EQ(stream.mid(sheet_list, 2), QByteArray("\x85\x00", 2));
    for (const quint32 offset : {quint32(stream.size() + 100), quint32(0), quint32(sheet_list)}) {
        SCOPED_TRACE(offset);
        QByteArray bad = stream;
        put32(bad, sheet_list + 4, offset);
        const ReadResult r = read_bytes(xls_compound_file(bad).bytes);
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.error.isEmpty());
    }
    XlsWorkbook twice = small_book();
    twice.sheets.push_back(twice.sheets[0]);
    QByteArray shared = xls_workbook_stream(twice);
    const qint64 second_entry = sheet_list + 4 + quint8(shared[sheet_list + 2]);
    ASSERT_EQ(shared.mid(second_entry, 2), QByteArray("\x85\x00", 2));
    put32(shared, second_entry + 4, get32(shared, sheet_list + 4));
    const ReadResult r = read_bytes(xls_compound_file(shared).bytes);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
}

// Deterministic mutants of the .xls files (bytes flipped, record lengths changed, files and
// streams cut, header and table fields set to wild values): every one reads or is refused with a
// reason; none crashes, hangs or reads past its bytes (the sanitizer build shows the last).
TEST_F(XlsReaderTest, MutantsReadOrAreRefused) {
    QFile fixture(spreadsheet_fixture(QStringLiteral("xlwt.xls")));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    struct Source {
        QByteArray bytes;
        qint64 stream_at, stream_size;  // where the stream's records lie in the file (-1: unknown)
    };
    const XlsCompoundFile big = xls_compound_file(xls_workbook_stream(padded_book()));
    const XlsCompoundFile mini = xls_compound_file(xls_workbook_stream(small_book()));
    const QByteArray xlwt = fixture.readAll();
    // The written files keep their streams in one run of sectors: the mini stream's container is
    // the first.
    const Source sources[] = {
        {xlwt, xlwt.indexOf(QByteArray("\x09\x08\x10\x00\x00\x06\x05\x00", 8)), 0},
        {big.bytes, (qint64(big.stream_start) + 1) * 512, qint64(get32(big.bytes, big.stream_entry_offset + 120))},
        {mini.bytes, 512, qint64(get32(mini.bytes, mini.stream_entry_offset + 120))},
    };
    quint32 seed = 12345;
    auto next = [&seed] {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        return seed;
    };
    int read = 0, refused = 0;
    for (const Source& source : sources) {
        const QByteArray& base = source.bytes;
        std::vector<qint64> headers;  // record headers in the stream, in file offsets
        const qint64 stream_size = source.stream_size > 0 ? source.stream_size : base.size() - source.stream_at;
        for (qint64 at = 0; source.stream_at >= 0 && source.stream_at + at + 4 <= base.size() && at + 4 <= stream_size;) {
            headers.push_back(source.stream_at + at);
            at += 4 + (quint8(base[source.stream_at + at + 2]) | quint8(base[source.stream_at + at + 3]) << 8);
        }
        const qint64 size_field =
            base.indexOf(QByteArray("W\0o\0r\0k\0b\0o\0o\0k\0\0\0", 18)) + 120;  // of the stream's entry
        EXPECT_GT(size_field, 120);
        if (size_field <= 120) continue;
        for (int i = 0; i < 125; ++i) {
            QByteArray m = base;
            const int kind = i % 5;
            if (kind == 0) {  // bytes flipped
                for (int k = 0; k < 1 + i % 5; ++k) m[next() % m.size()] ^= char(1 << (next() % 8));
            } else if (kind == 1 && !headers.empty()) {  // a record length changed
                const qint64 at = headers[next() % headers.size()] + 2;
                const int lengths[] = {0, 1, 3, 0xffff, 0x7fff, int(next() % 64)};
                put16(m, at, lengths[next() % 6]);
            } else if (kind == 2) {  // file cut
                m.truncate(next() % m.size());
            } else if (kind == 3) {  // stream cut: its size made smaller
                put32(m, size_field, next() % get32(m, size_field));
            } else {  // a 32-bit field in the first sectors set to a wild value
                const quint32 wild[] = {0, 1, 0xfffffffe, 0xffffffff, 0x7fffffff, next() % 64};
                put32(m, (next() % std::min<qint64>(m.size() - 4, 4096)) & ~qint64(3), wild[next() % 6]);
            }
            SCOPED_TRACE(i);
            const ReadResult r = read_bytes(m, "mutant.xls");
            if (r.ok) {
                ++read;
                EXPECT_FALSE(r.book.sheets.empty());
            } else {
                ++refused;
                EXPECT_FALSE(r.error.isEmpty());
            }
        }
    }
    EXPECT_GT(refused, 0);
    EXPECT_GT(read, 0);
}

}  // namespace
}  // namespace korvelin::testing
