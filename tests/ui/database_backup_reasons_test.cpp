// A backup or a restore that fails says why, in Chinese: a full disk, a folder that takes no
// file and a damaged backup each read differently, and the engine's English never reaches the
// operator. Nothing is lost on the way: no half-made backup is left, and the database in use
// stays as it was.

#include <QFileInfo>
#include <QRegularExpression>

#include <functional>
#include <memory>

#include "database_backup_fixture.h"
#include "support/damaged_database.h"
#include "support/full_disk.h"
#include "support/read_only_folder.h"

namespace korvelin::testing {
namespace {

using Guard = std::shared_ptr<void>;

bool has_latin_letters(const QString& text) { return text.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))); }

// The file is damaged as the engine begins to check it; on leaving, the guard fails the case
// unless the check met the damage (the case would test nothing else).
Guard damaged_at_check(const QString& file, DamagedAtCheck::Damage damage) {
    auto damaged = std::make_shared<DamagedAtCheck>(file, damage);
    EXPECT_TRUE(damaged->ok());
    return Guard(damaged.get(), [damaged](void*) { EXPECT_TRUE(damaged->happened()); });
}

void invert_bytes(const QString& path, qint64 offset, int count) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.seek(offset));
    QByteArray bytes = file.read(count);
    for (char& c : bytes) c = char(~c);
    ASSERT_TRUE(file.seek(offset));
    ASSERT_EQ(file.write(bytes), count);
}

