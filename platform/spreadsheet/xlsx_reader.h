#pragma once
// Reads an .xlsx package (Office Open XML) into a SpreadsheetBook.
//
// Written here instead of using the packaged spreadsheet library because that library drops
// cells whose strings are written inline (openpyxl, libxlsxwriter's constant-memory mode),
// finds no sheets when the package's relationships use absolute targets, gives up on a whole
// file when recalculating a LibreOffice TRUE() formula, and does not take the active sheet from
// the workbook's activeTab. This reader takes formula cells at their stored result.

#include <QString>

namespace korvelin {

class ZipPackage;
struct SpreadsheetBook;

// False with a reason when the package is not a readable workbook.
bool read_xlsx_package(const ZipPackage& zip, SpreadsheetBook& book, QString& error);

}  // namespace korvelin
