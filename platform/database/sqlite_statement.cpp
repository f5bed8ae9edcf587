/*
 * Runs one SQL statement through the engine's C interface. The constructor rewrites the text, then
 * either reuses a write the connection still holds prepared or prepares it anew, checking that it
 * is a single statement. It then binds the values. step() and the column readers work on that
 * prepared statement, and the destructor either hands a clean write back to its connection or
 * finalizes it. Every failure is latched in error_ by set_error, which for a checked statement on
 * a connection also tells the connection. Once error_ is set, ok() is false and step() returns
 * kError without calling the engine.
 */
#include "platform/database/sqlite_statement.h"

#include <sqlcipher/sqlite3.h>

#include "platform/database/database_connection.h"
#include "platform/database/database_errors.h"
#include "platform/database/sql_dialect.h"

namespace korvelin {

namespace {

// The engine gives a null pointer for an expression's table or origin name; that becomes a null
// QString, so callers see empty text.
QString text_of(const char* utf8) { return utf8 ? QString::fromUtf8(utf8) : QString(); }

// Binds one value at a 1-based marker index, chosen by the QVariant's type; types not listed
// below, such as qulonglong or a date, fall to the default and bind as their toString() text.
int bind_one(sqlite3_stmt* stmt, int index, const QVariant& value) {
    // A null QString is let through to be bound as text, so only null values of other types become
    // NULL.
    if (value.isNull() && value.typeId() != QMetaType::QString) return sqlite3_bind_null(stmt, index);
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Long:
    // A bool binds as the integer 0 or 1.
    case QMetaType::Bool:
        return sqlite3_bind_int64(stmt, index, value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(stmt, index, value.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        // SQLITE_TRANSIENT makes the engine copy the bytes, which is needed because the local
        // array is freed when this returns.
        return sqlite3_bind_blob(stmt, index, bytes.constData(), int(bytes.size()),
                                 SQLITE_TRANSIENT);
    }
    default: {
        // An empty text is bound as empty text, not NULL: the shop stores '' where it has
        // nothing, and reads both back as empty.
        const QByteArray utf8 = value.toString().toUtf8();
        return sqlite3_bind_text(stmt, index, utf8.constData(), int(utf8.size()),
                                 SQLITE_TRANSIENT);
    }
    }
}

}  // namespace

// Only a kChecked statement reports its failures to the connection; a kProbe one keeps them in
// error_ alone.
SqliteStatement::SqliteStatement(DatabaseConnection* connection, const QString& text,
                                 const SqlValues& values, Use use)
    : db_(connection ? connection->handle() : nullptr),
      connection_(connection),
      report_failures_(use == kChecked) {
    prepare(text, values);
}

// With no connection, failures stay in error_, and no prepared statement is taken from or kept in
// any connection's store.
SqliteStatement::SqliteStatement(sqlite3* db, const QString& text, const SqlValues& values)
    : db_(db) {
    prepare(text, values);
}

void SqliteStatement::set_error(const QString& message) {
    error_ = message;
    if (report_failures_ && connection_) connection_->statement_failed(message);
}

void SqliteStatement::set_engine_error() {
    // This is the extended code, for example SQLITE_CONSTRAINT_UNIQUE rather than plain
    // SQLITE_CONSTRAINT, and it is what error_code() returns.
    error_code_ = sqlite3_extended_errcode(db_);
    set_error(database_failure_text(db_));
}

void SqliteStatement::prepare(const QString& text, const SqlValues& given) {
    if (!db_) {
        set_error(database_not_connected_text());
        return;
    }
    QString statement = to_sqlite_statement(text);
    SqlValues values = given;
    convert_date_comparisons(&statement, &values);
    const QByteArray utf8 = statement.toUtf8();
    // The generation is read before a statement is taken, so the destructor hands it back tagged
    // with the connection's state at the time it was prepared.
    if (connection_) generation_ = connection_->prepared_generation();
    // A statement the connection still holds for exactly this text is reused, skipping the prepare
    // and the single-statement and write checks below.
    if (connection_ && (stmt_ = connection_->take_prepared(utf8))) {
        sql_ = utf8;
        reusable_ = true;
    } else {
        const char* tail = nullptr;
        if (connection_) connection_->preparing_statement();
        if (sqlite3_prepare_v2(db_, utf8.constData(), int(utf8.size()), &stmt_, &tail) !=
            SQLITE_OK) {
            stmt_ = nullptr;
            set_engine_error();
            return;
        }
        if (!stmt_) {
            set_error(QStringLiteral("数据库语句是空的"));
            return;
        }
        // Text after the first statement must be empty or a single semicolon: 'delete from t;'
        // passes, 'delete from t; delete from u' fails.
        if (tail && QByteArray(tail).trimmed().size() > 0 && QByteArray(tail).trimmed() != ";") {
            set_error(QStringLiteral("一次只能执行一条数据库语句"));
            return;
        }
        // Only writes on a connection go through prepare_for_write and become reusable; reads, and
        // every statement on a bare handle, are finalized when destroyed.
        if (connection_ && !sqlite3_stmt_readonly(stmt_)) {
            bool schema_changed = false;
            if (!connection_->prepare_for_write(&schema_changed)) {
                set_error(connection_->last_error());
                return;
            }
            // Prepared before the checks existed, the statement would not run them.
            if (schema_changed) {
                sqlite3_finalize(stmt_);
                stmt_ = nullptr;
                if (sqlite3_prepare_v2(db_, utf8.constData(), int(utf8.size()), &stmt_, nullptr) !=
                    SQLITE_OK) {
                    stmt_ = nullptr;
                    set_engine_error();
                    return;
                }
            }
            sql_ = utf8;
            reusable_ = true;
        }
    }
    const int markers = sqlite3_bind_parameter_count(stmt_);
    // For 'where a=? and b=?' given one value, this fails as 2 positions for 1 value before
    // anything is bound.
    if (markers != values.size()) {
        set_error(QStringLiteral("数据库语句有%1个值的位置，却给了%2个值")
                      .arg(markers)
                      .arg(values.size()));
        return;
    }
    for (int i = 0; i < values.size(); ++i) {
        // Engine markers count from 1, so value i goes to marker i + 1.
        if (bind_one(stmt_, i + 1, values[i]) != SQLITE_OK) {
            set_engine_error();
            return;
        }
    }
}

SqliteStatement::~SqliteStatement() {
    // A statement whose prepare failed has a null stmt_ and nothing to release.
    if (!stmt_) return;
    // A write that ran cleanly is kept for its next run, unless its connection moved on to
    // another file meanwhile.
    if (reusable_ && error_.isEmpty() && connection_ && connection_->handle() == db_)
        connection_->keep_prepared(sql_, stmt_, generation_);
    else
        sqlite3_finalize(stmt_);
}

SqliteStatement::StepResult SqliteStatement::step() {
    // A failed prepare or bind leaves ok() false, so a null or half-bound statement is never
    // stepped.
    if (!ok()) return kError;
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return kRow;
    if (rc == SQLITE_DONE) return kDone;
    // Any other engine result, such as a constraint or busy error, becomes this statement's error
    // and, for a checked statement, the connection's.
    set_engine_error();
    return kError;
}

bool SqliteStatement::run_to_end() {
    StepResult r;
    // Rows are stepped through and dropped; a statement with no rows ends on its first step with
    // kDone and returns true.
    while ((r = step()) == kRow) {
    }
    return r == kDone;
}

int SqliteStatement::column_count() const { return stmt_ ? sqlite3_column_count(stmt_) : 0; }

QString SqliteStatement::column_name(int i) const { return text_of(sqlite3_column_name(stmt_, i)); }

QString SqliteStatement::column_decltype(int i) const {
    return text_of(sqlite3_column_decltype(stmt_, i));
}

QString SqliteStatement::column_table(int i) const {
    return text_of(sqlite3_column_table_name(stmt_, i));
}

QString SqliteStatement::column_origin(int i) const {
    return text_of(sqlite3_column_origin_name(stmt_, i));
}

// The type returned is the one actually stored in this row, not the column's declared type. Text
// is read with its byte length, so it need not end at a zero byte, and SQL NULL gives a null
// QVariant.
QVariant SqliteStatement::value(int i) const {
    switch (sqlite3_column_type(stmt_, i)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(stmt_, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt_, i));
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i));
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(stmt_, i)));
    }
    case SQLITE_BLOB: {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt_, i));
        return QVariant(QByteArray(data, sqlite3_column_bytes(stmt_, i)));
    }
    default:
        return QVariant();
    }
}

}  // namespace korvelin
