// A restore handed a damaged backup (by a caller that did not check it first, or one damaged
// since it was checked) refuses before it writes anything: the database in use keeps every
// byte, no copy of it is kept, and the reason names the backup.

#include <gtest/gtest.h>

#include <QFile>

#include <functional>
#include <memory>

#include "data/database_files.h"
#include "platform/database/database_backup.h"
#include "platform/database/database_connection.h"
#include "support/damaged_database.h"
#include "support/temp_program_folder.h"

namespace korvelin {
namespace {

using testing::DamagedAtCheck;
using testing::TempProgramFolder;
using Guard = std::shared_ptr<void>;

// A missing or unreadable file gives empty bytes.
QByteArray file_bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Succeeds only when every byte was written, so each case starts from known contents.
bool write_file(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

TEST(DatabaseRestore, DamagedBackupIsRefusedBeforeTheDatabaseIsWritten) {
    TempProgramFolder folder;
    ASSERT_TRUE(folder.ok());
    const QString live = folder.sales_database();
    const QString backup = folder.path() + QStringLiteral("/2024-3-8.mdb");
    const QString kept = folder.path() + QStringLiteral("/kept.bak");
    QString error;
    // The backup is taken before the row below is added. The live file therefore differs from the
    // backup, and any write by the restore would change live_bytes.
    ASSERT_TRUE(back_up_database(live, kDatabasePassword, backup, error)) << error.toStdString();
    const QByteArray backup_bytes = file_bytes(backup);
    {
        DatabaseConnection conn;
        ASSERT_TRUE(conn.connect(live, kDatabasePassword));
        ASSERT_TRUE(conn.execute(QStringLiteral("insert into nhzl (xingming) values ('赵六')")));
    }
    const QByteArray live_bytes = file_bytes(live);
    const struct {
        const char* situation;
        std::function<Guard()> arrange;
    } cases[] = {
        {"two tables claim the same page",
         [&] {
             EXPECT_TRUE(testing::make_two_tables_share_a_page(backup));
             return Guard();
         }},
        {"cut short as the check begins",
         [&] {
             auto damaged = std::make_shared<DamagedAtCheck>(backup, DamagedAtCheck::kCutShort);
             EXPECT_TRUE(damaged->ok());
             // The deleter's captured shared_ptr keeps the DamagedAtCheck alive as long as the
             // guard. When the guard is destroyed after the restore, the deleter checks that the
             // damage really occurred.
             return Guard(damaged.get(), [damaged](void*) { EXPECT_TRUE(damaged->happened()); });
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.situation);
        // Both files are rewritten each round, so damage from the previous case does not carry
        // over.
        EXPECT_TRUE(write_file(backup, backup_bytes));
        EXPECT_TRUE(write_file(live, live_bytes));
        error.clear();
        // Both flags start true, so the expectations below show that the restore set them to
        // false.
        bool busy = true;
        bool restored = true;
        {
            // The guard's scope closes before the expectations, so the cut-short case's own check
            // runs first.
            const Guard guard = c.arrange();
            restored = restore_database(backup, live, kDatabasePassword, kept, error, &busy);
        }
        EXPECT_FALSE(restored);
        EXPECT_EQ(error, "备份文件已损坏");
        EXPECT_FALSE(busy);
        EXPECT_TRUE(file_bytes(live) == live_bytes);
        // QFile::remove returns false when no file exists at kept.
        EXPECT_FALSE(QFile::remove(kept));  // nothing was kept
    }
}

}  // namespace
}  // namespace korvelin
