#pragma once
// A workbook held in memory: what the spreadsheet readers fill and the automation model reads
// and edits.
//
//   SpreadsheetBook book;
//   QString error;
//   if (!read_spreadsheet_file(path, book, error)) { ... error ... }   // spreadsheet_file.h
//   const SpreadsheetSheet& sheet = book.sheets[book.active_sheet];
//   QString text = cell_value_text(sheet.value(1, 0));                // cell A2
//
// Rows and columns count from 0 here; the automation model turns them into 1-based numbers.
// Cell values are variants: an invalid QVariant is an empty cell, otherwise a QString, a double,
// a bool or a QDateTime (dates without a time of day keep midnight).

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <map>
#include <utility>
#include <vector>

namespace korvelin {

struct SpreadsheetCell {
    QVariant value;
    QString formula;  // "=A1*2" when the cell holds one; value is then its stored result
};

// A rectangle of cells, inclusive; empty when last_row < first_row.
struct CellRect {
    int first_row = 0, first_column = 0, last_row = -1, last_column = -1;
    bool empty() const { return last_row < first_row || last_column < first_column; }
    int row_count() const { return empty() ? 0 : last_row - first_row + 1; }
    int column_count() const { return empty() ? 0 : last_column - first_column + 1; }
};

struct SpreadsheetSheet {
    using Position = std::pair<int, int>;  // row, column

    QString name;
    std::map<Position, SpreadsheetCell> cells;
    // Formatting written through the automation model ("Bold", "ColorIndex" ...), per cell.
    std::map<Position, QVariantMap> formats;
    std::vector<CellRect> merged;
    std::map<int, bool> hidden_rows, hidden_columns;
    bool protected_sheet = false;
    QString protection_password;

    QVariant value(int row, int column) const;
    // Stores a cell read from a file, replacing any there. Readers meet cells in order in almost
    // every file, and such a cell goes at the end of the map without a search.
    void store(Position at, SpreadsheetCell cell);
    const SpreadsheetCell* cell(int row, int column) const;
    // Sets a value (an invalid one empties the cell) and drops any formula.
    void set_value(int row, int column, const QVariant& value);
    void set_formula(int row, int column, const QString& formula);

    // The rectangle spanning every cell that holds a value or a formula; empty for a blank sheet.
    CellRect used_rect() const;

    // Removes rows (or columns) first..last and moves the later ones up (left).
    void delete_rows(int first, int last);
    void delete_columns(int first, int last);
    // Inserts count blank rows (columns) before row (column) `at`.
    void insert_rows(int at, int count);
    void insert_columns(int at, int count);
};

struct SpreadsheetBook {
    std::vector<SpreadsheetSheet> sheets;
    int active_sheet = 0;   // index into sheets
    bool date1904 = false;  // serial day 0 is 1904-01-01 instead of 1899-12-30
};

// The text of a cell value as every reader of this program sees it: texts as stored; numbers
// with at most 15 significant digits, "." as the decimal point in every locale, exponent form
// "1.10101199003071E+17" from 1E+15 up and below 1E-4; "TRUE" / "FALSE"; dates as 2024年3月7日,
// followed by 13时45分30秒 only when the time is not midnight (trailing zero parts dropped);
// empty cells "".
QString cell_value_text(const QVariant& value);
QString number_text(double value);

// A spreadsheet serial day number (fractions as the time) as a date-time, rounded to the second.
// The 1900 system counts 1 for 1900-01-01 and a 29 February 1900 as day 60, so from day 61
// (1900-03-01) on a serial is days since 1899-12-30; below 1 it is a time of day alone, given on
// 1899-12-30. The 1904 system counts days since 1904-01-01. Serials that name no real day give
// an invalid date-time: negative ones, day 60 of the 1900 system and those past 9999-12-31.
QDateTime serial_to_date_time(double serial, bool date1904 = false);
// The value of a number cell under a date or time format: its date-time, or the number itself
// where the serial names no real day (a negative serial, the 1900 system's 29 February 1900).
QVariant date_cell_value(double serial, bool date1904);

// A sheet's name as a reason shows it: a file may name a sheet with a megabyte, and the operator
// reads no more than the office programs let a name have, the rest cut off with "…".
QString shown_sheet_name(const QString& name);

// "A" -> 0, "Z" -> 25, "AA" -> 26; -1 for anything that is not 1 to 3 letters within XFD.
int column_index(const QString& letters);
// 0 -> "A", 26 -> "AA".
QString column_name(int column);
// A1-style reference ("B3", "$B$3", "A1:H20", "C:D", "3:5", "A:A") to a rectangle; false for
// anything else. Whole columns and rows reach the sheet's limits.
bool parse_cell_reference(const QString& reference, CellRect& rect);

inline constexpr int kSheetRowLimit = 1048576;
inline constexpr int kSheetColumnLimit = 16384;

}  // namespace korvelin
