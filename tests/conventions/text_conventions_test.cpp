/*
 * Checks the text and number conventions. text_to_number reads the leading number of a text,
 * full-width digits and signs included. number_to_text and single_to_text write at most 13 and 6
 * significant digits, switching to exponent form when rounding adds a digit. The remaining tests
 * cover the float range check, rounding halves away from zero, GBK byte counting and comparison,
 * and the removal and trimming of half-width and full-width blanks.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "conventions/text_conventions.h"

using namespace korvelin;

// Reading stops at the first character that cannot continue a number, so "1e" reads 1 and "1.2.3"
// reads 1.2; an overflowing 1e999 reads 0, and full-width digits, point and minus read like ASCII
// ones.
TEST(TextToNumber, ReadsTheLeadingNumber) {
    const struct { const char* text; double expected; } cases[] = {
        {"", 0}, {"abc", 0}, {"12.5", 12.5}, {"12.5kg", 12.5}, {"  7", 7}, {"-3.25", -3.25},
        {"+4", 4}, {".5", 0.5}, {"1e3", 1000}, {"1e", 1}, {"2e+", 2}, {"１２３", 123},
        {"１２．５公斤", 12.5}, {"－８", -8}, {"\xE3\x80\x80" "9", 9}, {"1.2.3", 1.2},
        {"-", 0}, {".", 0}, {"1e999", 0}, {"0012", 12},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(text_to_number(c.text), c.expected) << c.text;
    EXPECT_EQ(text_to_int("12.9"), 12);
    EXPECT_EQ(text_to_int("-12.9"), -12);
    // text_to_int cuts toward zero and clamps at the int maximum, so 12.9 gives 12 and -12.9 gives
    // -12.
    EXPECT_EQ(text_to_int("99999999999"), 2147483647);
}

// Short decimals are read without from_chars; the value must be the very same double, sign of
// zero included, at the edges of that shortcut and across a sweep of prices and amounts.
TEST(TextToNumber, ShortDecimalsGiveTheSameDoubleAsTheCLibraryReading) {
    // from_chars does not accept a leading '+', so the reference skips it before reading.
    const auto reference = [](const std::string& ascii) {
        double value = 0;
        const char* first = ascii.data();
        if (*first == '+') ++first;
        std::from_chars(first, ascii.data() + ascii.size(), value);
        return value;
    };
    std::vector<std::string> texts{"0.1", "0.2", "0.3", "2.675", "3.2", "256", "-0", "-0.0", "+0.5", "5.",
                                   "123456789012345", "1234567890123456", "9007199254740993", "0.000000000000001",
                                   "99999999999999.9", "0.123456789012345", "-7.000", "00000000000000012"};
    // Every 7th cent amount from 0.00 to 1999.99, written with two decimals; for example, cents
    // 1234 gives 12 + "." + "3" + "4", which is 12.34.
    for (int cents = 0; cents < 200000; cents += 7) texts.push_back(std::to_string(cents / 100) + "." +
                                                                      std::to_string(cents % 100 / 10) +
                                                                      std::to_string(cents % 10));
    // Fractions of up to nine digits; for example, i = 1 gives 0.7919.
    for (int i = 1; i < 40000; i += 13) texts.push_back("0." + std::to_string(i * 7919));
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const double expected = reference(text);
        const double read = text_to_number(text);
        // Comparing the bytes rather than the values also catches a +0 read where -0 is expected,
        // which == would treat as equal.
        EXPECT_EQ(std::memcmp(&read, &expected, sizeof read), 0) << read << " != " << expected;
    }
}

TEST(NumberToText, ThirteenSignificantDigitsWithoutTrailingZeros) {
    const struct { double value; const char* expected; } cases[] = {
        {12.50, "12.5"}, {40.0, "40"}, {30.90, "30.9"}, {0, "0"}, {-0.0, "0"}, {-2.5, "-2.5"},
        {1.0 / 3.0, "0.3333333333333"}, {2.675, "2.675"}, {123456789012.5, "123456789012.5"},
        {0.1 + 0.2, "0.3"}, {NAN, "0"},
    };
    // Negative zero and NaN both write as 0, and trailing zeros after the point are removed.
    for (const auto& c : cases) EXPECT_EQ(number_to_text(c.value), c.expected) << c.value;
}

TEST(SingleToText, SixSignificantDigits) {
    EXPECT_EQ(single_to_text(12.5f), "12.5");
    EXPECT_EQ(single_to_text(0.1f), "0.1");
    EXPECT_EQ(single_to_text(21.43333f), "21.4333");
    // A value needing more than six significant digits switches to exponent form.
    EXPECT_EQ(single_to_text(1234567.0f), "1.23457e+06");
    EXPECT_EQ(single_to_text(0.0f), "0");
}

TEST(SinglePrecision, FiguresFitUpToTheLargestFiniteSingle) {
    // Any value whose size is no more than the largest finite float fits; larger values, infinity
    // and NaN do not.
    const double largest = std::numeric_limits<float>::max();
    const struct { const char* what; double value; bool fits; } cases[] = {
        {"zero", 0, true},           {"largest", largest, true},   {"largest below zero", -largest, true},
        {"1e39", 1e39, false},       {"-1e39", -1e39, false},      {"infinite", INFINITY, false},
        {"not a number", NAN, false}, {"a price", 3.5, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(fits_single_precision(c.value), c.fits);
    }
}

// Rounding to the digit limit can carry into a new digit; the text must still keep the limit.
TEST(NumberTexts, TopOfTheRangeKeepsTheDigitLimit) {
    // 999999.7 rounds to 1000000, which has seven digits, so it is written as 1e+06; 99999.97
    // rounds to 100000, which still has six digits, so it stays plain.
    const struct { float value; const char* expected; } singles[] = {
        {999999.7f, "1e+06"}, {-999999.7f, "-1e+06"}, {999999.4f, "999999"}, {99999.97f, "100000"},
        {0.9999997f, "1"}, {9999999.0f, "1e+07"},
    };
    for (const auto& c : singles) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(single_to_text(c.value), c.expected);
    }
    // The same limit applies at 13 digits: 9999999999999.7 would round to 14 digits and becomes
    // 1e+13.
    const struct { double value; const char* expected; } doubles[] = {
        {9999999999999.7, "1e+13"}, {-9999999999999.7, "-1e+13"}, {9999999999999.4, "9999999999999"},
        {999999999999.97, "1000000000000"}, {0.99999999999999, "1"},
    };
    for (const auto& c : doubles) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(number_to_text(c.value), c.expected);
    }
}

TEST(RoundHalfAway, RoundsHalvesAwayFromZero) {
    const struct { double value; int decimals; double expected; } cases[] = {
        {2.25, 1, 2.3}, {-2.25, 1, -2.3}, {2.5, 0, 3}, {-2.5, 0, -3}, {2.4999, 0, 2},
        {0, 2, 0}, {1.005, 2, 1.01}, {3.0, 1, 3.0}, {21.35, 1, 21.4},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(round_half_away(c.value, c.decimals), c.expected) << c.value;
}

TEST(Gbk, CountsAndComparesGbkBytes) {
    // CJK characters and full-width symbols count as two bytes and ASCII as one: 3×2 + 3 + 1 + 4 +
    // 2 + 2 + 3 = 21.
    EXPECT_EQ(gbk_length("复合肥ABC 50kg，￥158"), 21u);
    EXPECT_EQ(gbk_to_utf8(utf8_to_gbk("管理员")), "管理员");
    EXPECT_EQ(gbk_length("😀a"), 2u);  // unmappable character counts as one '?'
    // Bytes compare left to right as text rather than as numbers, so "10" sorts before "9" and a
    // prefix sorts first.
    EXPECT_LT(compare_gbk("10", "9"), 0);
    EXPECT_LT(compare_gbk("100", "20"), 0);
    EXPECT_LT(compare_gbk("ab", "abc"), 0);
    EXPECT_EQ(compare_gbk("", ""), 0);
    EXPECT_GT(compare_gbk("啊", "z"), 0);  // high bytes are unsigned
}

TEST(Blanks, RemovesAndTrimsHalfAndFullWidthBlanks) {
    EXPECT_EQ(remove_blanks(" 管 理\xE3\x80\x80员 "), "管理员");
    EXPECT_EQ(trim_blanks("\xE3\x80\x80 a b \xE3\x80\x80"), "a b");
    EXPECT_EQ(trim_blanks("   "), "");
}
