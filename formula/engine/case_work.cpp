/*
 * Implements the working steps the computation cases are written in. SlotContents::from turns each
 * slot's percent texts into doubles once, and of maps a slot and nutrient to that content, giving
 * 0 for a nutrient the slot does not carry. CaseWork reads and writes the caller's amounts and
 * remaining need through A and r. It evaluates each step in double and narrows to float only when
 * storing. It also records any compound_b divisor within kTolerance of 0, so the engine can refuse
 * the selection after the case has run.
 */
#include "formula/engine/case_work.h"

#include <cmath>

#include "conventions/text_conventions.h"

namespace korvelin {

SlotContents SlotContents::from(const FormulaSelection& s) {
    SlotContents c;
    c.ca_n = text_to_number(s.compound_a.content_n);
    c.ca_p = text_to_number(s.compound_a.content_p);
    c.ca_k = text_to_number(s.compound_a.content_k);
    c.cb_n = text_to_number(s.compound_b.content_n);
    c.cb_p = text_to_number(s.compound_b.content_p);
    c.cb_k = text_to_number(s.compound_b.content_k);
    c.bi_n = text_to_number(s.binary.content_n);
    c.bi_p = text_to_number(s.binary.content_p);
    c.n_n = text_to_number(s.nitrogen.content_n);
    c.p_p = text_to_number(s.phosphorus.content_p);
    c.k_k = text_to_number(s.potassium.content_k);
    return c;
}

// Binary carries no potassium and each straight product only its own nutrient, so those pairs read
// 0 and less subtracts nothing for them.
double SlotContents::of(MainSlot slot, NutrientKind x) const {
    switch (slot) {
        case MainSlot::ca: return x == NutrientKind::N ? ca_n : x == NutrientKind::P ? ca_p : ca_k;
        case MainSlot::cb: return x == NutrientKind::N ? cb_n : x == NutrientKind::P ? cb_p : cb_k;
        case MainSlot::bi: return x == NutrientKind::N ? bi_n : x == NutrientKind::P ? bi_p : 0.0;
        case MainSlot::n: return x == NutrientKind::N ? n_n : 0.0;
        case MainSlot::p: return x == NutrientKind::P ? p_p : 0.0;
        case MainSlot::k: return x == NutrientKind::K ? k_k : 0.0;
    }
    // Reached by no valid enumerator; it keeps every path returning a value.
    return 0.0;
}

SplitShares SplitShares::from(const FormulaReference& ref) {
    return {text_to_number(ref.split_1_1), text_to_number(ref.split_1_2),
            text_to_number(ref.split_2_1), text_to_number(ref.split_2_2)};
}

// Returns a reference into the caller's FormulaAmounts, so set and clamp write the result in
// place; k breaks out to the potassium return after the switch.
float& CaseWork::A(MainSlot s) {
    switch (s) {
        case MainSlot::ca: return amounts_.compound_a_amount;
        case MainSlot::cb: return amounts_.compound_b_amount;
        case MainSlot::bi: return amounts_.binary_amount;
        case MainSlot::n: return amounts_.nitrogen_amount;
        case MainSlot::p: return amounts_.phosphorus_amount;
        case MainSlot::k: break;
    }
    return amounts_.potassium_amount;
}

float& CaseWork::r(NutrientKind x) {
    switch (x) {
        case NutrientKind::N: return remaining_.remaining_nitrogen;
        case NutrientKind::P: return remaining_.remaining_phosphorus;
        case NutrientKind::K: break;
    }
    return remaining_.remaining_potassium;
}

// Only compound_b's near-zero divisors are flagged, and the division still happens. Example: cb
// with content_p 0 flags P, and per(cb, P) yields an infinity. run_formula_engine later refuses
// the selection and drops that amount.
double CaseWork::divide_by_content(double v, MainSlot s, NutrientKind x) {
    const double divisor = content(s, x);
    if (s == MainSlot::cb && std::fabs(divisor) <= kTolerance)
        zero_compound_b_divisors_[static_cast<std::size_t>(x)] = true;
    return v / divisor;
}

// Scans in N, P, K order, so with several flags the notice names nitrogen first.
std::optional<NutrientKind> CaseWork::zero_compound_b_divisor() const {
    for (NutrientKind x : {NutrientKind::N, NutrientKind::P, NutrientKind::K})
        if (zero_compound_b_divisors_[static_cast<std::size_t>(x)]) return x;
    return std::nullopt;
}

// Each slot's amount times its percent content times 0.01 gives the kilograms it supplies.
// Example: rN 20 with ca at 50 and 15 percent N gives 20 − 50·15·0.01 = 12.5. The result is not
// stored; callers pass it to store or carrying.
double CaseWork::less(NutrientKind x, std::initializer_list<MainSlot> slots) {
    double value = static_cast<double>(r(x));
    for (MainSlot s : slots) value = value - static_cast<double>(A(s)) * content(s, x) * 0.01;
    return value;
}

// Only a rest above kTolerance raises the amount; a rest that less drove to 0 or below leaves s
// unchanged.
void CaseWork::top_up(MainSlot s, NutrientKind x) {
    if (static_cast<double>(r(x)) > kTolerance) set(s, static_cast<double>(A(s)) + per(s, x));
}

// Each slot gets the amount that alone would carry the whole need, divided by the slot count.
// Example: rP 12 over ca at 10% and cb at 20% sets 60 and 30, each supplying 6.
void CaseWork::split(NutrientKind x, std::initializer_list<MainSlot> slots) {
    const double shares = static_cast<double>(slots.size());
    for (MainSlot s : slots) set(s, per(s, x) / shares);
}

// Negatives within kTolerance stay as they are; only amounts below −kTolerance become 0.
void CaseWork::clamp(MainSlot s) {
    if (static_cast<double>(A(s)) < -kTolerance) A(s) = 0;
}

}  // namespace korvelin
