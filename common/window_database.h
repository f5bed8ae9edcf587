#pragma once
// Opening a window's database connection and attaching its record sets, with the window's own
// message on failure.
//
//   // a work window (WorkWindow::connect_or_end does this): failure ends the program
//   if (!connect_or_end(conn, path, kDatabasePassword, {&rs}, kAttachFailedMessage)) return;
//   // a window that goes on after showing the failure
//   if (!connect_or_report(conn, path, kDatabasePassword, {&rs}, kAttachFailedMessage)) { ... }

#include <QString>

#include <initializer_list>

namespace korvelin {

class DatabaseConnection;
class RecordSet;

// The failure messages the windows show (message box, default title, no icon).
inline const QString kConnectFailedMessage = QStringLiteral("数据库连接失败");
inline const QString kAttachFailedMessage = QStringLiteral("记录集置连接错误");
// The soil-test and fertilizer-selection windows' text for a failed attach.
inline const QString kSetConnectionFailedMessage = QStringLiteral("置数据库连接失败");

// Connects, then attaches each record set in order. On the first failure shows
// kConnectFailedMessage (connecting) or attach_failed_message (attaching) and returns false. The
// file is never created, repaired or rewritten.
bool connect_or_report(DatabaseConnection& connection, const QString& file, const QString& password,
                       std::initializer_list<RecordSet*> record_sets,
                       const QString& attach_failed_message = kAttachFailedMessage);

// As connect_or_report, and on failure ends the program (exit routine, process end). The caller
// returns at once when it gives false.
bool connect_or_end(DatabaseConnection& connection, const QString& file, const QString& password,
                    std::initializer_list<RecordSet*> record_sets,
                    const QString& attach_failed_message = kAttachFailedMessage);

}  // namespace korvelin
