#include "platform/database/field_text.h"

#include <charconv>

namespace korvelin {

namespace {

// Fixed decimals in the "C" form whatever the process locale, and several times faster than
// QString::asprintf, which counts when a records list of many thousand rows is read field by field.
QString fixed(double value, int decimals) {
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      std::chars_format::fixed, decimals);
    if (result.ec != std::errc()) return {};
    return QString::fromLatin1(buffer, int(result.ptr - buffer));
}

}  // namespace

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
            return fixed(double(float(value.toLongLong())), 4);
        if (kind == ColumnKind::kDouble) return fixed(value.toDouble(), 8);
        return QString::number(value.toLongLong());
    case QMetaType::Double:
        if (kind == ColumnKind::kSingle)
            return fixed(double(float(value.toDouble())), 4);
        return fixed(value.toDouble(), 8);
    case QMetaType::QString:
        return value.toString();
    case QMetaType::QByteArray:
        return QStringLiteral("[BLOB]");
    default:
        return QString();
    }
}

}  // namespace korvelin
