#pragma once
// Small .ods and .xlsx packages written at test time around a few lines of XML, for the tests
// of what the spreadsheet readers refuse.
//
//   QByteArray ods = ods_package(ods_table("土壤", "<table:table-row>...</table:table-row>"));
//   QByteArray xlsx = xlsx_package("<dimension ref=\"A1:B2\"/><sheetData>...</sheetData>");

#include <QByteArray>

#include <utility>
#include <vector>

namespace korvelin::testing {

// A table:table element holding the given rows.
QByteArray ods_table(const QByteArray& name, const QByteArray& rows);
// A table:table-row holding `cells`, repeated `down` times.
QByteArray ods_row(const QByteArray& cells, int down = 1);
// A float table:table-cell of `value`, repeated `across` times.
QByteArray ods_number_cell(int value, int across = 1);
// An .ods package whose content holds the given tables; manifest_entries go into its manifest
// after the root entry.
QByteArray ods_package(const QByteArray& tables, const QByteArray& manifest_entries = {});
// An .ods package with exactly this content.xml.
QByteArray ods_package_with_content(const QByteArray& content_xml, const QByteArray& manifest_entries = {});
// The same, its parts deflated.
QByteArray deflated_ods_package_with_content(const QByteArray& content_xml);
// An .xlsx package of one sheet "土壤" whose worksheet element holds `sheet_body`.
QByteArray xlsx_package(const QByteArray& sheet_body);
// An .xlsx package of one sheet "土壤" with exactly this worksheet XML and, when not empty, this
// shared strings part; its parts deflated when `deflate`.
QByteArray xlsx_package_with_parts(const QByteArray& sheet_xml, const QByteArray& shared_strings_xml = {},
                                   bool deflate = false);
// An .xlsx package, deflated, whose workbook lists `sheets` (<sheet> elements naming their parts by
// r:id) and whose workbook relationships are `relationships` (<Relationship> elements); `parts`
// are the further parts, by name.
QByteArray xlsx_package_of(const QByteArray& sheets, const QByteArray& relationships,
                           const std::vector<std::pair<QByteArray, QByteArray>>& parts);

// The XML of a worksheet holding `body`, a shared strings part holding `items` and an .ods
// content part holding `tables`, each after an optional document type declaration.
QByteArray worksheet_xml(const QByteArray& body, const QByteArray& doctype = {});
QByteArray shared_strings_xml(const QByteArray& items, const QByteArray& doctype = {});
QByteArray ods_content_xml(const QByteArray& tables, const QByteArray& doctype = {});
// The relationship type URI ending in `kind` ("worksheet", "sharedStrings" ...).
QByteArray relationship_type(const QByteArray& kind);

}  // namespace korvelin::testing
