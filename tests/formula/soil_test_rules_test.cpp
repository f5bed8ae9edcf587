// The soil test window's text rules: ID-card numbers, name patterns, typed numbers, grades.

#include <gtest/gtest.h>

#include <array>
#include <optional>

#include "formula/soil_test_rules.h"

namespace korvelin {
namespace {

// is_id_card_number accepts exactly 18 characters: 18 digits, or 17 digits with X or x last.
// looks_like_id_card also accepts any run of ASCII digits, such as the 5- and 19-digit cases. A
// letter in any other place, full-width digits or an empty text fail every check.
TEST(SoilTestRules, WhatCountsAsAnIdCardNumber) {
    struct Case {
        const char* text;
        int all_digits;
        bool id_card, looks_like_id;
    };
    const Case cases[] = {
        {"650102198001011234", 1, true, true},   {"65010219800101123X", 0, true, true},
        {"65010219800101123x", 0, true, true},   {"12345", 1, false, true},
        {"6501021980010112345", 1, false, true}, {"65010219800101123Y", 0, false, false},
        {"6501021980010112X4", 0, false, false}, {"", 0, false, false},
        {"张三", 0, false, false},               {"１２３", 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(is_all_digits(c.text), c.all_digits);
        EXPECT_EQ(is_id_card_number(c.text), c.id_card);
        EXPECT_EQ(looks_like_id_card(c.text), c.looks_like_id);
    }
    // Only the check letter changes case; the digits are untouched.
    EXPECT_EQ(id_card_upper("65010219800101123x"), "65010219800101123X");
    EXPECT_EQ(id_card_lower("65010219800101123X"), "65010219800101123x");
}

// Each %, _ and backslash gets a backslash before it, and one % is appended, so 100%_a\b becomes
// 100\%\_a\\b%. A single quote is left as it is.
TEST(SoilTestRules, NamePatternsMeanBeginsWith) {
    EXPECT_EQ(begins_with_pattern("张"), "张%");
    EXPECT_EQ(begins_with_pattern("100%_a\\b"), "100\\%\\_a\\\\b%");
    EXPECT_EQ(begins_with_pattern("O'Brien"), "O'Brien%");
}

// Surrounding spaces are trimmed, and full-width digits and a full-width point are read as ASCII.
// Any leftover text, a comma, inf, nan, a doubled sign or a value beyond double range such as
// 1e400 yields nullopt, while 1e40 still fits.
TEST(SoilTestRules, OnlyCompleteFiniteNumbers) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"400", 400},       {" 12.5 ", 12.5},   {"４００", 400},     {"１２．５", 12.5},  {"+3", 3},
        {"-1", -1},         {"0", 0},           {"1e3", 1000},       {"1e40", 1e40},      {"", std::nullopt},
        {"  ", std::nullopt}, {"400kg", std::nullopt}, {"四百", std::nullopt}, {"1,5", std::nullopt},
        {"inf", std::nullopt}, {"nan", std::nullopt}, {"1e400", std::nullopt}, {"+-1", std::nullopt},
        {".", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(complete_number(c.text), c.value);
    }
}

// Only empty text or plain ASCII digits pass, leading zeros included; any sign, space, point,
// exponent or full-width digit fails.
TEST(SoilTestRules, SoilValuesAreEmptyOrWholeNumbersNotBelowZero) {
    struct Case {
        const char* text;
        bool ok;
    };
    const Case cases[] = {{"", true},     {"0", true},    {"080", true},  {"150", true}, {"-80", false},
                          {"8-0", false}, {"80-", false}, {"-", false},   {"8.5", false}, {" 80", false},
                          {"+80", false}, {"1e2", false}, {"８０", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(is_soil_value(c.text), c.ok);
    }
}

// Each grade covers a range closed at its upper limit. A value equal to a limit takes the lower
// grade, and only a value above it moves up. So 150 gives 较高 but 150.0000002 gives 高, and anything
// at or below 30, negatives included, gives 极低.
TEST(SoilTestRules, GradesAtTheLimits) {
    const std::array<double, 5> limits{30, 60, 90, 120, 150};
    struct Case {
        double v;
        const char* grade;
    };
    const Case cases[] = {{150.0000002, "高"}, {150, "较高"}, {120.1, "较高"}, {90, "较低"},   {90.0000002, "中等"},
                          {60.5, "较低"},      {60, "低"},    {31, "低"},      {30, "极低"}, {-5, "极低"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(grade_word(c.v, limits), c.grade);
    }
}

}  // namespace
}  // namespace korvelin
