#pragma once
// What freexl leaves out of a binary .xls workbook, read from its workbook stream directly: the
// stored results of formula cells and the sheet the file marks active.

#include <QString>

namespace korvelin {

struct SpreadsheetBook;

// Fills the empty cells of `book` that hold a formula with the formula's stored result and
// sets the active sheet from the workbook's window record. Leaves the book as it is when the
// file cannot be read this way.
void add_biff_formula_results(const QString& path, SpreadsheetBook& book);

}  // namespace korvelin
