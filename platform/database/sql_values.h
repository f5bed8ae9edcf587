#pragma once
// Values bound, in order, to the '?' markers of a statement. Every value is bound, never pasted
// into the statement text, so a quote in a value is stored and found like any other character.
//
//   conn.execute("update 肥料 set kucun=? where 名称=?", {stock_text, name});
//
// A QString binds as text (the column's type converts it, as the shop's statements expect: "12.5"
// into a number column stores 12.5), a QByteArray as binary, int/qlonglong/double as numbers, a
// null QVariant as NULL.

#include <QList>
#include <QVariant>

namespace korvelin {

using SqlValues = QList<QVariant>;

}  // namespace korvelin
