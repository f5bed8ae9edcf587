// The largest spreadsheets a shop really sends, read whole: 100 000 rows of ten columns (a heading
// and 99 999 records) as .xlsx and .ods, and 65 536 rows (the format's own last row) as .xls; and
// every crafted file of tests/support/crafted_spreadsheets, each read in a child process. Each
// must be read or refused within 256 MB more than the program held before and 2 s of processor
// time.
//
//   build/bench/bench_spreadsheet_reading                          (CI: 300 rows)
//   KORVELIN_BENCH_SHEET_ROWS=100000 build/bench/bench_spreadsheet_reading
//   build/bench/bench_spreadsheet_reading --benchmark_filter=Crafted
//
// "peak_MB" is how far the resident memory rose above what the program held before the read
// (the file is written, and the memory that took handed back, before that mark); "cpu_ms" the
// read's processor time in the child; "charged_MB" and "charged_ms" what the read's budget was
// charged (spreadsheet_limits.h). The .xls sheet stops at 65 536 rows whatever is asked.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <malloc.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "harness/benchmark_main.h"
#include "harness/size_from_env.h"
#include "platform/spreadsheet/read_budget.h"
#include "platform/spreadsheet/spreadsheet_book.h"
#include "platform/spreadsheet/spreadsheet_file.h"
#include "support/child_process.h"
#include "support/crafted_spreadsheets.h"
#include "support/spreadsheet_child_read.h"
#include "support/stored_zip.h"

using namespace korvelin;

