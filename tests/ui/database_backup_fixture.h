/*
 * Builds the shared fixture for the backup and restore tests: a temporary program folder, an
 * operator logged in, a fixed clock and scripted dialogs. SetUp redirects the window manager's
 * process exit into exit_codes, so ending the program is recorded instead of performed. The
 * helpers read and write the sales database through their own connections, and they compare files
 * by SHA-256 digest. RestoreWindowTest adds backup creation and a scripted pass through the
 * restore window.
 */
#pragma once
// A fresh program folder with someone logged in on 9 March 2024, scripted dialogs and an
// observable end of the program, for the tests of the backup and of the restore window.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>

#include "app/database_backup.h"
#include "app/restore_window.h"
#include "conventions/date_texts.h"
#include "common/program_state.h"
#include "data/database_files.h"
#include "platform/database/database_backup.h"
#include "platform/database/database_connection.h"
#include "platform/database/record_set.h"
#include "platform/widgets/window_manager.h"
#include "support/modal_helper.h"
#include "support/scripted_responder.h"
#include "support/temp_program_folder.h"

namespace korvelin::testing {

inline QByteArray file_bytes(const QString& path) {
    QFile f(path);
    // A file that cannot be opened yields empty bytes, so a missing file and an empty file have
    // the same digest.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

inline QByteArray file_digest(const QString& path) {
    return QCryptographicHash::hash(file_bytes(path), QCryptographicHash::Sha256);
}

class DatabaseBackupTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.ok());
        init_program_variables();
        state().session.current_operator = QStringLiteral("张三");
        set_date_time_clock([] { return QDateTime(QDate(2024, 3, 9), QTime(15, 30)); });
        // Each exit code is appended, so a test can check that the program ended exactly once,
        // with code 0.
        WindowManager::instance().set_process_exit([this](int code) { exit_codes.push_back(code); });
    }
    void TearDown() override {
        WindowManager::instance().close_all_windows_now();
        WindowManager::instance().set_process_exit(nullptr);
        set_date_time_clock({});
        free_program_variables();
    }
    // The name follows the fixed clock's day without zero padding, matching the backups the
    // program writes.
    QString today_backup() const { return backup_folder() + QStringLiteral("2024-3-9.mdb"); }
    QString farmer_names(const QString& file) {
        DatabaseConnection conn;
        RecordSet rs;
        // Any failure to connect, attach or query returns a fixed marker. Comparisons against a
        // name list then fail visibly instead of aborting.
        if (!conn.connect(file, kDatabasePassword) || !rs.attach(conn) ||
            !rs.open(QStringLiteral("select xingming from nhzl order by ID")))
            return QStringLiteral("<unreadable>");
        QStringList names;
        // Rows are read in ID order, so the joined names follow insertion order, for example
        // "王五,赵六".
        for (; !rs.at_end(); rs.move_next()) names << rs.field(QStringLiteral("xingming"));
        return names.join(u',');
    }
    void add_farmer(const QString& name) {
        DatabaseConnection conn;
        ASSERT_TRUE(conn.connect(folder.sales_database(), kDatabasePassword));
        ASSERT_TRUE(conn.execute(QStringLiteral("insert into nhzl (xingming) values (?)"), {name}));
    }
    void write_file(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        // Truncate makes the new bytes replace the whole file, so no tail of the old content
        // remains.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    TempProgramFolder folder;
    ScriptedResponder dialogs;
    std::vector<int> exit_codes;
};

class RestoreWindowTest : public DatabaseBackupTest {
protected:
    void make_backup(const QString& name) {
        // The backup folder may not exist yet in a fresh program folder.
        QDir().mkpath(backup_folder());
        QString error;
        ASSERT_TRUE(back_up_database(folder.sales_database(), kDatabasePassword, backup_folder() + name, error))
            << error.toStdString();
    }
    QStringList combo_items(RestoreWindow* w) {
        auto* combo = w->control<QComboBox>(QStringLiteral("组合框1"));
        QStringList items;
        for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
        return items;
    }
    // Opens the window, chooses `name` and presses "恢复" with the confirmation answered.
    void restore(const QString& name, int confirmation) {
        bool owner_closed = false;
        auto opened = when_window_opens<RestoreWindow>([&, name, confirmation](RestoreWindow& w) {
            auto* combo = w.control<QComboBox>(QStringLiteral("组合框1"));
            // findText returns -1 for a name that is not listed, which leaves the combo box with
            // no selection.
            combo->setCurrentIndex(combo->findText(name));
            dialogs.answer(confirmation);
            QTest::mouseClick(w.control<QPushButton>(QStringLiteral("按钮_确认恢复")), Qt::LeftButton);
            // The program would have ended here; under the test the window is closed instead.
            w.close_window();
        });
        // There is no owner widget. The callback records that the caller was asked to close its
        // owner.
        restore_database_menu_chosen(nullptr, [&] { owner_closed = true; });
        EXPECT_TRUE(opened->happened());
        // The owner is expected to close only when the confirmation is OK. With answer_cancel,
        // owner_closed must stay false.
        EXPECT_EQ(owner_closed, confirmation == answer_ok);
    }
};

}  // namespace korvelin::testing
