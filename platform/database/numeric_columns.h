#pragma once
// The declared column types, applied to every write. The engine keeps whatever text a number
// column is given ("abc" in a SINGLE column), and every reader would then compute with 0; the
// shop's database refused such a value, so the write had no effect. Here a connection, before its
// first write to a table, adds temporary checks to it (triggers that live in the connection only,
// never in the file; only tables the connection writes, since each costs about half a
// millisecond to add):
//
//   - a text that is a whole number, blanks around it allowed (" 36", "12.5 "), is stored as the
//     number (the engine's own conversion);
//   - an empty or blank-only text is stored as NULL and reads back empty;
//   - any other text ("abc", "12abc", "1,5") fails the INSERT or UPDATE as a whole, with no
//     effect, and the statement's error names the column;
//   - so does a number beyond single precision (1e39) in a SINGLE column.
//
// Number columns are those whose declared type is a number type (SINGLE, DOUBLE, INTEGER, ...;
// not the row id), read from the file itself, so a file made by an older setup is checked too.

struct sqlite3;

#include <QString>
#include <QStringList>

namespace korvelin {

// Adds the checks to the tables (of the connection's main file) that have number columns; true
// when done (also when they were there already). On failure `error` says why.
bool install_numeric_column_checks(sqlite3* db, const QStringList& tables, QString* error);

}  // namespace korvelin
