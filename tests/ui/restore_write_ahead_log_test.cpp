// Another program may switch the database to write-ahead logging, where its readers no longer
// lock the file for a writer. A restore must not write under such a reader (its next write would
// fail, its view of the data being gone), so it first checkpoints the log and takes the file
// back to a rollback journal, which the engine allows only while nobody else has the file open.
// A log left by a program that stopped is folded into the database before the copy of it is
// kept, so nothing it held is lost, and the restored database is the program's usual kind.

#include <QFileInfo>

#include "database_backup_fixture.h"

namespace korvelin::testing {
namespace {

class RestoreBesideWriteAheadLogTest : public RestoreWindowTest {
protected:
    void SetUp() override {
        RestoreWindowTest::SetUp();
        add_farmer(QStringLiteral("王五"));
        make_backup(QStringLiteral("2024-3-8.mdb"));
        add_farmer(QStringLiteral("赵六"));
    }
    QString live() const { return folder.sales_database(); }
    QString log() const { return live() + QStringLiteral("-wal"); }
    // Another program's connection: the database in write-ahead-log mode, one row written
    // into the log only.
    void open_other_program_with_log(DatabaseConnection& other) {
        ASSERT_TRUE(other.connect(live(), kDatabasePassword));
        ASSERT_TRUE(other.execute(QStringLiteral("pragma journal_mode=wal")));
        ASSERT_TRUE(other.execute(QStringLiteral("pragma wal_autocheckpoint=0")));
        ASSERT_TRUE(other.execute(QStringLiteral("insert into nhzl (xingming) values (?)"), {QStringLiteral("孙七")}));
        ASSERT_TRUE(QFile::exists(log()));
    }
    QStringList restore_messages(const char* outcome) const {
        return {QStringLiteral("是否恢复到2024-3-8数据库？此操作无法回退！"), QString::fromUtf8(outcome),
                QStringLiteral("数据库已准备完毕，请重新打开软件操作！")};
    }
};

// The other program reads (a transaction open) or only has the database open: either way the
// restore cannot have the file alone, refuses, and the other program goes on writing.
class RestoreBesideAnotherProgramsLogTest : public RestoreBesideWriteAheadLogTest,
                                            public ::testing::WithParamInterface<bool> {};

TEST_P(RestoreBesideAnotherProgramsLogTest, DatabaseOpenInAnotherProgramIsNotRestoredOver) {
    const bool reading = GetParam();
    DatabaseConnection other;
    open_other_program_with_log(other);
    if (reading) {
        ASSERT_TRUE(other.execute(QStringLiteral("begin")));
        ASSERT_TRUE(other.execute(QStringLiteral("select count(*) from nhzl")));
    }
    const QByteArray database_before = file_digest(live());
    const QByteArray log_before = file_digest(log());

    restore(QStringLiteral("2024-3-8.mdb"), answer_ok);

    EXPECT_EQ(dialogs.message_texts(), restore_messages("数据库恢复失败：数据库正被其他程序使用"));
    EXPECT_EQ(exit_codes, std::vector<int>{0});
    EXPECT_EQ(file_digest(live()), database_before);
    EXPECT_EQ(file_digest(log()), log_before);
    EXPECT_FALSE(QFile::exists(pre_restore_copy_path(live())));
    // Its next write, inside the transaction it read in, is stored.
    EXPECT_TRUE(other.execute(QStringLiteral("insert into nhzl (xingming) values (?)"), {QStringLiteral("周八")}))
        << other.last_error().toStdString();
    if (reading) {
        EXPECT_TRUE(other.execute(QStringLiteral("commit")));
    }
    other.disconnect();
    EXPECT_EQ(farmer_names(live()), "王五,赵六,孙七,周八");
}

INSTANTIATE_TEST_SUITE_P(OtherProgram, RestoreBesideAnotherProgramsLogTest, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Reading" : "OpenNotReading"); });

// Nobody has the database open any more. The other program either closed it (its log was
// folded in, the file still says write-ahead log) or stopped with rows in the log beside it.
class RestoreAfterAnotherProgramsLogTest : public RestoreBesideWriteAheadLogTest,
                                           public ::testing::WithParamInterface<bool> {};

TEST_P(RestoreAfterAnotherProgramsLogTest, DatabaseNobodyHasOpenIsRestoredAndKeptWithAllItsRows) {
    const bool stopped_with_log = GetParam();
    {
        DatabaseConnection other;
        open_other_program_with_log(other);
        if (stopped_with_log) {
            // What the files hold at the moment the program stops: its last close would fold
            // the log in and remove it.
            QFile database(live()), wal(log());
            ASSERT_TRUE(database.open(QIODevice::ReadOnly) && wal.open(QIODevice::ReadOnly));
            const QByteArray database_bytes = database.readAll(), log_bytes = wal.readAll();
            database.close();
            wal.close();
            other.disconnect();
            write_file(live(), database_bytes);
            write_file(log(), log_bytes);
            QFile::remove(live() + QStringLiteral("-shm"));
        }
    }
    ASSERT_EQ(QFile::exists(log()), stopped_with_log);

    restore(QStringLiteral("2024-3-8.mdb"), answer_ok);

    EXPECT_EQ(dialogs.message_texts(), restore_messages("数据库恢复成功"));
    EXPECT_EQ(exit_codes, std::vector<int>{0});
    EXPECT_EQ(farmer_names(live()), "王五");
    const QString kept = pre_restore_copy_path(live());
    EXPECT_EQ(farmer_names(kept), "王五,赵六,孙七");
    // Both are plain files with a rollback journal: the program writes them all or nothing with
    // no log beside them, and a later restore is not refused because of a log.
    for (const QString& file : {live(), kept}) {
        SCOPED_TRACE(file.toStdString());
        DatabaseConnection program;
        const bool begun = program.connect(file, kDatabasePassword) && program.begin_transaction();
        EXPECT_TRUE(begun) << qPrintable(program.last_error());
        if (!begun) continue;
        EXPECT_TRUE(program.execute(QStringLiteral("insert into nhzl (xingming) values (?)"), {QStringLiteral("吴九")}));
        EXPECT_FALSE(QFile::exists(file + QStringLiteral("-wal")));
        EXPECT_TRUE(program.commit_transaction());
        EXPECT_FALSE(QFile::exists(file + QStringLiteral("-wal")));
    }
    EXPECT_EQ(farmer_names(live()), "王五,吴九");
}

INSTANTIATE_TEST_SUITE_P(OtherProgram, RestoreAfterAnotherProgramsLogTest, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "StoppedWithLog" : "Closed"); });

// A backup made while another program keeps the database in write-ahead-log mode holds the rows
// of the log and is a plain file; a backup that itself says write-ahead log (made by hand, or by
// an earlier copy of the program) is restored as a plain file too.
TEST_F(RestoreBesideWriteAheadLogTest, BackupsAreAlwaysPlainFiles) {
    {
        DatabaseConnection other;
        open_other_program_with_log(other);
        ASSERT_TRUE(other.execute(QStringLiteral("begin")));
        ASSERT_TRUE(other.execute(QStringLiteral("select count(*) from nhzl")));
        backup_database();
        EXPECT_EQ(dialogs.last_text(), "数据库备份成功");
        ASSERT_TRUE(other.execute(QStringLiteral("commit")));
    }
    EXPECT_EQ(farmer_names(today_backup()), "王五,赵六,孙七");
    EXPECT_EQ(QDir(backup_folder()).entryList(QDir::Files), (QStringList{"2024-3-8.mdb", "2024-3-9.mdb"}));
    {
        DatabaseConnection program;
        ASSERT_TRUE(program.connect(today_backup(), kDatabasePassword));
        ASSERT_TRUE(program.execute(QStringLiteral("insert into nhzl (xingming) values (?)"), {QStringLiteral("吴九")}));
        EXPECT_EQ(QDir(backup_folder()).entryList(QDir::Files), (QStringList{"2024-3-8.mdb", "2024-3-9.mdb"}));
    }

    {
        DatabaseConnection by_hand;
        ASSERT_TRUE(by_hand.connect(backup_folder() + QStringLiteral("2024-3-8.mdb"), kDatabasePassword));
        ASSERT_TRUE(by_hand.execute(QStringLiteral("pragma journal_mode=wal")));
    }
    dialogs.clear_records();
    restore(QStringLiteral("2024-3-8.mdb"), answer_ok);
    EXPECT_EQ(dialogs.message_texts(), restore_messages("数据库恢复成功"));
    EXPECT_EQ(farmer_names(live()), "王五");
    DatabaseConnection program;
    ASSERT_TRUE(program.connect(live(), kDatabasePassword));
    ASSERT_TRUE(program.execute(QStringLiteral("insert into nhzl (xingming) values (?)"), {QStringLiteral("吴九")}));
    EXPECT_FALSE(QFile::exists(log()));
}

}  // namespace
}  // namespace korvelin::testing
