/*
 * Digests and checks passwords through one path: the text goes to UTF-8, is converted to GBK, and
 * is then either hashed with MD5 and hex-encoded, or converted back and compared with the
 * original.
 */
#include "app/password_digest.h"

#include <QByteArray>
#include <QCryptographicHash>

#include <string>

#include "conventions/text_conventions.h"

namespace korvelin {

namespace {
std::string gbk_bytes(const QString& password) {
    const QByteArray utf8 = password.toUtf8();
    return utf8_to_gbk(std::string_view(utf8.constData(), utf8.size()));
}
}  // namespace

QString password_digest(const QString& password) {
    const std::string gbk = gbk_bytes(password);
    // The GBK bytes are hashed as they are, so the digest depends on that encoding rather than on
    // Qt's own text form.
    const QByteArray bytes(gbk.data(), static_cast<qsizetype>(gbk.size()));
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

bool password_fits_gbk(const QString& password) {
    // The conversion writes "?" for what GBK lacks; only a faithful one comes back unchanged.
    const std::string back = gbk_to_utf8(gbk_bytes(password));
    return QString::fromUtf8(back.data(), static_cast<qsizetype>(back.size())) == password;
}

}  // namespace korvelin
