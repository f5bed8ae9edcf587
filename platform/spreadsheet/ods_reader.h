#pragma once
// Reads an OpenDocument spreadsheet package (.ods) into a SpreadsheetBook: every table, its
// cells at their stored values (formula cells at their stored result), and the active table
// the file's view settings name.
//
// Written here instead of using the packaged spreadsheet library because that library ignores
// the active table and, when it recalculates, gives up on the whole file at a TRUE() formula.

#include <QString>

namespace korvelin {

class ZipPackage;
struct SpreadsheetBook;

bool read_ods_package(const ZipPackage& zip, SpreadsheetBook& book, QString& error);

}  // namespace korvelin
