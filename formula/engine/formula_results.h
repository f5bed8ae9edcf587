#pragma once
// What the formula engine leaves behind, named as the program-wide variables that the windows
// copy them into.

#include <string>

namespace korvelin {

struct RemainingNeedValues {
    float remaining_nitrogen = 0, remaining_phosphorus = 0, remaining_potassium = 0;
};

struct FormulaAmounts {
    float compound_a_amount = 0, compound_b_amount = 0, binary_amount = 0, nitrogen_amount = 0,
          phosphorus_amount = 0, potassium_amount = 0;
};

struct FormulaDoses {
    float bio_dose = 0, trace_a_dose = 0, trace_b_dose = 0;
};

struct FormulaOutcome {
    // 1 when the selection was computed; 0 when it was refused with notice_text. A refused
    // selection still sets the doses and the remaining need (to the plot's need); the amounts
    // are then to be left as the last computation left them.
    int accepted = 0;
    std::string notice_text;
    FormulaDoses doses;
    RemainingNeedValues remaining;
    FormulaAmounts amounts;
};

}  // namespace korvelin
