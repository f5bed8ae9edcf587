#pragma once
// Reads a spreadsheet file into memory, whatever its name says: .xlsx and .ods packages and
// binary .xls workbooks are told apart by their content.
//
//   SpreadsheetBook book;
//   QString error;
//   if (!read_spreadsheet_file(path, book, error)) message_box("..." + error);
//
// A file that is missing, empty, damaged, password-protected or too large, or whose reading
// would cost more than its budget (spreadsheet_limits.h), gives false and a reason in Chinese for
// the operator; nothing the readers throw gets out of here.

#include <QString>

namespace korvelin {

class ReadBudget;
struct SpreadsheetBook;

bool read_spreadsheet_file(const QString& path, SpreadsheetBook& book, QString& error);
// The same on a budget of the caller's, which shows afterwards what the read cost.
bool read_spreadsheet_file(const QString& path, SpreadsheetBook& book, QString& error, ReadBudget& budget);

}  // namespace korvelin
