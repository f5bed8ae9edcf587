#pragma once
// Products with the contents the hand-worked examples use, switched on by pattern.

#include <string>

#include "formula/engine/formula_case_table.h"
#include "formula/engine/formula_inputs.h"

namespace korvelin::testing_fixtures {

inline SlotBoxes product(const char* name, const char* n, const char* p, const char* k,
                         const char* price, const char* dose = "") {
    return {1, name, n, p, k, price, dose};
}

// compound_a 15-15-15, compound_b 20-10-10, binary 18-46, urea 46, superphosphate 12,
// potassium sulphate 50, a bio product 2-1-1 and two trace products; all switched off.
inline FormulaSelection catalogue() {
    FormulaSelection s;
    s.compound_a = product("复合肥(15-15-15)", "15", "15", "15", "3.2");
    s.compound_b = product("复合肥(20-10-10)", "20", "10", "10", "3");
    s.binary = product("磷酸二铵(18-46-0)", "18", "46", "", "4.2");
    s.nitrogen = product("尿素", "46", "", "", "2.4");
    s.phosphorus = product("过磷酸钙", "", "12", "", "0.9");
    s.potassium = product("硫酸钾", "", "", "50", "4");
    s.bio = product("生物有机肥", "2", "1", "1", "1.2", "40");
    s.trace_a = product("硫酸锌", "", "", "", "8", "1");
    s.trace_b = product("硼砂", "", "", "", "10", "0.5");
    return s;
}

// The catalogue with the main slots of a pattern (bits of formula_case_table.h) switched on.
inline FormulaSelection selection_for(int pattern) {
    FormulaSelection s = catalogue();
    s.compound_a.off = (pattern & kPatternCa) ? 0 : 1;
    s.compound_b.off = (pattern & kPatternCb) ? 0 : 1;
    s.binary.off = (pattern & kPatternBi) ? 0 : 1;
    s.nitrogen.off = (pattern & kPatternN) ? 0 : 1;
    s.phosphorus.off = (pattern & kPatternP) ? 0 : 1;
    s.potassium.off = (pattern & kPatternK) ? 0 : 1;
    return s;
}

// The slots of a pattern as a case name spells them: "ca_cb_bi_n_p_k".
inline std::string pattern_name(int pattern) {
    const std::pair<int, const char*> parts[] = {{kPatternCa, "ca"}, {kPatternCb, "cb"},
                                                 {kPatternBi, "bi"}, {kPatternN, "n"},
                                                 {kPatternP, "p"},   {kPatternK, "k"}};
    std::string name;
    for (const auto& [bit, part] : parts) {
        if (!(pattern & bit)) continue;
        if (!name.empty()) name += "_";
        name += part;
    }
    return name;
}

}  // namespace korvelin::testing_fixtures
