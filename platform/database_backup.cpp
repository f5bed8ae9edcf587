/*
 * Copies encrypted database files page by page with the engine's online backup, and checks them
 * with the engine's quick integrity check. back_up_database copies into a '.partial' file keyed
 * with the same password, reopens that file to check it, and only then renames it over the target.
 * A failed backup therefore leaves any earlier target as it was. check_database_file confirms that
 * a file opens, passes the check and holds each required table. restore_database copies a backup's
 * pages into the live file and then checks the result. Each function reports failure through its
 * error argument.
 */
#include "platform/database_backup.h"

#include <sqlcipher/sqlite3.h>

#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cstdio>

#include "platform/database_connection.h"
#include "platform/database_key.h"
#include "platform/sqlite_statement.h"

namespace korvelin {

namespace {

// How long a copy waits for a writer of another connection to finish, in steps of 20 ms.
constexpr int kBusyRetries = 150;

QString engine_error(sqlite3* db) {
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
}

// Copies every page of `from` into `to`, both open and keyed with the same key.
bool copy_pages(sqlite3* from, sqlite3* to, QString& error) {
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    if (!backup) {
        error = engine_error(to);
        return false;
    }
    int rc = SQLITE_OK;
    for (int tries = 0;; ++tries) {
        rc = sqlite3_backup_step(backup, -1);
        // -1 copies all remaining pages in one step. The loop stops when done, on any error other
        // than busy or locked, or after 150 retries, which is at most 150 sleeps of 20 ms, about 3
        // seconds.
        if (rc == SQLITE_DONE || (rc != SQLITE_BUSY && rc != SQLITE_LOCKED) || tries >= kBusyRetries) break;
        QThread::msleep(20);
    }
    // Finishing always releases the backup object, even after a failed step; its own result is
    // looked at only when every step succeeded.
    const int finish = sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) {
        // A file still busy after the retries gets the operator text; any other code gets the
        // engine's generic text for that code.
        error = rc == SQLITE_BUSY || rc == SQLITE_LOCKED ? QStringLiteral("数据库正被其他操作占用")
                                                         : QString::fromUtf8(sqlite3_errstr(rc));
        return false;
    }
    if (finish != SQLITE_OK) {
        error = engine_error(to);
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
        error = engine_error(db);
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

bool quick_check(DatabaseConnection& conn, QString& error) {
    SqliteStatement check(conn.handle(), QStringLiteral("pragma quick_check"), {});
    if (check.step() != SqliteStatement::kRow) {
        error = check.error();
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
                      QString& error) {
    // A partial file left by an earlier failed run is removed first, so the copy starts from an
    // empty file.
    const QString partial = target + QStringLiteral(".partial");
    QFile::remove(partial);
    DatabaseConnection from;
    if (!from.connect(source, password)) {
        error = from.last_error();
        return false;
    }
    sqlite3* to = create_keyed(partial, password, error);
    bool ok = to && copy_pages(from.handle(), to, error);
    // Both source and copy are closed before the copy is reopened on its own for checking.
    if (to) sqlite3_close(to);
    from.disconnect();
    if (ok) {
        DatabaseConnection copy;
        // Reopening through DatabaseConnection runs its key check, which proves that the copy can
        // be read with the password.
        ok = copy.connect(partial, password);
        if (!ok) error = copy.last_error();
        ok = ok && quick_check(copy, error);
    }
    ok = ok && rename_over(partial, target, error);
    // On any failure only the partial file is removed; the target is renamed over only after every
    // step succeeded.
    if (!ok) QFile::remove(partial);
    return ok;
}

bool check_database_file(const QString& file, const QString& password, const QStringList& required_tables,
                         QString& error) {
    DatabaseConnection conn;
    if (!conn.connect(file, password)) {
        error = conn.last_error();
        return false;
    }
    if (!quick_check(conn, error)) return false;
    for (const QString& table : required_tables) {
        SqliteStatement find(conn.handle(),
                             QStringLiteral("select count(*) from sqlite_master where type='table' and name=?"),
                             {table});
        // Table names in sqlite_master are unique, so a count of 0 means the table is missing.
        if (find.step() != SqliteStatement::kRow || find.value(0).toLongLong() != 1) {
            error = QStringLiteral("数据库中没有表“%1”").arg(table);
            return false;
        }
    }
    return true;
}

bool restore_database(const QString& backup, const QString& live, const QString& password, QString& error) {
    DatabaseConnection from, to;
    if (!from.connect(backup, password)) {
        error = from.last_error();
        return false;
    }
    if (!to.connect(live, password)) {
        error = to.last_error();
        return false;
    }
    // The pages are written straight into the live file, and the integrity check then runs on the
    // result.
    if (!copy_pages(from.handle(), to.handle(), error)) return false;
    return quick_check(to, error);
}

}  // namespace korvelin
