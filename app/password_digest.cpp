#include "app/password_digest.h"

#include <QByteArray>
#include <QCryptographicHash>

#include <string>

#include "common/text_conventions.h"

namespace korvelin {

QString password_digest(const QString& password) {
    const QByteArray utf8 = password.toUtf8();
    const std::string gbk = utf8_to_gbk(std::string_view(utf8.constData(), utf8.size()));
    const QByteArray bytes(gbk.data(), static_cast<qsizetype>(gbk.size()));
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

}  // namespace korvelin
