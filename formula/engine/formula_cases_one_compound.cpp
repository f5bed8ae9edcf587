// Cases with exactly one compound product on (c = ca or cb) and the nitrogen and potassium
// products not both on. A lead nutrient is split over the products that carry it; each other
// nutrient's rest is stored and topped up on one product.

#include "formula/engine/formula_cases.h"

namespace korvelin {
namespace {

using enum MainSlot;
using enum NutrientKind;

// Alone, the compound follows the nutrient that needs most of it; on a tie the earlier stays.
void compound_alone(CaseWork& w, MainSlot c) {
    w.set(c, w.per(c, P));
    const float for_n = static_cast<float>(w.per(c, N));
    if (w.A(c) < for_n) w.A(c) = for_n;
    const float for_k = static_cast<float>(w.per(c, K));
    if (w.A(c) < for_k) w.A(c) = for_k;
}

void compound_binary(CaseWork& w, MainSlot c) {
    w.split(P, {c, bi});
    w.store(K, w.less(K, {c}));
    w.top_up(c, K);
    w.store(N, w.less(N, {c, bi}));
    w.top_up(bi, N);
    w.clamp(bi);
}

void compound_n(CaseWork& w, MainSlot c) {
    w.split(N, {c, n});
    w.store(K, w.less(K, {c}));
    w.top_up(c, K);
    w.store(P, w.less(P, {c}));
    w.top_up(c, P);
    w.clamp(n);
}

void compound_k(CaseWork& w, MainSlot c) {
    w.split(K, {c, k});
    w.store(N, w.less(N, {c}));
    w.top_up(c, N);
    w.store(P, w.less(P, {c}));
    w.top_up(c, P);
    w.clamp(k);
}

void compound_p(CaseWork& w, MainSlot c) {
    w.split(P, {c, p});
    w.store(N, w.less(N, {c}));
    w.top_up(c, N);
    w.store(K, w.less(K, {c}));
    w.top_up(c, K);
    // Only compound_b's case clamps the phosphorus product.
    if (c == cb) w.clamp(p);
}

void compound_binary_n(CaseWork& w, MainSlot c) {
    w.split(N, {c, bi, n});
    w.store(K, w.less(K, {c}));
    w.top_up(c, K);
    w.store(P, w.less(P, {c, bi}));
    w.top_up(bi, P);
    w.clamp(n);
}

void compound_binary_k(CaseWork& w, MainSlot c) {
    w.split(P, {c, bi});
    // The potassium rest goes to the potassium product untested, rK itself unchanged.
    w.set(k, w.carrying(w.less(K, {c}), k, K));
    w.store(N, w.less(N, {c, bi}));
    w.top_up(bi, N);
    w.clamp(k);
}

void compound_binary_p(CaseWork& w, MainSlot c) {
    w.split(P, {c, bi, p});
    w.store(K, w.less(K, {c}));
    w.top_up(c, K);
    w.store(N, w.less(N, {c, bi}));
    w.top_up(bi, N);
    w.clamp(p);
}

void compound_binary_n_p(CaseWork& w, MainSlot c) {
    w.split(N, {c, bi, n});
    w.store(P, w.less(P, {c, bi}));
    w.top_up(p, P);
    w.store(K, w.less(K, {c}));
    w.top_up(c, K);
    w.clamp(n);
}

// The compound covers the potassium although the potassium product is on.
void compound_binary_p_k(CaseWork& w, MainSlot c) {
    w.split(P, {c, bi, p});
    w.store(K, w.less(K, {c}));
    w.top_up(c, K);
    w.store(N, w.less(N, {c, bi}));
    w.top_up(bi, N);
}

void compound_n_p(CaseWork& w, MainSlot c) {
    w.split(N, {c, n});
    w.store(P, w.less(P, {c}));
    w.top_up(p, P);
    w.store(K, w.less(K, {c}));
    w.top_up(c, K);
    w.clamp(n);
    w.clamp(p);
}

void compound_p_k(CaseWork& w, MainSlot c) {
    w.split(P, {c, p});
    w.store(K, w.less(K, {c}));
    w.top_up(c, K);
    w.store(N, w.less(N, {c}));
    w.top_up(c, N);
    w.clamp(p);
}

}  // namespace

void apply_case_ca(CaseWork& w) { compound_alone(w, ca); }
void apply_case_cb(CaseWork& w) { compound_alone(w, cb); }
void apply_case_ca_bi(CaseWork& w) { compound_binary(w, ca); }
void apply_case_cb_bi(CaseWork& w) { compound_binary(w, cb); }
void apply_case_ca_n(CaseWork& w) { compound_n(w, ca); }
void apply_case_cb_n(CaseWork& w) { compound_n(w, cb); }
void apply_case_ca_k(CaseWork& w) { compound_k(w, ca); }
void apply_case_cb_k(CaseWork& w) { compound_k(w, cb); }
void apply_case_ca_p(CaseWork& w) { compound_p(w, ca); }
void apply_case_cb_p(CaseWork& w) { compound_p(w, cb); }
void apply_case_ca_bi_n(CaseWork& w) { compound_binary_n(w, ca); }
void apply_case_cb_bi_n(CaseWork& w) { compound_binary_n(w, cb); }
void apply_case_ca_bi_k(CaseWork& w) { compound_binary_k(w, ca); }
void apply_case_cb_bi_k(CaseWork& w) { compound_binary_k(w, cb); }
void apply_case_ca_bi_p(CaseWork& w) { compound_binary_p(w, ca); }
void apply_case_cb_bi_p(CaseWork& w) { compound_binary_p(w, cb); }
void apply_case_ca_bi_n_p(CaseWork& w) { compound_binary_n_p(w, ca); }
void apply_case_cb_bi_n_p(CaseWork& w) { compound_binary_n_p(w, cb); }
void apply_case_ca_bi_p_k(CaseWork& w) { compound_binary_p_k(w, ca); }
void apply_case_cb_bi_p_k(CaseWork& w) { compound_binary_p_k(w, cb); }
void apply_case_ca_n_p(CaseWork& w) { compound_n_p(w, ca); }
void apply_case_cb_n_p(CaseWork& w) { compound_n_p(w, cb); }
void apply_case_ca_p_k(CaseWork& w) { compound_p_k(w, ca); }
void apply_case_cb_p_k(CaseWork& w) { compound_p_k(w, cb); }

}  // namespace korvelin
