/*
 * Maps a column's declared type to a kind, then formats stored values as text for that kind.
 * SINGLE values are rounded through float and shown with four decimals, other real kinds with
 * eight, integers plainly, text unchanged and binary as a placeholder.
 */
#include "platform/field_text.h"

namespace korvelin {

// Matching is by substring, case-insensitive: 'BIGINT' gives kInteger, 'DECIMAL(10,2)' gives
// kDouble, 'VARCHAR' gives kOther.
ColumnKind column_kind(const QString& declared_type) {
    const QString type = declared_type.toUpper();
    if (type.contains(QLatin1String("SINGLE"))) return ColumnKind::kSingle;
    if (type.contains(QLatin1String("INT"))) return ColumnKind::kInteger;
    if (type.contains(QLatin1String("DOUB")) || type.contains(QLatin1String("REAL")) ||
        type.contains(QLatin1String("FLOA")) || type.contains(QLatin1String("DEC")) ||
        type.contains(QLatin1String("NUMERIC")))
        return ColumnKind::kDouble;
    return ColumnKind::kOther;
}

QString field_text(const QVariant& value, ColumnKind kind) {
    switch (value.typeId()) {
    case QMetaType::LongLong:
        // A whole number kept in a SINGLE or DOUBLE column is still that column's number.
        if (kind == ColumnKind::kSingle)
            return QString::asprintf("%.4f", double(float(value.toLongLong())));
        if (kind == ColumnKind::kDouble) return QString::asprintf("%.8f", value.toDouble());
        return QString::number(value.toLongLong());
    case QMetaType::Double:
        if (kind == ColumnKind::kSingle)
            return QString::asprintf("%.4f", double(float(value.toDouble())));
        return QString::asprintf("%.8f", value.toDouble());
    case QMetaType::QString:
        return value.toString();
    case QMetaType::QByteArray:
        return QStringLiteral("[BLOB]");
    default:
        // A null value, or any other type, shows as empty text.
        return QString();
    }
}

}  // namespace korvelin
