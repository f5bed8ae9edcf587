#include "app/account_changes.h"

#include <optional>

#include "platform/database/database_connection.h"
#include "platform/database/database_transaction.h"
#include "platform/database/record_set.h"
#include "platform/database/sql_values.h"

namespace korvelin {

namespace {

// The accounts that can log in as administrator: the login never offers the name "admin", and
// a permission is compared exactly, as the login compares it.
std::optional<int> administrators(DatabaseConnection& connection) {
    RecordSet count;
    if (!count.attach(connection) ||
        !count.open(QStringLiteral("select count(*) from 用户登录模块 where 权限=? and 用户名<>?"),
                    RecordSet::kStatement, {QStringLiteral("管理员"), QStringLiteral("admin")}) ||
        count.at_end())
        return std::nullopt;
    return count.field(0).toInt();
}

AccountChange change_keeping_an_administrator(DatabaseConnection& connection, const QString& statement,
                                              const SqlValues& values) {
    DatabaseTransaction change(connection);
    if (!change.begun()) return AccountChange::failed;
    const std::optional<int> before = administrators(connection);
    if (!before || !connection.execute(statement, values)) return AccountChange::failed;
    const std::optional<int> after = administrators(connection);
    if (!after) return AccountChange::failed;
    // A shop that has no administrator any more (a file from elsewhere) may still change its
    // operators; what is refused is taking the last one away. Leaving the scope rolls back.
    if (*after == 0 && *before > 0) return AccountChange::last_administrator;
    return change.commit() ? AccountChange::done : AccountChange::failed;
}

}  // namespace

AccountChange delete_account(DatabaseConnection& connection, const QString& user_name) {
    return change_keeping_an_administrator(
        connection, QStringLiteral("delete * from 用户登录模块 where 用户名=?"), {user_name});
}

AccountChange change_permission(DatabaseConnection& connection, const QString& user_name,
                                const QString& permission) {
    return change_keeping_an_administrator(
        connection, QStringLiteral("update 用户登录模块 set 权限=? where 用户名=?"),
        {permission, user_name});
}

}  // namespace korvelin
