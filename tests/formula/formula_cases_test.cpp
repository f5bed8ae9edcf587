/*
 * Checks the formula cases by behaviour rather than by exact bits. Worked examples are compared at
 * six significant digits through single_to_text, invariants are run over every entry of
 * formula_case_table, and CaseWork's top_up and clamp are checked at the 1e-7 threshold. The table
 * tests tie each entry's name, uniqueness and accepted slot combination to dispatch_formula_cases,
 * which must refuse the remaining patterns of the 64. Most tests go through compute, so the
 * catalogue's contents apply unless a test edits the selection.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "conventions/text_conventions.h"
#include "formula/engine/formula_engine.h"
#include "formula_fixtures.h"

namespace korvelin {
namespace {

using namespace testing_fixtures;

constexpr int ca = kPatternCa, cb = kPatternCb, bi = kPatternBi, n = kPatternN, p = kPatternP,
              k = kPatternK;

// The reference defaults to empty, so a case that depends on shares gets them only when kShares is
// passed; the "with empty shares" example shows the difference.
FormulaOutcome compute(int pattern, NeedValues need, FormulaReference ref = {}) {
    return run_formula_engine(selection_for(pattern), need, ref);
}

// Only the four split strings are set; the first three stay empty.
const FormulaReference kShares{"", "", "", "40", "60", "40", "60"};

// Amounts as the bill shows them: six significant digits.
struct Expected {
    // Each string is what single_to_text gives, so very small rests appear in full, e.g.
    // "0.0000000953674" rather than "0".
    const char *ca, *cb, *bi, *n, *p, *k;
};

struct WorkedExample {
    const char* what;
    int pattern;
    NeedValues need;
    FormulaReference ref;
    Expected amounts;
};

class WorkedExamples : public ::testing::TestWithParam<WorkedExample> {};

// A refused example stops here and prints the engine's notice. The fields are then compared as
// text, so a difference below the sixth significant digit passes here and is left to the exact-bit
// test.
TEST_P(WorkedExamples, AmountsToSixDigits) {
    const WorkedExample& c = GetParam();
    const FormulaOutcome out = compute(c.pattern, c.need, c.ref);
    ASSERT_EQ(out.accepted, 1) << out.notice_text;
    const FormulaAmounts& a = out.amounts;
    EXPECT_EQ(single_to_text(a.compound_a_amount), c.amounts.ca) << c.what;
    EXPECT_EQ(single_to_text(a.compound_b_amount), c.amounts.cb) << c.what;
    EXPECT_EQ(single_to_text(a.binary_amount), c.amounts.bi) << c.what;
    EXPECT_EQ(single_to_text(a.nitrogen_amount), c.amounts.n) << c.what;
    EXPECT_EQ(single_to_text(a.phosphorus_amount), c.amounts.p) << c.what;
    EXPECT_EQ(single_to_text(a.potassium_amount), c.amounts.k) << c.what;
}

// The figures fit contents of 0.46 N, 0.12 P and 0.5 K for the straight products and 0.15 each for
// compound_a. In "c, n, k" at {10, 5, 8}, compound_a follows phosphorus: 5 / 0.15 = 33.3333.
// Nitrogen tops up (10 - 5) / 0.46 = 10.8696, and potassium (8 - 5) / 0.5 = 6. At N 3 the compound
// already oversupplies nitrogen, and the nitrogen product stays 0.
INSTANTIATE_TEST_SUITE_P(
    NitrogenAndPotassiumOn, WorkedExamples,
    ::testing::Values(
        WorkedExample{"n, p, k", n | p | k, {10, 6, 8}, {}, {"0", "0", "0", "21.7391", "50", "16"}},
        WorkedExample{"c, n, k", ca | n | k, {10, 5, 8}, {}, {"33.3333", "0", "0", "10.8696", "0", "6"}},
        WorkedExample{"c, n, k: compound oversupplies N", ca | n | k, {3, 5, 8}, {},
                      {"33.3333", "0", "0", "0", "0", "6"}},
        WorkedExample{"c, bi, n, k", ca | bi | n | k, {10, 5, 8}, kShares,
                      {"20", "0", "4.34783", "13.5161", "0", "10"}},
        WorkedExample{"c, bi, n, p, k: p gets nothing", ca | bi | n | p | k, {10, 5, 8}, kShares,
                      {"20", "0", "4.34783", "13.5161", "0", "10"}},
        WorkedExample{"c, bi, n, k with empty shares", ca | bi | n | k, {10, 5, 8}, {},
                      {"0", "0", "0", "21.7391", "0", "16"}},
        WorkedExample{"ca, cb, n, k: halves", ca | cb | n | k, {10, 5, 8}, {},
                      {"16.6667", "25", "0", "5.43478", "0", "6"}},
        WorkedExample{"ca, cb, n, p, k: as without p", ca | cb | n | p | k, {10, 5, 8}, {},
                      {"16.6667", "25", "0", "5.43478", "0", "6"}},
        WorkedExample{"c, n, p, k: K runs out first", ca | n | p | k, {10, 5, 2}, {},
                      {"13.3333", "0", "0", "17.3913", "25", "0.0000000953674"}},
        WorkedExample{"c, n, p, k: N runs out first", ca | n | p | k, {3, 5, 8}, {},
                      {"20", "0", "0", "0", "16.6667", "10"}}));

// A compound alone is sized on its largest need over content. At {2, 6, 3}, phosphorus asks 6 /
// 0.15 = 40, above nitrogen's 13.3333 and potassium's 20. cb at {10, 6, 8} gives 80 = 8 / 0.1.
INSTANTIATE_TEST_SUITE_P(
    OneCompound, WorkedExamples,
    ::testing::Values(
        WorkedExample{"ca alone follows N", ca, {10, 6, 8}, {}, {"66.6667", "0", "0", "0", "0", "0"}},
        WorkedExample{"ca alone follows P", ca, {2, 6, 3}, {}, {"40", "0", "0", "0", "0", "0"}},
        WorkedExample{"ca alone follows K", ca, {2, 3, 9}, {}, {"60", "0", "0", "0", "0", "0"}},
        WorkedExample{"ca, bi", ca | bi, {10, 6, 8}, {}, {"53.3333", "0", "11.1111", "0", "0", "0"}},
        WorkedExample{"ca, bi, k", ca | bi | k, {10, 6, 8}, {}, {"20", "0", "38.8889", "0", "0", "10"}},
        WorkedExample{"ca, bi, k: k clamped", ca | bi | k, {10, 6, 2}, {},
                      {"20", "0", "38.8889", "0", "0", "0"}},
        WorkedExample{"cb alone follows K", cb, {10, 6, 8}, {}, {"0", "80", "0", "0", "0", "0"}},
        // The compound takes the potassium although the potassium product is on.
        WorkedExample{"ca, p, k", ca | p | k, {10, 6, 8}, {}, {"66.6667", "0", "0", "0", "25", "0"}}));

// In "ca, cb" at {10, 6, 8}, each compound takes half the phosphorus: 3 / 0.15 = 20 and 3 / 0.1 =
// 30. Together they give 6 of the 8 potassium, and the 2 left top compound_a up by 2 / 0.15 =
// 13.3333 to 33.3333. At potassium 5 nothing is left, and compound_a stays at 20.
INSTANTIATE_TEST_SUITE_P(
    BinaryOrBothCompounds, WorkedExamples,
    ::testing::Values(
        WorkedExample{"ca, cb", ca | cb, {10, 6, 8}, {}, {"33.3333", "30", "0", "0", "0", "0"}},
        WorkedExample{"ca, cb without potassium left", ca | cb, {10, 6, 5}, {},
                      {"20", "30", "0", "0", "0", "0"}},
        WorkedExample{"ca, cb, bi", ca | cb | bi, {10, 6, 8}, {},
                      {"40", "20", "4.34783", "0", "0", "0"}},
        WorkedExample{"ca, cb, bi, n", ca | cb | bi | n, {10, 6, 8}, {},
                      {"45", "12.5", "13.8889", "5.43478", "0", "0"}},
        WorkedExample{"bi, p, k", bi | p | k, {10, 6, 8}, {}, {"0", "0", "55.5556", "0", "25", "16"}},
        WorkedExample{"bi, k", bi | k, {10, 6, 8}, {}, {"0", "0", "55.5556", "0", "0", "16"}}));

// 33.333332f is 5 / 0.15 rounded to single, so the field holds the single result and not a widened
// double.
TEST(FormulaCases, StoredValuesAreSinglePrecision) {
    const FormulaOutcome out = compute(ca | n | k, {10, 5, 8});
    EXPECT_EQ(out.amounts.compound_a_amount, 33.333332f);
    // c, n, p, k: the compound covers all phosphorus but a rounding remainder of about 1.6e-6.
    const float rest = compute(ca | n | p | k, {10, 5, 8}).amounts.phosphorus_amount;
    EXPECT_GT(rest, 1e-6f);
    EXPECT_LT(rest, 2e-6f);
}

// insert returning false marks a duplicate pattern. Each entry's name must be built from its own
// pattern, and check_slot_combination must accept its selection.
TEST(FormulaCaseTable, EveryValidPatternHasExactlyOneCaseNamedAfterIt) {
    std::set<int> patterns;
    for (const FormulaCaseEntry& e : formula_case_table()) {
        EXPECT_TRUE(patterns.insert(e.pattern).second) << e.name;
        EXPECT_EQ(std::string(e.name), "apply_case_" + pattern_name(e.pattern));
        EXPECT_EQ(check_slot_combination(selection_for(e.pattern)), 1) << e.name;
    }
    EXPECT_EQ(patterns.size(), 53u);
    // All 64 six-bit patterns are walked. Those without an entry must be refused by
    // dispatch_formula_cases, which also resets the amounts it was handed (nitrogen from 1 to 0).
    for (int pattern = 0; pattern < 64; ++pattern) {
        if (patterns.contains(pattern)) continue;
        RemainingNeedValues r{10, 6, 8};
        FormulaAmounts a{1, 1, 1, 1, 1, 1};
        EXPECT_FALSE(dispatch_formula_cases(selection_for(pattern), kShares, r, a));
        EXPECT_EQ(a.nitrogen_amount, 0.0f);
    }
}

TEST(FormulaCases, EveryCaseLeavesSwitchedOffSlotsAtZero) {
    for (const FormulaCaseEntry& e : formula_case_table()) {
        const FormulaAmounts a = compute(e.pattern, {10, 6, 8}, kShares).amounts;
        const std::pair<int, float> slots[] = {{ca, a.compound_a_amount}, {cb, a.compound_b_amount},
                                               {bi, a.binary_amount},     {n, a.nitrogen_amount},
                                               {p, a.phosphorus_amount},  {k, a.potassium_amount}};
        for (const auto& [bit, amount] : slots) {
            // A slot whose bit is clear in the pattern must read exactly 0, whatever the case
            // computes for the others.
            if (!(e.pattern & bit)) {
                EXPECT_EQ(amount, 0.0f) << e.name << " slot " << bit;
            }
        }
    }
}

TEST(FormulaCases, NoNeedGivesNoAmountInAnyCase) {
    for (const FormulaCaseEntry& e : formula_case_table()) {
        // A zero need must give 0 in every slot, switched on or not.
        const FormulaAmounts a = compute(e.pattern, {0, 0, 0}, kShares).amounts;
        for (float amount : {a.compound_a_amount, a.compound_b_amount, a.binary_amount,
                             a.nitrogen_amount, a.phosphorus_amount, a.potassium_amount}) {
            EXPECT_EQ(amount, 0.0f) << e.name;
        }
    }
}

TEST(FormulaCases, NitrogenPotassiumCasesLeaveTheRemainingNeedAlone) {
    for (const FormulaCaseEntry& e : formula_case_table()) {
        // Only patterns with both the nitrogen and the potassium product on are checked; their
        // remaining need must come back as the need given, 10/6/8.
        if ((e.pattern & (n | k)) != (n | k)) continue;
        const RemainingNeedValues r = compute(e.pattern, {10, 6, 8}, kShares).remaining;
        EXPECT_EQ(r.remaining_nitrogen, 10.0f) << e.name;
        EXPECT_EQ(r.remaining_phosphorus, 6.0f) << e.name;
        EXPECT_EQ(r.remaining_potassium, 8.0f) << e.name;
    }
}

// The two cases of a pair compute the same on the other compound's boxes.
TEST(FormulaCases, CompoundBCasesMirrorCompoundACases) {
    for (const FormulaCaseEntry& e : formula_case_table()) {
        // Only patterns with compound_a and without compound_b have a twin; the twin swaps the
        // bit.
        if (!(e.pattern & ca) || (e.pattern & cb)) continue;
        const int twin = (e.pattern & ~ca) | cb;
        FormulaSelection with_b = selection_for(twin);
        // compound_b takes compound_a's whole box, so the same numbers run through the compound_b
        // code path.
        with_b.compound_b = selection_for(e.pattern).compound_a;
        // Set to 0 whatever was copied, so compound_b counts as switched on.
        with_b.compound_b.off = 0;
        const FormulaAmounts a = compute(e.pattern, {10, 6, 8}, kShares).amounts;
        const FormulaAmounts b = run_formula_engine(with_b, {10, 6, 8}, kShares).amounts;
        EXPECT_EQ(a.compound_a_amount, b.compound_b_amount) << e.name;
        EXPECT_EQ(a.binary_amount, b.binary_amount) << e.name;
        EXPECT_EQ(a.nitrogen_amount, b.nitrogen_amount) << e.name;
        EXPECT_EQ(a.phosphorus_amount, b.phosphorus_amount) << e.name;
        EXPECT_EQ(a.potassium_amount, b.potassium_amount) << e.name;
    }
}

// A remaining phosphorus need a sliver below 0 (left by the bio credit) makes phosphorus
// shares below -1e-7: some cases clamp the phosphorus product, others bill the negative share.
TEST(FormulaCases, PhosphorusShareClampsOnlyWhereTheCaseClampsIt) {
    // clamped marks the cases that force the phosphorus product to 0. The others must keep a share
    // below -1e-7.
    const struct {
        int pattern;
        bool clamped;
    } cases[] = {
        {ca | p, false},          {cb | p, true},           {ca | bi | p | k, false},
        {cb | bi | p | k, false}, {ca | cb | bi | p | k, false}, {ca | p | k, true},
        {ca | bi | p, true},      {ca | cb | p, true},      {ca | cb | p | k, true},
        {ca | cb | bi | p, true}, {bi | p | k, true},
    };
    for (const auto& c : cases) {
        // No shares are passed, so the binary cases here run with an empty reference.
        const float share = compute(c.pattern, {10, -9e-8f, 8}).amounts.phosphorus_amount;
        if (c.clamped) {
            EXPECT_EQ(share, 0.0f) << pattern_name(c.pattern);
        } else {
            EXPECT_LT(share, -1e-7f) << pattern_name(c.pattern);
        }
    }
}

// The tests against 1e-7 compare the widened single with the double 1e-7. The single nearest
// to 1e-7 lies just above it, so it still counts as a need (and, negated, as a negative amount);
// the single just below does not.
TEST(FormulaCases, TopUpAndClampCompareTheWidenedSingleWithTheDouble1e7) {
    const float above = 1e-7f;  // 1.0000000117e-7
    const float below = std::nextafter(above, 0.0f);
    ASSERT_GT(static_cast<double>(above), 1e-7);
    ASSERT_LT(static_cast<double>(below), 1e-7);
    // CaseWork is built directly on catalogue contents and default split shares, so top_up and
    // clamp are checked outside any case.
    const SlotContents contents = SlotContents::from(catalogue());
    const SplitShares shares;
    const struct {
        float remaining;
        bool topped_up;
    } top_ups[] = {{above, true}, {below, false}, {0, false}};
    for (const auto& c : top_ups) {
        RemainingNeedValues r{c.remaining, 0, 0};
        FormulaAmounts a;
        CaseWork w(contents, shares, r, a);
        // Only remaining nitrogen is set; a positive nitrogen_amount shows that the top-up ran.
        w.top_up(MainSlot::n, NutrientKind::N);
        EXPECT_EQ(a.nitrogen_amount > 0, c.topped_up) << c.remaining;
    }
    const struct {
        float amount;
        bool clamped;
    } clamps[] = {{-above, true}, {-below, false}, {-1, true}};
    for (const auto& c : clamps) {
        RemainingNeedValues r;
        FormulaAmounts a;
        a.phosphorus_amount = c.amount;
        CaseWork w(contents, shares, r, a);
        // Only an amount below -1e-7 (widened) is reset: -above and -1 become 0, while -below
        // stays as it was.
        w.clamp(MainSlot::p);
        EXPECT_EQ(a.phosphorus_amount, c.clamped ? 0.0f : c.amount) << c.amount;
    }
}

// After the case only compound_a and binary are clamped; compound_b may stay negative.
TEST(FormulaCases, ClosingClampCoversCompoundAAndBinaryOnly) {
    // Phosphorus -0.075 makes a compound sized on phosphorus negative. For compound_b that is
    // -0.075 / 0.1 = -0.75, which the closing clamp leaves as it is.
    const NeedValues negative_p{10, -0.075f, 8};
    EXPECT_EQ(compute(ca | n | k, negative_p).amounts.compound_a_amount, 0.0f);
    EXPECT_EQ(compute(bi | n | k, negative_p).amounts.binary_amount, 0.0f);
    EXPECT_EQ(compute(cb | n | k, negative_p).amounts.compound_b_amount, -0.75f);
    // The nitrogen product was sized with the negative compound amount before the clamp.
    EXPECT_EQ(single_to_text(compute(ca | n | k, negative_p).amounts.nitrogen_amount), "21.9022");
}

}  // namespace
}  // namespace korvelin
