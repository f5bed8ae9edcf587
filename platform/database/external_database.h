#pragma once
// The ODBC-style database unit: queries with result handles and executed statements with bound
// values, on a password-protected database file (the account windows and the product lists).
//
//   ExternalDatabase db;
//   if (!db.open(program_folder() + kSalesDatabaseFile, "admin", kDatabasePassword)) {
//       ... "打开数据库失败" ... }
//   int result = db.query("select * from 用户登录模块 where 用户名=? and 密码=?", {user, digest});
//   if (result == 0) { ... "查询失败" ... }
//   for (db.move_first(result); !db.at_end(result); db.move_next(result))
//       names << db.field(result, "用户名");
//   db.close_result(result);
//   db.execute("insert into 用户登录模块(用户名,密码,权限)values(?,?,?)", {user, digest, right});
//   db.close();
//
// The user name is accepted and ignored: the file has one password and no user accounts.

#include <QString>
#include <map>
#include <memory>

#include "platform/database/database_connection.h"
#include "platform/database/sql_values.h"

namespace korvelin {

class RecordSet;

class ExternalDatabase {
public:
    ExternalDatabase();
    ~ExternalDatabase();
    ExternalDatabase(const ExternalDatabase&) = delete;
    ExternalDatabase& operator=(const ExternalDatabase&) = delete;

    bool open(const QString& file_path, const QString& user, const QString& password);
    bool is_open() const { return connection_.is_connected(); }

    // A handle (> 0) to the rows of the statement, positioned on the first row; 0 on failure.
    int query(const QString& statement, const SqlValues& values = {});
    bool at_start(int result) const;  // an empty result is at its start and at its end
    bool at_end(int result) const;
    void move_first(int result);
    void move_next(int result);
    // The value as text ("" for an unknown handle, no current row or an unknown field).
    QString field(int result, const QString& name) const;
    void close_result(int result);

    // True when the statement ran.
    bool execute(const QString& statement, const SqlValues& values = {});

    // Closes every result and the file.
    void close();

    QString last_error() const { return connection_.last_error(); }
    // For a write that must go with others in one transaction.
    DatabaseConnection& connection() { return connection_; }

private:
    RecordSet* result(int handle) const;

    DatabaseConnection connection_;
    std::map<int, std::unique_ptr<RecordSet>> results_;
    int next_handle_ = 1;
};

}  // namespace korvelin
