#pragma once
// The working values of one computation case and the handful of steps every case is written
// in. A bill must agree with the hand-checked tables to the last single-precision digit, so
// each step evaluates in double precision left to right, exactly as the step is written, and
// rounds to single precision only where it stores.

#include <array>
#include <initializer_list>
#include <optional>

#include "formula/engine/formula_inputs.h"
#include "formula/engine/formula_results.h"

namespace korvelin {

// The six main slots, in the order the case names join them.
enum class MainSlot { ca, cb, bi, n, p, k };
enum class NutrientKind { N, P, K };

// Contents in percent, read once: they do not change while a case runs.
struct SlotContents {
    double ca_n = 0, ca_p = 0, ca_k = 0;
    double cb_n = 0, cb_p = 0, cb_k = 0;
    double bi_n = 0, bi_p = 0;
    double n_n = 0, p_p = 0, k_k = 0;

    static SlotContents from(const FormulaSelection& s);
    double of(MainSlot slot, NutrientKind x) const;
};

// The phosphorus shares R(r,c) of the split table, in percent.
struct SplitShares {
    double r11 = 0, r12 = 0, r21 = 0, r22 = 0;

    static SplitShares from(const FormulaReference& ref);
};

class CaseWork {
public:
    CaseWork(const SlotContents& contents, const SplitShares& shares, RemainingNeedValues& remaining,
             FormulaAmounts& amounts)
        : contents_(contents), shares_(shares), remaining_(remaining), amounts_(amounts) {}

    float& A(MainSlot s);
    float& r(NutrientKind x);
    double content(MainSlot s, NutrientKind x) const { return contents_.of(s, x); }
    const SplitShares& R() const { return shares_; }

    // v ÷ s.X, the one place a case divides by a content. compound_b's contents are not
    // validated, so a division by one of at most 1e-7 (empty included) is noted here for the
    // engine to refuse the selection; the other slots' divisors were validated.
    double divide_by_content(double v, MainSlot s, NutrientKind x);
    // v/s.X: the amount of s that carries v kg of nutrient X.
    double carrying(double v, MainSlot s, NutrientKind x) { return divide_by_content(v / 0.01, s, x); }
    // X/s: the amount of s that carries the whole remaining need of X.
    double per(MainSlot s, NutrientKind x) { return carrying(static_cast<double>(r(x)), s, x); }
    // rX − s − t ...: the remaining need less what the named slots' amounts supply.
    double less(NutrientKind x, std::initializer_list<MainSlot> slots);

    void set(MainSlot s, double value) { A(s) = static_cast<float>(value); }
    void store(NutrientKind x, double value) { r(x) = static_cast<float>(value); }
    void top_up(MainSlot s, NutrientKind x);
    void split(NutrientKind x, std::initializer_list<MainSlot> slots);
    void clamp(MainSlot s);

    // The first compound_b content, in the order N, P, K, that a division met at most 1e-7.
    std::optional<NutrientKind> zero_compound_b_divisor() const;

private:
    const SlotContents& contents_;
    const SplitShares& shares_;
    RemainingNeedValues& remaining_;
    FormulaAmounts& amounts_;
    std::array<bool, 3> zero_compound_b_divisors_{};  // N, P, K
};

}  // namespace korvelin
