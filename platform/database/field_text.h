#pragma once
// How a stored value reads as text through a record set, by the value's type and its column's
// declared type (see record_set.h for the rules).
//
//   ColumnKind kind = column_kind("SINGLE");
//   field_text(QVariant(12.5), kind)   // "12.5000"

#include <QString>
#include <QVariant>

namespace korvelin {

enum class ColumnKind { kOther, kInteger, kSingle, kDouble };

// The kind of a column by its declared type (empty for a computed column).
ColumnKind column_kind(const QString& declared_type);

// A stored value (null, qlonglong, double, QString, QByteArray) as field text.
QString field_text(const QVariant& value, ColumnKind kind);

}  // namespace korvelin
