#pragma once
// Soil-test spreadsheets as farmers' offices send them, written with libxlsxwriter for the
// import and reader tests and benchmarks:
//
//   write_soil_xlsx(dir + "/土壤.xlsx", 3);           // heading + 3 records, shared strings
//   write_soil_xlsx(path, 3, XlsxMode::constant_memory);   // inline strings
//
// Record i (1-based) holds: A i, B the date 2024-03-07 (date format), C "农户i", D the ID text
// "11010119900307123X", E "地块i", F 85.5, G 20, H 110.

#include <QString>

namespace korvelin::testing {

enum class XlsxMode { shared_strings, constant_memory };

bool write_soil_xlsx(const QString& path, int records, XlsxMode mode = XlsxMode::shared_strings);

// The folder of the spreadsheet files made by other programs (tests/fixtures/spreadsheets).
QString spreadsheet_fixture(const QString& name);

}  // namespace korvelin::testing
