/*
 * Checks the date and time texts. date_time_pictures turns a style and a parts count into a date
 * picture and a time picture, and format_with_locale fills both from a QDateTime; the clock flag
 * picks HH or hh for the hours. Further tests cover telling a 24-hour time format from a 12-hour
 * one, the year limits, Unix timestamps counted from eight o'clock on 1 January 1970, and the
 * replaceable clock that set_date_time_clock installs and the WithClock fixture resets. Last comes
 * date_time_to_text, which drops trailing zero parts.
 */
#include <gtest/gtest.h>

#include "conventions/date_texts.h"

namespace korvelin {
namespace {

// 14:03:09 is past noon, so the 12-hour cases show 02 where the 24-hour cases show 14.
const QDateTime kAfternoon(QDate(2021, 12, 5), QTime(14, 3, 9));

// Every case goes through the same two steps: p carries both pictures, and each picture is filled
// separately from the same date.
QString format(const QDateTime& date, int style, int parts, bool twenty_four_hour) {
    const DateTimePictures p = date_time_pictures(style, parts, twenty_four_hour);
    return format_with_locale(date, p.date_picture, p.time_picture);
}

TEST(DateTexts, StylesAndPartsOnBothClocks) {
    // Style picks the separators and parts picks which fields appear; for example, style 3 has no
    // separators, so style 3 with parts 0 gives 20211205140309.
    const struct {
        int style, parts;
        const char* on_24_hour;
        const char* on_12_hour;
    } cases[] = {
        {3, 0, "20211205140309", "20211205020309"},
        {0, 0, "2021年12月05日 14时03分09秒", "2021年12月05日 02时03分09秒"},
        {1, 0, "2021-12-05 14:03:09", "2021-12-05 02:03:09"},
        {2, 0, "2021/12/05 14/03/09", "2021/12/05 02/03/09"},
        {0, 1, "2021年12月05日", "2021年12月05日"},
        {3, 1, "20211205", "20211205"},
        {2, 2, "12/05", "12/05"},
        {0, 2, "12月05日", "12月05日"},
        {1, 3, "14:03:09", "02:03:09"},
        {1, 4, "14:03", "02:03"},
        {0, 5, "03分09秒", "03分09秒"},
        {3, 5, "0309", "0309"},
        // Out of range counts as 0.
        {7, 0, "2021年12月05日 14时03分09秒", "2021年12月05日 02时03分09秒"},
        {-1, 1, "2021年12月05日", "2021年12月05日"},
        {1, 6, "2021-12-05 14:03:09", "2021-12-05 02:03:09"},
        {1, -3, "2021-12-05 14:03:09", "2021-12-05 02:03:09"},
    };
    // Each row is checked on both clocks, and the style and parts are printed so a failing row can
    // be found.
    for (const auto& c : cases) {
        EXPECT_EQ(format(kAfternoon, c.style, c.parts, true), QString::fromUtf8(c.on_24_hour))
            << "style " << c.style << " parts " << c.parts;
        EXPECT_EQ(format(kAfternoon, c.style, c.parts, false), QString::fromUtf8(c.on_12_hour))
            << "style " << c.style << " parts " << c.parts;
    }
}

TEST(DateTexts, TwelveHourClockAroundMidnightAndNoon) {
    // Hour 0 and hour 12 both read 12 on the 12-hour clock and no AM or PM marker is written,
    // while hour 0 reads 00 on the 24-hour clock.
    EXPECT_EQ(format(QDateTime(QDate(2021, 1, 2), QTime(0, 5, 0)), 1, 4, false), QStringLiteral("12:05"));
    EXPECT_EQ(format(QDateTime(QDate(2021, 1, 2), QTime(12, 5, 0)), 1, 4, false), QStringLiteral("12:05"));
    EXPECT_EQ(format(QDateTime(QDate(2021, 1, 2), QTime(0, 5, 0)), 1, 4, true), QStringLiteral("00:05"));
}

TEST(DateTexts, OnlyHhTurnsInto24HourHours) {
    const DateTimePictures p = date_time_pictures(0, 0, true);
    // Style 0 with parts 0 ends the date picture with a space so the time follows it; between the
    // clocks only the hour letters change, and mm and ss stay.
    EXPECT_EQ(p.date_picture, QStringLiteral("yyyy年MM月dd日 "));
    EXPECT_EQ(p.time_picture, QStringLiteral("HH时mm分ss秒"));
    EXPECT_EQ(date_time_pictures(0, 0, false).time_picture, QStringLiteral("hh时mm分ss秒"));
}

TEST(DateTexts, ClockStyleOfTimeFormats) {
    const struct {
        const char* format;
        bool twenty_four_hour;
    } cases[] = {
        {"%H:%M:%S", true}, {"%T", true}, {"%R", true}, {"%k时%M分", true},
        {"%I:%M:%S %p", false}, {"%r", false}, {"", false},
    };
    // %k, %T and %R count as 24-hour formats, while an empty format counts as 12-hour.
    for (const auto& c : cases) EXPECT_EQ(time_format_is_24_hour(c.format), c.twenty_four_hour) << c.format;
    // The tests run in the C locale, whose time format is %H:%M:%S.
    EXPECT_EQ(uses_24_hour_clock(), 1);
    // Without a clock argument the choice follows the locale's format, so style 3 writes 14 for
    // the hour here.
    EXPECT_EQ(format_date_time(kAfternoon, 3, 0), QStringLiteral("20211205140309"));
}

TEST(DateTexts, PicturesOfTwoBytesOrLessWriteNothing) {
    // A picture counted as short is dropped on its own: "MMdd" with "ss" keeps 1205, a lone 日
    // gives nothing while HHmm still writes 1403, and 年年 is long enough to be copied as it stands.
    EXPECT_EQ(format_with_locale(kAfternoon, QStringLiteral("yy"), QStringLiteral("mm")), QString());
    EXPECT_EQ(format_with_locale(kAfternoon, QStringLiteral("MMdd"), QStringLiteral("ss")), QStringLiteral("1205"));
    EXPECT_EQ(format_with_locale(kAfternoon, QStringLiteral("日"), QStringLiteral("HHmm")), QStringLiteral("1403"));
    EXPECT_EQ(format_with_locale(kAfternoon, QStringLiteral("年年"), QString()), QStringLiteral("年年"));
}

TEST(DateTexts, OtherCharactersAreCopied) {
    // Only full runs such as yyyy are replaced; the single letters y, M and d are copied
    // unchanged.
    EXPECT_EQ(format_with_locale(kAfternoon, QStringLiteral("y-M-d yyyy"), QString()), QStringLiteral("y-M-d 2021"));
}

TEST(DateTexts, YearsOutside100To9999GiveEmptyTexts) {
    const struct {
        int year;
        bool empty;
    } cases[] = {{99, true}, {100, false}, {9999, false}, {10000, true}};
    for (const auto& c : cases) {
        const QDateTime date(QDate(c.year, 3, 4), QTime(5, 6, 7));
        EXPECT_EQ(format(date, 3, 0, true).isEmpty(), c.empty) << c.year;
    }
    // Year 100 is padded to four digits.
    EXPECT_EQ(format(QDateTime(QDate(100, 3, 4), QTime(5, 6, 7)), 1, 1, true), QStringLiteral("0100-03-04"));
    // An invalid QDateTime also gives an empty text.
    EXPECT_EQ(format_with_locale(QDateTime(), QStringLiteral("yyyy"), QString()), QString());
}

// Times before the starting point give negative counts; for example, 07:58:20 is 100 seconds
// before 08:00:00, so it gives -100.
TEST(UnixTimestamp, SecondsSinceEightOClockOnNewYear1970) {
    const struct {
        QDateTime date;
        const char* text;
    } cases[] = {
        {kAfternoon, "1638684189"},
        {QDateTime(QDate(2001, 9, 9), QTime(9, 46, 40)), "1000000000"},  // the first of 10 digits
        {QDateTime(QDate(2001, 9, 9), QTime(9, 46, 39)), "999999999"},   // fewer digits before
        {QDateTime(QDate(2038, 1, 19), QTime(11, 14, 7)), "2147483647"},
        {QDateTime(QDate(2038, 1, 19), QTime(11, 14, 8)), "2147483648"},  // past the 32-bit count
        {QDateTime(QDate(1970, 1, 1), QTime(8, 0, 0)), "0"},
        {QDateTime(QDate(1970, 1, 1), QTime(7, 59, 59)), "-1"},
        {QDateTime(QDate(1970, 1, 1), QTime(7, 58, 20)), "-100"},
        {QDateTime(QDate(1900, 1, 1), QTime(0, 0, 0)), "-220901760"},  // -2209017600 cut to 10 bytes
        {QDateTime(QDate(2021, 12, 5), QTime(14, 3, 9, 999)), "1638684189"},  // parts of a second dropped
    };
    for (const auto& c : cases) EXPECT_EQ(format_unix_timestamp(c.date), QString::fromLatin1(c.text)) << c.text;
}

class WithClock : public ::testing::Test {
protected:
    // An empty function brings back the system clock, so later tests are not left on a fixed time.
    void TearDown() override { set_date_time_clock({}); }
};

TEST_F(WithClock, NowComesFromTheClockInWholeSeconds) {
    // The 250 ms are cut off, so current_local_date_time equals kAfternoon exactly; with no date
    // given, format_date_time reads the clock and writes style 0.
    set_date_time_clock([] { return QDateTime(QDate(2021, 12, 5), QTime(14, 3, 9, 250)); });
    EXPECT_EQ(current_local_date_time(), kAfternoon);
    EXPECT_EQ(format_date_time(), QStringLiteral("2021年12月05日 14时03分09秒"));
    EXPECT_EQ(format_date_time(std::nullopt, 3), QStringLiteral("20211205140309"));
    EXPECT_EQ(format_unix_timestamp(), QStringLiteral("1638684189"));
    // Two stamps within one second are equal.
    set_date_time_clock([] { return QDateTime(QDate(2021, 12, 5), QTime(14, 3, 9, 900)); });
    EXPECT_EQ(format_unix_timestamp(), QStringLiteral("1638684189"));
}

TEST_F(WithClock, SystemClockAgainAfterReset) {
    set_date_time_clock({});
    const QDateTime now = current_local_date_time();
    EXPECT_TRUE(now.isValid());
    // Even the system clock's reading is cut to whole seconds.
    EXPECT_EQ(now.time().msec(), 0);
    EXPECT_GE(now.date().year(), 2020);
}

// Only zero parts at the end are dropped and inner zeros stay, so 14:00:09 keeps 0分 while 14:03:00
// stops at the minutes; the month and day have no leading zeros.
TEST(DateTimeToText, TrailingZeroPartsAreDropped) {
    const struct {
        QTime time;
        const char* text;
    } cases[] = {
        {QTime(0, 0, 0), "2021年12月5日"},
        {QTime(23, 59, 59), "2021年12月5日23时59分59秒"},
        {QTime(14, 3, 0), "2021年12月5日14时3分"},
        {QTime(14, 0, 0), "2021年12月5日14时"},
        {QTime(14, 0, 9), "2021年12月5日14时0分9秒"},
        {QTime(0, 0, 5), "2021年12月5日0时0分5秒"},
        {QTime(0, 7, 0), "2021年12月5日0时7分"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(date_time_to_text(QDateTime(QDate(2021, 12, 5), c.time)), QString::fromUtf8(c.text)) << c.text;
    EXPECT_EQ(date_time_to_text(QDateTime(QDate(2021, 1, 4), QTime(0, 0))), QStringLiteral("2021年1月4日"));
}

}  // namespace
}  // namespace korvelin
