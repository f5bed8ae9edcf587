/*
 * The constructor begins the transaction, commit() or rollback() ends it at most once, and the
 * destructor rolls back one still open.
 */
#include "platform/database/database_transaction.h"

#include "platform/database/database_connection.h"

namespace korvelin {

DatabaseTransaction::DatabaseTransaction(DatabaseConnection& connection)
    : connection_(connection), open_(connection.begin_transaction()) {}

DatabaseTransaction::~DatabaseTransaction() {
    if (open_) connection_.rollback_transaction();
}

bool DatabaseTransaction::commit() {
    if (!open_) return false;
    // This is cleared before the call, so the destructor never ends the transaction a second time.
    open_ = false;
    return connection_.commit_transaction();
}

bool DatabaseTransaction::rollback() {
    if (!open_) return false;
    open_ = false;
    return connection_.rollback_transaction();
}

}  // namespace korvelin
