#pragma once
// The formula engine: from the plot's need and the switched-on products to an amount per mu of
// each product. Validation, the bio product's credit, and exactly one computation case.

#include <string>

#include "formula/engine/formula_inputs.h"
#include "formula/engine/formula_results.h"

namespace korvelin {

// 1 when the switched-on main slots can cover nitrogen, phosphorus and potassium, else 0.
int check_slot_combination(const FormulaSelection& s);

struct SelectionCheck {
    int result = 1;  // 1 may be computed, 0 refused
    std::string notice_text;
};

// The slot combination first, then the content and price boxes of the slots that are on, in
// the fixed order (compound_b's are not among them), then the doses of the bio and trace slots
// that are on (not negative, within single precision); the first failing box gives the notice.
SelectionCheck validate_selection(const FormulaSelection& s);

// Credits the bio product (when on) against the remaining need.
void deduct_bio_product(const FormulaSelection& s, const FormulaReference& ref,
                        RemainingNeedValues& remaining);

// Zeroes the six amounts, credits the bio product and runs the one case of the selection's
// pattern. Returns false for a pattern that no case computes (validation refuses those).
bool dispatch_formula_cases(const FormulaSelection& s, const FormulaReference& ref,
                            RemainingNeedValues& remaining, FormulaAmounts& amounts);

// Doses, remaining need, validation, dispatch and the closing clamps of compound_a and binary:
// everything of a compute press up to the bill lines. After validation, a selection whose case
// (run on the need after the bio credit) divides by a compound_b content of at most 1e-7 is
// refused with that content's notice, the first in the order N, P, K.
FormulaOutcome run_formula_engine(const FormulaSelection& s, const NeedValues& need,
                                  const FormulaReference& ref);

}  // namespace korvelin
