#pragma once
// One-shot reads of a single reference value, each on a connection of its own that is closed
// again before returning (nothing is cached between calls). While an action has a transaction
// open on the same file (DatabaseTransaction, database_connection.h), they read through that
// action's connection instead, so the action sees its own writes and never waits for its own
// lock; a lookup whose statement fails then also fails that transaction.
//
//   QString price = lookup_value_by_key(sales_database_path(), kDatabasePassword,
//                                       "肥料", "名称", product, "Price");
//   QString cell = read_table_cell(sales_database_path(), kDatabasePassword, "数据", 2, 1);
//
// Arguments and result also pass through state().key_lookup / state().cell_lookup, where they
// stay until the next call of the same lookup.
//
// Both give empty text when no row or field is found. They differ when the file cannot be
// reached: the key lookup shows "数据库连接失败" and ends the program, because its callers
// cannot compute without the value; the cell lookup shows the message and returns empty text.

#include <QString>

namespace korvelin {

// The field `field` of the first row of `table` whose `key_column` equals `key_value`.
QString lookup_value_by_key(const QString& database_file, const QString& password,
                            const QString& table, const QString& key_column,
                            const QString& key_value, const QString& field);

// Field number `column` (the first field is 0) of row `row` (the first row is 1) of `table`.
QString read_table_cell(const QString& database_file, const QString& password,
                        const QString& table, int row, int column);

}  // namespace korvelin
