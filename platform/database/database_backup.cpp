#include "platform/database/database_backup.h"

#include <sqlcipher/sqlite3.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cstdio>

#include "platform/database/database_connection.h"
#include "platform/database/database_errors.h"
#include "platform/database/database_key.h"
#include "platform/database/sqlite_statement.h"

namespace korvelin {

namespace {

// How long a copy waits in all for a writer of another connection to finish (each step may
// itself wait as long as the connection's busy wait), and the pause between steps.
constexpr qint64 kBusyWaitMs = 3000;
constexpr int kBusyPauseMs = 20;

// Copies every page of `from` into `to`, both open and keyed with the same key. `busy` tells
// that another connection held either file for longer than the wait.
bool copy_pages(sqlite3* from, sqlite3* to, QString& error, bool* busy = nullptr) {
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    if (!backup) {
        error = database_failure_text(to);
        return false;
    }
    int rc = SQLITE_OK;
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        rc = sqlite3_backup_step(backup, -1);
        if (rc == SQLITE_DONE || !is_database_busy(rc) || waited.elapsed() >= kBusyWaitMs) break;
        QThread::msleep(kBusyPauseMs);
    }
    const int finish = sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) {
        error = database_failure_text(rc, QString::fromUtf8(sqlite3_errstr(rc)));
        if (busy) *busy = is_database_busy(rc);
        return false;
    }
    if (finish != SQLITE_OK) {
        error = database_failure_text(to);
        if (busy) *busy = is_database_busy(finish);
        return false;
    }
    return true;
}

// A new file keyed before anything is written into it: the engine would otherwise make an
// unencrypted copy.
sqlite3* create_keyed(const QString& path, const QString& password, QString& error) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, key_pragma(password).constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        error = database_failure_text(db);
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

bool quick_check(DatabaseConnection& conn, QString& error, bool* busy = nullptr) {
    SqliteStatement check(conn.handle(), QStringLiteral("pragma quick_check"), {});
    if (check.step() != SqliteStatement::kRow) {
        error = check.error();
        if (busy) *busy = is_database_busy(check.error_code());
        return false;
    }
    const QString result = check.value(0).toString();
    if (result != u"ok") {
        error = QStringLiteral("数据库文件已损坏：") + result;
        return false;
    }
    return true;
}

bool rename_over(const QString& from, const QString& to, QString& error) {
    // rename(2) replaces the target in one step: there is never a moment without a backup file.
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
        error = QStringLiteral("备份文件无法改名");
        return false;
    }
    return true;
}

}  // namespace

bool back_up_database(const QString& source, const QString& password, const QString& target,
                      QString& error, bool* busy) {
    if (busy) *busy = false;
    const QString partial = target + QStringLiteral(".partial");
    QFile::remove(partial);
    DatabaseConnection from;
    if (!from.connect(source, password)) {
        error = from.last_error();
        if (busy) *busy = from.last_failure_busy();
        return false;
    }
    sqlite3* to = create_keyed(partial, password, error);
    bool ok = to && copy_pages(from.handle(), to, error, busy);
    if (to) sqlite3_close(to);
    from.disconnect();
    if (ok) {
        DatabaseConnection copy;
        ok = copy.connect(partial, password);
        if (!ok) error = copy.last_error();
        ok = ok && quick_check(copy, error);
    }
    ok = ok && rename_over(partial, target, error);
    if (!ok) QFile::remove(partial);
    return ok;
}

bool check_database_file(const QString& file, const QString& password, const QStringList& required_tables,
                         QString& error, bool* busy) {
    if (busy) *busy = false;
    DatabaseConnection conn;
    if (!conn.connect(file, password)) {
        error = conn.last_error();
        if (busy) *busy = conn.last_failure_busy();
        return false;
    }
    if (!quick_check(conn, error, busy)) return false;
    for (const QString& table : required_tables) {
        SqliteStatement find(conn.handle(),
                             QStringLiteral("select count(*) from sqlite_master where type='table' and name=?"),
                             {table});
        if (find.step() != SqliteStatement::kRow || find.value(0).toLongLong() != 1) {
            error = QStringLiteral("数据库中没有表“%1”").arg(table);
            return false;
        }
    }
    return true;
}

bool restore_database(const QString& backup, const QString& live, const QString& password, QString& error,
                      bool* busy) {
    if (busy) *busy = false;
    DatabaseConnection from, to;
    if (!from.connect(backup, password)) {
        error = from.last_error();
        return false;
    }
    if (!to.connect(live, password)) {
        error = to.last_error();
        if (busy) *busy = to.last_failure_busy();
        return false;
    }
    if (!copy_pages(from.handle(), to.handle(), error, busy)) return false;
    return quick_check(to, error);
}

}  // namespace korvelin
