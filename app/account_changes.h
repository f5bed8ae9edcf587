#pragma once
// Deleting an operator account or changing its permission without leaving the shop with nobody
// who can log in as 管理员: only an administrator imports, restores, edits the catalogue and
// manages accounts, and a first administrator can be registered only while the account table is
// empty, so once the last one is gone nobody could ever administer the shop again.
//
//   switch (delete_account(connection, "李四")) {
//       case AccountChange::done: ... "删除用户成功" ...
//       case AccountChange::last_administrator: ... kLastAdministratorMessage ...
//       case AccountChange::failed: ... "删除用户失败" ...
//   }
//
// The administrators are counted inside the transaction of the change itself, before and after
// it: another copy of the program may have demoted or deleted one since this copy listed them,
// and no other writer can come in between the count and the commit.

#include <QString>

namespace korvelin {

class DatabaseConnection;

enum class AccountChange {
    done,                // committed
    failed,              // nothing changed: a statement or the commit failed, or the file was busy
    last_administrator,  // nothing changed: no administrator would be left
};

inline const QString kLastAdministratorMessage = QStringLiteral("至少要保留一个管理员账号");

// Deletes every row of the account.
AccountChange delete_account(DatabaseConnection& connection, const QString& user_name);

// Gives the account the permission ("操作员" or "管理员").
AccountChange change_permission(DatabaseConnection& connection, const QString& user_name,
                                const QString& permission);

}  // namespace korvelin
