#include "common/value_lookups.h"

#include "common/program_state.h"
#include "platform/database/database_connection.h"
#include "platform/widgets/dialogs.h"
#include "platform/database/record_set.h"
#include "platform/database/sql_dialect.h"
#include "platform/widgets/window_manager.h"

namespace korvelin {

namespace {

const QString kConnectFailed = QStringLiteral("数据库连接失败");
const QString kAttachFailed = QStringLiteral("记录集置连接错误");

// The connection of the action running on the file, when one is: a charge that looks up the stock
// it has just written must see its own write, and a second connection would either read the value
// from before the action or wait for a lock that the action itself holds.
DatabaseConnection* reading_connection(const QString& database_file) {
    return DatabaseConnection::in_transaction_on(database_file);
}

// The key lookup's work, with its arguments taken from the request variables.
void run_key_lookup() {
    KeyLookupRequest& request = state().key_lookup;
    request.key_lookup_result.clear();

    DatabaseConnection own;
    DatabaseConnection* connection = reading_connection(request.key_lookup_database);
    if (!connection) {
        if (!own.connect(request.key_lookup_database, request.key_lookup_password)) {
            message_box(kConnectFailed);
            end_program();
            return;
        }
        connection = &own;
    }
    RecordSet records;
    if (!records.attach(*connection)) {
        message_box(kAttachFailed);
        end_program();
        return;
    }
    // The first row in the table's order whose key matches, found by the engine rather than by
    // reading the whole table: the catalogue grows, the lookup must not. The key is bound, never
    // pasted in: a key with a quote is found like any other instead of breaking the search.
    const QString first_match = QStringLiteral("select * from %1 where %2 = ? order by rowid limit 1")
                                    .arg(quote_identifier(request.key_lookup_table),
                                         quote_identifier(request.key_lookup_column));
    if (records.open(first_match, RecordSet::kStatement, {request.key_lookup_value}) &&
        !records.at_end()) {
        request.key_lookup_result = records.field(request.key_lookup_field);
    }
}

void run_cell_lookup() {
    CellLookupRequest& request = state().cell_lookup;
    request.cell_lookup_result.clear();

    DatabaseConnection own;
    DatabaseConnection* connection = reading_connection(request.cell_lookup_database);
    if (!connection) {
        if (!own.connect(request.cell_lookup_database, request.cell_lookup_password)) {
            message_box(kConnectFailed);
            return;
        }
        connection = &own;
    }
    RecordSet records;
    if (!records.attach(*connection)) {
        message_box(kAttachFailed);
        return;
    }
    if (request.cell_lookup_row >= 1 && request.cell_lookup_column >= 0 &&
        records.open(request.cell_lookup_table, RecordSet::kTable)) {
        records.move_to(request.cell_lookup_row - 1);
        request.cell_lookup_result = records.field(request.cell_lookup_column);
    }
}

}  // namespace

QString lookup_value_by_key(const QString& database_file, const QString& password,
                            const QString& table, const QString& key_column,
                            const QString& key_value, const QString& field) {
    KeyLookupRequest& request = state().key_lookup;
    request.key_lookup_database = database_file;
    request.key_lookup_password = password;
    request.key_lookup_table = table;
    request.key_lookup_column = key_column;
    request.key_lookup_value = key_value;
    request.key_lookup_field = field;
    run_key_lookup();
    return request.key_lookup_result;
}

QString read_table_cell(const QString& database_file, const QString& password,
                        const QString& table, int row, int column) {
    CellLookupRequest& request = state().cell_lookup;
    request.cell_lookup_database = database_file;
    request.cell_lookup_password = password;
    request.cell_lookup_table = table;
    request.cell_lookup_row = row;
    request.cell_lookup_column = column;
    run_cell_lookup();
    return request.cell_lookup_result;
}

}  // namespace korvelin
