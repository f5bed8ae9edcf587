#include "platform/database/database_backup.h"

#include <fcntl.h>
#include <sqlcipher/sqlite3.h>
#include <unistd.h>

#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <cstdio>

#include "platform/database/database_connection.h"
#include "platform/database/database_errors.h"
#include "platform/database/database_key.h"
#include "platform/database/sqlite_statement.h"
#include "platform/system/system_errors.h"

namespace korvelin {

namespace {

// How long a copy waits in all for a writer of another connection to finish (each step may
// itself wait as long as the connection's busy wait), and the pause between steps.
constexpr qint64 kBusyWaitMs = 3000;
constexpr int kBusyPauseMs = 20;

// The operator reads the kind of a failure; the engine's own words are kept for the log.
QString engine_failure(int code, const char* engine_message) {
    qWarning() << "database engine:" << code << engine_message;
    return database_failure_kind_text(code);
}

QString engine_failure(sqlite3* db) {
    if (!db) return database_failure_kind_text(SQLITE_NOMEM);
    return engine_failure(sqlite3_extended_errcode(db), sqlite3_errmsg(db));
}

// Runs a statement that answers with at most one text (a pragma); `rc` gets the engine's result.
QString one_text(sqlite3* db, const char* sql, int& rc) {
    sqlite3_stmt* statement = nullptr;
    QString text;
    rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW)
            text = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        if (rc == SQLITE_ROW || rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    sqlite3_finalize(statement);
    return text;
}

int run(sqlite3* db, const char* sql) {
    int rc = SQLITE_OK;
    one_text(db, sql, rc);
    return rc;
}

// Takes a file in write-ahead-log mode back to a rollback journal: the log is checkpointed into
// the file and removed. The engine does that only while no other connection has the file open
// (busy otherwise).
int leave_wal_mode(sqlite3* db) {
    int rc = SQLITE_OK;
    if (one_text(db, "pragma journal_mode", rc) != u"wal" || rc != SQLITE_OK) return rc;
    const QString mode = one_text(db, "pragma journal_mode=delete", rc);
    if (rc == SQLITE_OK && mode == u"wal") rc = SQLITE_BUSY;
    return rc;
}

// Copies every page of `from` into `to`, both open and keyed with the same key. `busy` tells
// that another connection held either file for longer than the wait.
bool copy_pages(sqlite3* from, sqlite3* to, QString& error, bool* busy = nullptr) {
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    if (!backup) {
        error = engine_failure(to);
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
        error = engine_failure(rc, sqlite3_errstr(rc));
        if (busy) *busy = is_database_busy(rc);
        return false;
    }
    if (finish != SQLITE_OK) {
        error = engine_failure(to);
        if (busy) *busy = is_database_busy(finish);
        return false;
    }
    return true;
}

// Creates (or empties) the file itself, so that a folder that takes no new file is named with
// the system's reason: the engine only says that it could not open the file.
bool create_empty_file(const QString& path, QString& error) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        const int why = errno;
        error = QStringLiteral("不能在文件夹“%1”中建立文件（%2）")
                    .arg(QFileInfo(path).dir().dirName(), system_error_text(why));
        return false;
    }
    ::close(fd);
    return true;
}

// A new file keyed before anything is written into it: the engine would otherwise make an
// unencrypted copy.
sqlite3* open_keyed(const QString& path, const QString& password, QString& error) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK ||
        sqlite3_exec(db, key_pragma(password).constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        error = engine_failure(db);
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

// Opens an existing database file; `what` names it in the reason.
bool open_existing(DatabaseConnection& conn, const QString& file, const QString& password, const QString& what,
                   QString& error, bool* busy) {
    const QFileInfo info(file);
    if (!info.exists()) {
        error = what + QStringLiteral("不存在");
        return false;
    }
    if (info.isFile() && info.size() == 0) {
        error = what + QStringLiteral("是空的");
        return false;
    }
    if (conn.connect(file, password)) return true;
    const int code = conn.last_error_code();
    qWarning() << "cannot open" << file << code << conn.last_error();
    if (busy) *busy = conn.last_failure_busy();
    const int kind = code & 0xff;
    if (kind == SQLITE_CORRUPT)
        error = what + QStringLiteral("已损坏");
    else if (kind == SQLITE_NOTADB)
        error = what + QStringLiteral("不是本程序的数据库，或已损坏");
    else if (code == 0)
        error = what + QStringLiteral("无法打开");
    else
        error = database_failure_kind_text(code);
    return false;
}

bool quick_check(sqlite3* db, const QString& what, QString& error, bool* busy = nullptr) {
    SqliteStatement check(db, QStringLiteral("pragma quick_check"), {});
    if (check.step() != SqliteStatement::kRow) {
        const int code = check.error_code();
        qWarning() << "quick check failed:" << code;
        if (busy) *busy = is_database_busy(code);
        const int kind = code & 0xff;
        error = kind == SQLITE_CORRUPT || kind == SQLITE_NOTADB ? what + QStringLiteral("已损坏")
                                                                 : database_failure_kind_text(code);
        return false;
    }
    const QString result = check.value(0).toString();
    if (result != u"ok") {
        qWarning() << "quick check:" << result;
        error = what + QStringLiteral("已损坏");
        return false;
    }
    return true;
}

bool rename_over(const QString& from, const QString& to, QString& error) {
    // rename(2) replaces the target in one step: there is never a moment without a backup file.
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
        error = QStringLiteral("无法给文件改名（%1）").arg(system_error_text(errno));
        return false;
    }
    return true;
}

