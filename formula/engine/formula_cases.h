#pragma once
// The 53 computation cases, one per valid on/off pattern of the six main slots, each named
// after the slots that are on (ca, cb, bi, n, p, k). A case starts with all six amounts at 0
// and the remaining need after the bio credit; it is run only for its own pattern.

#include "formula/engine/case_work.h"

namespace korvelin {

// The nitrogen and potassium products both on.
void apply_case_n_p_k(CaseWork& w);
void apply_case_ca_n_k(CaseWork& w);
void apply_case_cb_n_k(CaseWork& w);
void apply_case_ca_cb_n_k(CaseWork& w);
void apply_case_ca_n_p_k(CaseWork& w);
void apply_case_cb_n_p_k(CaseWork& w);
void apply_case_ca_cb_n_p_k(CaseWork& w);
void apply_case_bi_n_k(CaseWork& w);
void apply_case_ca_bi_n_k(CaseWork& w);
void apply_case_cb_bi_n_k(CaseWork& w);
void apply_case_ca_cb_bi_n_k(CaseWork& w);
void apply_case_bi_n_p_k(CaseWork& w);
void apply_case_ca_bi_n_p_k(CaseWork& w);
void apply_case_cb_bi_n_p_k(CaseWork& w);
void apply_case_ca_cb_bi_n_p_k(CaseWork& w);

// Exactly one compound product on, nitrogen and potassium not both on.
void apply_case_ca(CaseWork& w);
void apply_case_cb(CaseWork& w);
void apply_case_ca_bi(CaseWork& w);
void apply_case_cb_bi(CaseWork& w);
void apply_case_ca_n(CaseWork& w);
void apply_case_cb_n(CaseWork& w);
void apply_case_ca_k(CaseWork& w);
void apply_case_cb_k(CaseWork& w);
void apply_case_ca_p(CaseWork& w);
void apply_case_cb_p(CaseWork& w);
void apply_case_ca_bi_n(CaseWork& w);
void apply_case_cb_bi_n(CaseWork& w);
void apply_case_ca_bi_k(CaseWork& w);
void apply_case_cb_bi_k(CaseWork& w);
void apply_case_ca_bi_p(CaseWork& w);
void apply_case_cb_bi_p(CaseWork& w);
void apply_case_ca_bi_n_p(CaseWork& w);
void apply_case_cb_bi_n_p(CaseWork& w);
void apply_case_ca_bi_p_k(CaseWork& w);
void apply_case_cb_bi_p_k(CaseWork& w);
void apply_case_ca_n_p(CaseWork& w);
void apply_case_cb_n_p(CaseWork& w);
void apply_case_ca_p_k(CaseWork& w);
void apply_case_cb_p_k(CaseWork& w);

// The binary product without a compound, and both compound products.
void apply_case_bi_p_k(CaseWork& w);
void apply_case_bi_k(CaseWork& w);
void apply_case_ca_cb_p_k(CaseWork& w);
void apply_case_ca_cb_n_p(CaseWork& w);
void apply_case_ca_cb_bi_p_k(CaseWork& w);
void apply_case_ca_cb_bi_n_p(CaseWork& w);
void apply_case_ca_cb_bi_p(CaseWork& w);
void apply_case_ca_cb_bi_k(CaseWork& w);
void apply_case_ca_cb_bi_n(CaseWork& w);
void apply_case_ca_cb_p(CaseWork& w);
void apply_case_ca_cb_k(CaseWork& w);
void apply_case_ca_cb_n(CaseWork& w);
void apply_case_ca_cb_bi(CaseWork& w);
void apply_case_ca_cb(CaseWork& w);

}  // namespace korvelin
