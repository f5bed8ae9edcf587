#include "platform/database/database_connection.h"

#include <sqlcipher/sqlite3.h>

#include <QFileInfo>
#include <algorithm>
#include <vector>

#include "platform/database/database_errors.h"
#include "platform/database/database_key.h"
#include "platform/database/numeric_columns.h"
#include "platform/database/sqlite_statement.h"

namespace korvelin {

namespace {

// Connections of this process with a transaction begun; all live in the UI thread.
std::vector<DatabaseConnection*>& open_transactions() {
    static std::vector<DatabaseConnection*> list;
    return list;
}

// How long a connection waits for another program holding the file.
constexpr int kBusyWaitSteps = 100;
constexpr int kBusyWaitStepMs = 10;
// Distinct write statements kept prepared per connection.
constexpr std::size_t kPreparedKept = 16;

}  // namespace

DatabaseConnection::~DatabaseConnection() { disconnect(); }

bool DatabaseConnection::connect(const QString& file_path, const QString& password) {
    return open(file_path, password, false);
}

bool DatabaseConnection::connect_creating(const QString& file_path, const QString& password) {
    return open(file_path, password, true);
}

bool DatabaseConnection::open(const QString& file_path, const QString& password, bool create) {
    disconnect();
    last_error_.clear();
    last_error_code_ = 0;
    const QFileInfo info(file_path);
    if (!create && !info.isFile()) {
        last_error_ = QStringLiteral("数据库文件不存在：") + file_path;
        return false;
    }
    // The engine would take an empty file for a new database; here it is a damaged one (a
    // failed copy, say), and using it would only find every table missing.
    if (!create && info.size() == 0) {
        last_error_ = QStringLiteral("数据库文件是空的：") + file_path;
        return false;
    }
    // Each connection lives in the UI thread only, so the engine's per-call locking is skipped.
    const int flags =
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file_path.toUtf8().constData(), &db, flags, nullptr) != SQLITE_OK) {
        last_error_code_ = db ? sqlite3_extended_errcode(db) : SQLITE_NOMEM;
        last_error_ = database_failure_text(db);
        sqlite3_close(db);
        return false;
    }
    // The windows' connections all live in the one UI thread, where waiting for each other could
    // never end: the wait covers only another process (a copy tool, say) holding the file.
    sqlite3_busy_handler(db, &DatabaseConnection::wait_while_busy, this);
    sqlite3_rollback_hook(db, &DatabaseConnection::rolled_back, this);
    sqlite3_set_authorizer(db, &DatabaseConnection::authorize, this);
    // The key only takes effect at the first read, so a real statement proves that the file is a
    // database and the password is its own; nothing is written before that.
    bool ok = sqlite3_exec(db, key_pragma(password).constData(), nullptr, nullptr, nullptr) ==
              SQLITE_OK;
    if (ok) {
        SqliteStatement check(db, QStringLiteral("select count(*) from sqlite_master"), {});
        ok = check.step() == SqliteStatement::kRow;
        if (!ok) {
            last_error_ = check.error();
            last_error_code_ = check.error_code();
        }
    } else {
        last_error_code_ = sqlite3_extended_errcode(db);
        last_error_ = database_failure_text(db);
    }
    if (!ok) {
        sqlite3_close(db);
        return false;
    }
    db_ = db;
    tables_checked_.clear();
    file_path_ = file_path;
    canonical_path_ = QFileInfo(file_path).canonicalFilePath();
    return true;
}

int DatabaseConnection::wait_while_busy(void* connection, int attempts) {
    auto* self = static_cast<DatabaseConnection*>(connection);
    // The holder is another connection of this very process: it cannot let go while this one
    // waits in the same thread, so waiting would only freeze the window before failing anyway.
    const DatabaseConnection* holder = in_transaction_on(self->file_path_);
    if ((holder && holder != self) || attempts >= kBusyWaitSteps) return 0;
    sqlite3_sleep(kBusyWaitStepMs);
    return 1;
}

void DatabaseConnection::rolled_back(void* connection) {
    // Checks added inside the transaction just undone went with it; the next write to those
    // tables adds them again (they are only added where missing), and statements prepared with
    // them are prepared again.
    auto* self = static_cast<DatabaseConnection*>(connection);
    self->tables_checked_.clear();
    ++self->prepared_generation_;
}

int DatabaseConnection::authorize(void* connection, int action, const char* table,
                                  const char* /*column*/, const char* database,
                                  const char* trigger) {
    // Only what the statement itself writes in the file; writes of triggers are their own.
    if ((action == SQLITE_INSERT || action == SQLITE_UPDATE) && table && !trigger && database &&
        qstrcmp(database, "main") == 0 && qstrncmp(table, "sqlite_", 7) != 0)
        static_cast<DatabaseConnection*>(connection)->tables_written_.insert(
            QString::fromUtf8(table));
    return SQLITE_OK;
}

