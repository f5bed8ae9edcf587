#pragma once
// One connection to a password-protected database file (SQLCipher).
//
//   DatabaseConnection conn;
//   if (!conn.connect(program_folder() + kSalesDatabaseFile, kDatabasePassword)) { ...
//       "数据库连接失败" ... }
//   DatabaseTransaction action(conn);              // one user action = one transaction
//   conn.execute("update 肥料 set kucun=? where 名称=?", {stock, name}); ...
//   if (!action.commit()) { ... conn.last_error() ... }   // all of it or nothing
//   conn.disconnect();                             // also done by the destructor
//
// A transaction is all or nothing: once any statement of this connection (executed, or run by a
// record set attached to it) has failed inside it, commit_transaction() rolls everything back and
// returns false, so an unchecked failure can never be committed as half an action. While it is
// open, the lookups of common/value_lookups.h on the same file read through this connection (see
// in_transaction_on()), so an action reads its own writes and never waits for itself.
//
// connect() never creates a file; a missing file, a file that is not a database and a file with
// another key all fail at connect and leave the file untouched. Only the setup step creates
// files, with connect_creating(). Statements go through to_sqlite_statement() (sql_dialect.h),
// so the shop's statement shapes ("delete * from T where ...") are accepted as written.

#include <QByteArray>
#include <QSet>
#include <QString>
#include <memory>
#include <vector>

#include "platform/database/sql_values.h"

struct sqlite3;
struct sqlite3_stmt;

namespace korvelin {

class DatabaseConnection {
public:
    DatabaseConnection() = default;
    ~DatabaseConnection();
    DatabaseConnection(const DatabaseConnection&) = delete;
    DatabaseConnection& operator=(const DatabaseConnection&) = delete;

    // Opens an existing database file with the password; closes an open connection first.
    // False for a missing file, a damaged file or another password.
    bool connect(const QString& file_path, const QString& password);

    // As connect(), but creates the file (and nothing else: not its folder) when it is missing.
    bool connect_creating(const QString& file_path, const QString& password);

    bool is_connected() const { return db_ != nullptr; }

    // Runs one statement with its values bound in order; rows a SELECT returns are dropped.
    bool execute(const QString& statement, const SqlValues& values = {});

    // A transaction ("begin immediate": the file is reserved for this connection's writes at
    // once, so a second writer fails at its begin rather than halfway) spans every statement of
    // this connection and of the record sets attached to it until commit or rollback. Nested
    // begins are refused (false).
    bool begin_transaction();
    // True only when the whole transaction is stored. False when no transaction is open, when a
    // statement failed inside it, or when the commit itself fails; in the last two cases
    // everything since the begin is rolled back and last_error() says why.
    bool commit_transaction();
    bool rollback_transaction();
    bool in_transaction() const;

    // The connection of this process with a transaction begun by begin_transaction() on the file
    // at `file_path` (any spelling of the same file), or null.
    static DatabaseConnection* in_transaction_on(const QString& file_path);

    // The file this connection opened, as given to connect(); empty when not connected.
    QString file_path() const { return file_path_; }

    // Closes the connection; record sets attached to it read as closed afterwards.
    void disconnect();

    // Why the last action on this connection failed, in words for the operator (Chinese, see
    // platform/database_errors.h); empty after success.
    QString last_error() const { return last_error_; }
    // The last failure (of connect() or execute()) was another connection holding the file, not
    // a fault of the file: waiting may help.
    bool last_failure_busy() const;
    // The engine's (extended) result code behind last_error(); 0 when the engine did not fail.
    int last_error_code() const { return last_error_code_; }

    // Row id given to the last row inserted on this connection.
    long long last_insert_id() const;

    // For the record sets and the ODBC-style unit of this layer only.
    sqlite3* handle() const { return db_; }
    void set_last_error(const QString& message) { last_error_ = message; }
    // A statement on this connection failed: the open transaction can no longer be committed.
    void statement_failed(const QString& message);
    // Around preparing a statement: the tables it writes are noted while it is prepared; before
    // it runs, their number columns are made to take numbers only (platform/numeric_columns.h).
    // False when that cannot be done (the write must not run); `schema_changed` tells that the
    // statement must be prepared again to run the checks.
    void preparing_statement() { tables_written_.clear(); }
    bool prepare_for_write(bool* schema_changed);
    // Prepared writes kept for their next run: a write to a checked table carries the checks'
    // program, which costs far more to prepare than the statement itself, and a charge or an
    // import runs the same INSERT for every line. null when `sql` has none kept.
    // `generation` is prepared_generation() when the statement was prepared or taken.
    sqlite3_stmt* take_prepared(const QByteArray& sql);
    void keep_prepared(const QByteArray& sql, sqlite3_stmt* statement, int generation);
    int prepared_generation() const { return prepared_generation_; }
    // Expires when this connection object is destroyed, so a record set that outlives its
    // connection fails cleanly instead of touching freed memory.
    std::weak_ptr<DatabaseConnection*> liveness() const { return alive_; }

private:
    bool open(const QString& file_path, const QString& password, bool create);
    void end_transaction();
    static int wait_while_busy(void* connection, int attempts);
    static void rolled_back(void* connection);
    void drop_prepared();
    static int authorize(void* connection, int action, const char* table, const char* column,
                         const char* database, const char* trigger);

    sqlite3* db_ = nullptr;
    QString file_path_;
    QString canonical_path_;
    QString last_error_;
    int last_error_code_ = 0;  // the engine's result code behind last_error_, 0 for none
    bool transaction_begun_ = false;
    QSet<QString> tables_written_;  // by the statement being prepared
    QSet<QString> tables_checked_;  // have their number-column checks
    struct Prepared {
        QByteArray sql;
        sqlite3_stmt* statement;
        int generation;
    };
    std::vector<Prepared> prepared_;  // most recently kept last
    // A rollback may have taken checks away: statements prepared before it are not kept or
    // reused (dropped at the next take, not inside the engine's rollback callback).
    int prepared_generation_ = 0;
    QString transaction_failure_;  // the first failure inside the open transaction
    std::shared_ptr<DatabaseConnection*> alive_ = std::make_shared<DatabaseConnection*>(this);
};

}  // namespace korvelin
