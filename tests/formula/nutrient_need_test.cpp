/*
 * These tests cover the nutrient need calculation. Text inputs are yield, soil tests, crop
 * coefficients, a soil supply table and an irrigation addition. compute_nutrient_need turns them
 * into per-nutrient needs, display texts and a ratio text. Each raw need is rounded to one
 * decimal, half away from zero, before the irrigation addition is added; the sum is then
 * multiplied by the coefficient factor. Undefined or negative results become 0. The raw
 * per-nutrient functions, the ratio text and the factor parser are also checked on their own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "formula/engine/nutrient_need.h"

namespace korvelin {
namespace {

// The seed tables: 数据 row 2 and the three irrigation rows.
NutrientNeedInputs seeded(const std::string& yield, CropCoefficients crop,
                          IrrigationAddition irrigation) {
    // These are average soil values shared by the typical-crop cases; individual tests overwrite
    // the soil boxes they need.
    NutrientNeedInputs in;
    in.target_yield = yield;
    in.soil_nitrogen = "80";
    in.soil_phosphorus = "15";
    in.soil_potassium = "150";
    in.crop = std::move(crop);
    in.soil_supply = {"126", "20", "14570", "-20", "109", "20"};
    in.irrigation = std::move(irrigation);
    return in;
}

// The drip additions are negative, so they lower each need after the raw need has been rounded.
const IrrigationAddition kDrip{"-2", "-0.5", "-1"};

struct TypicalNeed {
    const char* crop;
    CropCoefficients coefficients;
    const char* yield;
    const char *n, *p, *k;
};

class TypicalNeeds : public ::testing::TestWithParam<TypicalNeed> {};

TEST_P(TypicalNeeds, SeedCropsOnAverageSoilWithDripIrrigation) {
    const TypicalNeed& c = GetParam();
    const NutrientNeedResult r = compute_nutrient_need(seeded(c.yield, c.coefficients, kDrip));
    EXPECT_EQ(r.nitrogen_text, c.n);
    EXPECT_EQ(r.phosphorus_text, c.p);
    EXPECT_EQ(r.potassium_text, c.k);
}

// The expected texts are the shown one-decimal needs for each crop, with soil fixed at seeded
// values and drip irrigation.
INSTANTIATE_TEST_SUITE_P(
    Crops, TypicalNeeds,
    ::testing::Values(
        TypicalNeed{"cotton", {"4.5", "0", "1.8", "0", "4.0", "0"}, "400", "21.4", "5.7", "6.8"},
        TypicalNeed{"wheat", {"3.0", "0", "1.25", "0", "2.5", "0"}, "450", "12.4", "3.9", "1.5"},
        TypicalNeed{"maize", {"2.57", "0", "0.86", "0", "2.14", "0"}, "700", "21.4", "4.3",
                    "5.6"}));

// Crop exponents that are not 0, worked out step by step apart from this code: each exponent
// and coefficient rounded to single precision when formed, the rest in double, left to right.
TEST(NutrientNeed, RawNeedsWithCropExponentsToTheLastBit) {
    // Exact float equality is intended here, so any change in the precision or order of the
    // operations shows up in these three values.
    NutrientNeedInputs in = seeded("620", {"2.25", "12", "0.86", "3", "2.7", "5"}, kDrip);
    in.soil_nitrogen = "40";
    in.soil_phosphorus = "32";
    in.soil_potassium = "187";
    EXPECT_EQ(compute_nitrogen_need(in), 5.66782188f);
    EXPECT_EQ(compute_phosphorus_need(in), 1.05860543f);
    EXPECT_EQ(compute_potassium_need(in), 1.55334735f);
}

// With no soil supply (coefficient and exponent 0, soil 0) the raw nitrogen need is
// Y × N1 × 0.01 ÷ 0.5, which makes the rounding step easy to aim at.
NutrientNeedInputs bare_nitrogen(const std::string& yield, const std::string& n1) {
    // The phosphorus and potassium coefficients are left empty, so only the nitrogen path is
    // exercised.
    NutrientNeedInputs in;
    in.target_yield = yield;
    in.crop = {n1, "0", "", "", "", ""};
    in.soil_supply = {"0", "0", "0", "0", "0", "0"};
    return in;
}

TEST(NutrientNeed, RawNeedIsRoundedToOneDecimalHalfAwayBeforeTheAddition) {
    struct Case {
        const char* yield;
        const char* addition;
        const char* factor;
        float expected;
    } cases[] = {
        {"617", "0", "1", 12.3f},       // 12.34 -> 12.3
        {"617.5", "0", "1", 12.4f},     // 12.35 -> 12.4
        {"617", "0.25", "1", 12.55f},   // the addition is not rounded again
        {"617", "0", "1.1", static_cast<float>(static_cast<double>(12.3f) * 1.1)},
        {"617", "-2", "0.99", static_cast<float>(static_cast<double>(10.3f) * 0.99)},
    };
    // Trace for the first case: 617 × 1 × 0.01 ÷ 0.5 = 12.34, which rounds to 12.3. The addition
    // is added to that, and the sum is multiplied by the factor in double before narrowing to
    // float. For the last case, (12.3 - 2) × 0.99.
    for (const Case& c : cases) {
        NutrientNeedInputs in = bare_nitrogen(c.yield, "1");
        in.irrigation.N = c.addition;
        // The factor is given as text, in the form make_coefficient_factor produces (for example
        // "1.1" for setting 1).
        in.nitrogen_factor = c.factor;
        EXPECT_EQ(compute_nutrient_need(in).nitrogen_need, c.expected) << c.yield << " " << c.addition;
    }
}

// An empty N1 reads as 0, so the raw need is 0 and only the addition is left. An empty addition,
// meaning no irrigation row, also reads as 0.
TEST(NutrientNeed, EmptyCropCoefficientsLeaveOnlyTheIrrigationAddition) {
    NutrientNeedInputs in = bare_nitrogen("500", "");
    EXPECT_EQ(compute_nitrogen_need(in), 0.0f);
    in.irrigation.N = "2";
    EXPECT_EQ(compute_nutrient_need(in).nitrogen_need, 2.0f);
    in.irrigation.N = "";  // no irrigation row for the key
    EXPECT_EQ(compute_nutrient_need(in).nitrogen_need, 0.0f);
}

TEST(NutrientNeed, UndefinedNeedsBecomeZero) {
    // An empty soil box with the negative soil exponent: 0 × 0^-0.2 is undefined.
    NutrientNeedInputs in = seeded("400", {"4.5", "0", "1.8", "0", "4.0", "0"}, kDrip);
    in.soil_nitrogen = "";
    in.soil_potassium = "";
    // The raw function returns NaN; only compute_nutrient_need turns it into 0.
    EXPECT_TRUE(std::isnan(compute_nitrogen_need(in)));
    const NutrientNeedResult r = compute_nutrient_need(in);
    EXPECT_EQ(r.nitrogen_need, 0.0f);
    EXPECT_EQ(r.potassium_need, 0.0f);
    EXPECT_EQ(r.nitrogen_text, "0");
    // With nitrogen and potassium at 0, the ratio shows the phosphorus need on its own rather than
    // dividing by it.
    EXPECT_EQ(r.ratio_text, "0:" + r.phosphorus_text + ":0");

    // A target yield of 0 with a negative crop exponent is undefined as well.
    NutrientNeedInputs zero_yield = bare_nitrogen("0", "3");
    // An exponent of "30" with yield 0 raises 0 to a negative power, which is infinite; multiplied
    // by the yield of 0, the result is undefined.
    zero_yield.crop.N2 = "30";
    EXPECT_EQ(compute_nutrient_need(zero_yield).nitrogen_need, 0.0f);
}

TEST(NutrientNeed, StoredExponentIsNegatedByTextSoAMinusSignReadsAsZero) {
    NutrientNeedInputs positive = bare_nitrogen("400", "4.5");
    // The stored "10" becomes the exponent -0.1 in float, while the rest of the calculation is
    // done in double.
    positive.crop.N2 = "10";  // exponent -0.1: 400 × 4.5 × 400^-0.1 × 0.01 ÷ 0.5
    const float expected =
        static_cast<float>(400.0 * 4.5 * std::pow(400.0, static_cast<double>(-0.1f)) * 0.01 / 0.5);
    EXPECT_EQ(compute_nitrogen_need(positive), expected);

    NutrientNeedInputs minus = bare_nitrogen("400", "4.5");
    minus.crop.N2 = "-10";  // "--10" reads as 0: uptake proportional to yield
    // With the exponent at 0: 400 × 4.5 × 0.01 ÷ 0.5 = 36.
    EXPECT_EQ(compute_nitrogen_need(minus), 36.0f);
}

TEST(NutrientNeed, NegativeNeedIsShownAndPassedOnAsZero) {
    NutrientNeedInputs in = bare_nitrogen("100", "1");  // raw 2
    in.irrigation.N = "-5";
    // The raw need 2 plus the addition -5 gives -3, which is passed on as 0 and shown as "0".
    const NutrientNeedResult r = compute_nutrient_need(in);
    EXPECT_EQ(r.nitrogen_need, 0.0f);
    EXPECT_EQ(r.nitrogen_text, "0");
}

// If only one need is positive, it is shown as it is ("10:0:0"). Otherwise the other needs are
// divided by the first positive need and rounded to two decimals, half away from zero, with
// trailing zeros dropped. A negative or NaN nitrogen need counts as 0.
TEST(NutrientRatio, TextFollowsWhichNeedsAreZero) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float n, p, k;
        const char* text;
    } cases[] = {
        {10, 0, 5, "1:0:0.5"},      {10, 4, 5, "1:0.4:0.5"},  {0, 4, 6, "0:1:1.5"},
        {10, 0, 0, "10:0:0"},       {10, 4, 0, "1:0.4:0"},    {0, 0, 6.8f, "0:0:6.8"},
        {0, 4, 0, "0:4:0"},         {0, 0, 0, "0:0:0"},       {-3, 4, 6, "0:1:1.5"},
        {nan, 4, 6, "0:1:1.5"},     {10, 3, 1e-8f, "1:0.3:0"}, {3, 1, 1, "1:0.33:0.33"},
        {8, 1, 5, "1:0.13:0.63"},   // 0.125 -> 0.13, 0.625 -> 0.63: half away from zero
    };
    for (const Case& c : cases) {
        // The needs are copied because nutrient_ratio_text may change n. Afterwards n must be a
        // number and not negative.
        float n = c.n, p = c.p, k = c.k;
        EXPECT_EQ(nutrient_ratio_text(n, p, k), c.text) << c.n << ":" << c.p << ":" << c.k;
        EXPECT_FALSE(std::isnan(n));
        EXPECT_GE(n, 0.0f);
    }
}

// A positive setting s gives 1 + s/10 (3 gives 1.3), and a negative one gives 1 + s/100 (-5 gives
// 0.95). An empty or non-numeric setting gives 1.
TEST(CoefficientFactor, PositiveSettingsCountInTenthsNegativeInHundredths) {
    const std::pair<const char*, const char*> cases[] = {
        {"0", "1"},   {"", "1"},      {"1", "1.1"},   {"-1", "0.99"}, {"3", "1.3"},
        {"-5", "0.95"}, {"99", "10.9"}, {"-99", "0.01"}, {"abc", "1"},
    };
    for (const auto& [setting, factor] : cases) {
        EXPECT_EQ(make_coefficient_factor(setting), factor) << setting;
    }
}

}  // namespace
}  // namespace korvelin
