#pragma once
// What the formula engine reads: the nine product slots of the selection window as the texts
// their boxes hold, the plot's need, and the two reference tables it consults.

#include <string>

namespace korvelin {

// One product slot. Content boxes a slot does not have stay empty.
struct SlotBoxes {
    int off = 1;  // 1 = switched off, 0 = on
    std::string product;
    std::string content_n, content_p, content_k;  // percent of N, P, K
    std::string price;                            // yuan per kg, as the price box holds it
    std::string dose;                             // kg per mu (bio and trace slots)

    bool on() const { return off == 0; }
};

struct FormulaSelection {
    SlotBoxes compound_a, compound_b, binary, nitrogen, potassium, phosphorus, bio, trace_a,
        trace_b;
};

// The need to cover, kg of pure nutrient per mu.
struct NeedValues {
    float nitrogen_need = 0, phosphorus_need = 0, potassium_need = 0;
};

// Reference cells as read from the tables, as texts (an empty text counts as 0).
struct FormulaReference {
    // NPK补充参数, row 生物肥: the exponents of the bio product's credit.
    std::string bio_credit_n, bio_credit_p, bio_credit_k;
    // 纯磷基追肥料比例, R(row, field): phosphorus shares in percent.
    std::string split_1_1, split_1_2, split_2_1, split_2_2;
};

}  // namespace korvelin
