/*
 * Turns an engine result code into the operator's Chinese reason. kind_text() matches the primary
 * code (the low byte) against known kinds, and database_failure_text() falls back to a trigger's
 * own message, then constraint or engine text behind a Chinese prefix.
 * database_failure_kind_text() shows the code number instead of the engine's words.
 */
#include "platform/database/database_errors.h"

#include <sqlcipher/sqlite3.h>

namespace korvelin {

QString database_in_use_text() { return QStringLiteral("数据库正被其他程序使用"); }

QString database_not_connected_text() { return QStringLiteral("数据库没有连接"); }

bool is_database_busy(int code) {
    // Only the low byte is compared, so an extended code such as SQLITE_BUSY_SNAPSHOT (517, low
    // byte 5) also counts as busy.
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

namespace {

// The reason for a failure of a known kind; empty for any other.
QString kind_text(int code) {
    // Busy and locked are checked before the switch, so both extended families share one text.
    if (is_database_busy(code)) return database_in_use_text();
    switch (code & 0xff) {
        case SQLITE_NOTADB: return QStringLiteral("不是本程序的数据库文件，或文件已损坏");
        case SQLITE_CORRUPT: return QStringLiteral("数据库文件已损坏");
        case SQLITE_FULL: return QStringLiteral("磁盘已满，数据库无法写入");
        case SQLITE_READONLY: return QStringLiteral("数据库文件只能读取，不能写入");
        case SQLITE_CANTOPEN: return QStringLiteral("无法打开数据库文件");
        case SQLITE_PERM:
        case SQLITE_AUTH: return QStringLiteral("没有使用数据库文件的权限");
        case SQLITE_IOERR: return QStringLiteral("读写数据库文件时出错");
        case SQLITE_NOMEM: return QStringLiteral("内存不足");
        default: return QString();
    }
}

}  // namespace

QString database_failure_text(int code, const QString& engine_message) {
    const QString kind = kind_text(code);
    if (!kind.isEmpty()) return kind;
    // A refusal raised by the shop's own checks says why in its own (Chinese) words.
    if (code == SQLITE_CONSTRAINT_TRIGGER && !engine_message.isEmpty()) return engine_message;
    // Other constraint failures, such as unique or not null, keep the engine's words after the
    // prefix, because only those words say which constraint failed.
    if ((code & 0xff) == SQLITE_CONSTRAINT) return QStringLiteral("数据不符合数据库的约束：") + engine_message;
    return QStringLiteral("数据库错误：") + engine_message;
}

QString database_failure_kind_text(int code) {
    const QString kind = kind_text(code);
    return kind.isEmpty() ? QStringLiteral("数据库出错（错误码%1）").arg(code) : kind;
}

QString database_failure_text(sqlite3* db) {
    // A null handle is reported as out of memory, the only reason opening yields no handle.
    if (!db) return database_failure_text(SQLITE_NOMEM, QString());
    return database_failure_text(sqlite3_extended_errcode(db), QString::fromUtf8(sqlite3_errmsg(db)));
}

}  // namespace korvelin
