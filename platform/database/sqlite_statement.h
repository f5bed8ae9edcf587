#pragma once
// One prepared statement with its values bound, for the database classes of this folder only:
// it is where the engine's C interface is used, so the classes above it stay plain.
//
//   SqliteStatement st(&connection, "select * from 肥料 where 名称=?", {name});
//   if (!st.ok()) return fail(st.error());
//   while (st.step() == SqliteStatement::kRow) { ... st.value(i) ... }
//
// A statement made on a connection fails its transaction when it fails (see
// DatabaseConnection::commit_transaction), unless it is a probe whose failure is an answer.

#include <QString>
#include <QVariant>

#include "platform/database/sql_values.h"

struct sqlite3;
struct sqlite3_stmt;

namespace korvelin {

class DatabaseConnection;

class SqliteStatement {
public:
    enum StepResult { kRow, kDone, kError };
    enum Use { kChecked, kProbe };

    // Rewrites the text with to_sqlite_statement() and convert_date_comparisons(), prepares it
    // and binds the values. A null connection gives a statement that fails.
    SqliteStatement(DatabaseConnection* connection, const QString& text, const SqlValues& values,
                    Use use = kChecked);
    // On a bare engine handle, outside any connection's transaction bookkeeping.
    SqliteStatement(sqlite3* db, const QString& text, const SqlValues& values);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool ok() const { return stmt_ != nullptr && error_.isEmpty(); }
    // Why the statement failed, in words for the operator (platform/database_errors.h).
    QString error() const { return error_; }
    // The engine's (extended) result code of the failure; 0 when the engine did not fail.
    int error_code() const { return error_code_; }

    StepResult step();
    // Steps to the end; true when every step succeeded.
    bool run_to_end();

    int column_count() const;
    QString column_name(int i) const;
    QString column_decltype(int i) const;
    QString column_table(int i) const;   // table of a plain column, empty for an expression
    QString column_origin(int i) const;  // column name in that table
    // The stored value: null, qlonglong, double, QString or QByteArray.
    QVariant value(int i) const;

private:
    void prepare(const QString& text, const SqlValues& values);
    void set_error(const QString& message);
    void set_engine_error();  // from the engine's own result of the last call on db_

    sqlite3* db_ = nullptr;
    DatabaseConnection* connection_ = nullptr;
    QByteArray sql_;        // the text prepared, kept for the connection's prepared writes
    bool reusable_ = false;  // a write of a connection: kept prepared when done with
    int generation_ = 0;     // the connection's prepared_generation() when prepared
    bool report_failures_ = false;
    sqlite3_stmt* stmt_ = nullptr;
    QString error_;
    int error_code_ = 0;
};

}  // namespace korvelin
