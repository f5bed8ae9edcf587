#pragma once
// Spreadsheet files crafted to make a reader spend more than any shop's file would, one of each
// kind found so far, each at the size that costs the most: a few kilobytes that claim millions of
// cells, the same part named again and again, names and texts of a megabyte, references,
// declared encodings, document types, parts cut short. The tests read each in a child process
// and hold it to the budget; bench_spreadsheet_reading measures each the same way.
//
//   for (const CraftedSpreadsheet& c : crafted_spreadsheets()) {
//       const QByteArray bytes = c.build();          // a few seconds for the largest
//       ... c.reason: what the operator is told, or empty when the file reads within its budget
//   }

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

namespace korvelin::testing {

struct CraftedSpreadsheet {
    const char* kind;  // what the file does
    const char* name;  // its file name, whose extension is the format it claims
    std::function<QByteArray()> build;
    QString reason;  // the refusal the operator reads; empty when the file is read
};

std::vector<CraftedSpreadsheet> crafted_spreadsheets();

// A <sheet> element of a workbook, and a worksheet <Relationship> element.
QByteArray sheet_entry(int index, const QByteArray& name, const QByteArray& id);
QByteArray worksheet_relationship(const QByteArray& id, const QByteArray& target);
// A one-sheet .xlsx whose worksheet part is exactly `sheet`.
QByteArray xlsx_of_sheet(const QByteArray& sheet);
// An .xlsx of `sheets` sheets that all name the one worksheet part `sheet`.
QByteArray sheets_naming_one_part(int sheets, const QByteArray& sheet);
// A DOCTYPE declaring `count` entities of `size` characters each; `root` names the root element.
QByteArray entity_declarations(const QByteArray& root, int count, int size);
// A BIFF string table of `count` copies of `one` (a whole string), cut into a SST record and
// CONTINUE records at string boundaries.
QByteArray sst_of_copies(qint64 count, const QByteArray& one);
// A one-sheet .xls file of these globals and cell records.
QByteArray xls_file(const QByteArray& globals, const QByteArray& cells);
// The zip with the named part's declared unpacked size set to `size`, in its local header and in
// the central directory.
QByteArray with_declared_size(QByteArray zip, const QByteArray& part, quint32 size);

}  // namespace korvelin::testing