TEST_F(DatabaseBackupTest, FailedBackupSaysWhyAndLeavesNoFile) {
    const QString database = folder.sales_database();
    QFile original(database);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray database_bytes = original.readAll();
    original.close();
    ASSERT_TRUE(QDir().mkpath(backup_folder()));
    const struct {
        const char* situation;
        std::function<Guard()> arrange;
        const char* message;
    } cases[] = {
        {"damaged database",
         [&] {
             write_file(database, QByteArray(4096, 'x'));
             return Guard(nullptr, [&](void*) { write_file(database, database_bytes); });
         },
         "数据库备份失败：数据库文件不是本程序的数据库，或已损坏"},
        {"backup folder takes no new file",
         [&] {
             auto locked = std::make_shared<ReadOnlyFolder>(backup_folder());
             EXPECT_TRUE(locked->ok());
             return Guard(locked);
         },
         "数据库备份失败：不能在文件夹“数据库备份”中建立文件（没有权限）"},
        {"disk full",
         [&] {
             auto full = std::make_shared<FullDisk>(backup_folder());
             EXPECT_TRUE(full->ok());
             return Guard(full);
         },
         "数据库备份失败：磁盘已满，数据库无法写入"},
        {"the copy reads back damaged",
         [&] { return damaged_at_check(today_backup() + QStringLiteral(".partial"), DamagedAtCheck::kCutShort); },
         "数据库备份失败：写好的副本已损坏"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.situation);
        dialogs.clear_records();
        {
            const Guard guard = c.arrange();
            backup_database();
        }
        EXPECT_EQ(dialogs.message_texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(dialogs.messages().back().title, "提示");
        EXPECT_FALSE(has_latin_letters(dialogs.last_text()));
        EXPECT_TRUE(QDir(backup_folder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
    // Once the cause has gone, the same action succeeds.
    backup_database();
    EXPECT_EQ(dialogs.last_text(), "数据库备份成功");
}

// A backup damaged after it was made (a failing disk, a bad copy by hand) opens with the password
// but is refused, however the damage shows: the open itself meets a damaged page, the engine's
// check finds pages it cannot read or a page two tables claim, or the file changes under the
// check so that the check cannot even run. The operator reads that it is damaged, never the
// engine's report, and the database in use is not touched.
TEST_F(RestoreWindowTest, DamagedBackupIsNamedDamagedInChinese) {
    add_farmer(QStringLiteral("王五"));
    make_backup(QStringLiteral("2024-3-8.mdb"));
    const QString backup = backup_folder() + QStringLiteral("2024-3-8.mdb");
    const QByteArray backup_bytes = file_bytes(backup);
    ASSERT_FALSE(backup_bytes.isEmpty());
    add_farmer(QStringLiteral("赵六"));
    const QString live = folder.sales_database();
    const QByteArray live_bytes = file_bytes(live);
    const QByteArray before = file_digest(live);
    const struct {
        const char* situation;
        std::function<Guard()> arrange;
    } cases[] = {
        {"bytes in the middle of the file damaged, where the open reads",
         [&] {
             invert_bytes(backup, QFileInfo(backup).size() / 2, 64);
             return Guard();
         }},
        {"bytes of the last page damaged",
         [&] {
             invert_bytes(backup, QFileInfo(backup).size() - 512, 64);
             return Guard();
         }},
        {"two tables claim the same page",
         [&] {
             EXPECT_TRUE(make_two_tables_share_a_page(backup));
             return Guard();
         }},
        {"first page garbled as the check begins",
         [&] { return damaged_at_check(backup, DamagedAtCheck::kFirstPageGarbled); }},
        {"cut short as the check begins", [&] { return damaged_at_check(backup, DamagedAtCheck::kCutShort); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.situation);
        dialogs.clear_records();
        exit_codes.clear();
        write_file(backup, backup_bytes);
        write_file(live, live_bytes);
        {
            const Guard guard = c.arrange();
            restore(QStringLiteral("2024-3-8.mdb"), answer_ok);
        }
        EXPECT_EQ(dialogs.message_texts(),
                  (QStringList{"是否恢复到2024-3-8数据库？此操作无法回退！", "数据库恢复失败：备份文件已损坏",
                               "数据库已准备完毕，请重新打开软件操作！"}));
        EXPECT_EQ(exit_codes, std::vector<int>{0});
        EXPECT_EQ(file_digest(live), before);
        EXPECT_FALSE(QFile::remove(pre_restore_copy_path(live)));  // nothing was kept
    }
}

TEST_F(RestoreWindowTest, RestoreWithNoBackupSaysThereIsNone) {
    restore(QString(), answer_ok);
    EXPECT_EQ(dialogs.message_texts(),
              (QStringList{"是否恢复到数据库？此操作无法回退！", "数据库恢复失败：没有可恢复的备份文件",
                           "数据库已准备完毕，请重新打开软件操作！"}));
    EXPECT_EQ(exit_codes, std::vector<int>{0});
}

// The database in use cannot be written, or no copy of it can be kept beside it: the restore
// fails with the reason and writes nothing into the database.
TEST_F(RestoreWindowTest, RestoreThatCannotWriteSaysWhyAndLeavesTheDatabaseAsItWas) {
    add_farmer(QStringLiteral("王五"));
    make_backup(QStringLiteral("2024-3-8.mdb"));
    add_farmer(QStringLiteral("赵六"));
    const QString live = folder.sales_database();
    const QString database_folder = QFileInfo(live).absolutePath();
    const QByteArray before = file_digest(live);
    const struct {
        const char* situation;
        std::function<Guard()> arrange;
        const char* message;
    } cases[] = {
        {"database folder takes no new file",
         [&] {
             auto locked = std::make_shared<ReadOnlyFolder>(database_folder);
             EXPECT_TRUE(locked->ok());
             return Guard(locked);
         },
         "数据库恢复失败：不能在文件夹“dumodb”中建立文件（没有权限）"},
        {"disk full in the database folder",
         [&] {
             auto full = std::make_shared<FullDisk>(database_folder);
             EXPECT_TRUE(full->ok());
             return Guard(full);
         },
         "数据库恢复失败：磁盘已满，数据库无法写入"},
        {"disk full for the database itself",
         [&] {
             auto full = std::make_shared<FullDisk>(live);
             EXPECT_TRUE(full->ok());
             return Guard(full);
         },
         "数据库恢复失败：磁盘已满，数据库无法写入"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.situation);
        dialogs.clear_records();
        exit_codes.clear();
        {
            const Guard guard = c.arrange();
            restore(QStringLiteral("2024-3-8.mdb"), answer_ok);
        }
        EXPECT_EQ(dialogs.message_texts().value(1), QString::fromUtf8(c.message));
        EXPECT_FALSE(has_latin_letters(dialogs.message_texts().value(1).remove(QStringLiteral("dumodb"))));
        EXPECT_EQ(dialogs.last_text(), "数据库已准备完毕，请重新打开软件操作！");
        EXPECT_EQ(exit_codes, std::vector<int>{0});
        EXPECT_EQ(file_digest(live), before);
        EXPECT_EQ(farmer_names(live), "王五,赵六");
        QFile::remove(pre_restore_copy_path(live));
    }
}

}  // namespace
}  // namespace korvelin::testing
