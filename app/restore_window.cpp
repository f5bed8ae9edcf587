#include "app/restore_window.h"

#include <QComboBox>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>

#include "app/database_backup.h"
#include "conventions/date_texts.h"
#include "data/database_files.h"
#include "platform/database/database_backup.h"
#include "platform/database/database_errors.h"
#include "platform/system/system_errors.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/window_manager.h"

namespace korvelin {

namespace {

const QString kTitle = QStringLiteral("提示");
const QString kCombo = QStringLiteral("组合框1");

// How long a restore waits for another program to let go of the database before it refuses
// (each check itself waits up to the connection's busy wait), and the pause between checks.
constexpr qint64 kInUseWaitMs = 3000;
constexpr int kInUseRetryMs = 100;

std::function<void()>& owner_closer() {
    static std::function<void()> closer;
    return closer;
}

// The tables without which the program cannot work.
const QStringList kBusinessTables{QStringLiteral("肥料"), QStringLiteral("xsjl"), QStringLiteral("nhzl"),
                                  QStringLiteral("标记"), QStringLiteral("用户登录模块")};

QDate date_of_backup(const QString& name) {
    static const QRegularExpression re(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})\\.mdb$"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(name);
    if (!m.hasMatch()) return {};
    return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
}

}  // namespace

QStringList list_backup_files(const QString& folder) {
    QStringList names = QDir(folder).entryList({QStringLiteral("*.mdb")}, QDir::Files, QDir::Name);
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const QDate da = date_of_backup(a), db = date_of_backup(b);
        if (da.isValid() != db.isValid()) return da.isValid();
        return da.isValid() && da > db;
    });
    return names;
}

QString pre_restore_copy_path(const QString& live_database) {
    return QFileInfo(live_database).absolutePath() + QStringLiteral("/恢复前的数据库-") +
           current_local_date_time().toString(QStringLiteral("yyyyMMddHHmmss")) + QStringLiteral(".bak");
}

void restore_database_menu_chosen(Window* owner, std::function<void()> close_owner_connection) {
    owner_closer() = std::move(close_owner_connection);
    open_modal<RestoreWindow>(owner);
    owner_closer() = nullptr;
}

RestoreWindow::RestoreWindow() : Window(QStringLiteral("restore_window")) {
    set_minimise_box(true);
    set_escape_closes(true);
    set_centred(true);
    connect(control<QPushButton>(QStringLiteral("按钮_确认恢复")), &QPushButton::clicked, this,
            [this] { restore_database(); });
    connect(control<QPushButton>(QStringLiteral("按钮_取消")), &QPushButton::clicked, this,
            [this] { close_window(); });
}

void RestoreWindow::created() {
    clear_backup_combo();
    fill_backup_combo();
    control<QComboBox>(kCombo)->setCurrentIndex(0);
}

void RestoreWindow::clear_backup_combo() {
    auto* combo = control<QComboBox>(kCombo);
    while (combo->count() > 0) combo->removeItem(0);
}

void RestoreWindow::fill_backup_combo() {
    control<QComboBox>(kCombo)->addItems(list_backup_files(backup_folder()));
}

void RestoreWindow::restore_database() {
    const QString name = control<QComboBox>(kCombo)->currentText();
    QString shown = name;
    if (shown.endsWith(QStringLiteral(".mdb"))) shown.chop(4);
    const int answer = message_box(QStringLiteral("是否恢复到") + shown + QStringLiteral("数据库？此操作无法回退！"),
                                   kTitle, MessageButtons::ok_cancel, MessageIcon::question);
    if (answer == answer_ok) {
        if (owner_closer()) owner_closer()();
        QString reason = QStringLiteral("没有可恢复的备份文件");
        const bool restored = !name.isEmpty() && replace_database(backup_folder() + name, reason);
        message_box(restored ? QStringLiteral("数据库恢复成功") : QStringLiteral("数据库恢复失败：") + reason, kTitle);
    }
    message_box(QStringLiteral("数据库已准备完毕，请重新打开软件操作！"), kTitle);
    WindowManager::instance().end_program();
}

bool RestoreWindow::replace_database(const QString& backup, QString& reason) {
    QString error;
    if (!check_database_file(backup, kDatabasePassword, kBusinessTables, QStringLiteral("备份文件"), reason)) {
        qWarning() << "restore refused:" << backup << reason;
        return false;
    }
    const QString live = sales_database_path();
    const QString kept = pre_restore_copy_path(live);
    // A database another program holds (a second copy of this one, a backup tool) is in use,
    // not damaged: replacing its file would leave that program writing into a file nobody reads
    // any more. It may be letting go, so the check is tried again for a while.
    bool busy = false;
    bool live_usable = false;
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        live_usable = check_database_file(live, kDatabasePassword, {}, QStringLiteral("数据库文件"), error, &busy);
        if (!busy || waited.elapsed() >= kInUseWaitMs) break;
        QThread::msleep(kInUseRetryMs);
    }
    if (busy) {
        qWarning() << "restore refused, the current database is in use:" << error;
        reason = database_in_use_text();
        return false;
    }
    if (live_usable) {
        if (!korvelin::restore_database(backup, live, kDatabasePassword, kept, reason, &busy)) {
            qWarning() << "restore failed:" << reason;
            // Nothing was written into the database: the copy kept of it is not needed.
            if (busy) QFile::remove(kept);
            return false;
        }
        return true;
    }
    // The database in use is missing or damaged (the usual reason to restore): its bytes are
    // kept as they are, and a verified copy of the backup is renamed into its place.
    if (QFile::exists(live)) {
        QFile current(live);
        if (!current.copy(kept)) {
            qWarning() << "restore refused, the current database could not be kept:" << current.errorString();
            reason = QStringLiteral("当前的数据库无法另存（%1）").arg(file_error_text(current));
            return false;
        }
    }
    if (!back_up_database(backup, kDatabasePassword, live, reason)) {
        qWarning() << "restore failed:" << reason;
        return false;
    }
    return true;
}

}  // namespace korvelin
