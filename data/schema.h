#pragma once
// The tables of the two database files, as CREATE statements run by the setup step.
//
//   for (const QString& s : sales_database_schema()) conn.execute(s);
//
// Column types decide how values read back (platform/database/record_set.h): INTEGER reads "%d", SINGLE
// "%.4f", DOUBLE "%.8f", TEXT and DATETIME as stored. `id`/`ID` are automatic numbers; xsjl's
// `datetime` is filled with the local time when a row is inserted without it. Reference tables
// keep the seed files' columns in order, as some are read by position.

#include <QString>
#include <QStringList>

namespace korvelin {

// Tables of the sales database (dumodb/dumoxs.mdb), without the reference tables (those are
// made from the seed files by reference_table_schema()).
QStringList sales_database_schema();

// CREATE statement of a reference table from its seed file's header: the first column TEXT,
// the others DOUBLE, in the file's order.
QString reference_table_schema(const QString& table, const QStringList& columns);

// The one table of the crop-picture database: 作物数据 (名称 TEXT, tp BLOB).
QStringList crop_picture_database_schema();

}  // namespace korvelin
