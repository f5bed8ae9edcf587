#include "platform/database_connection.h"

#include <sqlcipher/sqlite3.h>

#include <QFileInfo>

#include "platform/database_key.h"
#include "platform/sqlite_statement.h"

namespace korvelin {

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
    const QFileInfo info(file_path);
    if (!create && !info.isFile()) {
        last_error_ = QStringLiteral("数据库文件不存在: ") + file_path;
        return false;
    }
    // The engine would take an empty file for a new database; here it is a damaged one (a
    // failed copy, say), and using it would only find every table missing.
    if (!create && info.size() == 0) {
        last_error_ = QStringLiteral("数据库文件是空的: ") + file_path;
        return false;
    }
    // Each connection lives in the UI thread only, so the engine's per-call locking is skipped.
    const int flags =
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file_path.toUtf8().constData(), &db, flags, nullptr) != SQLITE_OK) {
        last_error_ = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
        sqlite3_close(db);
        return false;
    }
    // The windows' connections all live in the one UI thread, where waiting for each other could
    // never end; the short wait only covers another process (a copy tool, say) holding the file.
    sqlite3_busy_timeout(db, 1000);
    // The key only takes effect at the first read, so a real statement proves that the file is a
    // database and the password is its own; nothing is written before that.
    bool ok = sqlite3_exec(db, key_pragma(password).constData(), nullptr, nullptr, nullptr) ==
              SQLITE_OK;
    if (ok) {
        SqliteStatement check(db, QStringLiteral("select count(*) from sqlite_master"), {});
        ok = check.step() == SqliteStatement::kRow;
        if (!ok) last_error_ = check.error();
    } else {
        last_error_ = QString::fromUtf8(sqlite3_errmsg(db));
    }
    if (!ok) {
        sqlite3_close(db);
        return false;
    }
    db_ = db;
    return true;
}

bool DatabaseConnection::execute(const QString& statement, const SqlValues& values) {
    SqliteStatement st(db_, statement, values);
    const bool ok = st.run_to_end();
    last_error_ = ok ? QString() : st.error();
    return ok;
}

bool DatabaseConnection::begin_transaction() {
    if (!db_ || in_transaction()) {
        last_error_ = db_ ? QStringLiteral("a transaction is already open")
                          : QStringLiteral("database not connected");
        return false;
    }
    return execute(QStringLiteral("begin immediate"));
}

bool DatabaseConnection::commit_transaction() {
    if (!in_transaction()) return false;
    return execute(QStringLiteral("commit"));
}

bool DatabaseConnection::rollback_transaction() {
    if (!in_transaction()) return false;
    return execute(QStringLiteral("rollback"));
}

bool DatabaseConnection::in_transaction() const {
    return db_ != nullptr && sqlite3_get_autocommit(db_) == 0;
}

void DatabaseConnection::disconnect() {
    if (!db_) return;
    // An open transaction that nobody committed is rolled back by the engine on close.
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

long long DatabaseConnection::last_insert_id() const {
    return db_ ? sqlite3_last_insert_rowid(db_) : 0;
}

}  // namespace korvelin
