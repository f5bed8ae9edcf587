/*
 * Connects a database connection, then attaches record sets in turn, showing a message box and
 * stopping at the first failure. The ending variant calls end_program when the reporting variant
 * fails.
 */
#include "common/window_database.h"

#include "platform/database/database_connection.h"
#include "platform/widgets/dialogs.h"
#include "platform/database/record_set.h"
#include "platform/widgets/window_manager.h"

namespace korvelin {

bool connect_or_report(DatabaseConnection& connection, const QString& file, const QString& password,
                       std::initializer_list<RecordSet*> record_sets,
                       const QString& attach_failed_message) {
    if (!connection.connect(file, password)) {
        message_box(kConnectFailedMessage);
        return false;
    }
    // Record sets after a failed one are left unattached, and those before it are not detached.
    for (RecordSet* record_set : record_sets) {
        if (!record_set->attach(connection)) {
            message_box(attach_failed_message);
            return false;
        }
    }
    return true;
}

bool connect_or_end(DatabaseConnection& connection, const QString& file, const QString& password,
                    std::initializer_list<RecordSet*> record_sets,
                    const QString& attach_failed_message) {
    if (connect_or_report(connection, file, password, record_sets, attach_failed_message)) return true;
    // The caller must return on false rather than go on with unattached record sets.
    end_program();
    return false;
}

}  // namespace korvelin
