#pragma once
// The sale number a direct sale is filed under as its customer: month and day with two digits,
// then the hour without a leading zero ("03059" on 5 March at 9:40, "121123" on 11 December at
// 23:05).

#include <QDateTime>
#include <QString>

namespace korvelin {

// The sale number of the given moment.
QString sale_number_at(const QDateTime& moment);

// The sale number of the current local time (common/date_texts.h's clock). The clock is read
// once, so the month, day and hour always belong to the same moment even when the call
// straddles midnight or the turn of an hour.
QString make_sale_number();

}  // namespace korvelin
