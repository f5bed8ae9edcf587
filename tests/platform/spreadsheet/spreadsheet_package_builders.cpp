/*
 * Builds small OpenDocument and Office Open XML spreadsheet packages in memory from XML pieces
 * supplied by a test, each zipped with stored_zip. ods_table wraps rows in a named table.
 * ods_package wraps tables in a content document and passes it to ods_package_with_content, which
 * adds the mimetype and a manifest. xlsx_package supplies the fixed content types, relationships
 * and a one-sheet workbook, so a test gives only the worksheet body.
 */
#include "spreadsheet_package_builders.h"

#include "stored_zip.h"

namespace korvelin::testing {

// The name and rows are pasted in as they are, so the caller must escape any quote or ampersand in
// a name.
QByteArray ods_table(const QByteArray& name, const QByteArray& rows) {
    return "<table:table table:name=\"" + name + "\">" + rows + "</table:table>";
}

// content_xml is stored whole and unchecked, so a test can package malformed content.
// manifest_entries go after the root "/" entry and before the closing tag.
QByteArray ods_package_with_content(const QByteArray& content_xml, const QByteArray& manifest_entries) {
    const QByteArray manifest =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" "
        "manifest:version=\"1.2\"><manifest:file-entry manifest:full-path=\"/\" "
        "manifest:media-type=\"application/vnd.oasis.opendocument.spreadsheet\"/>" +
        manifest_entries + "</manifest:manifest>";
    return stored_zip({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                       {"META-INF/manifest.xml", manifest},
                       {"content.xml", content_xml}});
}

// The text namespace is declared so that rows can hold text:p elements. tables goes inside
// office:spreadsheet.
QByteArray ods_package(const QByteArray& tables, const QByteArray& manifest_entries) {
    const QByteArray content =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" office:version=\"1.2\">"
        "<office:body><office:spreadsheet>" +
        tables + "</office:spreadsheet></office:body></office:document-content>";
    return ods_package_with_content(content, manifest_entries);
}

// sheet_body goes inside the worksheet root, e.g. a sheetData element. The package rId1 leads to
// xl/workbook.xml, and the workbook's rId1 leads through its own relationship part to
// worksheets/sheet1.xml. Both Ids live in separate relationship parts, so they do not clash. The
// only sheet is named 土壤.
QByteArray xlsx_package(const QByteArray& sheet_body) {
    const QByteArray main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    const QByteArray relationships = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    const QByteArray package_relationships = "http://schemas.openxmlformats.org/package/2006/relationships";
    return stored_zip({
        {"[Content_Types].xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
         "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
         "<Override PartName=\"/xl/workbook.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
         "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
         "</Types>"},
        {"_rels/.rels",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"" + package_relationships +
             "\"><Relationship Id=\"rId1\" Type=\"" + relationships +
             "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook xmlns=\"" + main + "\" xmlns:r=\"" +
             relationships + "\"><sheets><sheet name=\"土壤\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"" + package_relationships +
             "\"><Relationship Id=\"rId1\" Type=\"" + relationships +
             "/worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
        {"xl/worksheets/sheet1.xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet xmlns=\"" + main + "\">" + sheet_body +
             "</worksheet>"},
    });
}

}  // namespace korvelin::testing
