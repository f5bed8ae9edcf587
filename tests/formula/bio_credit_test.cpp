/*
 * Checks how the bio product lowers the remaining nitrogen, phosphorus and potassium need before
 * other products are sized. For each nutrient, deduct_bio_product subtracts a power term, the dose
 * raised to that nutrient's bio credit exponent from FormulaReference. It also subtracts a content
 * term, the dose times the content percent. A table of parameterised cases covers the slot being
 * off, empty boxes and the cut at zero. The last test shows that run_formula_engine sizes the
 * remaining products on the credited need.
 */
#include <gtest/gtest.h>

#include "formula/engine/formula_engine.h"
#include "formula_fixtures.h"

namespace korvelin {
namespace {

using namespace testing_fixtures;

// One table row holds the bio slot's off flag, dose and contents, the three exponents, and the
// need before and after the credit.
struct BioCase {
    const char* what;
    int bio_off;
    const char *dose, *content_n, *content_p, *content_k;
    const char *credit_n, *credit_p, *credit_k;
    RemainingNeedValues before, after;
};

class BioCredit : public ::testing::TestWithParam<BioCase> {};

TEST_P(BioCredit, LowersTheRemainingNeed) {
    const BioCase& c = GetParam();
    FormulaSelection s = catalogue();
    // The boxes are, in order: the off flag, name, N, P and K contents, price and dose.
    s.bio = SlotBoxes{c.bio_off, "生物有机肥", c.content_n, c.content_p, c.content_k, "1.2", c.dose};
    FormulaReference ref;
    ref.bio_credit_n = c.credit_n;
    ref.bio_credit_p = c.credit_p;
    ref.bio_credit_k = c.credit_k;
    RemainingNeedValues r = c.before;
    deduct_bio_product(s, ref, r);
    EXPECT_EQ(r.remaining_nitrogen, c.after.remaining_nitrogen) << c.what;
    EXPECT_EQ(r.remaining_phosphorus, c.after.remaining_phosphorus) << c.what;
    EXPECT_EQ(r.remaining_potassium, c.after.remaining_potassium) << c.what;
}

// Expected values are rounded to float after each subtraction so that EXPECT_EQ can compare
// exactly. In the second case, phosphorus loses 10^0.5 and then 10 × 2 %, and potassium loses 10^0
// and then 10 × 4 %.
INSTANTIATE_TEST_SUITE_P(
    Cases, BioCredit,
    ::testing::Values(
        BioCase{"slot off: nothing changes", 1, "10", "5", "1", "1", "1", "1", "1",
                {20, 6, 8}, {20, 6, 8}},
        // dose 10, exponent 1: minus 10; content 5 %: minus 0.5 more.
        BioCase{"power term then content term", 0, "10", "5", "2", "4", "1", "0.5", "0",
                {20, 6, 8}, {9.5f, static_cast<float>(static_cast<float>(6 - 3.1622776601683795) - 0.2),
                             static_cast<float>(static_cast<float>(8 - 1.0) - 0.4)}},
        // An empty content box skips the content term for all three nutrients.
        BioCase{"K content empty", 0, "10", "5", "2", "", "1", "1", "1",
                {20, 16, 18}, {10, 6, 8}},
        // An empty exponent reads as 0: d^0 = 1 kg.
        BioCase{"empty exponents", 0, "40", "", "", "", "", "", "", {5, 5, 5}, {4, 4, 4}},
        // Below -1e-7 the need becomes 0; a sliver above -1e-7 stays.
        BioCase{"over-credit is cut at 0", 0, "10", "", "", "", "1", "0", "1",
                {3, 0.99999994f, 1}, {0, static_cast<float>(0.99999994f - 1.0), 0}}));


TEST(BioCredit, SeededProductOnTypicalCottonNeed) {
    // 40 kg of 2-1-1 with the seeded exponents 0.15, 0.1, 0.12: 40^0.15 = 1.73904 and so on.
    FormulaSelection s = catalogue();
    s.bio.off = 0;
    RemainingNeedValues r{21.4f, 5.7f, 6.8f};
    // The first three reference texts are the N, P and K exponents. The content terms are 40 × 2 %
    // = 0.8 and 40 × 1 % = 0.4.
    deduct_bio_product(s, {"0.15", "0.1", "0.12", "", "", "", ""}, r);
    EXPECT_NEAR(r.remaining_nitrogen, 21.4 - 1.73904 - 0.8, 1e-4);
    EXPECT_NEAR(r.remaining_phosphorus, 5.7 - 1.44613 - 0.4, 1e-4);
    EXPECT_NEAR(r.remaining_potassium, 6.8 - 1.55685 - 0.4, 1e-4);
}

TEST(BioCredit, CaseStartsFromTheCreditedNeed) {
    FormulaSelection s = selection_for(kPatternN | kPatternP | kPatternK);
    s.bio.off = 0;
    s.bio.dose = "10";
    s.bio.content_n = "5";
    FormulaReference ref{"1", "0", "0", "", "", "", ""};
    const FormulaOutcome out = run_formula_engine(s, {20, 6, 8}, ref);
    ASSERT_EQ(out.accepted, 1);
    EXPECT_EQ(out.remaining.remaining_nitrogen, 9.5f);
    EXPECT_EQ(out.amounts.nitrogen_amount, static_cast<float>(9.5 / 0.01 / 46));
    // Phosphorus: 6 - 10^0 - 10 × 1 % = 4.9.
    EXPECT_EQ(out.amounts.phosphorus_amount, static_cast<float>(static_cast<double>(4.9f) / 0.01 / 12));
}

}  // namespace
}  // namespace korvelin
