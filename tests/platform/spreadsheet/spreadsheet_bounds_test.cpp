// What the spreadsheet readers refuse before it costs the shop's computer its memory: files
// whose repeats, references, space runs or zip directories claim more than any farmers' list
// holds, and files locked with a password. Each read runs in a child process whose address
// space is capped, so a reader that does spend the memory fails the test instead of the machine.

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <malloc.h>
#include <sys/resource.h>

#include "child_process.h"
#include "platform/spreadsheet/spreadsheet_book.h"
#include "platform/spreadsheet/spreadsheet_file.h"
#include "spreadsheet_package_builders.h"
#include "support/stored_zip.h"
#include "support/soil_spreadsheet.h"
#include "xls_fixture_writer.h"

namespace korvelin::testing {
namespace {

constexpr qint64 kMemoryAllowanceKib = 200 * 1024;

struct ChildRead {
    ChildRun run;
    bool ok = false;
    qint64 peak_growth_kib = -1;
    qint64 cpu_ms = -1;  // the read's processor time, user and system
    QString error;
    QString first_cell;  // text of the first sheet's A1 when read
    int cells = 0;       // cells of the first sheet when read
};

// Reads the file in a child with at most 1 GiB more address space, and measures how far its
// resident memory rose above what it held before the read.
ChildRead read_in_child(const QString& path) {
    ChildRead result;
    result.run = run_in_child(
        [&path](ChildPipe& out) {
            auto cpu_ms = [] {
                rusage usage{};
                getrusage(RUSAGE_SELF, &usage);
                return qint64(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000 +
                       (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
            };
            // Memory the test program freed would otherwise be reused unseen by the read.
            malloc_trim(0);
            reset_peak_resident_memory();
            const qint64 before = resident_memory_kib("VmRSS");
            const qint64 cpu_before = cpu_ms();
            SpreadsheetBook book;
            QString error;
            const bool ok = read_spreadsheet_file(path, book, error);
            const qint64 peak = resident_memory_kib("VmHWM");
            const qint64 cpu = cpu_ms() - cpu_before;
            const bool any = ok && !book.sheets.empty();
            out.write(QByteArray::number(cpu) + '\n' + QByteArray::number(ok ? 1 : 0) + '\n' +
                      QByteArray::number(peak - before) + '\n' +
                      QByteArray::number(any ? qint64(book.sheets[0].cells.size()) : 0) + '\n' +
                      (any ? cell_value_text(book.sheets[0].value(0, 0)).toUtf8() : QByteArray()) + '\n' +
                      error.toUtf8());
        },
        60, 1LL << 30);
    const QList<QByteArray> lines = result.run.output.split('\n');
    if (lines.size() >= 6) {
        result.cpu_ms = lines[0].toLongLong();
        result.ok = lines[1] == "1";
        result.peak_growth_kib = lines[2].toLongLong();
        result.cells = lines[3].toInt();
        result.first_cell = QString::fromUtf8(lines[4]);
        qsizetype consumed = 0;
        for (int i = 0; i < 5; ++i) consumed += lines[i].size() + 1;
        result.error = QString::fromUtf8(result.run.output.mid(consumed));
    }
    return result;
}

QString write_file(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return {};
    return path;
}

// Writes the file, reads it in a child and expects a refusal with a reason, within the memory
// allowance.
void expect_refused_in_child(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = write_file(dir, name, bytes);
    ASSERT_FALSE(path.isEmpty());
    const ChildRead read = read_in_child(path);
    ASSERT_TRUE(read.run.exited) << read.run.ending().toStdString();
    EXPECT_FALSE(read.ok);
    EXPECT_FALSE(read.error.isEmpty());
    EXPECT_LT(read.peak_growth_kib, kMemoryAllowanceKib);
}

QByteArray repeated(const QByteArray& piece, int times) {
    QByteArray out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

QByteArray number_cell(int value, int across = 1) {
    QByteArray cell = "<table:table-cell office:value-type=\"float\" office:value=\"" + QByteArray::number(value) + "\"";
    if (across > 1) cell += " table:number-columns-repeated=\"" + QByteArray::number(across) + "\"";
    return cell + "/>";
}

QByteArray row_of(const QByteArray& cells, int down = 1) {
    QByteArray row = "<table:table-row";
    if (down > 1) row += " table:number-rows-repeated=\"" + QByteArray::number(down) + "\"";
    return row + ">" + cells + "</table:table-row>";
}

QByteArray spaces_cell(int count) {
    return "<table:table-cell office:value-type=\"string\"><text:p>a<text:s text:c=\"" +
           QByteArray::number(count) + "\"/>b</text:p></table:table-cell>";
}

TEST(SpreadsheetFileBounds, FilesClaimingTooManyCellsAreRefusedBeforeTheMemoryIsSpent) {
    struct Case {
        const char* what;
        QByteArray file;
    };
    const Case cases[] = {
        {"one value repeated across a whole sheet (1.6 billion cells)",
         ods_package(ods_table("土壤", row_of(number_cell(1, 16384), 100000)))},
        {"a row of 100 values repeated 99 999 times",
         ods_package(ods_table("土壤", row_of(number_cell(1, 100), 99999)))},
        {"each of two tables within the limit, the file beyond it",
         ods_package(ods_table("一", row_of(number_cell(1, 30), 90000)) +
                     ods_table("二", row_of(number_cell(2, 30), 90000)))},
        {"three hundred rows, each one value repeated across",
         ods_package(ods_table("土壤", repeated(row_of(number_cell(2, 16000)), 300)))},
        {"runs of fifty million spaces in a few cells",
         ods_package(ods_table("土壤", row_of(repeated(spaces_cell(50000000), 8))))},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = write_file(dir, QStringLiteral("claims.ods"), c.file);
        EXPECT_FALSE(path.isEmpty());
        if (path.isEmpty()) continue;
        EXPECT_LT(c.file.size(), 64 * 1024);
        const ChildRead read = read_in_child(path);
        EXPECT_TRUE(read.run.exited) << read.run.ending().toStdString();
        if (!read.run.exited) continue;
        EXPECT_FALSE(read.ok);
        EXPECT_EQ(read.error.toStdString(), "文件过大，内存不足");
        EXPECT_LT(read.peak_growth_kib, kMemoryAllowanceKib);
    }
}

TEST(SpreadsheetFileBounds, EmptyRepeatsAndFarDimensionsCostNothing) {
    // How the office programs write every sheet: each row padded with empty cells to the last
    // column, the table padded with empty rows to the last row.
    const QByteArray padding = "<table:table-cell table:number-columns-repeated=\"16000\"/>";
    const QByteArray office_style = ods_package(ods_table(
        "土壤", row_of(number_cell(7) + number_cell(8) + padding) + row_of(number_cell(9, 3) + padding, 3) +
                   row_of("<table:table-cell table:number-columns-repeated=\"16384\"/>", 1048000)));
    // A dimension that spans the whole sheet and cells far apart.
    const QByteArray far_apart = xlsx_package(
        "<dimension ref=\"A1:XFD1048576\"/><sheetData>"
        "<row r=\"1\"><c r=\"A1\"><v>7</v></c><c r=\"XFD1\"><v>8</v></c></row>"
        "<row r=\"90000\"><c r=\"XFD90000\"><v>9</v></c></row></sheetData>");
    struct Case {
        const char* what;
        const char* name;
        QByteArray file;
        int cells;
    };
    const Case cases[] = {
        {"office-style padding", "padded.ods", office_style, 2 + 3 * 3},
        {"far dimension", "far.xlsx", far_apart, 3},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = write_file(dir, QString::fromLatin1(c.name), c.file);
        EXPECT_FALSE(path.isEmpty());
        if (path.isEmpty()) continue;
        const ChildRead read = read_in_child(path);
        EXPECT_TRUE(read.run.exited) << read.run.ending().toStdString();
        if (!read.run.exited) continue;
        EXPECT_TRUE(read.ok) << read.error.toStdString();
        EXPECT_EQ(read.cells, c.cells);
        EXPECT_EQ(read.first_cell.toStdString(), "7");
        EXPECT_LT(read.peak_growth_kib, kMemoryAllowanceKib);
    }
}

TEST(SpreadsheetFileBounds, PositionsBeyondTheLastRowOrColumnAreRefused) {
    const QByteArray far_rows = "<table:table-row table:number-rows-repeated=\"2000000000\"><table:table-cell/></table:table-row>";
    struct Case {
        const char* what;
        const char* name;
        QByteArray file;
    };
    const Case cases[] = {
        {"a value after four billion empty rows", "rows.ods",
         ods_package(ods_table("土壤", far_rows + far_rows + far_rows + row_of(number_cell(1))))},
        {"a value after four billion empty columns", "columns.ods",
         ods_package(ods_table("土壤", row_of("<table:table-cell table:number-columns-repeated=\"2000000000\"/>"
                                            "<table:table-cell table:number-columns-repeated=\"2000000000\"/>"
                                            "<table:table-cell table:number-columns-repeated=\"2000000000\"/>" +
                                            number_cell(1))))},
        {"a value beyond the last row", "beyond.ods",
         ods_package(ods_table("土壤", row_of("<table:table-cell/>", 1048576) + row_of(number_cell(1))))},
        {"a row number past the last row", "row.xlsx",
         xlsx_package("<sheetData><row r=\"99999999999\"><c><v>1</v></c></row></sheetData>")},
        {"a cell reference with too many digits", "digits.xlsx",
         xlsx_package("<sheetData><row r=\"1\"><c r=\"A99999999999\"><v>1</v></c></row></sheetData>")},
        {"a cell reference with too many letters", "letters.xlsx",
         xlsx_package("<sheetData><row r=\"1\"><c r=\"ZZZZZZZZZZZZZZ1\"><v>1</v></c></row></sheetData>")},
        {"a cell beyond the last column", "column.xlsx",
         xlsx_package("<sheetData><row r=\"1\"><c r=\"XFD1\"><v>1</v></c><c><v>2</v></c></row></sheetData>")},
        {"a row after the last row", "next.xlsx",
         xlsx_package("<sheetData><row r=\"1048576\"><c><v>1</v></c></row><row><c><v>2</v></c></row></sheetData>")},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NO_FATAL_FAILURE(expect_refused_in_child(dir, QString::fromLatin1(c.name), c.file));
    }
}

TEST(SpreadsheetFileBounds, ZipDirectoriesPointingPastTheFileAreRefused) {
    QFile fixture(spreadsheet_fixture(QStringLiteral("office_style.xlsx")));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const QByteArray original = fixture.readAll();
    const std::vector<ZipEntryLayout> layout = zip_layout(original);
    ASSERT_FALSE(layout.empty());
    const qsizetype last_entry = layout.back().central_offset;
    struct Case {
        const char* what;
        qsizetype at;
        quint32 value;
    };
    const Case cases[] = {
        {"a part 800 MB long packed", last_entry + 20, 800u * 1024 * 1024},
        {"a part 4 GB long packed", last_entry + 20, 0xFFFFFFFFu},
        {"a part whose header lies past the end", last_entry + 42, quint32(original.size() + 100)},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray damaged = original;
        for (int i = 0; i < 4; ++i) damaged[c.at + i] = char((c.value >> (8 * i)) & 0xFF);
        EXPECT_NO_FATAL_FAILURE(expect_refused_in_child(dir, QStringLiteral("directory.xlsx"), damaged));
    }
}

TEST(SpreadsheetFilePassword, AnEncryptedOdsSaysItHasAPassword) {
    const QByteArray encryption =
        "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\" "
        "manifest:size=\"1462\"><manifest:encryption-data "
        "manifest:checksum-type=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0#sha256-1k\" "
        "manifest:checksum=\"3q2+7w==\"><manifest:algorithm "
        "manifest:algorithm-name=\"http://www.w3.org/2001/04/xmlenc#aes256-cbc\" "
        "manifest:initialisation-vector=\"AAECAwQFBgcICQoLDA0ODw==\"/><manifest:start-key-generation "
        "manifest:start-key-generation-name=\"http://www.w3.org/2000/09/xmldsig#sha256\" manifest:key-size=\"32\"/>"
        "<manifest:key-derivation manifest:key-derivation-name=\"PBKDF2\" manifest:key-size=\"32\" "
        "manifest:iteration-count=\"100000\" manifest:salt=\"AAECAwQFBgcICQoLDA0ODw==\"/>"
        "</manifest:encryption-data></manifest:file-entry>";
    QByteArray scrambled;
    quint32 state = 20261212;
    for (int i = 0; i < 1462; ++i) {
        state = state * 1664525u + 1013904223u;
        scrambled += char(state >> 24);
    }
    QTemporaryDir dir;
    const QString path =
        write_file(dir, QStringLiteral("加密.ods"), ods_package_with_content(scrambled, encryption));
    ASSERT_FALSE(path.isEmpty());
    SpreadsheetBook book;
    QString error;
    EXPECT_FALSE(read_spreadsheet_file(path, book, error));
    EXPECT_EQ(error.toStdString(), "文件设有密码，无法读取");
    EXPECT_TRUE(book.sheets.empty());
}

// What reading any one file may cost, whatever it holds or claims.
constexpr qint64 kBudgetKib = 256 * 1024;

bool chinese_only(const QString& reason) {
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    return !reason.isEmpty() && !reason.contains(latin);
}

const QByteArray kXmlHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
const QByteArray kMainNamespace = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

QByteArray worksheet(const QByteArray& body, const QByteArray& doctype = {}) {
    return kXmlHead + doctype + "<worksheet xmlns=\"" + kMainNamespace + "\">" + body + "</worksheet>";
}

QByteArray shared_strings(const QByteArray& items, const QByteArray& doctype = {}) {
    return kXmlHead + doctype + "<sst xmlns=\"" + kMainNamespace + "\">" + items + "</sst>";
}

QByteArray ods_content(const QByteArray& tables, const QByteArray& doctype = {}) {
    return kXmlHead + doctype +
           "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
           "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
           "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" office:version=\"1.2\">"
           "<office:body><office:spreadsheet>" +
           tables + "</office:spreadsheet></office:body></office:document-content>";
}

const QByteArray kFirstCellShared = "<sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row></sheetData>";

// One entity of 4 000 characters, referenced 200 000 times: 2 KB that expand to 800 million
// characters.
QByteArray entity_declaration(const QByteArray& root) {
    return "<!DOCTYPE " + root + " [<!ENTITY e \"" + QByteArray(4000, 'x') + "\">]>";
}
QByteArray entity_references() { return repeated("&e;", 200000); }

QByteArray nested(const QByteArray& open, const QByteArray& close, int depth) {
    return repeated(open, depth) + repeated(close, depth);
}

QByteArray many_attributes(int count) {
    QByteArray tag = "<x";
    for (int i = 0; i < count; ++i) tag += " a" + QByteArray::number(i) + "=\"\"";
    return tag + "/>";
}

// A BIFF string table of `count` copies of `one` (a whole string), cut into a SST record and
// CONTINUE records at string boundaries.
QByteArray sst_of_copies(qint64 count, const QByteArray& one) {
    const qint64 per_record = 8000 / one.size();
    QByteArray out;
    qint64 written = 0;
    bool first = true;
    while (written < count || first) {
        const qint64 n = std::min(per_record, count - written);
        const QByteArray strings = repeated(one, int(n));
        out += first ? xls::record(0x00FC, xls::u32(quint32(count)) + xls::u32(quint32(count)) + strings)
                     : xls::record(0x003C, strings);
        written += n;
        first = false;
    }
    return out;
}

QByteArray xls_file(const QByteArray& globals, const QByteArray& cells) {
    XlsWorkbook book;
    book.globals = globals;
    book.sheets.push_back({QStringLiteral("土壤"), cells});
    return xls_compound_file(xls_workbook_stream(book)).bytes;
}

// `cells` number cells, written as MULRK records of as many as a record holds, one per row.
QByteArray mul_rk_cells(qint64 cells) {
    const int per_record = (8224 - 6) / 6;
    const std::vector<std::pair<int, quint32>> values(size_t(per_record), {0, (7 << 2) | 2});
    QByteArray out;
    for (int row = 0; qint64(row) * per_record < cells; ++row) out += xls::mul_rk(row, 0, values);
    return out;
}

QByteArray with_understated_part(QByteArray zip, const QByteArray& part) {
    for (const ZipEntryLayout& e : zip_layout(zip)) {
        if (e.name != part) continue;
        auto half = [&zip](qsizetype at) {
            quint32 v = 0;
            for (int i = 3; i >= 0; --i) v = v << 8 | quint8(zip[at + i]);
            v /= 2;
            for (int i = 0; i < 4; ++i) zip[at + i] = char((v >> (8 * i)) & 0xFF);
        };
        half(e.local_offset + 22);
        half(e.central_offset + 24);
    }
    return zip;
}

TEST(SpreadsheetFileBudget, CraftedFilesAreRefusedWithinTheBudget) {
    const QByteArray row_of_10000 = "<row>" + repeated("<c><v>1</v></c>", 10000) + "</row>";
    const QByteArray string_padding = repeated("<si><t>乙</t></si>", 20000);
    struct Case {
        const char* what;
        const char* name;
        QByteArray file;
    };
    const Case cases[] = {
        {"5 million cells in a small .xlsx", "cells.xlsx",
         xlsx_package_with_parts(worksheet("<sheetData>" + repeated(row_of_10000, 500) + "</sheetData>"), {}, true)},
        {"an .ods row of 16 384 values repeated 244 times", "cells.ods",
         ods_package(ods_table("土壤", row_of(number_cell(1, 16384), 244)))},
        {"20 million empty shared strings", "strings.xlsx",
         xlsx_package_with_parts(worksheet(kFirstCellShared), shared_strings(repeated("<si/>", 20000000)), true)},
        {"shared strings longer than their zip header says", "understated.xlsx",
         with_understated_part(xlsx_package_with_parts(worksheet(kFirstCellShared),
                                                       shared_strings("<si><t>甲</t></si>" + string_padding), true),
                               "xl/sharedStrings.xml")},
        {"an entity expanded 200 000 times in an .xlsx sheet", "entity-sheet.xlsx",
         xlsx_package_with_parts(worksheet("<sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>" +
                                               entity_references() + "</t></is></c></row></sheetData>",
                                           entity_declaration("worksheet")),
                                 {}, true)},
        {"an entity expanded 200 000 times in shared strings", "entity-strings.xlsx",
         xlsx_package_with_parts(worksheet(kFirstCellShared),
                                 shared_strings("<si><t>" + entity_references() + "</t></si>",
                                                entity_declaration("sst")),
                                 true)},
        {"an entity expanded 200 000 times in an .ods", "entity.ods",
         deflated_ods_package_with_content(
             ods_content(ods_table("土壤", row_of("<table:table-cell office:value-type=\"string\"><text:p>" +
                                                 entity_references() + "</text:p></table:table-cell>")),
                         entity_declaration("office:document-content")))},
        {"2 million nested elements in an .xlsx sheet", "nested.xlsx",
         xlsx_package_with_parts(worksheet("<sheetData>" + nested("<x>", "</x>", 2000000) + "</sheetData>"), {},
                                 true)},
        {"2 million nested elements in an .ods cell", "nested.ods",
         deflated_ods_package_with_content(ods_content(ods_table(
             "土壤", row_of("<table:table-cell office:value-type=\"string\"><text:p>" +
                           nested("<text:span>", "</text:span>", 2000000) + "</text:p></table:table-cell>"))))},
        {"one text of 100 million characters", "long-text.xlsx",
         xlsx_package_with_parts(worksheet("<sheetData><row r=\"1\"><c r=\"A1\" t=\"str\"><v>" +
                                           QByteArray(100000000, '7') + "</v></c></row></sheetData>"),
                                 {}, true)},
        {"a comment of 100 million characters", "comment.ods",
         deflated_ods_package_with_content(ods_content("<!--" + QByteArray(100000000, '<') + "-->"))},
        {"140 000 .ods cells each holding 1 000 characters in an attribute", "attribute-texts.ods",
         deflated_ods_package_with_content(ods_content(ods_table(
             "土壤", repeated(row_of(repeated("<table:table-cell office:value-type=\"string\" office:string-value=\"" +
                                                 QByteArray(1000, 'x') + "\"/>",
                                             14)),
                             10000))))},
        {"11 million empty elements", "elements.xlsx",
         xlsx_package_with_parts(worksheet("<sheetData>" + repeated("<x/>", 11000000) + "</sheetData>"), {}, true)},
        {"a tag with 20 000 attributes", "attributes.xlsx",
         xlsx_package_with_parts(worksheet("<sheetData>" + many_attributes(20000) + "</sheetData>"), {}, true)},
        {"4 000 001 shared strings in an .xls", "strings.xls",
         xls_file(xls::xf(0) + sst_of_copies(4000001, xls::unicode_string(QStringLiteral("a"))),
                  xls::label_sst(0, 0, 0, 0))},
        {"3 990 000 MULRK cells in an .xls", "cells.xls", xls_file(xls::xf(0), mul_rk_cells(3990000))},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = write_file(dir, QString::fromLatin1(c.name), c.file);
        EXPECT_FALSE(path.isEmpty());
        if (path.isEmpty()) continue;
        const ChildRead read = read_in_child(path);
        EXPECT_TRUE(read.run.exited) << read.run.ending().toStdString();
        if (!read.run.exited) continue;
        EXPECT_FALSE(read.ok) << "first cell: " << read.first_cell.toStdString();
        EXPECT_TRUE(chinese_only(read.error)) << read.error.toStdString();
        if (resident_memory_is_the_programs()) {
            EXPECT_LT(read.peak_growth_kib, kBudgetKib);
        }
        ::testing::Test::RecordProperty(c.name, QStringLiteral("%1 KB, %2 KiB peak, %3 ms: %4")
                                                    .arg(c.file.size() / 1024)
                                                    .arg(read.peak_growth_kib)
                                                    .arg(read.cpu_ms)
                                                    .arg(read.error)
                                                    .toStdString());
    }
}

// A part is unpacked a few kilobytes at a time as it is read, never whole.
TEST(SpreadsheetFileBudget, LargePartsAreUnpackedAsTheyAreRead) {
    const QByteArray file = xlsx_package_with_parts(
        worksheet("<sheetData><row r=\"1\"><c r=\"A1\"><v>7</v></c></row>" + repeated("<x a=\"" + QByteArray(1000, 'a') + "\"/>", 40000) +
                  "</sheetData>"),
        {}, true);
    QTemporaryDir dir;
    const QString path = write_file(dir, QStringLiteral("large-part.xlsx"), file);
    ASSERT_FALSE(path.isEmpty());
    const ChildRead read = read_in_child(path);
    ASSERT_TRUE(read.run.exited) << read.run.ending().toStdString();
    EXPECT_TRUE(read.ok) << read.error.toStdString();
    EXPECT_EQ(read.first_cell.toStdString(), "7");
    // 40 MB of XML, held whole, would take as much again and twice that once decoded.
    if (resident_memory_is_the_programs()) {
        EXPECT_LT(read.peak_growth_kib, 32 * 1024);
    }
}

// A binary workbook's bytes are held once, and let go once its workbook stream is out of them.
TEST(SpreadsheetFileBudget, AnXlsFileIsHeldOnce) {
    const QByteArray ignored = xls::record(0x00EF, QByteArray(8000, '\x5A'));
    const QByteArray file = xls_file(xls::xf(0), xls::number(0, 0, 0, 7) + repeated(ignored, 4000));
    QTemporaryDir dir;
    const QString path = write_file(dir, QStringLiteral("large.xls"), file);
    ASSERT_FALSE(path.isEmpty());
    const ChildRead read = read_in_child(path);
    ASSERT_TRUE(read.run.exited) << read.run.ending().toStdString();
    EXPECT_TRUE(read.ok) << read.error.toStdString();
    EXPECT_EQ(read.first_cell.toStdString(), "7");
    // The file and the stream taken out of it, and no third copy.
    if (resident_memory_is_the_programs()) {
        EXPECT_LT(read.peak_growth_kib, file.size() * 5 / 2 / 1024);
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

// The guards read a part in UTF-16 by its 16-bit units: their bytes, taken one by one, can look
// like markup ("ℼD" is the bytes of "<!D" in UTF-16LE).
TEST(SpreadsheetFileBudget, PartsInUtf16ReadAsTheyAre) {
    const QString sheet = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-16\"?><worksheet xmlns=\"%1\"><sheetData><row r=\"1\">"
        "<c r=\"A1\" t=\"inlineStr\"><is><t>ℼD丼丢</t></is></c></row></sheetData></worksheet>")
                              .arg(QString::fromLatin1(kMainNamespace));
    struct Case {
        const char* what;
        bool big_endian;
    };
    const Case cases[] = {{"little-endian", false}, {"big-endian", true}};
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = write_file(dir, QStringLiteral("utf16.xlsx"),
                                        xlsx_package_with_parts(utf16(sheet, c.big_endian)));
        EXPECT_FALSE(path.isEmpty());
        if (path.isEmpty()) continue;
        SpreadsheetBook book;
        QString error;
        EXPECT_TRUE(read_spreadsheet_file(path, book, error)) << error.toStdString();
        EXPECT_EQ(book.sheets.empty() ? std::string() : cell_value_text(book.sheets[0].value(0, 0)).toStdString(),
                  "ℼD丼丢");
    }
}

// The parser's English never reaches the operator; it goes to the log.
TEST(SpreadsheetFileReasons, DamagedXmlIsReportedInChinese) {
    const QByteArray cell = "<sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row></sheetData>";
    struct Case {
        const char* what;
        const char* name;
        QByteArray file;
        const char* reason;
    };
    const Case cases[] = {
        {"an .xlsx sheet cut short", "cut.xlsx", xlsx_package_with_parts(worksheet(cell).chopped(20)),
         "工作表内容已损坏"},
        {"an .xlsx sheet with mismatched tags", "tags.xlsx", xlsx_package("<sheetData><row></sheetData>"),
         "工作表内容已损坏"},
        {"damaged shared strings", "strings.xlsx",
         xlsx_package_with_parts(worksheet(kFirstCellShared), shared_strings("<si><t>甲</si>")), "共享字符串已损坏"},
        {"an .ods content with mismatched tags", "tags.ods",
         ods_package(ods_table("土壤", "<table:table-row><table:table-cell></table:table-row>")), "表格内容已损坏"},
        {"an .xlsx sheet declaring a document type", "doctype.xlsx",
         xlsx_package_with_parts(worksheet(cell, "<!DOCTYPE worksheet>")), "工作表内容已损坏（含有文档类型声明）"},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = write_file(dir, QString::fromLatin1(c.name), c.file);
        EXPECT_FALSE(path.isEmpty());
        if (path.isEmpty()) continue;
        SpreadsheetBook book;
        QString error;
        EXPECT_FALSE(read_spreadsheet_file(path, book, error));
        EXPECT_EQ(error.toStdString(), c.reason);
    }
}

}  // namespace
}  // namespace korvelin::testing
