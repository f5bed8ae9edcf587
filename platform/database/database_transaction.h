#pragma once
// One user action's writes on one connection, all or nothing, ended on every path:
//
//   DatabaseTransaction charge(connection);            // "begin immediate"
//   if (!charge.begun()) { message_box("收费失败：" + connection.last_error()); return; }
//   connection.execute("update 肥料 set kucun=kucun-? where 名称=?", {bags, name});
//   rs.open(kInsertMovementRow, RecordSet::kStatement, movement_values(row));  // rs on connection
//   QString left = lookup_value_by_key(file, password, "肥料", "名称", name, "kucun");  // sees it
//   if (!charge.commit()) { message_box("收费失败：" + connection.last_error()); return; }
//   message_box("收费成功");                            // only after the commit
//
// commit() is true only when every statement since the begin succeeded and the commit stored
// them; otherwise everything is rolled back. Leaving the scope without commit() rolls back too,
// so an early return or an exception can never leave half an action behind.

namespace korvelin {

class DatabaseConnection;

class DatabaseTransaction {
public:
    explicit DatabaseTransaction(DatabaseConnection& connection);
    ~DatabaseTransaction();
    DatabaseTransaction(const DatabaseTransaction&) = delete;
    DatabaseTransaction& operator=(const DatabaseTransaction&) = delete;

    // The transaction is open (false when another writer holds the file or a transaction was
    // already open on the connection; the connection's last_error() says which).
    bool begun() const { return open_; }
    // See above; false also when the transaction had not begun or has already ended.
    bool commit();
    // Undoes everything since the begin; false when there was nothing to undo.
    bool rollback();

private:
    DatabaseConnection& connection_;
    bool open_ = false;
};

}  // namespace korvelin
