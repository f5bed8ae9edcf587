/*
 * Checks a selection, takes the bio product's credit off the need, runs the matching case, and
 * returns either the amounts or a notice. run_formula_engine first validates the slot combination
 * and the content and price boxes. dispatch then resets the amounts, applies the bio credit, looks
 * up the case by pattern and runs it through CaseWork. A compound_b content divided by near 0 is
 * reported only after the case ran, and the computed need and amounts are then dropped.
 * dispatch_formula_cases takes the same path without that refusal or the final clamps.
 */
#include "formula/engine/formula_engine.h"

#include <cmath>
#include <limits>
#include <optional>

#include "conventions/text_conventions.h"
#include "formula/engine/case_work.h"
#include "formula/engine/formula_case_table.h"

namespace korvelin {
namespace {

// Returned when check_slot_combination gives 0.
const char* const kCombinationNotice =
    "选择的必须同时有:含【N】的肥料、含【K】的肥料和含【P】的肥料！";

struct BoxRule {
    const SlotBoxes& slot;
    const std::string& box;
    const char* what;  // tail of the notice after the product name
};

// A box fails when its number lies within kTolerance of 0, so both 0 and a tiny value count as
// missing.
bool box_fails(const std::string& box) {
    return std::fabs(text_to_number(box)) <= kTolerance;
}

float dose_of(const SlotBoxes& slot) { return static_cast<float>(text_to_number(slot.dose)); }

void clamp_below_tolerance(float& v) {
    if (static_cast<double>(v) < -kTolerance) v = 0;
}

}  // namespace

// Any compound on, binary with potassium, or all three straight products is enough; anything else
// returns 0. Example: nitrogen and phosphorus alone return 0.
int check_slot_combination(const FormulaSelection& s) {
    if (s.compound_a.on() || s.compound_b.on()) return 1;
    if (s.binary.on() && s.potassium.on()) return 1;
    if (s.nitrogen.on() && s.potassium.on() && s.phosphorus.on()) return 1;
    return 0;
}

SelectionCheck validate_selection(const FormulaSelection& s) {
    if (check_slot_combination(s) == 0) return {0, kCombinationNotice};
    // Rules run in this order, and the first failing box of an on slot names the notice.
    // compound_b has no rule: its contents are checked later, only where a case divides by them.
    const BoxRule rules[] = {
        {s.compound_a, s.compound_a.content_n, "中氮的含量"},
        {s.compound_a, s.compound_a.content_p, "中磷的含量"},
        {s.compound_a, s.compound_a.content_k, "中钾的含量"},
        {s.compound_a, s.compound_a.price, "的单价"},
        {s.binary, s.binary.content_n, "中氮的含量"},
        {s.binary, s.binary.content_p, "中磷的含量"},
        {s.binary, s.binary.price, "的单价"},
        {s.nitrogen, s.nitrogen.content_n, "中氮的含量"},
        {s.nitrogen, s.nitrogen.price, "的单价"},
        {s.potassium, s.potassium.content_k, "中钾的含量"},
        {s.potassium, s.potassium.price, "的单价"},
        {s.phosphorus, s.phosphorus.content_p, "中磷的含量"},
        {s.phosphorus, s.phosphorus.price, "的单价"},
    };
    for (const BoxRule& rule : rules) {
        if (rule.slot.on() && box_fails(rule.box)) {
            return {0, "  请输入" + rule.slot.product + rule.what};
        }
    }
    // The bio credit raises the dose to a fractional power: a negative dose has no credit and
    // would turn every amount of the bill into nonsense. A negative trace dose would bill
    // negative bags and put them back on the shelf when charged; a dose beyond single precision
    // would be stored as infinite and bill nothing.
    for (const SlotBoxes* slot : {&s.bio, &s.trace_a, &s.trace_b}) {
        if (!slot->on()) continue;
        const double dose = text_to_number(slot->dose);
        if (dose < 0) return {0, "  " + slot->product + "的用量不能为负数"};
        // Compared in double, so a dose that dose_of would narrow to an infinite float is refused.
        if (dose > std::numeric_limits<float>::max()) {
            return {0, "  " + slot->product + "的用量太大"};
        }
    }
    return {1, {}};
}

void deduct_bio_product(const FormulaSelection& s, const FormulaReference& ref,
                        RemainingNeedValues& r) {
    // With bio off, the remaining need stays exactly as the caller passed it.
    if (!s.bio.on()) return;
    const double d = text_to_number(s.bio.dose);
    // The credit is the dose raised to the reference exponent for each nutrient. Example: dose 100
    // with exponent 0.5 takes 10 off that nutrient's need.
    auto credit = [d](float& remaining, const std::string& exponent) {
        remaining = static_cast<float>(static_cast<double>(remaining) -
                                       std::pow(d, text_to_number(exponent)));
    };
    credit(r.remaining_nitrogen, ref.bio_credit_n);
    credit(r.remaining_phosphorus, ref.bio_credit_p);
    credit(r.remaining_potassium, ref.bio_credit_k);
    // The contained nutrients are subtracted only when all three content boxes are non-empty;
    // otherwise only the credit applies.
    if (!s.bio.content_n.empty() && !s.bio.content_p.empty() && !s.bio.content_k.empty()) {
        auto contained = [d](float& remaining, const std::string& content) {
            remaining = static_cast<float>(static_cast<double>(remaining) -
                                           d * text_to_number(content) * 0.01);
        };
        contained(r.remaining_nitrogen, s.bio.content_n);
        contained(r.remaining_phosphorus, s.bio.content_p);
        contained(r.remaining_potassium, s.bio.content_k);
    }
    // A need driven below −kTolerance becomes 0, so the cases never start from a negative rest.
    clamp_below_tolerance(r.remaining_nitrogen);
    clamp_below_tolerance(r.remaining_phosphorus);
    clamp_below_tolerance(r.remaining_potassium);
}

namespace {

struct DispatchResult {
    bool computed = false;
    std::optional<NutrientKind> zero_compound_b_divisor;
};

DispatchResult dispatch(const FormulaSelection& s, const FormulaReference& ref,
                        RemainingNeedValues& remaining, FormulaAmounts& amounts) {
    // Amounts start at 0 every run, which the cases rely on for slots they never set.
    amounts = FormulaAmounts{};
    deduct_bio_product(s, ref, remaining);
    // For a pattern with no case, computed stays false and amounts stay 0, but remaining already
    // carries the bio credit.
    const FormulaCaseEntry* entry = find_formula_case(slot_pattern(s));
    if (entry == nullptr) return {};
    const SlotContents contents = SlotContents::from(s);
    const SplitShares shares = SplitShares::from(ref);
    // CaseWork holds references to these locals and to the caller's remaining and amounts, so it
    // must not outlive this call.
    CaseWork work(contents, shares, remaining, amounts);
    entry->apply(work);
    // Read after the case has run, so every division it made is counted.
    return {true, work.zero_compound_b_divisor()};
}

const char* content_notice_tail(NutrientKind x) {
    switch (x) {
        case NutrientKind::N: return "中氮的含量";
        case NutrientKind::P: return "中磷的含量";
        case NutrientKind::K: break;
    }
    return "中钾的含量";
}

}  // namespace

// No compound_b refusal and no amount clamp here: the caller gets whatever the case wrote, even
// after near-zero divisors.
bool dispatch_formula_cases(const FormulaSelection& s, const FormulaReference& ref,
                            RemainingNeedValues& remaining, FormulaAmounts& amounts) {
    return dispatch(s, ref, remaining, amounts).computed;
}

FormulaOutcome run_formula_engine(const FormulaSelection& s, const NeedValues& need,
                                  const FormulaReference& ref) {
    FormulaOutcome out;
    // Doses and the starting need are filled before validation, so a refused selection still
    // reports them.
    out.doses = {dose_of(s.bio), dose_of(s.trace_a), dose_of(s.trace_b)};
    out.remaining = {need.nitrogen_need, need.phosphorus_need, need.potassium_need};
    const SelectionCheck check = validate_selection(s);
    if (check.result == 0) {
        out.notice_text = check.notice_text;
        return out;
    }
    // compound_b's contents are refused only where the case divides by one: an empty box the
    // case never divides by (a top-up with nothing left to cover, a content only multiplied)
    // costs nothing. The case runs on copies so that a refusal leaves the need as it was.
    RemainingNeedValues remaining = out.remaining;
    FormulaAmounts amounts;
    const DispatchResult result = dispatch(s, ref, remaining, amounts);
    // A near-zero compound_b divisor discards the copies, so out keeps the original need and zero
    // amounts.
    if (result.zero_compound_b_divisor) {
        out.notice_text =
            "  请输入" + s.compound_b.product + content_notice_tail(*result.zero_compound_b_divisor);
        return out;
    }
    out.remaining = remaining;
    out.amounts = amounts;
    // Only compound_a and binary are clamped here; the other slots are clamped, where at all,
    // inside the cases.
    clamp_below_tolerance(out.amounts.compound_a_amount);
    clamp_below_tolerance(out.amounts.binary_amount);
    out.accepted = 1;
    return out;
}

}  // namespace korvelin
