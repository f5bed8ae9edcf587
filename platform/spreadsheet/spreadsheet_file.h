#pragma once
// Reads a spreadsheet file into memory, whatever its name says: .xlsx and .ods packages and
// binary .xls workbooks are told apart by their content.
//
//   SpreadsheetBook book;
//   QString error;
//   if (!read_spreadsheet_file(path, book, error)) message_box("..." + error);
//
// A file that is missing, empty, damaged, password-protected or too large
// (spreadsheet_limits.h) gives false and a reason in Chinese for the operator; nothing the
// readers throw gets out of here.

#include <QString>

namespace korvelin {

struct SpreadsheetBook;

bool read_spreadsheet_file(const QString& path, SpreadsheetBook& book, QString& error);

}  // namespace korvelin
