#include "platform/database/database_key.h"

#include <QCryptographicHash>
#include <QHash>

namespace korvelin {

QByteArray database_key_hex(const QString& password) {
    // The password is a constant of the program, so stretching it would only slow every open;
    // a plain digest keeps opening a file well under a millisecond.
    static QHash<QString, QByteArray> cache;
    auto it = cache.constFind(password);
    if (it != cache.constEnd()) return *it;
    const QByteArray digest = QCryptographicHash::hash(
        QByteArray("korvelin-database-key:") + password.toUtf8(), QCryptographicHash::Sha256);
    return *cache.insert(password, digest.toHex().toUpper());
}

QByteArray key_pragma(const QString& password) {
    return "PRAGMA key = \"x'" + database_key_hex(password) + "'\";";
}

}  // namespace korvelin
