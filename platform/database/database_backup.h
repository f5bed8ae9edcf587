#pragma once
// Copies of a password-protected database file made with the database engine's online backup,
// so a copy is always one consistent state of the file even while other connections use it:
//
//   QString error;
//   if (!back_up_database(live, password, folder + "/2024-3-9.mdb", error))
//       ... "数据库备份失败：" + error ...
//   if (!check_database_file(chosen, password, {"肥料", "xsjl"}, "备份文件", error)) ... refuse ...
//   if (!restore_database(chosen, live, password, kept, error)) ... the live file is as it was ...
//
// back_up_database writes the copy under a temporary name beside the target (ending in
// ".partial", so no list of "*.mdb" ever shows it), checks that it opens with the password and
// passes the engine's quick check, and only then renames it over the target: an earlier file of
// that name is replaced only by a verified copy, and a failure leaves no file behind. A copy is
// always a file with a rollback journal, whatever journal the original used, so it opens without
// companion files.
//
// `error` is the operator's reason, in Chinese ("磁盘已满", "备份文件已损坏"); what the engine
// said in its own words goes to the log only. Each sets `*busy` (when given) to whether it failed
// because another connection (another program) held a file for longer than the engine's wait:
// such a file is in use, not damaged.

#include <QString>
#include <QStringList>

namespace korvelin {

bool back_up_database(const QString& source, const QString& password, const QString& target,
                      QString& error, bool* busy = nullptr);

// The file opens with the password, passes the quick check and has every table named. `what`
// names the file in the reason ("备份文件" gives "备份文件已损坏").
bool check_database_file(const QString& file, const QString& password,
                         const QStringList& required_tables, const QString& what, QString& error,
                         bool* busy = nullptr);

// Replaces the contents of `live` by those of `backup` in one write of the engine, after a
// verified copy of the current contents has been kept as `keep_as`. A backup that fails the
// engine's quick check is refused before anything is written or kept ("备份文件已损坏").
//
// Before anything is written, `live` is taken for this restore alone and held until it is done,
// so nothing written by others between the kept copy and the restore can be lost. A file in
// write-ahead-log mode (or with such a log beside it) is first checkpointed and taken back to a
// rollback journal: the engine allows that only while no other connection has the file open,
// and a reader of another program keeps its view of the file no longer than that. A file another
// connection holds is tried again for a while; then the restore gives up with `*busy` set,
// nothing written and nothing kept. The restored file uses a rollback journal.
bool restore_database(const QString& backup, const QString& live, const QString& password,
                      const QString& keep_as, QString& error, bool* busy = nullptr);

}  // namespace korvelin
