#pragma once
// The back office's "备份数据库": one backup of the sales database per day in the backup folder
// under the program folder (9 March 2024 gives 数据库备份/2024-3-9.mdb). The copy is made with
// the database engine's online backup (platform/database/database_backup.h), so it is consistent even
// while windows hold the database open, and success is shown only for a verified copy.

#include <QString>

namespace korvelin {

// "2024-3-9" for today: year-month-day without leading zeros.
QString make_backup_date_text();

// The folder of the backups: program_folder() + "/数据库备份/".
QString backup_folder();

// The menu handler.
void backup_database();

}  // namespace korvelin
