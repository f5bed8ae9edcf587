// What the spreadsheet readers refuse before it costs the shop's computer its memory: files
// whose repeats, references, space runs or zip directories claim more than any farmers' list
// holds, and files locked with a password. Each read runs in a child process whose address
// space is capped, so a reader that does spend the memory fails the test instead of the machine.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/spreadsheet/spreadsheet_book.h"
#include "platform/spreadsheet/spreadsheet_file.h"
#include "support/spreadsheet_package_builders.h"
#include "support/stored_zip.h"
#include "support/soil_spreadsheet.h"
#include "support/spreadsheet_child_read.h"

namespace korvelin::testing {
namespace {

// What reading any one file may cost, whatever it holds or claims.
constexpr qint64 kMemoryAllowanceKib = 256 * 1024;

// The child's growth held against the allowance; under AddressSanitizer the figure is the
// sanitizer's, not the program's.
void expect_within_allowance(qint64 peak_growth_kib) {
    // When this is false the growth is still measured but not held against the allowance, so the
    // case passes on its refusal alone.
    if (resident_memory_is_the_programs()) {
        EXPECT_LT(peak_growth_kib, kMemoryAllowanceKib);
    }
}

using ChildRead = ChildSpreadsheetRead;

// Reads the file in a child with at most 1 GiB more address space, and measures how far its
// resident memory rose above what it held before the read.
ChildRead read_in_child(const QString& path) { return read_spreadsheet_in_child(path); }

// Returns an empty path when the file cannot be opened or fewer bytes are written than given;
// every caller treats the empty path as a failed setup.
QString write_file(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return {};
    return path;
}

// Writes the file, reads it in a child and expects a refusal with a reason, within the memory
// allowance.
void expect_refused_in_child(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    // A failed ASSERT here returns only from this helper, so the calling loop still runs its
    // remaining cases, each of which is wrapped in EXPECT_NO_FATAL_FAILURE.
    const QString path = write_file(dir, name, bytes);
    ASSERT_FALSE(path.isEmpty());
    const ChildRead read = read_in_child(path);
    // A child that did not exit normally leaves no result worth checking; ending() says how it
    // stopped instead.
    ASSERT_TRUE(read.run.exited) << read.run.ending().toStdString();
    EXPECT_FALSE(read.ok);
    // A refusal must carry a reason the operator can read, not only a false result.
    EXPECT_FALSE(read.error.isEmpty());
    expect_within_allowance(read.peak_growth_kib);
}

// Appends piece times over; a count of zero or less gives an empty array.
QByteArray repeated(const QByteArray& piece, int times) {
    QByteArray out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}


// One string cell holding a, then a text:s element asking for count spaces, then b; the element
// stays a few dozen bytes whatever count says, so eight cells of fifty million spaces claim 400
// million characters from a tiny file.
QByteArray spaces_cell(int count) {
    return "<table:table-cell office:value-type=\"string\"><text:p>a<text:s text:c=\"" +
           QByteArray::number(count) + "\"/>b</text:p></table:table-cell>";
}

TEST(SpreadsheetFileBounds, FilesClaimingTooManyCellsAreRefusedBeforeTheMemoryIsSpent) {
    struct Case {
        const char* what;
        QByteArray file;
    };
    // Cell counts claimed: 16384 by 100000 is about 1.6 billion, 100 by 99999 about 10 million, 30
    // by 90000 is 2.7 million per table and 5.4 million for the file, and 300 rows of 16000 make
    // 4.8 million.
    const Case cases[] = {
        {"one value repeated across a whole sheet (1.6 billion cells)",
         ods_package(ods_table("土壤", ods_row(ods_number_cell(1, 16384), 100000)))},
        {"a row of 100 values repeated 99 999 times",
         ods_package(ods_table("土壤", ods_row(ods_number_cell(1, 100), 99999)))},
        {"each of two tables within the limit, the file beyond it",
         ods_package(ods_table("一", ods_row(ods_number_cell(1, 30), 90000)) +
                     ods_table("二", ods_row(ods_number_cell(2, 30), 90000)))},
        {"three hundred rows, each one value repeated across",
         ods_package(ods_table("土壤", repeated(ods_row(ods_number_cell(2, 16000)), 300)))},
        {"runs of fifty million spaces in a few cells",
         ods_package(ods_table("土壤", ods_row(repeated(spaces_cell(50000000), 8))))},
    };
    // One directory serves every case; each write reuses the name and truncates the previous
    // case's file.
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A failed write is reported and the case skipped, so the loop carries on.
        const QString path = write_file(dir, QStringLiteral("claims.ods"), c.file);
        EXPECT_FALSE(path.isEmpty());
        if (path.isEmpty()) continue;
        // The file itself stays under 64 KiB, so any large memory use comes from what it claims,
        // not from its size.
        EXPECT_LT(c.file.size(), 64 * 1024);
        const ChildRead read = read_in_child(path);
        EXPECT_TRUE(read.run.exited) << read.run.ending().toStdString();
        if (!read.run.exited) continue;
        EXPECT_FALSE(read.ok);
        // Every case must fail for size with exactly this reason, not as a damaged file.
        EXPECT_EQ(read.error.toStdString(), "文件过大，内存不足");
        expect_within_allowance(read.peak_growth_kib);
    }
}

TEST(SpreadsheetFileBounds, EmptyRepeatsAndFarDimensionsCostNothing) {
    // How the office programs write every sheet: each row padded with empty cells to the last
    // column, the table padded with empty rows to the last row.
    const QByteArray padding = "<table:table-cell table:number-columns-repeated=\"16000\"/>";
    const QByteArray office_style = ods_package(ods_table(
        "土壤", ods_row(ods_number_cell(7) + ods_number_cell(8) + padding) + ods_row(ods_number_cell(9, 3) + padding, 3) +
                   ods_row("<table:table-cell table:number-columns-repeated=\"16384\"/>", 1048000)));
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
    // Only cells holding values count: 7 and 8, then three rows of three 9s, give 2 + 3 * 3 = 11,
    // and the padded columns and the 1048000 empty rows add none; the whole-sheet dimension adds
    // none to the three cells written.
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
        // A1 holds 7 in both files, so the padding and the far cells must not shift where the
        // first value lands.
        EXPECT_EQ(read.first_cell.toStdString(), "7");
        expect_within_allowance(read.peak_growth_kib);
    }
}

