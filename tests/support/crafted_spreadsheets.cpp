/*
 * Builds spreadsheet files that are small to store or to describe but huge or deep once read: many
 * cells, strings or sheets, parts named again, deep nesting, document types, unsupported encodings
 * and zip sizes that disagree with the data. Each CraftedSpreadsheet pairs a description and file
 * name with a builder lambda and the message expected from reading it. The bytes are made only
 * when the lambda is called, so building the list costs nothing. The helpers assemble xlsx
 * packages from sheet entries and relationships, xls files from BIFF records, and patch sizes in a
 * finished zip.
 */
#include "support/crafted_spreadsheets.h"

#include "support/spreadsheet_package_builders.h"
#include "support/stored_zip.h"
#include "support/xls_fixture_writer.h"

namespace korvelin::testing {

namespace {

const QString kTooLarge = QStringLiteral("文件过大，内存不足");
const QString kTooMuch = QStringLiteral("文件内容过多，无法读取");
const QString kDamagedPackage = QStringLiteral("文件已损坏：压缩内容无法读取");
const QString kEncoding = QStringLiteral("文件使用了不支持的文字编码，无法读取");
const QString kRead;

// count is narrowed to qsizetype, so counts must fit in it.
QByteArray times(const QByteArray& piece, qint64 count) { return piece.repeated(qsizetype(count)); }

// One entity of 4 000 characters, referenced 200 000 times: 2 KB that expand to 800 million
// characters.
QByteArray entity_bomb(const QByteArray& root) { return entity_declarations(root, 1, 4000); }
// Each "&e0;" is 4 bytes, so the references take 800 000 bytes.
QByteArray entity_references() { return times("&e0;", 200000); }

// Opening tags all come first, then closing tags, giving nesting depth equal to depth.
QByteArray nested(const QByteArray& open, const QByteArray& close, int depth) {
    return times(open, depth) + times(close, depth);
}

QByteArray many_attributes(int count) {
    QByteArray tag = "<x";
    // Names a0, a1 and so on keep every attribute name distinct.
    for (int i = 0; i < count; ++i) tag += " a" + QByteArray::number(i) + "=\"\"";
    return tag + "/>";
}

// 63 attributes whose names differ only in their prefixes.
QByteArray prefixed_attributes() {
    QByteArray tag = "<x";
    // Only the prefixes p0 to p62 differ, so all 63 attributes share the local name a.
    for (int i = 0; i < 63; ++i) tag += " p" + QByteArray::number(i) + ":a=\"\"";
    return tag + "/>";
}


// `cells` number cells, written as MULRK records of as many as a record holds, one per row.
QByteArray mul_rk_cells(qint64 cells) {
    // A BIFF8 record holds at most 8224 data bytes. A MULRK spends 6 on row, first and last column
    // and 6 on each value, so 1369 values fit in each record.
    const int per_record = (8224 - 6) / 6;
    // Every value carries xf 0 and the RK form of the integer 7.
    const std::vector<std::pair<int, quint32>> values(size_t(per_record), {0, (7 << 2) | 2});
    QByteArray out;
    // One record per row until cells is reached, so 3 990 000 cells take 2915 rows, the last of
    // them full.
    for (int row = 0; qint64(row) * per_record < cells; ++row) out += xls::mul_rk(row, 0, values);
    return out;
}

// A1 refers to shared string 0, so the shared-strings part must be read.
const QByteArray kFirstCellShared = "<sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row></sheetData>";
// A1 holds the number 7 and needs no other part.
const QByteArray kOneCell = "<sheetData><row r=\"1\"><c r=\"A1\"><v>7</v></c></row></sheetData>";





QByteArray declared(const char* encoding) {
    return "<?xml version=\"1.0\" encoding=\"" + QByteArray(encoding) + "\"?>";
}

// The encoding is declared before inside, so the comment or document type that follows is read
// under that encoding.
QByteArray worksheet_in(const char* encoding, const QByteArray& inside) {
    return declared(encoding) + inside +
           "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">" + kOneCell +
           "</worksheet>";
}

// Number cells in rows of ten.
QByteArray number_rows(int cells) {
    // Cells are written ten to a row; a count that is not a multiple of ten is rounded down, so
    // 900 000 cells make 90 000 rows.
    const QByteArray row = "<row>" + times("<c><v>1</v></c>", 10) + "</row>";
    return "<sheetData>" + times(row, cells / 10) + "</sheetData>";
}

}  // namespace

QByteArray sheet_entry(int index, const QByteArray& name, const QByteArray& id) {
    // The sheetId is index + 1, so ids start at 1.
    return "<sheet name=\"" + name + "\" sheetId=\"" + QByteArray::number(index + 1) + "\" r:id=\"" + id + "\"/>";
}

QByteArray worksheet_relationship(const QByteArray& id, const QByteArray& target) {
    return "<Relationship Id=\"" + id + "\" Type=\"" + relationship_type("worksheet") + "\" Target=\"" + target + "\"/>";
}

QByteArray xlsx_of_sheet(const QByteArray& sheet) {
    return xlsx_package_of(sheet_entry(0, "土壤", "rId1"), worksheet_relationship("rId1", "worksheets/sheet1.xml"),
                           {{"xl/worksheets/sheet1.xml", sheet}});
}

QByteArray sheets_naming_one_part(int sheets, const QByteArray& sheet) {
    QByteArray entries;
    // Every entry names rId1, so all the sheets lead to the same worksheet part.
    for (int i = 0; i < sheets; ++i) entries += sheet_entry(i, "S" + QByteArray::number(i), "rId1");
    return xlsx_package_of(entries, worksheet_relationship("rId1", "worksheets/sheet1.xml"),
                           {{"xl/worksheets/sheet1.xml", sheet}});
}

QByteArray entity_declarations(const QByteArray& root, int count, int size) {
    QByteArray doctype = "<!DOCTYPE " + root + " [";
    for (int i = 0; i < count; ++i)
        doctype += "<!ENTITY e" + QByteArray::number(i) + " \"" + QByteArray(size, 'x') + "\">";
    return doctype + "]>";
}

QByteArray sst_of_copies(qint64 count, const QByteArray& one) {
    // Copies are packed as many as fit in 8000 bytes a record.
    const qint64 per_record = 8000 / one.size();
    QByteArray out;
    qint64 written = 0;
    bool first = true;
    // first forces one SST record even when count is 0.
    while (written < count || first) {
        const qint64 n = std::min(per_record, count - written);
        const QByteArray strings = times(one, n);
        // The first record is an SST carrying count as both total and unique strings; the rest
        // continue it in CONTINUE records.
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
    // The workbook stream is wrapped in a compound file holding one sheet, 土壤.
    return xls_compound_file(xls_workbook_stream(book)).bytes;
}

QByteArray with_declared_size(QByteArray zip, const QByteArray& part, quint32 size) {
    for (const ZipEntryLayout& e : zip_layout(zip)) {
        if (e.name != part) continue;
        // Both zip size fields, local header offset 22 and central directory offset 24, hold the
        // uncompressed size. Each gets size written little-endian.
        for (const qsizetype at : {e.local_offset + 22, e.central_offset + 24})
            for (int i = 0; i < 4; ++i) zip[at + i] = char((size >> (8 * i)) & 0xFF);
    }
    return zip;
}

std::vector<CraftedSpreadsheet> crafted_spreadsheets() {
    // Each entry is a description, a file name, the builder, and the expected message.
    return {
        // Claims of cells, strings and texts.
        {"5 million cells in a small .xlsx", "cells.xlsx",
         [] { return xlsx_of_sheet(worksheet_xml("<sheetData>" + times("<row>" + times("<c><v>1</v></c>", 10000) + "</row>", 500) + "</sheetData>")); },
         kTooLarge},
        {"an .ods row of 16 384 values repeated 244 times", "cells.ods",
         [] { return ods_package(ods_table("土壤", ods_row(ods_number_cell(1, 16384), 244))); }, kTooLarge},
        {"20 million empty shared strings", "strings.xlsx",
         [] { return xlsx_package_with_parts(worksheet_xml(kFirstCellShared), shared_strings_xml(times("<si/>", 20000000)), true); },
         kTooLarge},
        {"one text of 100 million characters", "long-text.xlsx",
         [] { return xlsx_of_sheet(worksheet_xml("<sheetData><row r=\"1\"><c r=\"A1\" t=\"str\"><v>" + QByteArray(100000000, '7') + "</v></c></row></sheetData>")); },
         kTooLarge},
        {"140 000 .ods cells each holding 1 000 characters in an attribute", "attribute-texts.ods",
         [] {
             // Each row holds 14 cells of 1000 characters and the row repeats 10 000 times: 140
             // 000 cells, 140 million characters of attribute text.
             return deflated_ods_package_with_content(ods_content_xml(ods_table(
                 "土壤", times(ods_row(times("<table:table-cell office:value-type=\"string\" office:string-value=\"" +
                                            QByteArray(1000, 'x') + "\"/>", 14)), 10000))));
         },
         kTooLarge},
        {"15 million spaces in each of a hundred text cells", "spaces.ods",
         [] {
             // text:c asks for 15 million spaces per cell, 1.5 billion over the hundred cells.
             return ods_package(ods_table("土壤", ods_row(times("<table:table-cell office:value-type=\"string\">"
                                                             "<text:p><text:s text:c=\"15000000\"/></text:p></table:table-cell>", 100))));
         },
         kTooLarge},
        {"15 million spaces in each of a hundred number cells, which keep no text", "spaced-numbers.ods",
         [] {
             // The same space count sits in float cells carrying office:value="1".
             return ods_package(ods_table("土壤", ods_row(times("<table:table-cell office:value-type=\"float\" office:value=\"1\">"
                                                             "<text:p><text:s text:c=\"15000000\"/></text:p></table:table-cell>", 100))));
         },
         kRead},
        {"two sheets of 900 000 cells, each within the budget, together beyond it", "two-sheets.xlsx",
         [] {
             // Both sheets use the same 90 000 rows; either alone is one claim, both together
             // double it.
             const QByteArray sheet = worksheet_xml(number_rows(900000));
             return xlsx_package_of(sheet_entry(0, "一", "rId1") + sheet_entry(1, "二", "rId2"),
                                    worksheet_relationship("rId1", "worksheets/sheet1.xml") +
                                        worksheet_relationship("rId2", "worksheets/sheet2.xml"),
                                    {{"xl/worksheets/sheet1.xml", sheet}, {"xl/worksheets/sheet2.xml", sheet}});
         },
         kTooLarge},
        {"4 000 001 shared strings in an .xls", "strings.xls",
         [] { return xls_file(xls::xf(0) + sst_of_copies(4000001, xls::unicode_string(QStringLiteral("a"))), xls::label_sst(0, 0, 0, 0)); },
         kTooLarge},
        {"3 990 000 MULRK cells in an .xls", "cells.xls", [] { return xls_file(xls::xf(0), mul_rk_cells(3990000)); }, kTooLarge},

        // The same part read again.
        {"3 000 sheets naming one 1 MB part", "reread.xlsx",
         [] { return sheets_naming_one_part(3000, worksheet_xml(kOneCell + times("<x/>", 256 * 1024))); }, kTooMuch},
        {"20 sheets naming one 150 MB part", "reread-large.xlsx",
         [] { return sheets_naming_one_part(20, worksheet_xml(kOneCell + QByteArray(150 * 1000 * 1000, ' '))); }, kTooMuch},

        // Sheets, tables and names kept.
        {"2 million tables in an .ods", "tables.ods",
         [] { return deflated_ods_package_with_content(ods_content_xml(times("<table:table table:name=\"t\"/>", 2000000))); },
         kTooLarge},
        {"1 million sheets in an .xlsx", "sheets.xlsx",
         [] { return xlsx_package_of(times(sheet_entry(0, "s", "rId1"), 1000000), worksheet_relationship("rId1", "worksheets/sheet1.xml"), {}); },
         kTooLarge},
        {"150 sheet names of 900 000 characters", "names.xlsx",
         [] {
             QByteArray entries;
             // The letter cycles a to z, so names 26 apart repeat. All point at rId1, and no
             // worksheet part is supplied.
             for (int i = 0; i < 150; ++i) entries += sheet_entry(i, QByteArray(900000, char('a' + i % 26)), "rId1");
             return xlsx_package_of(entries, worksheet_relationship("rId1", "worksheets/sheet1.xml"), {});
         },
         kTooMuch},
        {"150 relationship targets of 900 000 characters", "targets.xlsx",
         [] {
             QByteArray relationships;
             // Each of the 150 relationships r0 to r149 carries a target of 900 000 characters,
             // 135 million in all.
             for (int i = 0; i < 150; ++i)
                 relationships += worksheet_relationship("r" + QByteArray::number(i), QByteArray(900000, char('a' + i % 26)));
             // Only r0 is used by a sheet; the others are still in the relationships part.
             return xlsx_package_of(sheet_entry(0, "土壤", "r0"), relationships, {});
         },
         kTooMuch},

        // Parser work: references, empty elements, attributes.
        {"150 MB of references between cells", "references.xlsx",
         [] { return xlsx_of_sheet(worksheet_xml(kOneCell + times("&lt;", 150 * 1000 * 1000 / 4))); }, kTooMuch},
        {"150 MB of character references in attributes", "attribute-references.xlsx",
         [] { return xlsx_of_sheet(worksheet_xml(kOneCell + times("<x a=\"" + times("&#60;", 20) + "\"/>", 150 * 1000 * 1000 / 108))); },
         kRead},
        {"11 million empty elements", "elements.xlsx",
         [] { return xlsx_of_sheet(worksheet_xml(kOneCell + times("<x/>", 11000000))); }, kRead},
        {"150 000 tags of 63 attributes with one local name", "prefixes.xlsx",
         [] { return xlsx_of_sheet(worksheet_xml(kOneCell + times(prefixed_attributes(), 150000))); }, kRead},
        {"a tag with 20 000 attributes", "attributes.xlsx",
         [] { return xlsx_of_sheet(worksheet_xml("<sheetData>" + many_attributes(20000) + "</sheetData>")); }, kTooMuch},
        {"2 million nested elements in an .xlsx sheet", "nested.xlsx",
         [] { return xlsx_of_sheet(worksheet_xml("<sheetData>" + nested("<x>", "</x>", 2000000) + "</sheetData>")); },
         QStringLiteral("工作表内容已损坏（元素嵌套超过128层）")},
        {"2 million nested elements in an .ods cell", "nested.ods",
         [] {
             // 2 million spans are nested inside one cell's paragraph.
             return deflated_ods_package_with_content(ods_content_xml(ods_table(
                 "土壤", ods_row("<table:table-cell office:value-type=\"string\"><text:p>" +
                               nested("<text:span>", "</text:span>", 2000000) + "</text:p></table:table-cell>"))));
         },
         QStringLiteral("表格内容已损坏（元素嵌套超过128层）")},
        {"a comment of 100 million characters", "comment.ods",
         [] { return deflated_ods_package_with_content(ods_content_xml("<!--" + QByteArray(100000000, '<') + "-->")); },
         kTooLarge},

        // Document types and encodings.
        {"an entity expanded 200 000 times in an .xlsx sheet", "entity-sheet.xlsx",
         [] {
             // The sheet's second argument places the entity declarations in a document type ahead
             // of the worksheet element.
             return xlsx_of_sheet(worksheet_xml("<sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>" + entity_references() +
                                                "</t></is></c></row></sheetData>", entity_bomb("worksheet")));
         },
         QStringLiteral("工作表内容已损坏（含有文档类型声明）")},
        {"an entity expanded 200 000 times in shared strings", "entity-strings.xlsx",
         [] {
             // A1 refers to shared string 0, so the shared-strings part with the document type is
             // read.
             return xlsx_package_with_parts(worksheet_xml(kFirstCellShared),
                                            shared_strings_xml("<si><t>" + entity_references() + "</t></si>", entity_bomb("sst")), true);
         },
         QStringLiteral("共享字符串已损坏（含有文档类型声明）")},
        {"an entity expanded 200 000 times in an .ods", "entity.ods",
         [] {
             // The document type is declared on the office:document-content root.
             return deflated_ods_package_with_content(ods_content_xml(
                 ods_table("土壤", ods_row("<table:table-cell office:value-type=\"string\"><text:p>" + entity_references() +
                                         "</text:p></table:table-cell>")),
                 entity_bomb("office:document-content")));
         },
         QStringLiteral("表格内容已损坏（含有文档类型声明）")},
        {"a document type of 150 entities of 1 MB", "doctype.xlsx",
         [] { return xlsx_of_sheet(worksheet_xml(kOneCell, entity_declarations("worksheet", 150, 1000000))); },
         QStringLiteral("工作表内容已损坏（含有文档类型声明）")},
        {"a comment of 150 MB declared in UTF-7", "utf7-comment.xlsx",
         [] { return xlsx_of_sheet(worksheet_in("UTF-7", "<!--" + QByteArray(150 * 1000 * 1000, 'A') + "-->")); }, kEncoding},
        {"a document type of one 150 MB entity declared in UTF-7", "utf7-doctype.xlsx",
         [] { return xlsx_of_sheet(worksheet_in("UTF-7", entity_declarations("worksheet", 1, 150 * 1000 * 1000))); }, kEncoding},
        {"a sheet declared in UTF-32", "utf32.xlsx", [] { return xlsx_of_sheet(worksheet_in("UTF-32", {})); }, kEncoding},

        // Parts that are not what their directory says.
        {"shared strings longer than their zip header says", "understated.xlsx",
         [] {
             // One string, then 20 000 more: 20 001 strings in all.
             const QByteArray strings = shared_strings_xml("<si><t>甲</t></si>" + times("<si><t>乙</t></si>", 20000));
             // The zip headers declare half the part's real size.
             return with_declared_size(xlsx_package_with_parts(worksheet_xml(kFirstCellShared), strings, true),
                                       "xl/sharedStrings.xml", quint32(strings.size() / 2));
         },
         kDamagedPackage},
        {"a part whose data ends 150 MB before its declared size", "short.xlsx",
         [] {
             const QByteArray sheet = worksheet_xml(kOneCell);
             // The headers declare 150 million bytes more than the sheet holds.
             return with_declared_size(xlsx_of_sheet(sheet), "xl/worksheets/sheet1.xml", quint32(sheet.size() + 150000000));
         },
         kDamagedPackage},
    };
}

}  // namespace korvelin::testing
