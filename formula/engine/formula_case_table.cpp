/*
 * Maps the on/off state of the six main slots to the case function that computes it. slot_pattern
 * packs each slot's on() into one bit. find_formula_case scans the fixed table of 53 entries for
 * an exact match, so a pattern the table lacks yields nullptr and the engine computes nothing.
 * Each entry also carries the function's name as text, produced by the macro from the same
 * identifier it takes the address of.
 */
#include "formula/engine/formula_case_table.h"

#include <array>

#include "formula/engine/formula_cases.h"

namespace korvelin {
namespace {

// Short local aliases let each row read as the union of its slots; ca is the highest bit (32) and
// k the lowest (1).
constexpr int ca = kPatternCa, cb = kPatternCb, bi = kPatternBi, n = kPatternN, p = kPatternP,
              k = kPatternK;

// #fn stringises the identifier, so an entry's name and function pointer cannot disagree.
#define KORVELIN_CASE(pattern, fn) FormulaCaseEntry{pattern, #fn, &fn}

// The array size is fixed at 53, so adding a row without raising the count is a compile error.
// find_formula_case returns the first row with a pattern, so a repeated pattern further down would
// never run.
const std::array<FormulaCaseEntry, 53> kCases{{
    KORVELIN_CASE(n | p | k, apply_case_n_p_k),
    KORVELIN_CASE(ca | n | k, apply_case_ca_n_k),
    KORVELIN_CASE(cb | n | k, apply_case_cb_n_k),
    KORVELIN_CASE(ca | cb | n | k, apply_case_ca_cb_n_k),
    KORVELIN_CASE(ca | n | p | k, apply_case_ca_n_p_k),
    KORVELIN_CASE(cb | n | p | k, apply_case_cb_n_p_k),
    KORVELIN_CASE(ca | cb | n | p | k, apply_case_ca_cb_n_p_k),
    KORVELIN_CASE(bi | n | k, apply_case_bi_n_k),
    KORVELIN_CASE(ca | bi | n | k, apply_case_ca_bi_n_k),
    KORVELIN_CASE(cb | bi | n | k, apply_case_cb_bi_n_k),
    KORVELIN_CASE(ca | cb | bi | n | k, apply_case_ca_cb_bi_n_k),
    KORVELIN_CASE(bi | n | p | k, apply_case_bi_n_p_k),
    KORVELIN_CASE(ca | bi | n | p | k, apply_case_ca_bi_n_p_k),
    KORVELIN_CASE(cb | bi | n | p | k, apply_case_cb_bi_n_p_k),
    KORVELIN_CASE(ca | cb | bi | n | p | k, apply_case_ca_cb_bi_n_p_k),

    KORVELIN_CASE(ca, apply_case_ca),
    KORVELIN_CASE(cb, apply_case_cb),
    KORVELIN_CASE(ca | bi, apply_case_ca_bi),
    KORVELIN_CASE(cb | bi, apply_case_cb_bi),
    KORVELIN_CASE(ca | n, apply_case_ca_n),
    KORVELIN_CASE(cb | n, apply_case_cb_n),
    KORVELIN_CASE(ca | k, apply_case_ca_k),
    KORVELIN_CASE(cb | k, apply_case_cb_k),
    KORVELIN_CASE(ca | p, apply_case_ca_p),
    KORVELIN_CASE(cb | p, apply_case_cb_p),
    KORVELIN_CASE(ca | bi | n, apply_case_ca_bi_n),
    KORVELIN_CASE(cb | bi | n, apply_case_cb_bi_n),
    KORVELIN_CASE(ca | bi | k, apply_case_ca_bi_k),
    KORVELIN_CASE(cb | bi | k, apply_case_cb_bi_k),
    KORVELIN_CASE(ca | bi | p, apply_case_ca_bi_p),
    KORVELIN_CASE(cb | bi | p, apply_case_cb_bi_p),
    KORVELIN_CASE(ca | bi | n | p, apply_case_ca_bi_n_p),
    KORVELIN_CASE(cb | bi | n | p, apply_case_cb_bi_n_p),
    KORVELIN_CASE(ca | bi | p | k, apply_case_ca_bi_p_k),
    KORVELIN_CASE(cb | bi | p | k, apply_case_cb_bi_p_k),
    KORVELIN_CASE(ca | n | p, apply_case_ca_n_p),
    KORVELIN_CASE(cb | n | p, apply_case_cb_n_p),
    KORVELIN_CASE(ca | p | k, apply_case_ca_p_k),
    KORVELIN_CASE(cb | p | k, apply_case_cb_p_k),

    KORVELIN_CASE(bi | p | k, apply_case_bi_p_k),
    KORVELIN_CASE(bi | k, apply_case_bi_k),
    KORVELIN_CASE(ca | cb | p | k, apply_case_ca_cb_p_k),
    KORVELIN_CASE(ca | cb | n | p, apply_case_ca_cb_n_p),
    KORVELIN_CASE(ca | cb | bi | p | k, apply_case_ca_cb_bi_p_k),
    KORVELIN_CASE(ca | cb | bi | n | p, apply_case_ca_cb_bi_n_p),
    KORVELIN_CASE(ca | cb | bi | p, apply_case_ca_cb_bi_p),
    KORVELIN_CASE(ca | cb | bi | k, apply_case_ca_cb_bi_k),
    KORVELIN_CASE(ca | cb | bi | n, apply_case_ca_cb_bi_n),
    KORVELIN_CASE(ca | cb | p, apply_case_ca_cb_p),
    KORVELIN_CASE(ca | cb | k, apply_case_ca_cb_k),
    KORVELIN_CASE(ca | cb | n, apply_case_ca_cb_n),
    KORVELIN_CASE(ca | cb | bi, apply_case_ca_cb_bi),
    KORVELIN_CASE(ca | cb, apply_case_ca_cb),
}};

#undef KORVELIN_CASE

}  // namespace

// Example: compound_a, nitrogen and potassium on give 32|4|1 = 37, the pattern of
// apply_case_ca_n_k.
int slot_pattern(const FormulaSelection& s) {
    return (s.compound_a.on() ? ca : 0) | (s.compound_b.on() ? cb : 0) |
           (s.binary.on() ? bi : 0) | (s.nitrogen.on() ? n : 0) | (s.phosphorus.on() ? p : 0) |
           (s.potassium.on() ? k : 0);
}

// The span views the namespace-scope array, so it stays valid for the whole program.
std::span<const FormulaCaseEntry> formula_case_table() { return kCases; }

// Linear scan over the 53 rows. slot_pattern yields 0 to 63, and a value no row lists returns
// nullptr.
const FormulaCaseEntry* find_formula_case(int pattern) {
    for (const FormulaCaseEntry& e : kCases) {
        if (e.pattern == pattern) return &e;
    }
    return nullptr;
}

}  // namespace korvelin
