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
// that name is replaced only by a verified copy, and a failure leaves no file behind.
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
// verified copy of the current contents has been kept as `keep_as` (on a busy file it retries
// for a while, then gives up with the live file untouched).
bool restore_database(const QString& backup, const QString& live, const QString& password,
                      const QString& keep_as, QString& error, bool* busy = nullptr);

}  // namespace korvelin