sqlite3_stmt* DatabaseConnection::take_prepared(const QByteArray& sql) {
    sqlite3_stmt* found = nullptr;
    for (auto it = prepared_.begin(); it != prepared_.end();) {
        if (it->generation != prepared_generation_) {
            sqlite3_finalize(it->statement);
            it = prepared_.erase(it);
        } else if (!found && it->sql == sql) {
            found = it->statement;
            it = prepared_.erase(it);
        } else {
            ++it;
        }
    }
    return found;
}

void DatabaseConnection::keep_prepared(const QByteArray& sql, sqlite3_stmt* statement,
                                       int generation) {
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    const bool known = std::any_of(prepared_.begin(), prepared_.end(),
                                   [&](const Prepared& kept) { return kept.sql == sql; });
    if (known || generation != prepared_generation_ || !db_) {
        sqlite3_finalize(statement);
        return;
    }
    if (prepared_.size() >= kPreparedKept) {
        sqlite3_finalize(prepared_.front().statement);
        prepared_.erase(prepared_.begin());
    }
    prepared_.push_back({sql, statement, generation});
}

void DatabaseConnection::drop_prepared() {
    for (const Prepared& kept : prepared_) sqlite3_finalize(kept.statement);
    prepared_.clear();
}

bool DatabaseConnection::prepare_for_write(bool* schema_changed) {
    *schema_changed = false;
    QStringList missing;
    for (const QString& table : std::as_const(tables_written_))
        if (!tables_checked_.contains(table)) missing << table;
    if (missing.isEmpty() || !db_) return true;
    QString error;
    if (!install_numeric_column_checks(db_, missing, &error)) {
        last_error_ = error;
        return false;
    }
    for (const QString& table : missing) tables_checked_.insert(table);
    *schema_changed = true;
    return true;
}

bool DatabaseConnection::execute(const QString& statement, const SqlValues& values) {
    SqliteStatement st(this, statement, values);
    const bool ok = st.run_to_end();
    last_error_ = ok ? QString() : st.error();
    last_error_code_ = ok ? 0 : st.error_code();
    return ok;
}

bool DatabaseConnection::begin_transaction() {
    if (!db_ || in_transaction()) {
        last_error_ = db_ ? QStringLiteral("已经有一个打开的事务") : database_not_connected_text();
        return false;
    }
    if (!execute(QStringLiteral("begin immediate"))) return false;
    transaction_begun_ = true;
    transaction_failure_.clear();
    open_transactions().push_back(this);
    return true;
}

bool DatabaseConnection::commit_transaction() {
    if (!in_transaction()) {
        // The engine may have ended it on its own after a severe failure: nothing is stored.
        const bool lost = transaction_begun_;
        end_transaction();
        last_error_ = lost ? QStringLiteral("事务已被数据库撤销") : QStringLiteral("没有打开的事务");
        return false;
    }
    if (!transaction_failure_.isEmpty()) {
        const QString why = transaction_failure_;
        rollback_transaction();
        last_error_ = why;
        return false;
    }
    if (!execute(QStringLiteral("commit"))) {
        const QString why = last_error_;
        rollback_transaction();
        last_error_ = why;
        return false;
    }
    end_transaction();
    return true;
}

bool DatabaseConnection::rollback_transaction() {
    if (!in_transaction()) {
        end_transaction();
        return false;
    }
    const bool ok = execute(QStringLiteral("rollback"));
    end_transaction();
    return ok;
}

void DatabaseConnection::end_transaction() {
    transaction_begun_ = false;
    transaction_failure_.clear();
    auto& list = open_transactions();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void DatabaseConnection::statement_failed(const QString& message) {
    if (transaction_begun_ && transaction_failure_.isEmpty()) transaction_failure_ = message;
}

DatabaseConnection* DatabaseConnection::in_transaction_on(const QString& file_path) {
    const auto& list = open_transactions();
    if (list.empty()) return nullptr;
    const QString wanted = QFileInfo(file_path).canonicalFilePath();
    if (wanted.isEmpty()) return nullptr;
    for (DatabaseConnection* c : list)
        if (c->canonical_path_ == wanted && c->in_transaction()) return c;
    return nullptr;
}

bool DatabaseConnection::last_failure_busy() const { return is_database_busy(last_error_code_); }

bool DatabaseConnection::in_transaction() const {
    return db_ != nullptr && sqlite3_get_autocommit(db_) == 0;
}

void DatabaseConnection::disconnect() {
    end_transaction();
    drop_prepared();
    if (!db_) return;
    // An open transaction that nobody committed is rolled back by the engine on close.
    sqlite3_close_v2(db_);
    db_ = nullptr;
    file_path_.clear();
    canonical_path_.clear();
}

long long DatabaseConnection::last_insert_id() const {
    return db_ ? sqlite3_last_insert_rowid(db_) : 0;
}

}  // namespace korvelin
