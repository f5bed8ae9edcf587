#pragma once
// Reads one stream out of a compound file (the container of binary .xls workbooks). Written for
// files an operator picks, which may be damaged in any way: every sector number, table index and
// size is checked against the file's bytes, and a sector chain that loops or leaves the file makes
// the read fail instead of hanging or reading past the end.
//
//   QByteArray workbook;
//   QString error;
//   if (!read_compound_stream(file_bytes, {u"Workbook"_s, u"Book"_s}, workbook, error, budget)) ...
//
// The tables, directory and streams taken out of the file are charged to the read's budget.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace korvelin {

class ReadBudget;

// Fills `stream` with the first stream found under one of `names` (tried in that order, compared
// without regard to case, as the format does). False with a reason in Chinese when the bytes are
// not a compound file, are damaged, or hold none of the names.
bool read_compound_stream(const QByteArray& file, const QStringList& names, QByteArray& stream,
                          QString& error, ReadBudget& budget);

// Whether the compound file holds a stream of that name at its top, directly under the root
// (compared without regard to case); false for a file that is not a compound file or whose
// directory is damaged. A password-protected package is a compound file with an
// "EncryptedPackage" stream there; a workbook may hold one deeper, in an embedded object.
bool compound_file_has_stream(const QByteArray& file, const QString& name, ReadBudget& budget);

// The reason given for a workbook whose container or records are damaged.
QString damaged_workbook_text();

}  // namespace korvelin
