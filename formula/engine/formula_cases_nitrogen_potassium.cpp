// Cases with the straight nitrogen and potassium products on: they take whatever nitrogen and
// potassium the compound and binary products, sized by phosphorus, leave.

#include "formula/engine/formula_cases.h"

namespace korvelin {
namespace {

using enum MainSlot;
using enum NutrientKind;

// The compound is sized to carry all the phosphorus; the nitrogen and potassium products carry
// what it leaves. Example: rP 10 and rN 30, with ca at 20% P and 15% N, give ca = 10/0.01/20 = 50.
// That leaves 30 − 50·15·0.01 = 22.5 N for the nitrogen product. A compound rich in N or K can
// leave a negative rest, which clamp turns into 0.
void compound_n_k(CaseWork& w, MainSlot c) {
    w.set(c, w.per(c, P));
    w.set(n, w.carrying(w.less(N, {c}), n, N));
    w.set(k, w.carrying(w.less(K, {c}), k, K));
    w.clamp(n);
    w.clamp(k);
}

// Each compound carries half the phosphorus need; nitrogen and potassium rests subtract both
// compounds.
void two_compounds_n_k(CaseWork& w) {
    w.set(ca, w.carrying(static_cast<double>(w.r(P)) * 0.5, ca, P));
    w.set(cb, w.carrying(static_cast<double>(w.r(P)) * 0.5, cb, P));
    w.set(n, w.carrying(w.less(N, {ca, cb}), n, N));
    w.set(k, w.carrying(w.less(K, {ca, cb}), k, K));
    w.clamp(n);
    w.clamp(k);
}

// The product is sized by the nutrient that runs out first; the straight products take the rest.
void compound_n_p_k(CaseWork& w, MainSlot c) {
    // These are the three amounts that would each cover one nutrient whole. Each is narrowed to
    // float before comparing, and taking the smallest means the compound oversupplies none of the
    // three.
    const float qN = static_cast<float>(w.per(c, N));
    const float qP = static_cast<float>(w.per(c, P));
    const float qK = static_cast<float>(w.per(c, K));
    w.A(c) = qN <= qP ? qN : qP;
    if (w.A(c) > qK) w.A(c) = qK;
    w.set(n, w.carrying(w.less(N, {c}), n, N));
    w.set(p, w.carrying(w.less(P, {c}), p, P));
    w.set(k, w.carrying(w.less(K, {c}), k, K));
}

// The split table's first row shares phosphorus in percent: r11 goes to binary, r12 to the
// compound. Nitrogen subtracts both; potassium subtracts only the compound, since binary carries
// none. The phosphorus product is set to 0 even when its slot is on.
void compound_binary_n_k(CaseWork& w, MainSlot c) {
    const double rP = w.r(P);
    w.set(c, w.carrying(rP * w.R().r12 * 0.01, c, P));
    w.set(bi, w.carrying(rP * w.R().r11 * 0.01, bi, P));
    w.set(n, w.carrying(w.less(N, {c, bi}), n, N));
    w.set(k, w.carrying(w.less(K, {c}), k, K));
    w.A(p) = 0;
    w.clamp(n);
    w.clamp(k);
}

// r22 · 0.005 is half of r22 percent, so the two compounds split the second row's compound share
// equally; r21 goes to binary.
void two_compounds_binary_n_k(CaseWork& w) {
    const double rP = w.r(P);
    w.set(ca, w.carrying(rP * w.R().r22 * 0.005, ca, P));
    w.set(cb, w.carrying(rP * w.R().r22 * 0.005, cb, P));
    w.set(bi, w.carrying(rP * w.R().r21 * 0.01, bi, P));
    w.set(n, w.carrying(w.less(N, {ca, cb, bi}), n, N));
    w.set(k, w.carrying(w.less(K, {ca, cb}), k, K));
    w.A(p) = 0;
    w.clamp(n);
    w.clamp(k);
}

}  // namespace

// With no compound or binary, each straight product carries its whole remaining need.
void apply_case_n_p_k(CaseWork& w) {
    w.set(n, w.per(n, N));
    w.set(p, w.per(p, P));
    w.set(k, w.per(k, K));
}

void apply_case_ca_n_k(CaseWork& w) { compound_n_k(w, ca); }
void apply_case_cb_n_k(CaseWork& w) { compound_n_k(w, cb); }
void apply_case_ca_cb_n_k(CaseWork& w) { two_compounds_n_k(w); }
// The phosphorus product is on here but keeps the 0 that dispatch set, since the shared helper
// never sets it.
void apply_case_ca_cb_n_p_k(CaseWork& w) { two_compounds_n_k(w); }
void apply_case_ca_n_p_k(CaseWork& w) { compound_n_p_k(w, ca); }
void apply_case_cb_n_p_k(CaseWork& w) { compound_n_p_k(w, cb); }

// Binary is sized by phosphorus alone; the potassium product takes all of rK because binary
// carries none.
void apply_case_bi_n_k(CaseWork& w) {
    w.set(bi, w.per(bi, P));
    w.set(n, w.carrying(w.less(N, {bi}), n, N));
    w.clamp(n);
    w.set(k, w.per(k, K));
}

void apply_case_ca_bi_n_k(CaseWork& w) { compound_binary_n_k(w, ca); }
void apply_case_cb_bi_n_k(CaseWork& w) { compound_binary_n_k(w, cb); }
void apply_case_ca_bi_n_p_k(CaseWork& w) { compound_binary_n_k(w, ca); }
void apply_case_cb_bi_n_p_k(CaseWork& w) { compound_binary_n_k(w, cb); }
void apply_case_ca_cb_bi_n_k(CaseWork& w) { two_compounds_binary_n_k(w); }
void apply_case_ca_cb_bi_n_p_k(CaseWork& w) { two_compounds_binary_n_k(w); }

// Binary follows the smaller of its nitrogen and phosphorus amounts, so neither is oversupplied.
// The straight products take the rests, and potassium takes all of rK.
void apply_case_bi_n_p_k(CaseWork& w) {
    const float qN = static_cast<float>(w.per(bi, N));
    const float qP = static_cast<float>(w.per(bi, P));
    w.A(bi) = qN <= qP ? qN : qP;
    w.set(n, w.carrying(w.less(N, {bi}), n, N));
    w.set(k, w.per(k, K));
    w.set(p, w.carrying(w.less(P, {bi}), p, P));
    w.clamp(n);
    w.clamp(p);
}

}  // namespace korvelin
