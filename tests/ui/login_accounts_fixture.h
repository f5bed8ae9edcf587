/*
 * Gives each login test an empty sales database in a temporary folder, plus a scripted dialog
 * responder that records messages. SetUp points the program at that database and clears the
 * session, title and selected user. add_account inserts users with digested passwords through a
 * DatabaseConnection. accounts() reads the table back through ExternalDatabase in insertion order,
 * so a test can compare the stored rows. TearDown closes every window and clears the session
 * again.
 */
#pragma once
// A fresh program folder whose account table the test fills, with the scripted dialog
// responder, a clean session and no window left open afterwards.

#include <gtest/gtest.h>

#include <QString>

#include <vector>

#include "app/password_digest.h"
#include "common/program_state.h"
#include "data/database_files.h"
#include "platform/database/database_connection.h"
#include "platform/database/external_database.h"
#include "platform/widgets/window_manager.h"
#include "support/scripted_responder.h"
#include "support/temp_program_folder.h"

namespace korvelin::testing {

// One stored account, compared field by field through the defaulted equality.
struct AccountRow {
    QString user_name, digest, permission;
    bool operator==(const AccountRow&) const = default;
};

// gtest calls this to print rows in failure messages, instead of dumping raw bytes.
inline void PrintTo(const AccountRow& row, std::ostream* out) {
    *out << row.user_name.toStdString() << "/" << row.digest.toStdString() << "/"
         << row.permission.toStdString();
}

class AccountsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.ok());
        state().shell.database_file = kSalesDatabaseFile;
        // A default Session means nobody is logged in, which the login gate needs before it opens
        // its window.
        state().session = Session{};
        state().shell.window_title.clear();
        state().accounts.selected_user.clear();
    }
    void TearDown() override {
        WindowManager::instance().close_all_windows_now();
        state().session = Session{};
        state().shell.window_title.clear();
    }

    // Stores password_digest(password), never the plain text, just as a login check would find it.
    void add_account(const QString& user_name, const QString& password, const QString& permission) {
        DatabaseConnection conn;
        ASSERT_TRUE(conn.connect(folder.sales_database(), kDatabasePassword));
        ASSERT_TRUE(conn.execute(QStringLiteral("insert into 用户登录模块(用户名,密码,权限)values(?,?,?)"),
                                 {user_name, password_digest(password), permission}));
    }

    // Returns an empty list when the database cannot be opened, so a test comparing rows fails
    // instead of crashing.
    std::vector<AccountRow> accounts() const {
        std::vector<AccountRow> rows;
        ExternalDatabase db;
        if (!db.open(folder.sales_database(), QStringLiteral("admin"), kDatabasePassword)) return rows;
        // Ordering by rowid gives the rows in the order add_account inserted them.
        const int result = db.query(QStringLiteral("select * from 用户登录模块 order by rowid"));
        for (db.move_first(result); !db.at_end(result); db.move_next(result))
            rows.push_back({db.field(result, QStringLiteral("用户名")),
                            db.field(result, QStringLiteral("密码")),
                            db.field(result, QStringLiteral("权限"))});
        // Releases the query handle before db is destroyed.
        db.close_result(result);
        return rows;
    }

    TempProgramFolder folder;
    ScriptedResponder dialogs;
};

}  // namespace korvelin::testing
