#pragma once
// The date and time texts the program stores as keys and stamps:
//
//   format_date_time({}, 3, 0)   -> "20211205140309"   the direct sale's stamp (now, to the second)
//   format_date_time({}, 0, 1)   -> "2021年12月05日"
//   format_unix_timestamp()      -> "1638684189"       key of a new plot (seconds, see below)
//   date_time_to_text(dt)        -> "2021年12月5日14时3分9秒"   record filters, file names
//
// Date-times are local wall-clock times without a time zone; only their date() and time() count.
// "Now" comes from the clock in use (the system clock, or the one a test sets), in whole seconds.

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>
#include <string_view>

namespace korvelin {

// The current local date and time, whole seconds.
QDateTime current_local_date_time();
// Replaces the clock behind current_local_date_time (tests); an empty function restores the
// system clock.
void set_date_time_clock(std::function<QDateTime()> clock);

// The two pictures of one date-time text, in the notation yyyy MM dd hh HH mm ss (every other
// character is copied as it stands).
struct DateTimePictures {
    QString date_picture, time_picture;
};

// The pictures of style 0 .. 3 (年月日, hyphens, slashes, none) and parts 0 .. 5 (date and time,
// date, month and day, time, hour and minute, minute and second); any other style or parts value
// counts as 0. On a 24-hour clock the hour is HH, else hh (12-hour, no morning/afternoon mark).
DateTimePictures date_time_pictures(int style, int parts, bool twenty_four_hour);

// The date-time (default: now) in the given style and parts, the hour as the user's locale
// writes it (uses_24_hour_clock). Empty for a year outside 100 .. 9999.
QString format_date_time(const std::optional<QDateTime>& date = std::nullopt, int style = 0, int parts = 0);

// 1 when the user's locale writes times on the 24-hour clock, else 0. Read from the C library's
// locale (LC_TIME, as set up by the application): its time format (nl_langinfo(T_FMT)) uses the
// 24-hour clock when it contains %H, %k, %T or %R; a format that cannot be read counts as 12-hour.
int uses_24_hour_clock();
// The same decision for one time format text.
bool time_format_is_24_hour(std::string_view time_format);

// The date written with date_picture followed directly by the date written with time_picture.
// A picture of 2 GBK bytes or fewer writes nothing. Empty for a year outside 100 .. 9999.
QString format_with_locale(const QDateTime& date, const QString& date_picture, const QString& time_picture);

// The seconds by which the date (default: now) is later than 1970-01-01 08:00:00 as local wall-clock
// times (on a UTC+8 machine the Unix time), as a decimal text cut to its first 10 bytes: 10 digits
// from 2001-09-09 09:46:40 to 2286, fewer before, a minus sign before 1970-01-01 08:00:00.
// Parts of a second are dropped toward zero.
QString format_unix_timestamp(const std::optional<QDateTime>& date = std::nullopt);

// The platform's date-time text: 2021年12月5日, then only when the time is not midnight
// 14时3分9秒, dropping trailing parts that are 0 (14时3分, 14时); no leading zeros.
QString date_time_to_text(const QDateTime& date);

}  // namespace korvelin
