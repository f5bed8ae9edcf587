/*
 * Installs a uniquely named trigger in the database file that aborts the chosen kind of write on
 * the table, optionally only when the condition holds. The destructor drops it through a fresh
 * connection of its own.
 */
#include "support/refused_writes.h"

#include "data/database_files.h"
#include "platform/database/database_connection.h"
#include "platform/database/sql_dialect.h"

namespace korvelin::testing {

RefusedWrites::RefusedWrites(const QString& database_file, const QString& table,
                             Operation operation, const QString& condition)
    : database_file_(database_file) {
    // The counter gives every guard in the process its own trigger name, so two guards on one file
    // do not collide: the first is test_refused_write_1, the next test_refused_write_2.
    static int made = 0;
    trigger_ = QStringLiteral("test_refused_write_%1").arg(++made);
    const char* event = operation == kInsert ? "insert" : operation == kUpdate ? "update" : "delete";
    const QString when =
        condition.trimmed().isEmpty() ? QString() : QStringLiteral(" when ") + condition;
    DatabaseConnection conn;
    ok_ = conn.connect(database_file_, kDatabasePassword) &&
          conn.execute(QStringLiteral("create trigger %1 before %2 on %3%4 begin "
                                      "select raise(abort, '测试拒绝写入'); end")
                           .arg(quote_identifier(trigger_), QLatin1String(event),
                                quote_identifier(table), when));
}

RefusedWrites::~RefusedWrites() {
    // A guard whose trigger was never created has nothing to drop.
    if (!ok_) return;
    DatabaseConnection conn;
    if (conn.connect(database_file_, kDatabasePassword))
        conn.execute(QStringLiteral("drop trigger if exists ") + quote_identifier(trigger_));
}

}  // namespace korvelin::testing
