#include "formula/engine/case_work.h"

#include "common/text_conventions.h"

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

double SlotContents::of(Slot slot, Nutrient x) const {
    switch (slot) {
        case Slot::ca: return x == Nutrient::N ? ca_n : x == Nutrient::P ? ca_p : ca_k;
        case Slot::cb: return x == Nutrient::N ? cb_n : x == Nutrient::P ? cb_p : cb_k;
        case Slot::bi: return x == Nutrient::N ? bi_n : x == Nutrient::P ? bi_p : 0.0;
        case Slot::n: return x == Nutrient::N ? n_n : 0.0;
        case Slot::p: return x == Nutrient::P ? p_p : 0.0;
        case Slot::k: return x == Nutrient::K ? k_k : 0.0;
    }
    return 0.0;
}

SplitShares SplitShares::from(const FormulaReference& ref) {
    return {text_to_number(ref.split_1_1), text_to_number(ref.split_1_2),
            text_to_number(ref.split_2_1), text_to_number(ref.split_2_2)};
}

float& CaseWork::A(Slot s) {
    switch (s) {
        case Slot::ca: return amounts_.compound_a_amount;
        case Slot::cb: return amounts_.compound_b_amount;
        case Slot::bi: return amounts_.binary_amount;
        case Slot::n: return amounts_.nitrogen_amount;
        case Slot::p: return amounts_.phosphorus_amount;
        case Slot::k: break;
    }
    return amounts_.potassium_amount;
}

float& CaseWork::r(Nutrient x) {
    switch (x) {
        case Nutrient::N: return remaining_.remaining_nitrogen;
        case Nutrient::P: return remaining_.remaining_phosphorus;
        case Nutrient::K: break;
    }
    return remaining_.remaining_potassium;
}

double CaseWork::less(Nutrient x, std::initializer_list<Slot> slots) {
    double value = static_cast<double>(r(x));
    for (Slot s : slots) value = value - static_cast<double>(A(s)) * content(s, x) * 0.01;
    return value;
}

void CaseWork::top_up(Slot s, Nutrient x) {
    if (static_cast<double>(r(x)) > kTolerance) set(s, static_cast<double>(A(s)) + per(s, x));
}

void CaseWork::split(Nutrient x, std::initializer_list<Slot> slots) {
    const double shares = static_cast<double>(slots.size());
    for (Slot s : slots) set(s, per(s, x) / shares);
}

void CaseWork::clamp(Slot s) {
    if (static_cast<double>(A(s)) < -kTolerance) A(s) = 0;
}

}  // namespace korvelin
