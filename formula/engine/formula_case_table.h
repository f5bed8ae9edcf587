#pragma once
// Which case computes which on/off pattern of the six main slots.

#include <span>

#include "formula/engine/case_work.h"
#include "formula/engine/formula_inputs.h"

namespace korvelin {

// Bits of a pattern: a set bit means the slot is on.
inline constexpr int kPatternCa = 32, kPatternCb = 16, kPatternBi = 8, kPatternN = 4,
                     kPatternP = 2, kPatternK = 1;

int slot_pattern(const FormulaSelection& s);

struct FormulaCaseEntry {
    int pattern;
    const char* name;
    void (*apply)(CaseWork&);
};

// The 53 cases, one per valid pattern.
std::span<const FormulaCaseEntry> formula_case_table();

// The case of a pattern, or nullptr for a pattern that no case computes.
const FormulaCaseEntry* find_formula_case(int pattern);

}  // namespace korvelin