TEST(SpreadsheetFileBounds, PositionsBeyondTheLastRowOrColumnAreRefused) {
    // Each such row stands for two billion empty rows; three of them put the following row at
    // about six billion, past 2^32, so a row count kept in 32 bits would wrap.
    const QByteArray far_rows = "<table:table-row table:number-rows-repeated=\"2000000000\"><table:table-cell/></table:table-row>";
    struct Case {
        const char* what;
        const char* name;
        QByteArray file;
    };
    // The edge cases lie one step past the last row 1048576 or the last column XFD: 1048576 empty
    // rows then a value, a cell with no reference after XFD1, and a row with no number after row
    // 1048576.
    const Case cases[] = {
        {"a value after four billion empty rows", "rows.ods",
         ods_package(ods_table("土壤", far_rows + far_rows + far_rows + ods_row(ods_number_cell(1))))},
        {"a value after four billion empty columns", "columns.ods",
         ods_package(ods_table("土壤", ods_row("<table:table-cell table:number-columns-repeated=\"2000000000\"/>"
                                            "<table:table-cell table:number-columns-repeated=\"2000000000\"/>"
                                            "<table:table-cell table:number-columns-repeated=\"2000000000\"/>" +
                                            ods_number_cell(1))))},
        {"a value beyond the last row", "beyond.ods",
         ods_package(ods_table("土壤", ods_row("<table:table-cell/>", 1048576) + ods_row(ods_number_cell(1))))},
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
        // Wrapping the helper reports its fatal failures against this test while the other cases
        // still run.
        EXPECT_NO_FATAL_FAILURE(expect_refused_in_child(dir, QString::fromLatin1(c.name), c.file));
    }
}

TEST(SpreadsheetFileBounds, ZipDirectoriesPointingPastTheFileAreRefused) {
    QFile fixture(spreadsheet_fixture(QStringLiteral("office_style.xlsx")));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const QByteArray original = fixture.readAll();
    const std::vector<ZipEntryLayout> layout = zip_layout(original);
    ASSERT_FALSE(layout.empty());
    // In the ZIP format a central directory record holds its entry's compressed size 20 bytes in
    // and its local header's offset 42 bytes in, so the cases below overwrite those fields of the
    // last entry.
    const qsizetype last_entry = layout.back().central_offset;
    struct Case {
        const char* what;
        qsizetype at;
        quint32 value;
    };
    // The packed sizes of 800 MiB and 0xFFFFFFFF are far beyond the fixture's length, and an
    // offset 100 bytes past its end points at no header; each must be refused rather than read or
    // allocated.
    const Case cases[] = {
        {"a part 800 MB long packed", last_entry + 20, 800u * 1024 * 1024},
        {"a part 4 GB long packed", last_entry + 20, 0xFFFFFFFFu},
        {"a part whose header lies past the end", last_entry + 42, quint32(original.size() + 100)},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray damaged = original;
        // Writes value least significant byte first, the order ZIP stores its fields in.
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
    // The content is exactly 1462 bytes, the size the manifest entry declares, so only the
    // encryption data marks it as unreadable.
    QByteArray scrambled;
    quint32 state = 20261212;
    for (int i = 0; i < 1462; ++i) {
        // quint32 arithmetic wraps modulo 2^32, so the same bytes come out on every run and every
        // machine.
        state = state * 1664525u + 1013904223u;
        scrambled += char(state >> 24);
    }
    QTemporaryDir dir;
    const QString path =
        write_file(dir, QStringLiteral("加密.ods"), ods_package_with_content(scrambled, encryption));
    ASSERT_FALSE(path.isEmpty());
    SpreadsheetBook book;
    QString error;
    // The file is read in this process, without a budget or a child, since only the reason is in
    // question.
    EXPECT_FALSE(read_spreadsheet_file(path, book, error));
    EXPECT_EQ(error.toStdString(), "文件设有密码，无法读取");
    // A refused file leaves the book with no sheets rather than a partly filled one.
    EXPECT_TRUE(book.sheets.empty());
}

}  // namespace
}  // namespace korvelin::testing