namespace {

// The .xls benchmark asks for at most 65 535 records, so the heading plus the records stay within
// 65 536 rows.
constexpr int kXlsRowLimit = 65536;

// Records below the heading row.
int sheet_records() { return bench::size_from_env("KORVELIN_BENCH_SHEET_ROWS", 300) - 1; }

// The ten columns of record i: number, date, name, ID, plot, three soil values, village, remark.
QString name_of(int i) { return QStringLiteral("农户%1").arg(i); }
QString plot_of(int i) { return QStringLiteral("地块%1").arg(i); }
// i % 97 gives 97 different village names, which repeat every 97 records.
QString village_of(int i) { return QStringLiteral("第%1村民组").arg(i % 97); }
const QString kId = QStringLiteral("11010119900307123X");
const QString kRemark = QStringLiteral("复合肥");

// Writes the low 16 bits of v in little-endian order; put32 writes all four bytes the same way.
void put16(QByteArray& out, quint32 v) {
    char b[2];
    qToLittleEndian(quint16(v), b);
    out.append(b, 2);
}
void put32(QByteArray& out, quint32 v) {
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

// Escapes the characters that HTML escaping covers, so names can sit in XML text, then encodes the
// result as UTF-8.
QByteArray xml_text(const QString& text) { return text.toHtmlEscaped().toUtf8(); }

// Builds a small .xlsx and packs it with deflated_zip. It holds a sheet of rows + 1 rows whose
// text cells point into a shared string table, a styles part with two cell formats, and the
// relationship parts that link workbook, sheet, strings and styles.
QByteArray xlsx_file(int rows) {
    std::vector<QString> strings;
    QByteArray sheet = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                       "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                       "<dimension ref=\"A1:J" + QByteArray::number(rows + 1) + "\"/><sheetData>";
    // Every text cell appends its text to strings and refers to it by position, so a repeated text
    // such as the ID gets one entry per cell. The headings take indexes 0 to 9, and record 1's
    // name takes 10.
    auto text_cell = [&](const char* column, int row, const QString& text) {
        strings.push_back(text);
        return "<c r=\"" + QByteArray(column) + QByteArray::number(row) + "\" t=\"s\"><v>" +
               QByteArray::number(qulonglong(strings.size() - 1)) + "</v></c>";
    };
    // A style index is written only when it is nonzero. The date column uses 1, the second entry
    // of cellXfs in styles.xml.
    auto number_cell = [&](const char* column, int row, double value, int style = 0) {
        return "<c r=\"" + QByteArray(column) + QByteArray::number(row) + "\"" +
               (style ? " s=\"" + QByteArray::number(style) + "\"" : QByteArray()) + "><v>" +
               QByteArray::number(value) + "</v></c>";
    };
    const char* headings[] = {"序号", "测算日期", "客户名称", "身份证", "土地名称", "碱解氮", "速效磷", "速效钾", "村组", "备注"};
    const char* columns[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"};
    sheet += "<row r=\"1\">";
    for (int c = 0; c < 10; ++c) sheet += text_cell(columns[c], 1, QString::fromUtf8(headings[c]));
    sheet += "</row>";
    for (int i = 1; i <= rows; ++i) {
        const int r = i + 1;
        sheet += "<row r=\"" + QByteArray::number(r) + "\">" + number_cell("A", r, i) +
                 number_cell("B", r, 45358, 1) + text_cell("C", r, name_of(i)) + text_cell("D", r, kId) +
                 text_cell("E", r, plot_of(i)) + number_cell("F", r, 85.5) + number_cell("G", r, 20) +
                 number_cell("H", r, 110) + text_cell("I", r, village_of(i)) + text_cell("J", r, kRemark) +
                 "</row>";
    }
    sheet += "</sheetData></worksheet>";
    QByteArray shared = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                        "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
    // The shared strings are written after the sheet is built, in the order in which the cells
    // took their indexes.
    for (const QString& s : strings) shared += "<si><t>" + xml_text(s) + "</t></si>";
    shared += "</sst>";
    const QByteArray main_ns = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
    const QByteArray rel_ns = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    return korvelin::testing::deflated_zip({
        {"[Content_Types].xml",
         "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>"},
        {"_rels/.rels", "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                        "<Relationship Id=\"rId1\" Type=\"" + rel_ns + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml", "<?xml version=\"1.0\"?><workbook " + main_ns + " xmlns:r=\"" + rel_ns +
                                "\"><sheets><sheet name=\"土壤\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"" + rel_ns + "/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
         "<Relationship Id=\"rId2\" Type=\"" + rel_ns + "/sharedStrings\" Target=\"sharedStrings.xml\"/>"
         "<Relationship Id=\"rId3\" Type=\"" + rel_ns + "/styles\" Target=\"styles.xml\"/></Relationships>"},
        {"xl/styles.xml", "<?xml version=\"1.0\"?><styleSheet " + main_ns +
                              "><cellXfs count=\"2\"><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/></cellXfs></styleSheet>"},
        {"xl/sharedStrings.xml", shared},
        {"xl/worksheets/sheet1.xml", sheet},
    });
}

// The .ods holds every cell inline in content.xml, with no shared string table. The mimetype entry
// comes first in the list given to deflated_zip.
QByteArray ods_file(int rows) {
    QByteArray content =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-content "
        "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
        "xmlns:calcext=\"urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0\" "
        "office:version=\"1.3\"><office:body><office:spreadsheet><table:table table:name=\"土壤\">";
    auto text_cell = [](const QString& text) {
        return "<table:table-cell office:value-type=\"string\" calcext:value-type=\"string\"><text:p>" +
               xml_text(text) + "</text:p></table:table-cell>";
    };
    auto number_cell = [](double value) {
        const QByteArray v = QByteArray::number(value);
        return "<table:table-cell office:value-type=\"float\" office:value=\"" + v +
               "\" calcext:value-type=\"float\"><text:p>" + v + "</text:p></table:table-cell>";
    };
    const char* headings[] = {"序号", "测算日期", "客户名称", "身份证", "土地名称", "碱解氮", "速效磷", "速效钾", "村组", "备注"};
    content += "<table:table-row>";
    for (const char* h : headings) content += text_cell(QString::fromUtf8(h));
    content += "</table:table-row>";
    for (int i = 1; i <= rows; ++i) {
        // The date cell carries its value as a date attribute, where the .xlsx uses a number with
        // a date style.
        content += "<table:table-row>" + number_cell(i) +
                   "<table:table-cell office:value-type=\"date\" office:date-value=\"2024-03-07\" "
                   "calcext:value-type=\"date\"><text:p>2024-03-07</text:p></table:table-cell>" +
                   text_cell(name_of(i)) + text_cell(kId) + text_cell(plot_of(i)) + number_cell(85.5) +
                   number_cell(20) + number_cell(110) + text_cell(village_of(i)) + text_cell(kRemark) +
                   "</table:table-row>";
    }
    content += "</table:table></office:spreadsheet></office:body></office:document-content>";
    return korvelin::testing::deflated_zip({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                         {"META-INF/manifest.xml",
                          "<?xml version=\"1.0\"?><manifest:manifest "
                          "xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\">"
                          "<manifest:file-entry manifest:full-path=\"/\" "
                          "manifest:media-type=\"application/vnd.oasis.opendocument.spreadsheet\"/>"
                          "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>"
                          "</manifest:manifest>"},
                         {"content.xml", content}});
}

// BIFF8 records, as the binary format's writers put them: strings in one shared table split
// over CONTINUE records, numbers as NUMBER records.
QByteArray record(int type, const QByteArray& body) {
    // Each record is a 16-bit type, a 16-bit body length, then the body, so a body has to stay
    // below 65 536 bytes.
    QByteArray out;
    put16(out, quint32(type));
    put16(out, quint32(body.size()));
    return out + body;
}

// Writes a 16-bit character count, one flag byte, then the 16-bit code units. "农户12" takes 2 + 1 +
// 4 × 2 = 11 bytes.
QByteArray biff_string(const QString& text) {
    QByteArray out;
    put16(out, quint32(text.size()));
    out += char(1);
    for (QChar ch : text) put16(out, ch.unicode());
    return out;
}

// Row, column and format index, 16 bits each: the head every cell record here starts with.
QByteArray cell_head(int row, int column, int xf) {
    QByteArray out;
    put16(out, quint32(row));
    put16(out, quint32(column));
    put16(out, quint32(xf));
    return out;
}

// The double's eight bytes are copied in the host's byte order and follow the cell head.
QByteArray number_record(int row, int column, int xf, double value) {
    QByteArray body = cell_head(row, column, xf);
    char b[8];
    std::memcpy(b, &value, 8);
    body.append(b, 8);
    return record(0x0203, body);
}

// A text cell: the head with format 0, then the 32-bit index of its string in the shared table.
QByteArray label_sst(int row, int column, quint32 index) {
    QByteArray body = cell_head(row, column, 0);
    put32(body, index);
    return record(0x00FD, body);
}

// The shared strings, cut into a SST record and CONTINUE records of at most 8224 bytes, each
// string whole in one record (each record then starts at a string).
QByteArray sst_records(const std::vector<QString>& strings) {
    // Both counts equal the number of strings, because each text cell added its own entry.
    QByteArray out, body;
    put32(body, quint32(strings.size()));
    put32(body, quint32(strings.size()));
    int type = 0x00FC;
    for (const QString& s : strings) {
        const QByteArray piece = biff_string(s);
        // A string that would push the body past 8224 bytes closes the current record, and that
        // string opens the next one. With 8 220 bytes gathered, an 11-byte string would make 8
        // 231, so it starts a new record. The first record takes the first type and every later
        // one takes the second.
        if (body.size() + piece.size() > 8224) {
            out += record(type, body);
            body.clear();
            type = 0x003C;
        }
        body += piece;
    }
    // The last body is written whatever its size, so even an empty list yields one record holding
    // the two counts.
    return out + record(type, body);
}

// The kind is the second of four 16-bit fields, followed by eight zero bytes. xls_stream writes
// one kind for the globals and another for the sheet.
QByteArray bof(int kind) {
    QByteArray body;
    put16(body, 0x0600);
    put16(body, quint32(kind));
    put16(body, 0x0dbb);
    put16(body, 1996);
    return record(0x0809, body + QByteArray(8, '\0'));
}

// Cells are built first, so the shared strings they index are complete when the globals are
// written ahead of the sheet. The globals hold a BOF, two format records, the string table, the
// sheet entry and an end record; the sheet's BOF, its cells and an end record follow.
QByteArray xls_stream(int rows) {
    std::vector<QString> strings;
    QByteArray cells;
    auto text = [&](int row, int column, const QString& value) {
        strings.push_back(value);
        cells += label_sst(row, column, quint32(strings.size() - 1));
    };
    const char* headings[] = {"序号", "测算日期", "客户名称", "身份证", "土地名称", "碱解氮", "速效磷", "速效钾", "村组", "备注"};
    for (int c = 0; c < 10; ++c) text(0, c, QString::fromUtf8(headings[c]));
    for (int i = 1; i <= rows; ++i) {
        // Column 1 takes format index 1, the second format record below, which carries 14; the
        // other numbers use index 0.
        cells += number_record(i, 0, 0, i) + number_record(i, 1, 1, 45358);
        text(i, 2, name_of(i));
        text(i, 3, kId);
        text(i, 4, plot_of(i));
        cells += number_record(i, 5, 0, 85.5) + number_record(i, 6, 0, 20) + number_record(i, 7, 0, 110);
        text(i, 8, village_of(i));
        text(i, 9, kRemark);
    }
    QByteArray xfs;
    for (int format : {0, 14}) {
        QByteArray body;
        put16(body, 0);
        put16(body, quint32(format));
        xfs += record(0x00E0, body + QByteArray(16, '\0'));
    }
    // The sheet name: a one-byte length of 2 for its two characters, a flag byte, then its UTF-16
    // code units.
    const QByteArray name = [] {
        QByteArray n;
        n += char(2);
        n += char(1);
        for (QChar ch : QStringLiteral("土壤")) put16(n, ch.unicode());
        return n;
    }();
    QByteArray globals = bof(0x0005) + xfs + sst_records(strings);
    // The sheet's BOF starts where the globals will end. That is their present size, plus the
    // sheet-entry record's 4-byte header, its 6 bytes of offset and padding, the name, and the
    // 4-byte header of the empty end record. With the 6-byte name, the offset is the globals' size
    // plus 20.
    const quint32 sheet_offset = quint32(globals.size() + 4 + 6 + name.size() + 4);
    QByteArray sheet_entry;
    put32(sheet_entry, sheet_offset);
    sheet_entry += QByteArray(2, '\0');
    globals += record(0x0085, sheet_entry + name) + record(0x000A, {});
    return globals + bof(0x0010) + cells + record(0x000A, {});
}

// A compound file of 4096-byte sectors holding the stream as "Workbook".
QByteArray compound_file(const QByteArray& stream) {
    constexpr qint64 kSector = 4096;
    constexpr quint32 kEnd = 0xfffffffe, kFree = 0xffffffff, kFatSector = 0xfffffffd;
    // Sectors the stream needs, rounded up; 10 000 bytes take 3. Sector 0 is the first stream
    // sector after the header, and the directory takes the sector after the stream.
    const qint64 stream_sectors = (stream.size() + kSector - 1) / kSector;
    const qint64 data_sectors = stream_sectors + 1;  // and the directory
    // Each 4096-byte FAT sector holds 1024 four-byte entries, and the FAT has to map its own
    // sectors as well. The count therefore grows until it covers data_sectors plus itself. With 4
    // data sectors, one FAT sector covers 5 entries and the count stays at 1.
    qint64 fat_sectors = 1;
    while ((data_sectors + fat_sectors + 1023) / 1024 > fat_sectors) ++fat_sectors;
    QByteArray out("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    out += QByteArray(16, '\0');
    put16(out, 0x3E);
    put16(out, 4);
    put16(out, 0xfffe);
    put16(out, 12);
    put16(out, 6);
    out += QByteArray(6, '\0');
    put32(out, 0);
    put32(out, quint32(fat_sectors));
    put32(out, quint32(stream_sectors));  // the directory's sector
    put32(out, 0);
    put32(out, 4096);
    put32(out, kEnd);
    put32(out, 0);
    put32(out, kEnd);
    put32(out, 0);
    // The header's 109 FAT slots list the FAT sectors, which follow the data sectors; unused slots
    // are marked free.
    for (qint64 i = 0; i < 109; ++i) put32(out, i < fat_sectors ? quint32(data_sectors + i) : kFree);
    out += QByteArray(kSector - out.size(), '\0');
    // The stream is padded to whole sectors, so the directory begins at sector stream_sectors.
    out += stream + QByteArray(stream_sectors * kSector - stream.size(), '\0');
    // A 128-byte directory entry: the UTF-16 name padded to 64 bytes, its byte length with the
    // terminator ("Workbook" gives 18), the type, two free sibling links, the child, then the
    // start sector and the size.
    auto entry = [](const QString& name, int type, quint32 child, quint32 start, quint32 size) {
        QByteArray e;
        for (QChar ch : name) put16(e, ch.unicode());
        e += QByteArray(64 - e.size(), '\0');
        put16(e, name.isEmpty() ? 0 : quint32(name.size() + 1) * 2);
        e += char(type);
        e += char(1);
        put32(e, kFree);
        put32(e, kFree);
        put32(e, child);
        e += QByteArray(36, '\0');
        put32(e, start);
        put32(e, size);
        put32(e, 0);
        return e;
    };
    // The root entry names entry 1 as its child, the Workbook stream, which starts at sector 0
    // with the stream's exact size.
    QByteArray directory = entry(QStringLiteral("Root Entry"), 5, 1, kEnd, 0) +
                           entry(QStringLiteral("Workbook"), 2, kFree, 0, quint32(stream.size()));
    out += directory + QByteArray(kSector - directory.size(), '\0');
    QByteArray fat;
    // The FAT chains each stream sector to the next, and the last one ends the chain. The
    // directory sector ends its own chain, the FAT sectors are marked as such, and free entries
    // fill the rest of the last FAT sector.
    for (qint64 i = 0; i < stream_sectors; ++i) put32(fat, i + 1 < stream_sectors ? quint32(i + 1) : kEnd);
    put32(fat, kEnd);
    for (qint64 i = 0; i < fat_sectors; ++i) put32(fat, kFatSector);
    while (fat.size() < fat_sectors * kSector) put32(fat, kFree);
    return out + fat;
}

// Writes the file, drops the bytes and trims the heap before the first read, so the memory the
// file took is not counted in peak_MB.
void read_whole_sheet(benchmark::State& st, const char* name, QByteArray bytes, int records) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromUtf8(name));
    {
        // QFile closes at the end of this block, so the file is complete on disk before it is
        // read.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return st.SkipWithError("file not written");
    }
    const double file_mb = double(bytes.size()) / (1024 * 1024);
    bytes = QByteArray();
    // What writing the file left in the heap would otherwise be reused unseen by the read.
    malloc_trim(0);
    qint64 peak_kib = 0, charged_memory = 0, charged_work = 0;
    for (auto _ : st) {
        // Each round resets the peak and reads VmRSS first. VmHWM afterwards minus that mark is
        // the read's rise, and the largest rise over all rounds is kept.
        testing::reset_peak_resident_memory();
        const qint64 before = testing::resident_memory_kib("VmRSS");
        ReadBudget budget;
        SpreadsheetBook book;
        QString error;
        if (!read_spreadsheet_file(path, book, error, budget)) return st.SkipWithError(error.toUtf8().constData());
        // The first sheet's used area has to hold the heading plus every record: 300 rows by
        // default.
        if (book.sheets.empty() || book.sheets[0].used_rect().row_count() != records + 1)
            return st.SkipWithError("rows missing");
        peak_kib = std::max(peak_kib, testing::resident_memory_kib("VmHWM") - before);
        charged_memory = budget.memory_charged();
        charged_work = budget.work_charged();
    }
    st.counters["rows"] = records + 1;  // with the heading
    st.counters["file_MB"] = file_mb;
    st.counters["peak_MB"] = double(peak_kib) / 1024;
    st.counters["charged_MB"] = double(charged_memory) / (1024 * 1024);
    st.counters["charged_ms"] = double(charged_work) / (kWorkUnitsPerSecond / 1000);
}

void BM_ReadWholeSheet_Xlsx(benchmark::State& st) {
    const int records = sheet_records();
    read_whole_sheet(st, "土壤.xlsx", xlsx_file(records), records);
}
BENCHMARK(BM_ReadWholeSheet_Xlsx)->Unit(benchmark::kMillisecond);

void BM_ReadWholeSheet_Ods(benchmark::State& st) {
    const int records = sheet_records();
    read_whole_sheet(st, "土壤.ods", ods_file(records), records);
}
BENCHMARK(BM_ReadWholeSheet_Ods)->Unit(benchmark::kMillisecond);

void BM_ReadWholeSheet_Xls(benchmark::State& st) {
    // Capped at kXlsRowLimit − 1 records, so a request of 100 000 rows reads 65 535 records, 65
    // 536 rows with the heading.
    const int records = std::min(sheet_records(), kXlsRowLimit - 1);
    read_whole_sheet(st, "土壤.xls", compound_file(xls_stream(records)), records);
}
BENCHMARK(BM_ReadWholeSheet_Xls)->Unit(benchmark::kMillisecond);

// One crafted file, read in a child process: what the read cost and what it was charged.
void read_crafted(benchmark::State& st, const testing::CraftedSpreadsheet& crafted) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromLatin1(crafted.name));
    QByteArray bytes = crafted.build();
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return st.SkipWithError("file not written");
    }
    const double file_kb = double(bytes.size()) / 1024;
    bytes = QByteArray();
    malloc_trim(0);
    testing::ChildSpreadsheetRead read;
    // Runs once, since main registers these benchmarks with Iterations(1); the result of that one
    // child read is checked afterwards.
    for (auto _ : st) read = testing::read_spreadsheet_in_child(path);
    // A child that did not exit ends the benchmark with its ending. A read whose error differs
    // from the crafted file's reason ends it as an unexpected outcome.
    if (!read.run.exited) return st.SkipWithError(read.run.ending().toUtf8().constData());
    if (read.error != crafted.reason) return st.SkipWithError(("unexpected outcome: " + read.error).toUtf8().constData());
    st.counters["file_KB"] = file_kb;
    st.counters["read"] = read.ok ? 1 : 0;
    st.counters["peak_MB"] = double(read.peak_growth_kib) / 1024;
    st.counters["cpu_ms"] = double(read.cpu_ms);
    st.counters["charged_MB"] = double(read.memory_charged) / (1024 * 1024);
    st.counters["charged_ms"] = double(read.work_charged) / (kWorkUnitsPerSecond / 1000);
}

}  // namespace

// Crafted files are registered at run time from crafted_spreadsheets(), one benchmark named
// BM_Crafted/<name> for each, run once and reported in milliseconds.
int main(int argc, char** argv) {
    return bench::run_benchmarks(argc, argv, [] {
        for (const testing::CraftedSpreadsheet& crafted : testing::crafted_spreadsheets())
            benchmark::RegisterBenchmark(("BM_Crafted/" + std::string(crafted.name)).c_str(), read_crafted, crafted)
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
    });
}
