// The sale number of a direct sale: two-digit month and day, then the hour without a leading zero.

#include <gtest/gtest.h>

#include <QDateTime>

#include "app/sale_number.h"
#include "conventions/date_texts.h"

namespace korvelin::testing {
namespace {

struct SaleNumberCase {
    int month, day, hour, minute;
    const char* expected;
};

class SaleNumberTest : public ::testing::TestWithParam<SaleNumberCase> {};

TEST_P(SaleNumberTest, MonthDayAndHourOfTheMoment) {
    const SaleNumberCase& c = GetParam();
    const QDateTime moment(QDate(2024, c.month, c.day), QTime(c.hour, c.minute));
    EXPECT_EQ(sale_number_at(moment).toStdString(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Moments, SaleNumberTest,
                         ::testing::Values(SaleNumberCase{3, 5, 9, 40, "03059"},
                                           SaleNumberCase{3, 5, 0, 0, "03050"},
                                           SaleNumberCase{12, 11, 23, 5, "121123"},
                                           SaleNumberCase{1, 31, 10, 59, "013110"},
                                           SaleNumberCase{10, 1, 9, 0, "10019"}));

TEST(MakeSaleNumber, ReadsTheProgramClock) {
    set_date_time_clock([] { return QDateTime(QDate(2025, 3, 5), QTime(9, 40, 12)); });
    const QString number = make_sale_number();
    set_date_time_clock({});
    EXPECT_EQ(number, QStringLiteral("03059"));
}

TEST(MakeSaleNumber, ReadsTheClockOnceSoAllPartsBelongToOneMoment) {
    // A clock that moves on by one hour at every reading: reading it per part would mix the
    // hour of 31 December 23:xx with the day of 1 January.
    QDateTime now(QDate(2024, 12, 31), QTime(23, 59, 59));
    set_date_time_clock([&now] {
        const QDateTime reading = now;
        now = now.addSecs(3600);
        return reading;
    });
    const QString number = make_sale_number();
    set_date_time_clock({});
    EXPECT_EQ(number, QStringLiteral("123123"));
}

}  // namespace
}  // namespace korvelin::testing
