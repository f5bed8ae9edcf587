/*
 * Checks the formula engine's selection rules on fixture selections that selection_for builds from
 * a bit pattern. check_slot_combination and validate_selection must agree on which of the 64
 * patterns are refused. validate_selection must name the first bad box in a fixed slot order, and
 * it checks the dose boxes of side slots only while those slots are switched on. Each test builds
 * a fresh selection, spoils boxes through member pointers or lambdas, and reads result and
 * notice_text. The last test runs run_formula_engine to show that a refused selection still
 * reports its doses and an untouched need.
 */
#include <gtest/gtest.h>

#include <set>

#include "formula/engine/formula_engine.h"
#include "formula_fixtures.h"

namespace korvelin {
namespace {

using namespace testing_fixtures;

// Short aliases for the fixture's pattern constants, ORed together to name the patterns passed to
// selection_for.
constexpr int ca = kPatternCa, cb = kPatternCb, bi = kPatternBi, n = kPatternN, p = kPatternP,
              k = kPatternK;

// validate_selection gives this same text for every refused combination, and an empty notice_text
// whenever the selection passes.
const char* const kCombinationNotice =
    "选择的必须同时有:含【N】的肥料、含【K】的肥料和含【P】的肥料！";

TEST(SlotCombination, ElevenOfTheSixtyFourPatternsAreRefused) {
    // No pattern that includes ca or cb is listed. Of the other 16, a pattern passes only with k
    // together with bi, or with k together with both n and p. So bi | k and n | p | k pass, while
    // n | k and bi | n | p are refused.
    const std::set<int> refused{0, k, p, p | k, n, n | k, n | p, bi, bi | p, bi | n, bi | n | p};
    int valid = 0;
    for (int pattern = 0; pattern < 64; ++pattern) {
        const FormulaSelection s = selection_for(pattern);
        const bool expect_valid = !refused.contains(pattern);
        EXPECT_EQ(check_slot_combination(s), expect_valid ? 1 : 0) << pattern_name(pattern);
        const SelectionCheck check = validate_selection(s);
        // validate_selection must reach the same verdict as the bare combination check for every
        // pattern, since the fixture's boxes pass for every accepted pattern.
        EXPECT_EQ(check.result, expect_valid ? 1 : 0) << pattern_name(pattern);
        EXPECT_EQ(check.notice_text, expect_valid ? "" : kCombinationNotice);
        valid += expect_valid;
    }
    // 64 − 11 = 53. The set would shrink if two listed unions were equal, so this count also shows
    // that the 11 entries are distinct.
    EXPECT_EQ(valid, 53);
}

TEST(SlotCombination, SideSlotsDoNotCountTowardsTheThreeNutrients) {
    FormulaSelection s = selection_for(n | k);
    // Setting off to 0 switches a side slot on. Even so, n | k stays refused, so bio and trace_a
    // make up none of the missing nutrients.
    s.bio.off = 0;
    s.trace_a.off = 0;
    EXPECT_EQ(validate_selection(s).notice_text, kCombinationNotice);
}

// Each box of the fixed order, emptied alone, gives its own notice.
TEST(SelectionValidation, EachEmptyBoxOfASwitchedOnSlotGivesItsNotice) {
    // box and slot are member pointers, combined at the assignment below as (s.*slot).*box, so one
    // table can reach any box of any slot. Each pattern is one the combination check accepts, so
    // the spoiled box is the only failure.
    struct Case {
        int pattern;
        std::string SlotBoxes::*box;
        SlotBoxes FormulaSelection::*slot;
        const char* notice;
    } cases[] = {
        {ca, &SlotBoxes::content_n, &FormulaSelection::compound_a, "  请输入复合肥(15-15-15)中氮的含量"},
        {ca, &SlotBoxes::content_p, &FormulaSelection::compound_a, "  请输入复合肥(15-15-15)中磷的含量"},
        {ca, &SlotBoxes::content_k, &FormulaSelection::compound_a, "  请输入复合肥(15-15-15)中钾的含量"},
        {ca, &SlotBoxes::price, &FormulaSelection::compound_a, "  请输入复合肥(15-15-15)的单价"},
        {bi | k, &SlotBoxes::content_n, &FormulaSelection::binary, "  请输入磷酸二铵(18-46-0)中氮的含量"},
        {bi | k, &SlotBoxes::content_p, &FormulaSelection::binary, "  请输入磷酸二铵(18-46-0)中磷的含量"},
        {bi | k, &SlotBoxes::price, &FormulaSelection::binary, "  请输入磷酸二铵(18-46-0)的单价"},
        {n | p | k, &SlotBoxes::content_n, &FormulaSelection::nitrogen, "  请输入尿素中氮的含量"},
        {n | p | k, &SlotBoxes::price, &FormulaSelection::nitrogen, "  请输入尿素的单价"},
        {n | p | k, &SlotBoxes::content_k, &FormulaSelection::potassium, "  请输入硫酸钾中钾的含量"},
        {n | p | k, &SlotBoxes::price, &FormulaSelection::potassium, "  请输入硫酸钾的单价"},
        {n | p | k, &SlotBoxes::content_p, &FormulaSelection::phosphorus, "  请输入过磷酸钙中磷的含量"},
        {n | p | k, &SlotBoxes::price, &FormulaSelection::phosphorus, "  请输入过磷酸钙的单价"},
    };
    for (const Case& c : cases) {
        // 'abc' fails like an empty box, and the magnitude bound is inclusive: 0.0000001 and its
        // negative fail just as 0.00000005 does.
        for (const char* bad : {"", "0", "abc", "0.00000005", "0.0000001", "-0.0000001"}) {
            FormulaSelection s = selection_for(c.pattern);
            (s.*c.slot).*c.box = bad;
            const SelectionCheck check = validate_selection(s);
            EXPECT_EQ(check.result, 0) << c.notice << " with '" << bad << "'";
            EXPECT_EQ(check.notice_text, c.notice) << "with '" << bad << "'";
        }
    }
}

// With all six bits set, every slot is checked, and each case spoils boxes in two places. The
// notice shows which one the fixed order reaches first: compound_a's N before its P and price,
// compound_a before binary, binary before nitrogen, potassium before phosphorus.
TEST(SelectionValidation, FirstFailingBoxWinsInTheFixedOrder) {
    struct Case {
        const char* what;
        void (*spoil)(FormulaSelection&);
        const char* notice;
    } cases[] = {
        {"compound_a N before its P, K and price",
         [](FormulaSelection& s) { s.compound_a.content_n = s.compound_a.content_p = s.compound_a.price = ""; },
         "  请输入复合肥(15-15-15)中氮的含量"},
        {"compound_a before binary",
         [](FormulaSelection& s) { s.binary.price = ""; s.compound_a.price = ""; },
         "  请输入复合肥(15-15-15)的单价"},
        {"binary before nitrogen",
         [](FormulaSelection& s) { s.nitrogen.content_n = ""; s.binary.content_p = "0"; },
         "  请输入磷酸二铵(18-46-0)中磷的含量"},
        {"potassium before phosphorus",
         [](FormulaSelection& s) { s.phosphorus.price = ""; s.potassium.price = ""; },
         "  请输入硫酸钾的单价"},
    };
    for (const Case& c : cases) {
        FormulaSelection s = selection_for(ca | cb | bi | n | p | k);
        c.spoil(s);
        EXPECT_EQ(validate_selection(s).notice_text, c.notice) << c.what;
    }
}

TEST(SelectionValidation, BoxesThatAreNotCheckedLetTheSelectionPass) {
    FormulaSelection s = selection_for(ca | cb | k);
    s.nitrogen = SlotBoxes{};   // off: not checked
    // binary is not in this pattern, so its empty P box is never read.
    s.binary.content_p = "";
    s.compound_b.price = "";    // compound_b's price is never checked
    s.bio.off = 0;              // bio and trace boxes are never checked
    s.bio.content_n = s.bio.price = s.bio.dose = "";
    s.trace_a.off = 0;
    s.trace_a.price = "";
    s.compound_a.content_n = "-5";  // only a magnitude at most 1e-7 fails
    EXPECT_EQ(validate_selection(s).result, 1);
}

TEST(SelectionValidation, NegativeBioDoseIsRefusedOnlyWhileTheBioSlotIsOn) {
    FormulaSelection s = selection_for(ca);
    s.bio.dose = "-5";
    EXPECT_EQ(validate_selection(s).result, 1);
    s.bio.off = 0;
    EXPECT_EQ(validate_selection(s).notice_text, "  生物有机肥的用量不能为负数");
    // A dose of exactly zero passes; only values below zero are refused.
    s.bio.dose = "0";
    EXPECT_EQ(validate_selection(s).result, 1);
}

// A negative trace dose would bill negative bags and raise the stock when charged; a dose
// beyond single precision would be stored as infinite and bill nothing.
TEST(SelectionValidation, DoseOfASwitchedOnSideSlotMustBeNonNegativeAndFitASingle) {
    // 4e38 lies above the largest single-precision value, about 3.4e38, while 3e38 lies below it.
    // An empty dose passes, like zero.
    struct Case {
        SlotBoxes FormulaSelection::*slot;
        const char* dose;
        const char* notice;  // empty: the selection passes
    } cases[] = {
        {&FormulaSelection::trace_a, "-1", "  硫酸锌的用量不能为负数"},
        {&FormulaSelection::trace_b, "-0.5", "  硼砂的用量不能为负数"},
        {&FormulaSelection::bio, "1e39", "  生物有机肥的用量太大"},
        {&FormulaSelection::trace_a, "4e38", "  硫酸锌的用量太大"},
        {&FormulaSelection::trace_b, "3e38", ""},
        {&FormulaSelection::trace_a, "0", ""},
        {&FormulaSelection::trace_b, "", ""},
    };
    for (const Case& c : cases) {
        FormulaSelection s = selection_for(kPatternCa);
        (s.*c.slot).dose = c.dose;
        // Side slots come switched off from selection_for(kPatternCa), so the spoiled dose is
        // ignored until off is set to 0 below.
        EXPECT_EQ(validate_selection(s).result, 1) << c.dose << ": switched off, not checked";
        (s.*c.slot).off = 0;
        const SelectionCheck check = validate_selection(s);
        // An empty expected notice stands for a passing selection with result 1.
        EXPECT_EQ(check.result, *c.notice ? 0 : 1) << c.dose;
        EXPECT_EQ(check.notice_text, c.notice) << c.dose;
    }
}

TEST(SelectionValidation, RefusedSelectionKeepsDosesAndNeedButComputesNothing) {
    FormulaSelection s = selection_for(ca | k);
    s.compound_a.price = "";
    s.trace_a.dose = "2";
    // The need is N 10, P 6, K 8. Because the selection is refused, the remaining_* values come
    // back equal to it.
    const FormulaOutcome out = run_formula_engine(s, {10, 6, 8}, {});
    EXPECT_EQ(out.accepted, 0);
    EXPECT_EQ(out.notice_text, "  请输入复合肥(15-15-15)的单价");
    EXPECT_EQ(out.doses.trace_a_dose, 2.0f);
    EXPECT_EQ(out.doses.bio_dose, 40.0f);  // read whether or not the slot is on
    EXPECT_EQ(out.remaining.remaining_nitrogen, 10.0f);
    EXPECT_EQ(out.remaining.remaining_phosphorus, 6.0f);
    EXPECT_EQ(out.remaining.remaining_potassium, 8.0f);
}

}  // namespace
}  // namespace korvelin
