// Cases with the binary product and no compound, and cases with both compound products on.
// With both compounds, the lead nutrient is split in equal shares over both compounds and every
// other product that carries it; the other nutrients' rests are topped up on one product.

#include "formula/engine/formula_cases.h"

namespace korvelin {

using enum MainSlot;
using enum NutrientKind;

void apply_case_bi_p_k(CaseWork& w) {
    w.split(P, {bi, p});
    w.set(k, w.per(k, K));
    w.store(N, w.less(N, {bi}));
    w.top_up(bi, N);
    w.clamp(p);
    w.clamp(k);
}

void apply_case_bi_k(CaseWork& w) {
    w.set(bi, w.per(bi, P));
    w.set(k, w.per(k, K));
    w.store(N, w.less(N, {bi}));
    w.top_up(bi, N);
    w.clamp(k);
}

void apply_case_ca_cb_p_k(CaseWork& w) {
    w.split(P, {ca, cb, p});
    w.store(K, w.less(K, {ca, cb}));
    w.top_up(k, K);
    w.store(N, w.less(N, {ca, cb}));
    w.top_up(ca, N);
    w.clamp(p);
    w.clamp(k);
}

void apply_case_ca_cb_n_p(CaseWork& w) {
    w.split(N, {ca, cb, n});
    w.store(P, w.less(P, {ca, cb}));
    w.top_up(p, P);
    w.store(K, w.less(K, {ca, cb}));
    w.top_up(ca, K);
    w.clamp(n);
    w.clamp(p);
}

void apply_case_ca_cb_bi_p_k(CaseWork& w) {
    w.split(P, {ca, cb, bi, p});
    w.store(K, w.less(K, {ca, cb}));
    w.top_up(k, K);
    w.store(N, w.less(N, {ca, cb, bi}));
    w.top_up(bi, N);
    w.clamp(k);
}

void apply_case_ca_cb_bi_n_p(CaseWork& w) {
    w.split(N, {ca, cb, bi, n});
    w.store(K, w.less(K, {ca, cb}));
    w.top_up(ca, K);
    w.store(P, w.less(P, {ca, cb, bi}));
    w.top_up(p, P);
    w.clamp(n);
}

void apply_case_ca_cb_bi_p(CaseWork& w) {
    w.split(P, {ca, cb, bi, p});
    w.store(K, w.less(K, {ca, cb}));
    w.top_up(ca, K);
    w.store(N, w.less(N, {ca, cb, bi}));
    w.top_up(bi, N);
    w.clamp(p);
}

void apply_case_ca_cb_bi_k(CaseWork& w) {
    w.split(K, {ca, cb, k});
    w.store(N, w.less(N, {ca, cb}));
    w.top_up(bi, N);
    w.store(P, w.less(P, {ca, cb, bi}));
    w.top_up(bi, P);
    w.clamp(k);
}

void apply_case_ca_cb_bi_n(CaseWork& w) {
    // Four equal shares formed with the one divisor 0.04, not as (N/s) ÷ 4: the last digit
    // can differ, and bills already issued carry these figures.
    for (MainSlot s : {ca, cb, bi, n}) {
        w.set(s, w.divide_by_content(static_cast<double>(w.r(N)) / 0.04, s, N));
    }
    w.store(K, w.less(K, {ca, cb}));
    w.top_up(ca, K);
    w.store(P, w.less(P, {ca, cb, bi}));
    w.top_up(bi, P);
    w.clamp(n);
}

void apply_case_ca_cb_p(CaseWork& w) {
    w.split(P, {ca, cb, p});
    w.clamp(p);
    w.store(N, w.less(N, {ca, cb}));
    w.top_up(ca, N);
    w.store(K, w.less(K, {ca, cb}));
    w.top_up(ca, K);
}

void apply_case_ca_cb_k(CaseWork& w) {
    w.split(K, {ca, cb, k});
    w.clamp(k);
    w.store(N, w.less(N, {ca, cb}));
    w.top_up(ca, N);
    w.store(P, w.less(P, {ca, cb}));
    w.top_up(ca, P);
}

void apply_case_ca_cb_n(CaseWork& w) {
    w.split(N, {ca, cb, n});
    w.clamp(n);
    w.store(K, w.less(K, {ca, cb}));
    w.top_up(ca, K);
    w.store(P, w.less(P, {ca, cb}));
    w.top_up(ca, P);
}

void apply_case_ca_cb_bi(CaseWork& w) {
    w.split(P, {ca, cb, bi});
    w.store(K, w.less(K, {ca, cb}));
    w.top_up(ca, K);
    w.store(N, w.less(N, {ca, cb, bi}));
    w.top_up(bi, N);
}

void apply_case_ca_cb(CaseWork& w) {
    w.split(P, {ca, cb});
    w.store(K, w.less(K, {ca, cb}));
    w.store(P, w.less(P, {ca, cb}));
    if (static_cast<double>(w.r(K)) > 1e-7) {
        w.set(ca, static_cast<double>(w.A(ca)) + w.per(ca, K));
        // The raised compound_a is subtracted in full once more, not only its top-up.
        w.store(P, w.less(P, {ca, cb}));
        w.top_up(cb, P);
    } else {
        w.top_up(ca, P);
    }
}

}  // namespace korvelin
