/*
 * Formats a moment as padded month, padded day and bare hour; make_sale_number just supplies the
 * local clock.
 */
#include "app/sale_number.h"

#include "conventions/date_texts.h"

namespace korvelin {

namespace {
// Width 2, zero-padded: 3 gives "03".
QString two_digits(int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }
}  // namespace

QString sale_number_at(const QDateTime& moment) {
    return two_digits(moment.date().month()) + two_digits(moment.date().day()) +
           QString::number(moment.time().hour());
}

QString make_sale_number() { return sale_number_at(current_local_date_time()); }

}  // namespace korvelin
