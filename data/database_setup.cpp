/*
 * Creates the sales and crop-picture database files when they are missing, using CSV seed tables
 * from a seed folder. create_missing_databases reads every seed file into one map before anything
 * is created. It then calls create_database once per file with a filler. create_database builds
 * the file under a ".part" name inside one transaction and renames it into place only after a
 * commit. The fillers run schema statements and insert seed rows, or draw a PNG for each crop.
 * Progress and failures are reported as text lines in messages.
 */
#include "data/database_setup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <map>

#include "data/crop_pictures.h"
#include "data/database_files.h"
#include "data/schema.h"
#include "data/seed_table.h"
#include "platform/database/database_connection.h"
#include "platform/database/sql_dialect.h"

namespace korvelin {

namespace {

// Reference tables made from their seed file as it is; 肥料 and 标记 have their own schema.
const QStringList kReferenceTables = {
    QStringLiteral("土壤养分丰缺指标"), QStringLiteral("作物数据"), QStringLiteral("数据"),
    QStringLiteral("灌溉方式"), QStringLiteral("纯磷基追肥料比例"), QStringLiteral("NPK补充参数")};
// These tables come from sales_database_schema; only their rows are read from seed files.
const QStringList kSeededTables = {QStringLiteral("肥料"), QStringLiteral("标记")};

using Seeds = std::map<QString, SeedTable>;

// One parameterised insert, with quoted column names in seed order, is reused for every row; the
// first failing row stops the fill, so the caller's transaction is never committed.
bool insert_rows(DatabaseConnection& conn, const QString& table, const SeedTable& seed,
                 QString* error) {
    QStringList columns, markers;
    for (const QString& c : seed.columns) {
        columns << quote_identifier(c);
        markers << QStringLiteral("?");
    }
    const QString statement = QStringLiteral("insert into %1 (%2) values (%3)")
                                  .arg(quote_identifier(table), columns.join(QLatin1Char(',')),
                                       markers.join(QLatin1Char(',')));
    for (const QStringList& row : seed.rows) {
        SqlValues values;
        // An empty cell is a missing value.
        for (const QString& v : row) values << (v.isEmpty() ? QVariant() : QVariant(v));
        if (!conn.execute(statement, values)) {
            *error = QStringLiteral("写入表 %1 失败: %2").arg(table, conn.last_error());
            return false;
        }
    }
    return true;
}

// Order matters: the fixed schema, then the reference tables shaped by their seed columns, and
// only then all rows. at() finds every key because create_missing_databases has read them all.
bool fill_sales_database(DatabaseConnection& conn, const Seeds& seeds, QString* error) {
    for (const QString& statement : sales_database_schema()) {
        if (!conn.execute(statement)) {
            *error = QStringLiteral("建表失败: ") + conn.last_error();
            return false;
        }
    }
    for (const QString& table : kReferenceTables) {
        const SeedTable& seed = seeds.at(table);
        if (!conn.execute(reference_table_schema(table, seed.columns))) {
            *error = QStringLiteral("建表 %1 失败: %2").arg(table, conn.last_error());
            return false;
        }
    }
    for (const QString& table : kReferenceTables + kSeededTables)
        if (!insert_rows(conn, table, seeds.at(table), error)) return false;
    return true;
}

bool fill_picture_database(DatabaseConnection& conn, const Seeds& seeds, QString* error) {
    for (const QString& statement : crop_picture_database_schema()) {
        if (!conn.execute(statement)) {
            *error = QStringLiteral("建表失败: ") + conn.last_error();
            return false;
        }
    }
    // Column 0 of each 作物数据 seed row is taken as the crop name, and each name gets its own picture
    // row.
    for (const QStringList& row : seeds.at(QStringLiteral("作物数据")).rows) {
        const QByteArray png = draw_crop_picture(row.value(0));
        if (png.isEmpty()) {
            *error = QStringLiteral("无法绘制作物图片 %1").arg(row.value(0));
            return false;
        }
        if (!conn.execute(QStringLiteral("insert into 作物数据 (名称, tp) values (?, ?)"),
                          {row.value(0), png})) {
            *error = QStringLiteral("写入作物图片失败: ") + conn.last_error();
            return false;
        }
    }
    return true;
}

using Filler = std::function<bool(DatabaseConnection&, QString*)>;

// Builds the file under a temporary name and moves it into place only when it is complete.
bool create_database(const QString& path, const Filler& fill, QStringList* messages) {
    // An existing file counts as success and is not inspected.
    if (QFileInfo::exists(path)) {
        *messages << QStringLiteral("已存在, 未改动: ") + path;
        return true;
    }
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        *messages << QStringLiteral("无法创建文件夹: ") + folder;
        return false;
    }
    // A leftover ".part" from an interrupted run is removed first.
    const QString part = path + QStringLiteral(".part");
    QFile::remove(part);
    QString error;
    bool ok;
    {
        DatabaseConnection conn;
        ok = conn.connect_creating(part, kDatabasePassword);
        if (!ok) error = conn.last_error();
        if (ok && (ok = conn.begin_transaction())) {
            ok = fill(conn, &error) && conn.commit_transaction();
            // A failed commit or a fill that gave no message falls back to the connection's last
            // error.
            if (!ok && error.isEmpty()) error = conn.last_error();
        }
    }
    if (ok && !QFile::rename(part, path)) {
        ok = false;
        error = QStringLiteral("无法把 %1 改名为 %2").arg(part, path);
    }
    if (!ok) {
        // Any failure removes the partial file, so no half-built database is left under either
        // name.
        QFile::remove(part);
        *messages << QStringLiteral("创建失败: %1: %2").arg(path, error);
        return false;
    }
    *messages << QStringLiteral("已创建: ") + path;
    return true;
}

}  // namespace

bool create_missing_databases(const QString& program_folder, const QString& seed_folder,
                              QStringList* messages) {
    QStringList local;
    // With a null messages pointer, lines collect in a local list that is discarded.
    QStringList& out = messages ? *messages : local;
    if (!QFileInfo(seed_folder).isDir()) {
        out << QStringLiteral("种子数据文件夹不存在: ") + seed_folder;
        return false;
    }
    // Every seed file is read and checked before anything is created.
    Seeds seeds;
    // A single unreadable or invalid seed file stops the run before any file is created.
    for (const QString& table : kReferenceTables + kSeededTables) {
        const QString file = seed_folder + QLatin1Char('/') + table + QStringLiteral(".csv");
        const IoResult read = read_seed_table(file, &seeds[table]);
        if (!read) {
            out << read.reason();
            return false;
        }
    }
    // Both files are attempted independently, so a failed sales database does not prevent the
    // picture database; the result is true only when both succeed.
    const bool sales = create_database(
        program_folder + kSalesDatabaseFile,
        [&](DatabaseConnection& c, QString* e) { return fill_sales_database(c, seeds, e); }, &out);
    const bool pictures = create_database(
        program_folder + kCropPictureDatabaseFile,
        [&](DatabaseConnection& c, QString* e) { return fill_picture_database(c, seeds, e); },
        &out);
    return sales && pictures;
}

}  // namespace korvelin
