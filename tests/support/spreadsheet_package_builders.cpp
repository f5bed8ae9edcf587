/*
 * Builds in-memory ODS and XLSX packages for reader tests by pasting XML fragments together and
 * zipping them, stored or deflated. Small builders make table, row and cell markup, which
 * ods_package wraps in a content document. The xlsx builders add content types, relationships and
 * workbook parts around a caller's sheet XML. The *_xml helpers let a caller put in a doctype and
 * assemble parts themselves. Nothing passed in is escaped or checked, so any markup a test
 * supplies reaches the package as it stands.
 */
#include "support/spreadsheet_package_builders.h"

#include "support/stored_zip.h"

namespace korvelin::testing {

// The name and rows are pasted in as given, with no escaping.
QByteArray ods_table(const QByteArray& name, const QByteArray& rows) {
    return "<table:table table:name=\"" + name + "\">" + rows + "</table:table>";
}

QByteArray ods_row(const QByteArray& cells, int down) {
    QByteArray row = "<table:table-row";
    // A count of 1 or less writes no repeat attribute. So ods_row(c, 3) yields one row element
    // marked as repeated three times, and ods_row(c, 1) a plain row.
    if (down > 1) row += " table:number-rows-repeated=\"" + QByteArray::number(down) + "\"";
    return row + ">" + cells + "</table:table-row>";
}

QByteArray ods_number_cell(int value, int across) {
    QByteArray cell = "<table:table-cell office:value-type=\"float\" office:value=\"" + QByteArray::number(value) + "\"";
    // For example, ods_number_cell(7, 4) yields one float cell valued 7 with
    // number-columns-repeated set to 4.
    if (across > 1) cell += " table:number-columns-repeated=\"" + QByteArray::number(across) + "\"";
    return cell + "/>";
}

namespace {

// The mimetype part is listed first, as the ODF package layout expects. The manifest always lists
// the root entry, and callers append further file-entry elements.
std::vector<ZipPart> ods_parts(const QByteArray& content_xml, const QByteArray& manifest_entries) {
    const QByteArray manifest =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" "
        "manifest:version=\"1.2\"><manifest:file-entry manifest:full-path=\"/\" "
        "manifest:media-type=\"application/vnd.oasis.opendocument.spreadsheet\"/>" +
        manifest_entries + "</manifest:manifest>";
    return {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
            {"META-INF/manifest.xml", manifest},
            {"content.xml", content_xml}};
}

}  // namespace

QByteArray ods_package_with_content(const QByteArray& content_xml, const QByteArray& manifest_entries) {
    return stored_zip(ods_parts(content_xml, manifest_entries));
}

// The deflated variant takes no extra manifest entries.
QByteArray deflated_ods_package_with_content(const QByteArray& content_xml) {
    return deflated_zip(ods_parts(content_xml, {}));
}

// tables is a sequence of table elements, such as ods_table output. The text namespace is declared
// so that cells may carry text content.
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

namespace {

// The SpreadsheetML main namespace, used by the worksheet, workbook and shared-strings roots built
// below.
const QByteArray kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

}  // namespace

QByteArray xlsx_package(const QByteArray& sheet_body) {
    return xlsx_package_with_parts("<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet xmlns=\"" + kMain + "\">" +
                                   sheet_body + "</worksheet>");
}

QByteArray xlsx_package_with_parts(const QByteArray& sheet_xml, const QByteArray& shared_strings_xml, bool deflate) {
    const QByteArray& main = kMain;
    const QByteArray relationships = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    const QByteArray package_relationships = "http://schemas.openxmlformats.org/package/2006/relationships";
    // Shared strings are optional: an empty shared_strings_xml leaves out both the rId2
    // relationship and the sharedStrings part, so the workbook has no string table.
    const QByteArray strings_relationship =
        shared_strings_xml.isEmpty() ? QByteArray()
                                     : "<Relationship Id=\"rId2\" Type=\"" + relationships +
                                           "/sharedStrings\" Target=\"sharedStrings.xml\"/>";
    // The content types override only the workbook and sheet1; any sharedStrings part falls under
    // the xml default. The sheet's r:id rId1 refers to the worksheet relationship in
    // workbook.xml.rels, which is separate from the package-level rId1.
    std::vector<ZipPart> parts{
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
             "/worksheet\" Target=\"worksheets/sheet1.xml\"/>" + strings_relationship + "</Relationships>"},
        {"xl/worksheets/sheet1.xml", sheet_xml},
    };
    if (!shared_strings_xml.isEmpty()) parts.push_back({"xl/sharedStrings.xml", shared_strings_xml});
    return deflate ? deflated_zip(parts) : stored_zip(parts);
}

// Builds a full relationship type URI from its last segment; for example, "worksheet" gives the
// worksheet relationship type.
QByteArray relationship_type(const QByteArray& kind) {
    return "http://schemas.openxmlformats.org/officeDocument/2006/relationships/" + kind;
}

// Lower-level builder: the caller supplies the sheet elements, the workbook relationship elements
// and the extra parts with their paths, so names, ids and targets must agree among themselves. The
// content types declare only the xml default, and the result is always deflated.
QByteArray xlsx_package_of(const QByteArray& sheets, const QByteArray& relationships,
                           const std::vector<std::pair<QByteArray, QByteArray>>& parts) {
    const QByteArray package_relationships = "http://schemas.openxmlformats.org/package/2006/relationships";
    std::vector<ZipPart> all{
        {"[Content_Types].xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
         "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>"},
        {"_rels/.rels", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"" + package_relationships +
                            "\"><Relationship Id=\"rId1\" Type=\"" + relationship_type("officeDocument") +
                            "\" Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook xmlns=\"" + kMain +
                                "\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                                "<sheets>" + sheets + "</sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"" +
                                           package_relationships + "\">" + relationships + "</Relationships>"},
    };
    // Extra parts follow the four fixed ones, in the order given.
    for (const auto& part : parts) all.push_back(part);
    return deflated_zip(all);
}

namespace {

const QByteArray kXmlHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

}  // namespace

// doctype goes between the XML declaration and the root element; an empty one gives a plain
// document.
QByteArray worksheet_xml(const QByteArray& body, const QByteArray& doctype) {
    return kXmlHead + doctype + "<worksheet xmlns=\"" + kMain + "\">" + body + "</worksheet>";
}

// Same layout for the shared-strings root; items are the string elements the caller supplies.
QByteArray shared_strings_xml(const QByteArray& items, const QByteArray& doctype) {
    return kXmlHead + doctype + "<sst xmlns=\"" + kMain + "\">" + items + "</sst>";
}

// The same content document that ods_package builds, with a doctype slot, ready for
// ods_package_with_content.
QByteArray ods_content_xml(const QByteArray& tables, const QByteArray& doctype) {
    return kXmlHead + doctype +
           "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
           "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
           "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" office:version=\"1.2\">"
           "<office:body><office:spreadsheet>" +
           tables + "</office:spreadsheet></office:body></office:document-content>";
}

}  // namespace korvelin::testing
