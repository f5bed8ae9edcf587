#pragma once
// Where the two database files lie under the program folder, and their password.
//
//   DatabaseConnection conn;
//   conn.connect(sales_database_path(), kDatabasePassword);
//   state().data.database_file = kSalesDatabaseFile;
//
// Opening a file by hand: the files are SQLCipher 3 files keyed with a raw key, not with the
// password itself. The key is SHA-256 over the UTF-8 bytes of "korvelin-database-key:" followed
// by the password, written as 64 hex digits:
//
//   printf '%s' 'korvelin-database-key:<password>' | sha256sum
//   sqlcipher dumodb/dumoxs.mdb
//   sqlite> PRAGMA key = "x'<the 64 hex digits>'";
//   sqlite> select * from 肥料;
//
// (A SQLCipher 4 tool also needs PRAGMA cipher_compatibility = 3 after the key.)

#include <QString>

namespace korvelin {

// The fixed password of both database files.
inline const QString kDatabasePassword = QStringLiteral("dmx4826031");

// Paths relative to the program folder (the program-wide `database_file` holds the first).
inline const QString kSalesDatabaseFile = QStringLiteral("/dumodb/dumoxs.mdb");
inline const QString kCropPictureDatabaseFile = QStringLiteral("/施肥数据库(双语)/汉语.mdb");
inline const QString kBackupFolder = QStringLiteral("/数据库备份/");

// program_folder() + the path above.
QString sales_database_path();
QString crop_picture_database_path();

}  // namespace korvelin
