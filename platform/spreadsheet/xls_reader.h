#pragma once
// Reads a binary .xls workbook (BIFF8, and the older BIFF5 kept in a "Book" stream, as the
// Windows spreadsheet program, LibreOffice or python's xlwt write them) into a SpreadsheetBook.
// The reader is our own and checks every length and offset, so a damaged file is refused with a
// reason instead of crashing, hanging or reading past its bytes.
//
// Values come out as the .xlsx and .ods readers give them: texts, numbers, TRUE/FALSE, error
// texts ("#DIV/0!"), dates for cells whose number format shows a date or time, and the stored
// results of formula cells.

#include <QByteArray>
#include <QString>

namespace korvelin {

class ReadBudget;
struct SpreadsheetBook;

// `file` is the whole file's bytes, taken over so that they are let go as soon as the workbook
// stream is out of them. Everything the read takes is charged to the budget.
bool read_xls_file(QByteArray file, SpreadsheetBook& book, QString& error, ReadBudget& budget);

}  // namespace korvelin