// Writes, verifies and renames the copy of the open database `from` (see back_up_database).
bool back_up_from(sqlite3* from, const QString& password, const QString& target, QString& error, bool* busy) {
    const QString partial = target + QStringLiteral(".partial");
    if (!create_empty_file(partial, error)) return false;
    sqlite3* to = open_keyed(partial, password, error);
    bool ok = to && copy_pages(from, to, error, busy);
    // The copy takes the original's first page, which names the journal the original used.
    if (ok) {
        const int rc = leave_wal_mode(to);
        ok = rc == SQLITE_OK;
        if (!ok) error = engine_failure(rc, sqlite3_errstr(rc));
    }
    if (to) sqlite3_close(to);
    if (ok) {
        DatabaseConnection copy;
        const QString what = QStringLiteral("写好的副本");
        ok = open_existing(copy, partial, password, what, error, nullptr) && quick_check(copy.handle(), what, error);
    }
    ok = ok && rename_over(partial, target, error);
    if (!ok) QFile::remove(partial);
    return ok;
}

// Takes the file of `db` for this connection alone until it closes (see restore_database).
bool take_alone(sqlite3* db, QString& error, bool* busy) {
    int rc = SQLITE_OK;
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        rc = leave_wal_mode(db);
        if (rc == SQLITE_OK) rc = run(db, "begin exclusive");
        if (rc == SQLITE_OK) {
            // Another program may have turned its log on again since: then it has the file open.
            const QString mode = one_text(db, "pragma journal_mode", rc);
            if (rc == SQLITE_OK && mode == u"wal") rc = SQLITE_BUSY;
            // From here on the connection keeps its lock until it closes.
            if (rc == SQLITE_OK) rc = run(db, "pragma locking_mode=exclusive");
            if (rc == SQLITE_OK) rc = run(db, "commit");
            if (rc == SQLITE_OK) return true;
            run(db, "rollback");
        }
        if (!is_database_busy(rc) || waited.elapsed() >= kBusyWaitMs) break;
        QThread::msleep(kBusyPauseMs);
    }
    if (busy) *busy = is_database_busy(rc);
    error = engine_failure(rc, sqlite3_errstr(rc));
    return false;
}

}  // namespace

bool back_up_database(const QString& source, const QString& password, const QString& target,
                      QString& error, bool* busy) {
    if (busy) *busy = false;
    DatabaseConnection from;
    if (!open_existing(from, source, password, QStringLiteral("数据库文件"), error, busy)) return false;
    return back_up_from(from.handle(), password, target, error, busy);
}

bool check_database_file(const QString& file, const QString& password, const QStringList& required_tables,
                         const QString& what, QString& error, bool* busy) {
    if (busy) *busy = false;
    DatabaseConnection conn;
    if (!open_existing(conn, file, password, what, error, busy)) return false;
    if (!quick_check(conn.handle(), what, error, busy)) return false;
    for (const QString& table : required_tables) {
        SqliteStatement find(conn.handle(),
                             QStringLiteral("select count(*) from sqlite_master where type='table' and name=?"),
                             {table});
        if (find.step() != SqliteStatement::kRow || find.value(0).toLongLong() != 1) {
            error = what + QStringLiteral("中没有表“%1”").arg(table);
            return false;
        }
    }
    return true;
}

bool restore_database(const QString& backup, const QString& live, const QString& password,
                      const QString& keep_as, QString& error, bool* busy) {
    if (busy) *busy = false;
    DatabaseConnection from, to;
    const QString backup_what = QStringLiteral("备份文件");
    if (!open_existing(from, backup, password, backup_what, error, nullptr)) return false;
    // A damaged backup would be found only by the check after the copy, with the database in use
    // already written over: it is checked before anything is written.
    if (!quick_check(from.handle(), backup_what, error)) return false;
    const QString what = QStringLiteral("数据库文件");
    if (!open_existing(to, live, password, what, error, busy)) return false;
    if (!take_alone(to.handle(), error, busy)) return false;
    if (!back_up_from(to.handle(), password, keep_as, error, busy)) return false;
    if (!copy_pages(from.handle(), to.handle(), error, busy)) return false;
    // The backup's first page names the journal its original used.
    const int rc = leave_wal_mode(to.handle());
    if (rc != SQLITE_OK) {
        error = engine_failure(rc, sqlite3_errstr(rc));
        return false;
    }
    return quick_check(to.handle(), what, error);
}

}  // namespace korvelin
