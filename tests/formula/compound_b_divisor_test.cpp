// compound_b's contents are not among the validated boxes: a selection is refused for one only
// when its case, run on the need after the bio credit, divides by it while it is at most 1e-7.

#include <gtest/gtest.h>

#include <cmath>

#include "formula/engine/formula_engine.h"
#include "formula_fixtures.h"

namespace korvelin {
namespace {

using namespace testing_fixtures;

constexpr int ca = kPatternCa, cb = kPatternCb, bi = kPatternBi, n = kPatternN, p = kPatternP,
              k = kPatternK;

const std::string kCbN = "  请输入复合肥(20-10-10)中氮的含量";
const std::string kCbP = "  请输入复合肥(20-10-10)中磷的含量";
const std::string kCbK = "  请输入复合肥(20-10-10)中钾的含量";
const NeedValues kNeed{10, 6, 8};

bool all_finite(const FormulaAmounts& a) {
    for (float v : {a.compound_a_amount, a.compound_b_amount, a.binary_amount, a.nitrogen_amount,
                    a.phosphorus_amount, a.potassium_amount})
        if (!std::isfinite(v)) return false;
    return true;
}

// compound_b alone divides by all three of its contents.
TEST(CompoundBDivisor, ContentTheCaseDividesByIsRefusedAfterValidation) {
    const struct { std::string SlotBoxes::*box; const std::string& notice; } cases[] = {
        {&SlotBoxes::content_n, kCbN}, {&SlotBoxes::content_p, kCbP}, {&SlotBoxes::content_k, kCbK},
    };
    for (const auto& c : cases) {
        for (const char* bad : {"", "0", "abc", "0.00000005", "0.0000001", "-0.0000001"}) {
            SCOPED_TRACE(c.notice + " with '" + bad + "'");
            FormulaSelection s = selection_for(cb);
            s.compound_b.*c.box = bad;
            EXPECT_EQ(validate_selection(s).result, 1);
            const FormulaOutcome out = run_formula_engine(s, kNeed, {});
            EXPECT_EQ(out.accepted, 0);
            EXPECT_EQ(out.notice_text, c.notice);
        }
    }
    FormulaSelection s = selection_for(cb);
    s.compound_b.content_n = "0.00000011";
    EXPECT_EQ(run_formula_engine(s, kNeed, {}).accepted, 1);
}

// Edge case: compound_b on, compound_a off, compound_b's boxes empty: validation passes.
TEST(CompoundBDivisor, EmptyBoxesPassValidation) {
    FormulaSelection s = selection_for(cb | n | p | k);
    s.compound_b.content_n = s.compound_b.content_p = s.compound_b.content_k = "";
    s.compound_b.price = "";
    EXPECT_EQ(validate_selection(s).result, 1);
}

TEST(CompoundBDivisor, EveryValidationRowAndDoseRefusalComesFirst) {
    const struct {
        const char* what;
        int pattern;
        void (*spoil)(FormulaSelection&);
        const char* notice;
    } cases[] = {
        {"binary price", cb | bi, [](FormulaSelection& s) { s.binary.price = ""; },
         "  请输入磷酸二铵(18-46-0)的单价"},
        {"nitrogen content", cb | n, [](FormulaSelection& s) { s.nitrogen.content_n = "0"; },
         "  请输入尿素中氮的含量"},
        {"phosphorus price", cb | p | k, [](FormulaSelection& s) { s.phosphorus.price = ""; },
         "  请输入过磷酸钙的单价"},
        {"bio dose", cb, [](FormulaSelection& s) { s.bio.off = 0; s.bio.dose = "-1"; },
         "  生物有机肥的用量不能为负数"},
        {"trace dose", cb, [](FormulaSelection& s) { s.trace_a.off = 0; s.trace_a.dose = "1e39"; },
         "  硫酸锌的用量太大"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FormulaSelection s = selection_for(c.pattern);
        s.compound_b.content_n = s.compound_b.content_p = s.compound_b.content_k = "";
        c.spoil(s);
        EXPECT_EQ(validate_selection(s).notice_text, c.notice);
        EXPECT_EQ(run_formula_engine(s, kNeed, {}).notice_text, c.notice);
    }
}

// Contents a case only multiplies by (the supply rX − cb) or never reads are not refused.
TEST(CompoundBDivisor, ContentsTheCaseDoesNotDivideByPass) {
    const struct { const char* what; int pattern; } cases[] = {
        {"ca cb n k divides by cb's P only", ca | cb | n | k},
        {"ca cb n p k likewise", ca | cb | n | p | k},
        {"cb n k divides by cb's P only", cb | n | k},
        {"ca cb bi n k divides by cb's P only", ca | cb | bi | n | k},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FormulaSelection s = selection_for(c.pattern);
        s.compound_b.content_n = s.compound_b.content_k = "";
        FormulaReference ref;
        ref.split_1_1 = ref.split_2_1 = "40";
        ref.split_1_2 = ref.split_2_2 = "60";
        const FormulaOutcome out = run_formula_engine(s, kNeed, ref);
        EXPECT_EQ(out.accepted, 1) << out.notice_text;
        EXPECT_TRUE(all_finite(out.amounts));
        EXPECT_GT(out.amounts.compound_b_amount, 0.0f);
    }
}

// cb + k: the potassium split divides by cb's K; the nitrogen rest is topped up on compound_b
// only while some nitrogen remains, judged on the need after the bio credit.
TEST(CompoundBDivisor, TopUpDividesOnlyWhileNeedRemains) {
    FormulaSelection s = selection_for(cb | k);
    s.compound_b.content_n = "";
    const NeedValues need{0.5f, 6, 8};
    FormulaOutcome out = run_formula_engine(s, need, {});
    EXPECT_EQ(out.notice_text, kCbN);

    // The bio product covers the half kilo of nitrogen: nothing is left to top up.
    s.bio.off = 0;
    out = run_formula_engine(s, need, {"1", "0", "0", "", "", "", ""});
    EXPECT_EQ(out.accepted, 1) << out.notice_text;
    EXPECT_EQ(out.remaining.remaining_nitrogen, 0.0f);
    EXPECT_TRUE(all_finite(out.amounts));

    s.bio.off = 1;
    out = run_formula_engine(s, {0, 6, 8}, {});
    EXPECT_EQ(out.accepted, 1) << out.notice_text;
    out = run_formula_engine(s, {0.00000009f, 6, 8}, {});
    EXPECT_EQ(out.accepted, 1) << "a need of at most 1e-7 is nothing left";
    out = run_formula_engine(s, {0.0000002f, 6, 8}, {});
    EXPECT_EQ(out.notice_text, kCbN);
}

TEST(CompoundBDivisor, NoticeNamesTheFirstContentInTheOrderNPK) {
    // compound_b alone divides by P first, then N and K; the notice still names N first.
    FormulaSelection s = selection_for(cb);
    s.compound_b.content_p = s.compound_b.content_n = "";
    EXPECT_EQ(run_formula_engine(s, kNeed, {}).notice_text, kCbN);
    s = selection_for(cb);
    s.compound_b.content_k = s.compound_b.content_p = "0";
    EXPECT_EQ(run_formula_engine(s, kNeed, {}).notice_text, kCbP);
}

TEST(CompoundBDivisor, RefusalKeepsDosesAndTheNeedBeforeTheBioCredit) {
    FormulaSelection s = selection_for(cb | n | p | k);
    s.compound_b.content_k = "";
    s.bio.off = 0;
    s.trace_a.dose = "2";
    const FormulaOutcome out = run_formula_engine(s, kNeed, {"1", "1", "1", "", "", "", ""});
    EXPECT_EQ(out.accepted, 0);
    EXPECT_EQ(out.notice_text, kCbK);
    EXPECT_EQ(out.doses.bio_dose, 40.0f);
    EXPECT_EQ(out.doses.trace_a_dose, 2.0f);
    EXPECT_EQ(out.remaining.remaining_nitrogen, 10.0f);
    EXPECT_EQ(out.remaining.remaining_phosphorus, 6.0f);
    EXPECT_EQ(out.remaining.remaining_potassium, 8.0f);
}

// Whatever compound_b content is empty and whatever the need, an accepted selection has a
// defined amount for every product, and a refusal names one of compound_b's contents.
TEST(CompoundBDivisor, AcceptedSelectionsNeverCarryAnUndefinedAmount) {
    FormulaReference ref;
    ref.split_1_1 = ref.split_2_1 = "40";
    ref.split_1_2 = ref.split_2_2 = "60";
    int refused = 0, accepted = 0;
    for (int pattern = 0; pattern < 64; ++pattern) {
        if (!(pattern & cb) || check_slot_combination(selection_for(pattern)) == 0) continue;
        for (int empty = 1; empty < 8; ++empty) {
            for (const NeedValues& need : {kNeed, NeedValues{0, 0, 0}, NeedValues{10, 0, 8}}) {
                SCOPED_TRACE(pattern_name(pattern) + " empty mask " + std::to_string(empty));
                FormulaSelection s = selection_for(pattern);
                if (empty & 1) s.compound_b.content_n = "";
                if (empty & 2) s.compound_b.content_p = "";
                if (empty & 4) s.compound_b.content_k = "";
                const FormulaOutcome out = run_formula_engine(s, need, ref);
                if (out.accepted == 1) {
                    ++accepted;
                    EXPECT_TRUE(all_finite(out.amounts));
                } else {
                    ++refused;
                    EXPECT_TRUE(out.notice_text == kCbN || out.notice_text == kCbP ||
                                out.notice_text == kCbK)
                        << out.notice_text;
                }
            }
        }
    }
    EXPECT_GT(refused, 0);
    EXPECT_GT(accepted, 0);
}

}  // namespace
}  // namespace korvelin
