#pragma once
// The operator's reason for a failure of the database engine. The engine words its failures in
// English ("database is locked", "file is not a database"), and every text that may reach a
// window is Chinese: a failure is named by its kind, and only where no kind fits is the engine's
// own text shown, behind a Chinese "数据库错误：". A refusal raised by a check of the shop's own
// (a trigger's RAISE) is already worded for the operator and is kept as it is.
//
//   if (rc != SQLITE_OK) error = database_failure_text(db);   // "数据库正被其他程序使用" ...

#include <QString>

struct sqlite3;

namespace korvelin {

// The reason for a file another connection holds (SQLITE_BUSY, SQLITE_LOCKED).
QString database_in_use_text();
// The reason for an action on a connection that is not open.
QString database_not_connected_text();

// The reason for engine result `code` (primary or extended) that came with `engine_message`.
QString database_failure_text(int code, const QString& engine_message);
// The reason for the last failure on `db` (null: the engine could not even allocate it).
QString database_failure_text(sqlite3* db);

// The reason for engine result `code` by its kind alone, never with the engine's own words: where
// no kind fits, the result code stands for them. For failures no statement of the shop caused
// (copying a whole file), where the engine's text would only be English for the operator.
QString database_failure_kind_text(int code);

// Whether `code` (primary or extended) says the file is held by another connection.
bool is_database_busy(int code);

}  // namespace korvelin
