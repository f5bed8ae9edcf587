// The program's number texts read and write the same under a comma-decimal system locale: a shop
// whose desktop is set to one must still see 12.5 as twelve and a half, and write it with a point.

#include <gtest/gtest.h>

#include <cmath>

#include "conventions/text_conventions.h"
#include "support/comma_decimal_locale.h"

namespace korvelin::testing {
namespace {

TEST(NumberTextsUnderCommaLocale, ReadAndWriteWithAPoint) {
    CommaDecimalLocale comma;
    ASSERT_TRUE(comma.ok()) << comma.why_not();

    const struct { const char* text; double expected; } reads[] = {
        {"12.5", 12.5}, {"-3.25", -3.25}, {".5", 0.5}, {"0.5e1", 5}, {"１２．５公斤", 12.5},
        {"12,5", 12}, {"1.2.3", 1.2},
    };
    for (const auto& c : reads) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(text_to_number(c.text), c.expected);
    }
    EXPECT_EQ(text_to_int("12.9"), 12);

    const struct { double value; const char* expected; } writes[] = {
        {12.5, "12.5"}, {-2.5, "-2.5"}, {1.0 / 3.0, "0.3333333333333"}, {0.1 + 0.2, "0.3"},
        {123456789012.5, "123456789012.5"}, {1e20, "1e+20"}, {1.5e-25, "1.5e-25"},
    };
    for (const auto& c : writes) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(number_to_text(c.value), c.expected);
    }
    EXPECT_EQ(single_to_text(21.43333f), "21.4333");
    EXPECT_EQ(single_to_text(1234567.0f), "1.23457e+06");
    EXPECT_EQ(number_to_text(text_to_number("0.1")), "0.1");
}

}  // namespace
}  // namespace korvelin::testing
