// Backup from the back-office menu and the restore window: consistent, verified copies; a restore
// that refuses bad files and never loses the database in use; the program ends after a restore.

#include <QFileInfo>

#include <functional>

#include "database_backup_fixture.h"
#include "support/damaged_database.h"

namespace korvelin::testing {
namespace {

TEST_F(DatabaseBackupTest, FirstBackupCreatesTheFolderAndAnEncryptedVerifiedCopy) {
    add_farmer(QStringLiteral("王五"));
    EXPECT_EQ(make_backup_date_text(), "2024-3-9");
    backup_database();
    EXPECT_EQ(dialogs.message_texts(), QStringList{"数据库备份成功"});
    EXPECT_EQ(dialogs.messages()[0].title, "提示");
    EXPECT_EQ(farmer_names(today_backup()), "王五");
    // Keyed like the original: a plain database reader sees no tables.
    QFile copy(today_backup());
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_FALSE(copy.read(16).startsWith("SQLite format 3"));
    EXPECT_EQ(QDir(backup_folder()).entryList(QDir::Files), QStringList{"2024-3-9.mdb"});
}

TEST_F(DatabaseBackupTest, SecondBackupOfTheDayAsksAndCancelKeepsTheFirst) {
    backup_database();
    const QByteArray first = file_digest(today_backup());
    add_farmer(QStringLiteral("赵六"));
    dialogs.answer(answer_cancel);
    backup_database();
    EXPECT_EQ(dialogs.messages().back().text, "今日数据库已备份，是否继续覆盖？");
    EXPECT_EQ(dialogs.messages().back().icon, MessageIcon::question);
    EXPECT_EQ(file_digest(today_backup()), first);
    dialogs.answer(answer_ok);
    backup_database();
    EXPECT_EQ(dialogs.last_text(), "数据库覆盖成功");
    EXPECT_EQ(farmer_names(today_backup()), "赵六");
}

TEST_F(DatabaseBackupTest, NobodyLoggedInOrAFailedCopyIsNeverReportedAsSuccess) {
    state().session.current_operator.clear();
    backup_database();
    EXPECT_EQ(dialogs.last_text(), "请登录后操作");
    EXPECT_FALSE(QFile::exists(today_backup()));

    state().session.current_operator = QStringLiteral("张三");
    write_file(folder.sales_database(), QByteArray(4096, 'x'));  // the database is damaged
    backup_database();
    EXPECT_EQ(dialogs.last_text(), "数据库备份失败：数据库文件不是本程序的数据库，或已损坏");
    EXPECT_TRUE(QDir(backup_folder()).entryList(QDir::Files).isEmpty());
}

TEST_F(DatabaseBackupTest, BackupBesideAnOpenWriteTransactionCopiesTheCommittedState) {
    add_farmer(QStringLiteral("王五"));
    DatabaseConnection writer;
    ASSERT_TRUE(writer.connect(folder.sales_database(), kDatabasePassword));
    ASSERT_TRUE(writer.begin_transaction());
    ASSERT_TRUE(writer.execute(QStringLiteral("insert into nhzl (xingming) values ('未提交')")));
    backup_database();
    const QString result = dialogs.last_text();
    ASSERT_TRUE(result == "数据库备份成功" || result == "数据库备份失败") << result.toStdString();
    if (result == "数据库备份成功") EXPECT_EQ(farmer_names(today_backup()), "王五");
    else EXPECT_FALSE(QFile::exists(today_backup()));
    writer.rollback_transaction();
}

TEST_F(RestoreWindowTest, ListsBackupsNewestFirst) {
    for (const char* name : {"2024-3-9.mdb", "2025-1-1.mdb", "2024-12-31.mdb", "2024-10-2.mdb"}) make_backup(name);
    write_file(backup_folder() + "2024-3-9.mdb.partial", "x");
    write_file(backup_folder() + "说明.txt", "x");
    EXPECT_EQ(list_backup_files(backup_folder()),
              (QStringList{"2025-1-1.mdb", "2024-12-31.mdb", "2024-10-2.mdb", "2024-3-9.mdb"}));
}

TEST_F(RestoreWindowTest, ValidBackupReplacesTheDatabaseKeepsTheOldOneAndEndsTheProgram) {
    add_farmer(QStringLiteral("王五"));
    make_backup(QStringLiteral("2024-3-8.mdb"));
    add_farmer(QStringLiteral("赵六"));
    restore(QStringLiteral("2024-3-8.mdb"), answer_ok);
    EXPECT_EQ(dialogs.message_texts(),
              (QStringList{"是否恢复到2024-3-8数据库？此操作无法回退！", "数据库恢复成功",
                           "数据库已准备完毕，请重新打开软件操作！"}));
    EXPECT_EQ(farmer_names(folder.sales_database()), "王五");
    EXPECT_EQ(farmer_names(pre_restore_copy_path(folder.sales_database())), "王五,赵六");
    EXPECT_EQ(exit_codes, std::vector<int>{0});
}

TEST_F(RestoreWindowTest, BadBackupsAreRefusedAndTheDatabaseStaysByteIdentical) {
    QDir().mkpath(backup_folder());
    write_file(backup_folder() + "2024-1-1.mdb", QByteArray());
    QByteArray random(8192, '\0');
    for (int i = 0; i < random.size(); ++i) random[i] = char((i * 31 + 7) % 253);
    write_file(backup_folder() + "2024-1-2.mdb", random);
    {  // a database with another key
        DatabaseConnection other;
        ASSERT_TRUE(other.connect_creating(backup_folder() + "2024-1-3.mdb", QStringLiteral("别的口令")));
        ASSERT_TRUE(other.execute(QStringLiteral("create table 肥料 (名称 TEXT)")));
    }
    {  // the right key but not the shop's tables
        DatabaseConnection other;
        ASSERT_TRUE(other.connect_creating(backup_folder() + "2024-1-4.mdb", kDatabasePassword));
        ASSERT_TRUE(other.execute(QStringLiteral("create table 别的 (x TEXT)")));
    }
    const QByteArray before = file_digest(folder.sales_database());
    const struct {
        const char* name;
        const char* message;
    } cases[] = {
        {"2024-1-1.mdb", "数据库恢复失败：备份文件是空的"},
        {"2024-1-2.mdb", "数据库恢复失败：备份文件不是本程序的数据库，或已损坏"},
        {"2024-1-3.mdb", "数据库恢复失败：备份文件不是本程序的数据库，或已损坏"},
        {"2024-1-4.mdb", "数据库恢复失败：备份文件中没有表“肥料”"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clear_records();
        exit_codes.clear();
        restore(QString::fromUtf8(c.name), answer_ok);
        EXPECT_EQ(dialogs.message_texts().value(1), QString::fromUtf8(c.message));
        EXPECT_EQ(dialogs.last_text(), "数据库已准备完毕，请重新打开软件操作！");
        EXPECT_EQ(file_digest(folder.sales_database()), before);
        EXPECT_EQ(exit_codes, std::vector<int>{0});
    }
}

TEST_F(RestoreWindowTest, CancelStillEndsTheProgramWithTheDatabaseUnchanged) {
    make_backup(QStringLiteral("2024-3-8.mdb"));
    add_farmer(QStringLiteral("赵六"));
    const QByteArray before = file_digest(folder.sales_database());
    restore(QStringLiteral("2024-3-8.mdb"), answer_cancel);
    EXPECT_EQ(dialogs.message_texts(),
              (QStringList{"是否恢复到2024-3-8数据库？此操作无法回退！", "数据库已准备完毕，请重新打开软件操作！"}));
    EXPECT_EQ(file_digest(folder.sales_database()), before);
    EXPECT_EQ(exit_codes, std::vector<int>{0});
}

// Another program (a second copy of the shop program, a backup tool) holds the database with a
// write of its own under way: the file is busy, not damaged. Replacing it would leave that
// program writing into a file nobody reads any more, so the restore waits a little, then refuses
// and touches nothing; the other program's work is kept. The holder either keeps everyone out
// ("begin exclusive") or lets others read but not write ("begin immediate").
class RestoreBesideAHolderTest : public RestoreWindowTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(RestoreBesideAHolderTest, DatabaseHeldByAnotherProgramIsLeftAsItWasAndTheRestoreFails) {
    add_farmer(QStringLiteral("王五"));
    make_backup(QStringLiteral("2024-3-8.mdb"));
    add_farmer(QStringLiteral("赵六"));
    const QString live = folder.sales_database();
    const QDir database_folder = QFileInfo(live).dir();
    DatabaseConnection holder;
    ASSERT_TRUE(holder.connect(live, kDatabasePassword));
    ASSERT_TRUE(holder.execute(QString::fromUtf8(GetParam())));
    ASSERT_TRUE(holder.execute(QStringLiteral("insert into nhzl (xingming) values (?)"), {QStringLiteral("孙七")}));
    const QStringList files_before = database_folder.entryList(QDir::Files);
    ASSERT_TRUE(files_before.contains(QFileInfo(live).fileName() + QStringLiteral("-journal")));
    const QByteArray bytes_before = file_digest(live);

    restore(QStringLiteral("2024-3-8.mdb"), answer_ok);

    EXPECT_EQ(dialogs.message_texts(),
              (QStringList{"是否恢复到2024-3-8数据库？此操作无法回退！", "数据库恢复失败：数据库正被其他程序使用",
                           "数据库已准备完毕，请重新打开软件操作！"}));
    EXPECT_EQ(exit_codes, std::vector<int>{0});
    EXPECT_EQ(file_digest(live), bytes_before);
    EXPECT_EQ(database_folder.entryList(QDir::Files), files_before);
    EXPECT_FALSE(QFile::exists(pre_restore_copy_path(live)));
    // The other program's write is stored in the file everyone uses, and nothing is left beside it.
    ASSERT_TRUE(holder.execute(QStringLiteral("commit")));
    holder.disconnect();
    EXPECT_EQ(farmer_names(live), "王五,赵六,孙七");
    QStringList files_after = files_before;
    files_after.removeAll(QFileInfo(live).fileName() + QStringLiteral("-journal"));
    EXPECT_EQ(database_folder.entryList(QDir::Files), files_after);
}

INSTANTIATE_TEST_SUITE_P(Locks, RestoreBesideAHolderTest, ::testing::Values("begin exclusive", "begin immediate"),
                         [](const auto& info) { return std::string(info.index == 0 ? "Exclusive" : "Immediate"); });

// The database in use may be damaged so that it no longer opens, or so that it opens but fails the
// engine's check: either way it is the one to replace, not a reason to refuse the restore.
TEST_F(RestoreWindowTest, DamagedDatabaseInUseIsReplacedAndItsBytesKept) {
    add_farmer(QStringLiteral("王五"));
    make_backup(QStringLiteral("2024-3-8.mdb"));
    const QString live = folder.sales_database();
    const QByteArray live_bytes = file_bytes(live);
    ASSERT_FALSE(live_bytes.isEmpty());
    const struct {
        const char* situation;
        std::function<void()> damage;
    } cases[] = {
        {"no longer a database", [&] { write_file(live, QByteArray(4096, 'x')); }},
        {"two tables claim the same page", [&] { EXPECT_TRUE(make_two_tables_share_a_page(live)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.situation);
        dialogs.clear_records();
        write_file(live, live_bytes);
        c.damage();
        const QByteArray damaged_bytes = file_bytes(live);
        restore(QStringLiteral("2024-3-8.mdb"), answer_ok);
        EXPECT_EQ(dialogs.message_texts().value(1), "数据库恢复成功");
        EXPECT_EQ(farmer_names(live), "王五");
        const QString kept = pre_restore_copy_path(live);
        EXPECT_EQ(file_bytes(kept), damaged_bytes);
        QFile::remove(kept);
    }
}

}  // namespace
}  // namespace korvelin::testing
