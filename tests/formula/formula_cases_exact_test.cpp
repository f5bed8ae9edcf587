/*
 * Pins the formula engine's six amounts for each of 53 slot patterns to exact single-precision
 * values. Each table row pairs a pattern and a need with the expected amounts. The first test
 * builds the selection with selection_for, runs run_formula_engine with 40/60 shares and compares
 * every amount with EXPECT_EQ, so a change in the last bit fails. The second test edits three
 * content boxes so that the order of the phosphorus subtraction after a potassium top-up shows in
 * compound_b's amount.
 */
#include <gtest/gtest.h>

#include "conventions/text_conventions.h"
#include "formula/engine/formula_engine.h"
#include "formula_fixtures.h"

namespace korvelin {
namespace {

using namespace testing_fixtures;

// Short aliases for the pattern bits, so each row reads as the union of the slots switched on,
// e.g. ca | n | k. The bit values themselves come from the fixtures.
constexpr int ca = kPatternCa, cb = kPatternCb, bi = kPatternBi, n = kPatternN, p = kPatternP,
              k = kPatternK;

// Every case at a need with one decimal, as the soil test leaves it, with the catalogue's
// products and the seeded shares 40/60, and the amounts worked out step by step apart from this
// code, to the last single-precision bit. A step in another order, a missed store or a top-up on
// the wrong product shows here even where six digits agree.
struct ExactCase {
    // OR of slot bits; selection_for turns it into the selection that switches those slots on.
    int pattern;
    // Need in nitrogen, phosphorus, potassium order. For ca alone at {21.4, 5.7, 6.8} the amount
    // 142.666656 is 21.4 / 0.15 rounded to single.
    NeedValues need;
    // Expected amounts, compared bit for bit. Tiny non-zero values such as 8.29281987e-07 are
    // expected as written, so a change that turns them into 0 fails too.
    float ca, cb, bi, n, p, k;
};

// ca and ca | k at the same need differ only in the last bit (142.666656 against 142.666672), so
// the two cases reach the compound's amount by different steps and neither row may be copied from
// the other.
const ExactCase kExactCases[] = {
    {n | p | k, {21.4f, 5.7f, 6.8f}, 0, 0, 0, 46.52174f, 47.5f, 13.6000004f},
    {bi | k, {17.1f, 4.0f, 7.0f}, 0, 0, 95.0000076f, 0, 0, 14.0f},
    {bi | p | k, {10.1f, 2.2f, 8.2f}, 0, 0, 56.1111107f, 0, 9.16666698f, 16.3999996f},
    {bi | n | k, {15.2f, 5.6f, 10.7f}, 0, 0, 12.173913f, 28.2797737f, 0, 21.3999996f},
    {bi | n | p | k, {15.2f, 5.6f, 10.7f}, 0, 0, 12.173913f, 28.2797737f, 0, 21.3999996f},
    {cb, {21.4f, 5.7f, 6.8f}, 0, 107.0f, 0, 0, 0, 0},
    {cb | k, {22.3f, 3.5f, 8.6f}, 0, 111.499992f, 0, 0, 0, 8.60000038f},
    {cb | p, {4.0f, 7.9f, 4.2f}, 0, 41.9999962f, 0, 0, 32.9166679f, 0},
    {cb | p | k, {15.7f, 4.2f, 11.7f}, 0, 116.999992f, 0, 0, 17.5f, 0},
    {cb | n, {7.9f, 6.0f, 11.4f}, 0, 113.999992f, 0, 8.58695698f, 0, 0},
    {cb | n | k, {21.4f, 5.7f, 6.8f}, 0, 57.0f, 0, 21.73913f, 0, 2.20000029f},
    {cb | n | p, {4.3f, 5.1f, 1.4f}, 0, 14.0f, 0, 4.67391348f, 33.5416679f, 0},
    {cb | n | p | k, {13.1f, 8.7f, 8.1f}, 0, 65.5f, 0, 8.29281987e-07f, 17.9166641f, 3.10000086f},
    {cb | bi, {21.4f, 5.7f, 6.8f}, 0, 68.0f, 43.3333282f, 0, 0, 0},
    {cb | bi | k, {6.2f, 1.9f, 4.4f}, 0, 9.5f, 23.8888893f, 0, 0, 6.9000001f},
    {cb | bi | p, {10.1f, 2.2f, 8.2f}, 0, 81.9999924f, 1.59420288f, 0, 6.11111116f, 0},
    {cb | bi | p | k, {10.1f, 2.2f, 8.2f}, 0, 81.9999924f, 1.59420288f, 0, 6.11111116f, 0},
    {cb | bi | n, {4.6f, 5.3f, 5.0f}, 0, 50.0000038f, 8.51851845f, 3.33333325f, 0, 0},
    {cb | bi | n | k, {5.2f, 3.9f, 1.3f}, 0, 23.4000015f, 3.39130449f, 0, 0, 0},
    {cb | bi | n | p, {4.6f, 5.3f, 5.0f}, 0, 50.0000038f, 8.51851845f, 3.33333325f, 5.12345886f, 0},
    {cb | bi | n | p | k, {5.2f, 3.9f, 1.3f}, 0, 23.4000015f, 3.39130449f, 0, 0, 0},
    {ca, {21.4f, 5.7f, 6.8f}, 142.666656f, 0, 0, 0, 0, 0},
    {ca | k, {21.4f, 5.7f, 6.8f}, 142.666672f, 0, 0, 0, 0, 6.80000019f},
    {ca | p, {15.7f, 4.2f, 11.7f}, 104.666672f, 0, 0, 0, 17.5f, 0},
    {ca | p | k, {21.4f, 5.7f, 6.8f}, 142.666672f, 0, 0, 0, 23.75f, 0},
    {ca | n, {12.3f, 7.6f, 2.4f}, 50.6666679f, 0, 0, 13.369565f, 0, 0},
    {ca | n | k, {21.4f, 5.7f, 6.8f}, 38.0f, 0, 0, 34.1304321f, 0, 2.20000029f},
    {ca | n | p, {12.3f, 7.6f, 2.4f}, 41.0f, 0, 0, 13.369565f, 12.083333f, 0},
    {ca | n | p | k, {9.5f, 8.6f, 6.5f}, 43.3333321f, 0, 0, 6.52173948f, 17.5000038f, 3.81469732e-07f},
    {ca | bi, {10.1f, 2.2f, 8.2f}, 54.6666679f, 0, 10.5555563f, 0, 0, 0},
    {ca | bi | k, {17.1f, 4.0f, 7.0f}, 13.333333f, 0, 83.8888855f, 0, 0, 10.0f},
    {ca | bi | p, {21.4f, 5.7f, 6.8f}, 45.3333321f, 0, 81.1111069f, 0, 15.833333f, 0},
    {ca | bi | p | k, {21.4f, 5.7f, 6.8f}, 45.3333321f, 0, 81.1111069f, 0, 15.833333f, 0},
    {ca | bi | n, {17.2f, 8.9f, 10.0f}, 66.6666718f, 0, 31.8518524f, 12.463769f, 0, 0},
    {ca | bi | n | k, {9.8f, 3.9f, 1.0f}, 15.6000004f, 0, 3.39130449f, 14.8903599f, 0, 0},
    {ca | bi | n | p, {17.2f, 8.9f, 10.0f}, 66.6666718f, 0, 31.8518524f, 12.463769f, 0, 0},
    {ca | bi | n | p | k, {9.8f, 3.9f, 1.0f}, 15.6000004f, 0, 3.39130449f, 14.8903599f, 0, 0},
    {ca | cb, {6.2f, 1.9f, 4.4f}, 23.0000019f, 9.5f, 0, 0, 0, 0},
    {ca | cb | k, {4.3f, 5.1f, 1.4f}, 30.8888874f, 4.66666651f, 0, 0, 0, 0.933333337f},
    {ca | cb | p, {10.1f, 2.2f, 8.2f}, 57.5555611f, 7.33333349f, 0, 0, 6.11111116f, 0},
    {ca | cb | p | k, {10.1f, 2.2f, 8.2f}, 57.5555611f, 7.33333349f, 0, 0, 6.11111116f, 13.4666662f},
    {ca | cb | n, {15.7f, 4.2f, 11.7f}, 60.5555573f, 26.166666f, 0, 11.376811f, 0, 0},
    {ca | cb | n | k, {21.4f, 5.7f, 6.8f}, 19.0f, 28.5f, 0, 27.934782f, 0, 2.20000029f},
    {ca | cb | n | p, {4.6f, 5.3f, 5.0f}, 28.2222233f, 7.66666651f, 0, 3.33333325f, 25.0000019f, 0},
    {ca | cb | n | p | k, {21.4f, 5.7f, 6.8f}, 19.0f, 28.5f, 0, 27.934782f, 0, 2.20000029f},
    {ca | cb | bi, {12.3f, 7.6f, 2.4f}, 16.8888893f, 25.3333321f, 26.1111145f, 0, 0, 0},
    {ca | cb | bi | k, {4.3f, 5.1f, 1.4f}, 3.11111116f, 4.66666651f, 16.1111107f, 0, 0, 0.933333337f},
    {ca | cb | bi | p, {10.1f, 2.2f, 8.2f}, 51.0f, 5.5f, 7.50000238f, 0, 4.58333349f, 0},
    {ca | cb | bi | p | k, {18.0f, 4.4f, 4.5f}, 7.33333349f, 11.0f, 81.6666718f, 0, 9.16666698f, 4.5999999f},
    {ca | cb | bi | n, {6.2f, 1.9f, 4.4f}, 24.166666f, 7.75f, 8.61111069f, 3.36956501f, 0, 0},
    {ca | cb | bi | n | k, {5.2f, 3.9f, 1.3f}, 7.80000019f, 11.7000008f, 3.39130449f, 2.34687996f, 0, 0},
    {ca | cb | bi | n | p, {4.3f, 5.1f, 1.4f}, 7.16666698f, 5.375f, 5.97222233f, 2.33695674f, 6.16898012f, 0},
    {ca | cb | bi | n | p | k, {5.2f, 3.9f, 1.3f}, 7.80000019f, 11.7000008f, 3.39130449f, 2.34687996f, 0, 0},
};

// The lambda around each row lets the ASSERT_EQ on accepted abort only that row. covered counts
// the rows that reached their end, so an early return leaves it below 53.
TEST(FormulaCasesExact, EveryCaseToTheLastBit) {
    // The first three strings stay empty and the last four give two 40/60 splits.
    const FormulaReference shares{"", "", "", "40", "60", "40", "60"};
    int covered = 0;
    for (const ExactCase& c : kExactCases) {
        [&] {
            const FormulaOutcome out = run_formula_engine(selection_for(c.pattern), c.need, shares);
            ASSERT_EQ(out.accepted, 1) << pattern_name(c.pattern);
            const FormulaAmounts& a = out.amounts;
            EXPECT_EQ(a.compound_a_amount, c.ca) << pattern_name(c.pattern);
            EXPECT_EQ(a.compound_b_amount, c.cb) << pattern_name(c.pattern);
            EXPECT_EQ(a.binary_amount, c.bi) << pattern_name(c.pattern);
            EXPECT_EQ(a.nitrogen_amount, c.n) << pattern_name(c.pattern);
            EXPECT_EQ(a.phosphorus_amount, c.p) << pattern_name(c.pattern);
            EXPECT_EQ(a.potassium_amount, c.k) << pattern_name(c.pattern);
            ++covered;
        }();
    }
    // 53 is the row count, and it is also the size of formula_case_table checked in
    // formula_cases_test.cpp, so every case in the table has an exact row.
    EXPECT_EQ(covered, 53);
}

// With both compounds alone and potassium left after the halves, compound_a is topped up for
// potassium and then the whole phosphorus of both compounds is taken off a second time, not
// only the top-up's. Taking off only the top-up leaves the halves' rounding rest above 1e-7 here
// and would give compound_b a sliver more (130.000015).
TEST(FormulaCasesExact, BothCompoundsSubtractTheirWholePhosphorusAgainAfterThePotassiumTopUp) {
    // Only these three content boxes differ from the catalogue selection for ca | cb. Together
    // with the need below, they leave potassium over after the halves, so the top-up path runs.
    FormulaSelection s = selection_for(ca | cb);
    s.compound_a.content_k = "30";
    s.compound_b.content_p = "7";
    s.compound_b.content_k = "5";
    // An empty reference is enough, since ca | cb is also accepted without shares in the worked
    // examples.
    const FormulaOutcome out = run_formula_engine(s, {10, 18.2f, 24.7f}, {});
    ASSERT_EQ(out.accepted, 1);
    // Exact comparison is required here: 130.000015 shows as 130 at six significant digits, so
    // only a bit-level check tells the two subtraction orders apart.
    EXPECT_EQ(out.amounts.compound_a_amount, 60.6666679f);
    EXPECT_EQ(out.amounts.compound_b_amount, 130.0f);
}

}  // namespace
}  // namespace korvelin
