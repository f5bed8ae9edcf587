#pragma once
// The raw 32-byte file key derived from a database password, so that opening a file costs no
// passphrase stretching. The derivation is written out in data/database_files.h, where the
// program's password is kept, so the files can also be opened by hand.
//
//   QByteArray pragma = key_pragma(password);   // PRAGMA key = "x'<64 hex digits>'";

#include <QByteArray>
#include <QString>

namespace korvelin {

// SHA-256 over the UTF-8 bytes of "korvelin-database-key:" followed by the password, as 64
// upper-case hex digits. Derived once per password per process.
QByteArray database_key_hex(const QString& password);

// The PRAGMA statement that keys a connection with database_key_hex(password).
QByteArray key_pragma(const QString& password);

}  // namespace korvelin
