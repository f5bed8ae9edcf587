#include "support/damaged_database.h"

#include <sqlcipher/sqlite3.h>

#include <QByteArray>

#include "data/database_files.h"
#include "platform/database/database_connection.h"

namespace korvelin::testing {

namespace {

// Page 1 after its salt, where the engine reads whether the file changed since it last held it.
constexpr int kGarbledFrom = 16;
constexpr int kGarbledBytes = 64;

bool damage_file(sqlite3_file* file, DamagedAtCheck::Damage damage) {
    const sqlite3_io_methods* io = file->pMethods;
    if (damage == DamagedAtCheck::kCutShort) {
        sqlite3_int64 size = 0;
        return io->xFileSize(file, &size) == SQLITE_OK && io->xTruncate(file, size / 2) == SQLITE_OK;
    }
    QByteArray bytes(kGarbledBytes, '\0');
    if (io->xRead(file, bytes.data(), kGarbledBytes, kGarbledFrom) != SQLITE_OK) return false;
    for (char& c : bytes) c = char(~c);
    return io->xWrite(file, bytes.constData(), kGarbledBytes, kGarbledFrom) == SQLITE_OK;
}

}  // namespace

bool make_two_tables_share_a_page(const QString& database_file) {
    DatabaseConnection conn;
    return conn.connect(database_file, kDatabasePassword) &&
           conn.execute(QStringLiteral("pragma writable_schema=on")) &&
           conn.execute(QStringLiteral("update sqlite_master set rootpage=(select rootpage from sqlite_master "
                                       "where name='xsjl') where name='nhzl'"));
}

int DamagedAtCheck::file_control(sqlite3_file* real, int op, void* argument) {
    // The engine tells the file of every pragma run on it while the statement is prepared, before
    // the statement reads anything: {error text, name, value}.
    if (op == SQLITE_FCNTL_PRAGMA && !happened_ && qstricmp(static_cast<char**>(argument)[1], "quick_check") == 0)
        happened_ = damage_file(real, damage_);
    return EngineFileLayer::file_control(real, op, argument);
}

}  // namespace korvelin::testing
