/*
 * Turns local wall-clock date-times into the program's texts: picture strings, Unix-style seconds
 * and the 年月日 text. "Now" comes from a replaceable clock and is cut to whole seconds.
 * format_date_time picks a date picture and a time picture from style and parts, takes the hour
 * style from the C library's LC_TIME, then passes both pictures to format_with_locale. That
 * function checks the year and writes each picture whose GBK length exceeds 2 bytes.
 */
#include "conventions/date_texts.h"

#include <langinfo.h>

#include <array>

#include "conventions/text_conventions.h"

namespace korvelin {

namespace {

// Function-local static shared by set_date_time_clock and current_local_date_time; while it holds
// no function, the system clock is read.
std::function<QDateTime()>& clock_in_use() {
    static std::function<QDateTime()> clock;
    return clock;
}

// Rebuilds the time from hour, minute and second only, so 14:03:09.870 becomes 14:03:09.
QDateTime to_whole_seconds(const QDateTime& dt) {
    const QTime t = dt.time();
    return QDateTime(dt.date(), QTime(t.hour(), t.minute(), t.second()));
}

// Inclusive bounds; an invalid date-time also fails, so format_with_locale returns an empty text
// for it.
bool year_in_range(const QDateTime& date) {
    return date.isValid() && date.date().year() >= 100 && date.date().year() <= 9999;
}

QString two_digits(int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }

// Writes one picture: yyyy MM dd hh HH mm ss are replaced, every other character copied.
QString apply_picture(const QDateTime& date, const QString& picture) {
    const QDate d = date.date();
    const QTime t = date.time();
    QString out;
    // yyyy is tested before the two-letter tokens, which share no prefix, so at most one matches
    // at each position; a lone "y" or "yyy" is copied letter by letter.
    for (qsizetype i = 0; i < picture.size();) {
        const QStringView rest = QStringView(picture).mid(i);
        if (rest.startsWith(u"yyyy")) {
            out += QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'));
            i += 4;
            continue;
        }
        QString two;
        // For hh, 0 and 12 both read 12 and 13 reads 1, so 14:03 through "hh:mm" gives "02:03".
        if (rest.startsWith(u"MM")) two = two_digits(d.month());
        else if (rest.startsWith(u"dd")) two = two_digits(d.day());
        else if (rest.startsWith(u"HH")) two = two_digits(t.hour());
        else if (rest.startsWith(u"hh")) two = two_digits(t.hour() % 12 == 0 ? 12 : t.hour() % 12);
        else if (rest.startsWith(u"mm")) two = two_digits(t.minute());
        else if (rest.startsWith(u"ss")) two = two_digits(t.second());
        if (!two.isEmpty()) {
            out += two;
            i += 2;
        } else {
            // Any character that starts no token is copied unchanged, including the Chinese unit
            // characters.
            out += picture[i];
            ++i;
        }
    }
    return out;
}

// Measured as GBK bytes of the UTF-8 text, the unit used by format_with_locale's length threshold.
std::size_t picture_bytes(const QString& picture) { return gbk_length(picture.toStdString()); }

}  // namespace

QDateTime current_local_date_time() {
    // A clock set by a test is also cut to whole seconds.
    if (clock_in_use()) return to_whole_seconds(clock_in_use()());
    return to_whole_seconds(QDateTime::currentDateTime());
}

void set_date_time_clock(std::function<QDateTime()> clock) { clock_in_use() = std::move(clock); }

DateTimePictures date_time_pictures(int style, int parts, bool twenty_four_hour) {
    // Out-of-range values fall back to 0 (full date and time, 年月日 style).
    if (style < 0 || style > 3) style = 0;
    if (parts < 0 || parts > 5) parts = 0;
    // [parts][style]; parts 3 to 5 have no date picture, parts 1 and 2 no time picture.
    static const std::array<std::array<const char16_t*, 4>, 3> date_pictures{{
        {u"yyyy年MM月dd日 ", u"yyyy-MM-dd ", u"yyyy/MM/dd ", u"yyyyMMdd"},
        {u"yyyy年MM月dd日", u"yyyy-MM-dd", u"yyyy/MM/dd", u"yyyyMMdd"},
        {u"MM月dd日", u"MM-dd", u"MM/dd", u"MMdd"},
    }};
    static const std::array<std::array<const char16_t*, 4>, 3> time_pictures{{
        {u"hh时mm分ss秒", u"hh:mm:ss", u"hh/mm/ss", u"hhmmss"},
        {u"hh时mm分", u"hh:mm", u"hh/mm", u"hhmm"},
        {u"mm分ss秒", u"mm:ss", u"mm/ss", u"mmss"},
    }};
    DateTimePictures p;
    // parts 0 to 2 are the row index itself; only the parts-0 row ends in a blank, except style 3,
    // so style 3 with parts 0 gives "20211205140309".
    if (parts <= 2) p.date_picture = QString::fromUtf16(date_pictures[static_cast<std::size_t>(parts)][static_cast<std::size_t>(style)]);
    // Time rows: parts 0 and 3 give the full time, 4 gives hour and minute, 5 gives minute and
    // second; parts 1 and 2 leave the time picture empty.
    const int time_row = parts == 0 || parts == 3 ? 0 : parts == 4 ? 1 : parts == 5 ? 2 : -1;
    if (time_row >= 0)
        p.time_picture = QString::fromUtf16(time_pictures[static_cast<std::size_t>(time_row)][static_cast<std::size_t>(style)]);
    // On an empty time picture the replacement does nothing.
    if (twenty_four_hour) p.time_picture.replace(QStringLiteral("hh"), QStringLiteral("HH"));
    return p;
}

QString format_date_time(const std::optional<QDateTime>& date, int style, int parts) {
    // The locale is read again on every call, so a later setlocale changes the hour style.
    const DateTimePictures p = date_time_pictures(style, parts, uses_24_hour_clock() == 1);
    return format_with_locale(date ? *date : current_local_date_time(), p.date_picture, p.time_picture);
}

bool time_format_is_24_hour(std::string_view time_format) {
    // A plain substring search: "%I:%M:%S %p" contains none of the four and counts as 12-hour.
    for (std::string_view conversion : {"%H", "%k", "%T", "%R"})
        if (time_format.find(conversion) != std::string_view::npos) return true;
    return false;
}

int uses_24_hour_clock() {
    const char* time_format = nl_langinfo(T_FMT);
    return time_format && time_format_is_24_hour(time_format) ? 1 : 0;
}

QString format_with_locale(const QDateTime& date, const QString& date_picture, const QString& time_picture) {
    if (!year_in_range(date)) return {};
    QString text;
    // A picture of 2 bytes or fewer, such as "mm" or one Chinese character, writes nothing; "MMdd"
    // at 4 bytes is written.
    if (picture_bytes(date_picture) > 2) text += apply_picture(date, date_picture);
    if (picture_bytes(time_picture) > 2) text += apply_picture(date, time_picture);
    return text;
}

QString format_unix_timestamp(const std::optional<QDateTime>& date) {
    const QDateTime when = date ? *date : current_local_date_time();
    // Wall-clock difference: both sides read as the same zone, so no daylight-saving step enters.
    const QDateTime wall(when.date(), when.time(), Qt::UTC);
    // With an 08:00 base, 2021-12-05 14:03:09 gives 1638684189, the Unix time of that moment at
    // UTC+8.
    const QDateTime base(QDate(1970, 1, 1), QTime(8, 0), Qt::UTC);
    const qint64 ms = base.msecsTo(wall);
    const qint64 seconds = ms / 1000;  // toward zero
    // Only the first 10 characters are kept.
    return QString::number(seconds).left(10);
}

QString date_time_to_text(const QDateTime& date) {
    const QDate d = date.date();
    const QTime t = date.time();
    QString text = QStringLiteral("%1年%2月%3日").arg(d.year()).arg(d.month()).arg(d.day());
    // Only the first non-zero part counted from seconds decides what follows: 14:00:09 gives
    // "14时0分9秒", 14:03:00 gives "14时3分", 00:05:00 gives "0时5分", and midnight adds nothing.
    if (t.second() != 0)
        text += QStringLiteral("%1时%2分%3秒").arg(t.hour()).arg(t.minute()).arg(t.second());
    else if (t.minute() != 0)
        text += QStringLiteral("%1时%2分").arg(t.hour()).arg(t.minute());
    else if (t.hour() != 0)
        text += QStringLiteral("%1时").arg(t.hour());
    return text;
}

}  // namespace korvelin
