#pragma once
// Reads back an .xlsx file the program wrote: the names of its sheets and the cells of its first
// sheet with their kind and number format, for tests that check exports.
//
//   XlsxContents book = read_xlsx(path);          // ASSERT_TRUE(book.ok) << book.error;
//   EXPECT_EQ(book.text("b2"), "尿素");
//   EXPECT_TRUE(book.cell("b2")->is_text && book.cell("b2")->format == "@");

#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <utility>

namespace korvelin::testing {

struct XlsxCell {
    bool is_text = false;   // a string cell (not a number, boolean or empty cell)
    QString text;           // the string of a text cell
    QString format;         // the cell's number format code ("@" for text, "General" ...)
};

struct XlsxContents {
    bool ok = false;
    QString error;
    QStringList sheet_names;                        // in the file's order
    int last_row = -1, last_column = -1;            // 0-based extent of the used range
    std::map<std::pair<int, int>, XlsxCell> cells;  // non-empty cells by (row, column)

    // By cell name ("a1"); nullptr for an empty cell.
    const XlsxCell* cell(const QString& name) const;
    QString text(const QString& name) const;
};

XlsxContents read_xlsx(const QString& path);

}  // namespace korvelin::testing
