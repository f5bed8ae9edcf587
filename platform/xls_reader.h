#pragma once
// Reads a binary .xls workbook (BIFF, written by the Windows spreadsheet program, LibreOffice or
// python's xlwt) into a SpreadsheetBook through freexl.

#include <QString>

namespace korvelin {

struct SpreadsheetBook;

bool read_xls_file(const QString& path, SpreadsheetBook& book, QString& error);

}  // namespace korvelin
