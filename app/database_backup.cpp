/*
 * Handles the backup menu. It runs only while an operator is logged in, names the file after
 * today's date, and asks before replacing a backup already made today. It then creates the folder
 * if needed, has the engine copy the database and reports the result in a message box.
 */
#include "app/database_backup.h"

#include <QDebug>
#include <QDir>
#include <QFile>

#include "conventions/date_texts.h"
#include "common/program_state.h"
#include "data/database_files.h"
#include "platform/database/database_backup.h"
#include "platform/widgets/dialogs.h"
#include "platform/system/program_folder.h"

namespace korvelin {

namespace {

const QString kTitle = QStringLiteral("提示");

void tell(const QString& text) { message_box(text, kTitle); }

}  // namespace

QString make_backup_date_text() {
    const QDate today = current_local_date_time().date();
    return QStringLiteral("%1-%2-%3").arg(today.year()).arg(today.month()).arg(today.day());
}

QString backup_folder() { return program_folder() + kBackupFolder; }

void backup_database() {
    if (state().session.current_operator.isEmpty()) {
        tell(QStringLiteral("请登录后操作"));
        return;
    }
    const QString target = backup_folder() + make_backup_date_text() + QStringLiteral(".mdb");
    // Checked before the copy, because afterwards the file always exists; it decides both the
    // confirmation question and the final wording.
    const bool replacing = QFile::exists(target);
    if (replacing &&
        message_box(QStringLiteral("今日数据库已备份，是否继续覆盖？"), kTitle, MessageButtons::ok_cancel,
                    MessageIcon::question) != answer_ok)
        return;
    // Its result is ignored: it returns false for a folder that already exists, which is the usual
    // case after the first backup.
    QDir().mkdir(backup_folder());
    QString error;
    if (!back_up_database(sales_database_path(), kDatabasePassword, target, error)) {
        qWarning() << "backup failed:" << error;
        tell(QStringLiteral("数据库备份失败：") + error);
        return;
    }
    tell(replacing ? QStringLiteral("数据库覆盖成功") : QStringLiteral("数据库备份成功"));
}

}  // namespace korvelin
