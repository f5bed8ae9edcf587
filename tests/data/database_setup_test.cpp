/*
 * Checks how the sales and crop-picture databases are built from the CSV seed folder.
 * create_missing_databases makes only the files that are absent and reports through a message
 * list, while read_seed_table and split_csv_line parse the seeds. The tests then open the created
 * tables through DatabaseConnection and RecordSet and read fields by position and by name. A
 * failed build must leave the target folder empty, and a second build must leave existing files
 * byte for byte unchanged.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>

#include "data/crop_pictures.h"
#include "data/database_files.h"
#include "data/database_setup.h"
#include "data/seed_table.h"
#include "platform/database/database_connection.h"
#include "platform/database/record_set.h"
#include "support/temp_program_folder.h"

namespace korvelin {
namespace {

using testing::seed_data_folder;
using testing::TempProgramFolder;

QByteArray file_bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(DatabaseSetup, CreatesBothFilesOnceAndNeverTouchesThemAgain) {
    TempProgramFolder folder(false);
    QStringList messages;
    ASSERT_TRUE(create_missing_databases(folder.path(), seed_data_folder(), &messages))
        << qPrintable(messages.join('\n'));
    ASSERT_TRUE(QFileInfo(folder.sales_database()).isFile());
    ASSERT_TRUE(QFileInfo(folder.crop_picture_database()).isFile());
    // Once the build finishes, no leftover .part file remains beside the database.
    EXPECT_FALSE(QFile::exists(folder.sales_database() + ".part"));

    // A sale recorded since must survive a second run of the setup.
    {
        // The connection lives in its own scope, so it is closed before the file's bytes and
        // modification time are read.
        DatabaseConnection conn;
        ASSERT_TRUE(conn.connect(folder.sales_database(), kDatabasePassword));
        ASSERT_TRUE(conn.execute("update 肥料 set kucun=? where 名称=?", {"9", "尿素"}));
    }
    const QByteArray sales = file_bytes(folder.sales_database());
    const QByteArray pictures = file_bytes(folder.crop_picture_database());
    const QDateTime modified = QFileInfo(folder.sales_database()).lastModified();
    messages.clear();
    ASSERT_TRUE(create_missing_databases(folder.path(), seed_data_folder(), &messages));
    // A second run with both files present still succeeds and leaves exactly two messages.
    EXPECT_EQ(messages.size(), 2);
    EXPECT_EQ(file_bytes(folder.sales_database()), sales);
    EXPECT_EQ(file_bytes(folder.crop_picture_database()), pictures);
    // Equal bytes and an unchanged modification time show that the existing file was not
    // rewritten.
    EXPECT_EQ(QFileInfo(folder.sales_database()).lastModified(), modified);

    // Only the missing file is made again.
    ASSERT_TRUE(QFile::remove(folder.crop_picture_database()));
    ASSERT_TRUE(create_missing_databases(folder.path(), seed_data_folder()));
    EXPECT_TRUE(QFileInfo(folder.crop_picture_database()).isFile());
    EXPECT_EQ(file_bytes(folder.sales_database()), sales);
}

TEST(DatabaseSetup, BadSeedFolderFailsWithAMessageAndCreatesNothing) {
    TempProgramFolder seeds(false);
    // A copy of the seed folder with one file broken in each way.
    auto copy_seeds = [&](const QString& to) {
        QDir().mkpath(to);
        for (const QString& name : QDir(seed_data_folder()).entryList({"*.csv"}, QDir::Files))
            QFile::copy(seed_data_folder() + "/" + name, to + "/" + name);
    };
    struct Case {
        const char* name;
        const char* file;
        QByteArray content;  // empty: the file is removed
    } cases[] = {
        {"missing", "肥料.csv", {}},
        {"empty", "标记.csv", "\n"},
        {"ragged", "数据.csv", "名称,氮系数\n参考值,1,2\n"},
        {"blank header", "灌溉方式.csv", "名称,,P\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The lambda makes an ASSERT end only the current case, not the whole loop.
        [&] {
            const QString seed = seeds.path() + "/" + c.name;
            copy_seeds(seed);
            const QString file = seed + "/" + QString::fromUtf8(c.file);
            QFile::remove(file);
            if (!c.content.isEmpty()) {
                QFile f(file);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(c.content);
            }
            TempProgramFolder target(false);
            QStringList messages;
            EXPECT_FALSE(create_missing_databases(target.path(), seed, &messages)) << c.name;
            ASSERT_FALSE(messages.isEmpty()) << c.name;
            EXPECT_TRUE(messages.last().contains(QString::fromUtf8(c.file))) << qPrintable(messages.last());
            QString reason = messages.last();  // Chinese, apart from the file's name
            // Once the file's full path is removed, only the wording of the message is left, and
            // it must contain no Latin letters.
            reason.remove(file);
            EXPECT_FALSE(reason.contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) << qPrintable(messages.last());
            // The target folder must stay empty, with no half-built database left behind.
            EXPECT_TRUE(QDir(target.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty())
                << c.name;
        }();
    }
    TempProgramFolder target(false);
    QStringList messages;
    // A seed folder that does not exist fails and gives exactly one message.
    EXPECT_FALSE(create_missing_databases(target.path(), seeds.path() + "/none", &messages));
    EXPECT_EQ(messages.size(), 1);
}

TEST(DatabaseSetup, ReferenceTablesKeepTheirColumnOrderForReadsByPosition) {
    TempProgramFolder folder;
    ASSERT_TRUE(folder.ok());
    DatabaseConnection conn;
    ASSERT_TRUE(conn.connect(folder.sales_database(), kDatabasePassword));
    RecordSet rs;
    ASSERT_TRUE(rs.attach(conn));
    // 数据: row 2, fields 1 to 6; 纯磷基追肥料比例: rows 1 and 2, fields 1 and 2.
    ASSERT_TRUE(rs.open("数据", RecordSet::kTable));
    // move_to counts from 0, so 1 is the second row; field 0 of that row holds its name.
    rs.move_to(1);
    EXPECT_EQ(rs.field(0), "当前值");
    EXPECT_EQ(rs.field(3), "14570.00000000");
    EXPECT_EQ(rs.field(4), "-20.00000000");
    ASSERT_TRUE(rs.open("纯磷基追肥料比例", RecordSet::kTable));
    EXPECT_EQ(rs.field(1), "40.00000000");
    EXPECT_EQ(rs.field(2), "60.00000000");

    ASSERT_TRUE(rs.open("select * from 肥料 where 名称 = ? ", RecordSet::kStatement, {"硫酸锌"}));
    EXPECT_EQ(rs.field("N0"), "1.0000");
    EXPECT_EQ(rs.field("zhengbzh"), "假");
    ASSERT_TRUE(rs.open("select * from 肥料 where 名称 = ? ", RecordSet::kStatement, {"尿素"}));
    EXPECT_EQ(rs.field("N0"), "");  // an empty seed cell is a missing value
    ASSERT_TRUE(rs.open("select * from 标记 where 名称= ?", RecordSet::kStatement, {"最小库存"}));
    EXPECT_EQ(rs.field("内容"), "5");
    ASSERT_TRUE(rs.open("灌溉方式", RecordSet::kTable));
    // find locates the row whose name field matches, even though the name itself contains brackets
    // and a comma-like mark.
    ASSERT_TRUE(rs.find("名称", "漫灌(沟、畦灌)"));
    EXPECT_EQ(rs.field("N"), "2.00000000");
}

TEST(DatabaseSetup, EveryCropHasAPictureThatDecodes) {
    TempProgramFolder folder;
    ASSERT_TRUE(folder.ok());
    SeedTable crops;
    ASSERT_TRUE(read_seed_table(seed_data_folder() + "/作物数据.csv", &crops));
    DatabaseConnection conn;
    ASSERT_TRUE(conn.connect(folder.crop_picture_database(), kDatabasePassword));
    RecordSet rs;
    ASSERT_TRUE(rs.attach(conn));
    // The first field of each seed row is the crop name that is looked up in the picture database.
    for (const QStringList& crop : crops.rows) {
        SCOPED_TRACE(crop[0].toStdString());
        [&] {
            ASSERT_TRUE(rs.open("select * from 作物数据 where 名称= ?", RecordSet::kStatement,
                                {crop[0]}));
            ASSERT_EQ(rs.count(), 1) << qPrintable(crop[0]);
            // Through field() a binary column reads as the marker [BLOB]; binary_field returns the
            // stored bytes, which must decode as an image of at least 64 by 64 pixels.
            EXPECT_EQ(rs.field("tp"), "[BLOB]");
            const QImage image = QImage::fromData(rs.binary_field("tp"));
            ASSERT_FALSE(image.isNull()) << qPrintable(crop[0]);
            EXPECT_GE(image.width(), 64);
            EXPECT_GE(image.height(), 64);
        }();
    }
    // Different crops are told apart by their pictures.
    EXPECT_NE(draw_crop_picture("小麦"), draw_crop_picture("玉米"));
}

// Doubled quotes inside a quoted field become one quote, commas inside quotes stay in the field, a
// trailing comma gives an empty last field, and an empty line gives one empty field.
TEST(SeedTable, SplitsQuotedFields) {
    struct Case {
        const char* line;
        QStringList fields;
    } cases[] = {
        {"a,b,c", {"a", "b", "c"}},
        {"漫灌(沟、畦灌),2,1", {"漫灌(沟、畦灌)", "2", "1"}},
        {"\"a,b\",\"say \"\"hi\"\"\",", {"a,b", "say \"hi\"", ""}},
        {"", {""}},
    };
    for (const Case& c : cases) EXPECT_EQ(split_csv_line(QString::fromUtf8(c.line)), c.fields) << c.line;
}

}  // namespace
}  // namespace korvelin
