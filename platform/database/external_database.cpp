/*
 * Wraps one DatabaseConnection with numbered result sets. query() attaches a RecordSet to the
 * connection, opens the statement on it, and stores the set under the next handle. The cursor
 * methods look the handle up: an unknown or closed handle reads as an empty result, at its start
 * and end with empty fields, and moving it does nothing.
 */
#include "platform/database/external_database.h"

#include "platform/database/record_set.h"

namespace korvelin {

ExternalDatabase::ExternalDatabase() = default;

ExternalDatabase::~ExternalDatabase() { close(); }

bool ExternalDatabase::open(const QString& file_path, const QString& /*user*/,
                            const QString& password) {
    close();
    return connection_.connect(file_path, password);
}

int ExternalDatabase::query(const QString& statement, const SqlValues& values) {
    auto rows = std::make_unique<RecordSet>();
    if (!rows->attach(connection_)) return 0;
    // A statement that ran but left the set closed also counts as a failure and gets no handle.
    if (!rows->open(statement, RecordSet::kStatement, values) || !rows->is_open()) return 0;
    // Handles start at 1 and only grow, so 0 never names a result and can mean failure.
    const int handle = next_handle_++;
    results_[handle] = std::move(rows);
    return handle;
}

RecordSet* ExternalDatabase::result(int handle) const {
    auto it = results_.find(handle);
    return it == results_.end() ? nullptr : it->second.get();
}

bool ExternalDatabase::at_start(int handle) const {
    const RecordSet* rows = result(handle);
    return !rows || rows->at_start();
}

bool ExternalDatabase::at_end(int handle) const {
    const RecordSet* rows = result(handle);
    return !rows || rows->at_end();
}

void ExternalDatabase::move_first(int handle) {
    if (RecordSet* rows = result(handle)) rows->move_first();
}

void ExternalDatabase::move_next(int handle) {
    if (RecordSet* rows = result(handle)) rows->move_next();
}

QString ExternalDatabase::field(int handle, const QString& name) const {
    const RecordSet* rows = result(handle);
    return rows ? rows->field(name) : QString();
}

void ExternalDatabase::close_result(int handle) { results_.erase(handle); }

bool ExternalDatabase::execute(const QString& statement, const SqlValues& values) {
    return connection_.execute(statement, values);
}

void ExternalDatabase::close() {
    // Results are dropped first, while the connection they are attached to is still open.
    results_.clear();
    connection_.disconnect();
}

}  // namespace korvelin
