/*
 * Checks that format_code_is_date calls a format code a date only when its date or time letters
 * stand outside quoted text, bracketed parts and backslash escapes, so General and numeric codes
 * are never dates.
 */
#include <gtest/gtest.h>

#include "platform/spreadsheet/number_formats.h"

namespace korvelin {
namespace {

TEST(NumberFormats, DateCodesAreKnownByTheirLettersOutsideQuotesAndBrackets) {
    const struct {
        const char* code;
        bool date;
    } cases[] = {
        {"yyyy-mm-dd", true},     {"mm", true},          {"h:mm:ss", true},
        {"yyyy\"年\"m\"月\"d\"日\"", true}, {"General", false},
        {"0.00", false},          {"#,##0\" m\"", false}, {"[Red]0.0", false},
        {"0\\m", false},          {"_-* #,##0_-", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(format_code_is_date(QString::fromUtf8(c.code)), c.date);
    }
}

}  // namespace
}  // namespace korvelin
