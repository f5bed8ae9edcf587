#pragma once
// "数据库恢复": choose one of the backups (newest first) and put it in place of the sales
// database, then the program ends so that every window opens the restored file anew. The chosen
// backup is checked before anything is touched, the current database is kept beside itself
// first, and the restore is one write of the database engine, so a failed restore leaves the
// current database as it was. A database another program is using is never replaced, even one
// that program has only open for reading in write-ahead-log mode: after a short wait the restore
// fails and says so.

#include <QString>
#include <QStringList>

#include <functional>

#include "platform/widgets/window.h"

namespace korvelin {

// The backup files of the folder (names only), newest date first; names that are not a date
// come last, in name order.
QStringList list_backup_files(const QString& folder);

// Where the database in use is kept before a restore replaces it: beside it, stamped with the
// time ("dumodb/恢复前的数据库-20240309153000.bak"), outside the backup folder's list.
QString pre_restore_copy_path(const QString& live_database);

// The back office's "恢复数据库": opens RestoreWindow modally over `owner`;
// `close_owner_connection` runs when the operator confirms a restore (the back office closes its
// connection and itself there).
void restore_database_menu_chosen(Window* owner, std::function<void()> close_owner_connection);

class RestoreWindow : public Window {
    Q_OBJECT
public:
    RestoreWindow();

protected:
    void created() override;  // restore_window_created

private:
    void clear_backup_combo();
    void fill_backup_combo();
    void restore_database();
    // False when the backup was not put in place; `reason` then says why, in the operator's words.
    bool replace_database(const QString& backup, QString& reason);
};

}  // namespace korvelin
