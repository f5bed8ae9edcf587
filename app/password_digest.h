#pragma once
// How a password is kept in the account table: the MD5 digest of its GBK bytes, written as 32
// lower-case hexadecimal digits. Login and the account window must digest exactly alike, blanks
// and all, or a stored password would never match again.

#include <QString>

namespace korvelin {

QString password_digest(const QString& password);

// True when every character of the password has a GBK form. Any other character would be
// digested as "?", so "😀" and "?" would open the same account: registration, password change
// and login refuse such a password as they refuse a quote.
bool password_fits_gbk(const QString& password);

}  // namespace korvelin
