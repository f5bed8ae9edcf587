/*
 * Turns the plot's soil test, crop row, irrigation row and adjustment factors, all held as texts,
 * into kilograms of pure nitrogen, phosphorus and potassium per mu. Each compute_*_need fills a
 * NeedTerms with that nutrient's scaled soil and crop terms and its divisor, then hands it to
 * raw_need. compute_nutrient_need rounds each raw need, adds irrigation and applies the factor. It
 * then lets nutrient_ratio_text zero the small needs before the box texts are made.
 */
#include "formula/engine/nutrient_need.h"

#include <cmath>

#include "conventions/text_conventions.h"

namespace korvelin {
namespace {

// A stored positive exponent means a negative one: the text gets a minus sign in front, so a
// stored text that already starts with one reads as 0, like the platform conversion does.
double negated(const std::string& stored) { return text_to_number("-" + stored); }

// Per-nutrient terms of raw_need. The divisor is 0.5 for nitrogen, 0.85 for phosphorus and 0.9 for
// potassium, and soil is the soil test value.
struct NeedTerms {
    float a, b, c1, c2;  // soil coefficient and exponent, crop coefficient and exponent
    double soil, divisor;
};

// ((Y × c1) × Y^c2 × 0.01 − (S × a) × S^b × 0.15) ÷ d, left to right in double precision.
float raw_need(const NeedTerms& t, const std::string& target_yield) {
    const double y = text_to_number(target_yield);
    // Example: yield 1000, c1 2 and c2 0 give an uptake of 1000 × 2 × 1 × 0.01 = 20. Soil 100, a
    // 0.1 and b 0 give a supply of 1.5, so with divisor 0.5 the raw need is (20 − 1.5) ÷ 0.5 = 37.
    const double uptake = y * static_cast<double>(t.c1) * std::pow(y, static_cast<double>(t.c2)) * 0.01;
    const double supply =
        t.soil * static_cast<double>(t.a) * std::pow(t.soil, static_cast<double>(t.b)) * 0.15;
    return static_cast<float>((uptake - supply) / t.divisor);
}

float finished_need(float raw, const std::string& addition, const std::string& factor) {
    const double rounded = round_half_away(static_cast<double>(raw), 1);
    // The irrigation addition comes before the factor, so the factor scales it too: raw 37.46
    // rounds to 37.5, plus 2 is 39.5, and times 1.1 is 43.45.
    float need = static_cast<float>(rounded + text_to_number(addition));
    need = static_cast<float>(static_cast<double>(need) * text_to_number(factor));
    return need;
}

// A NaN need fails the comparison and so counts as not above the tolerance.
bool not_above_tolerance(float v) { return !(static_cast<double>(v) > kTolerance); }

std::string two_decimals(double v) { return number_to_text(round_half_away(v, 2)); }

}  // namespace

float compute_nitrogen_need(const NutrientNeedInputs& in) {
    const NeedTerms t{static_cast<float>(text_to_number(in.soil_supply[0]) * 0.01),
                      static_cast<float>(negated(in.soil_supply[1]) * 0.01),
                      static_cast<float>(text_to_number(in.crop.N1)),
                      static_cast<float>(negated(in.crop.N2) * 0.01),
                      text_to_number(in.soil_nitrogen), 0.5};
    return raw_need(t, in.target_yield);
}

float compute_phosphorus_need(const NutrientNeedInputs& in) {
    // Phosphorus keeps its soil exponent as stored and scales its coefficient by 0.0001.
    const NeedTerms t{static_cast<float>(text_to_number(in.soil_supply[2]) * 0.0001),
                      static_cast<float>(text_to_number(in.soil_supply[3]) * 0.01),
                      static_cast<float>(text_to_number(in.crop.P1)),
                      static_cast<float>(negated(in.crop.P2) * 0.01),
                      text_to_number(in.soil_phosphorus), 0.85};
    return raw_need(t, in.target_yield);
}

float compute_potassium_need(const NutrientNeedInputs& in) {
    const NeedTerms t{static_cast<float>(text_to_number(in.soil_supply[4]) * 0.01),
                      static_cast<float>(negated(in.soil_supply[5]) * 0.01),
                      static_cast<float>(text_to_number(in.crop.K1)),
                      static_cast<float>(negated(in.crop.K2) * 0.01),
                      text_to_number(in.soil_potassium), 0.9};
    return raw_need(t, in.target_yield);
}

NutrientNeedResult compute_nutrient_need(const NutrientNeedInputs& in) {
    NutrientNeedResult r;
    r.nitrogen_need =
        finished_need(compute_nitrogen_need(in), in.irrigation.N, in.nitrogen_factor);
    r.phosphorus_need =
        finished_need(compute_phosphorus_need(in), in.irrigation.P, in.phosphorus_factor);
    r.potassium_need =
        finished_need(compute_potassium_need(in), in.irrigation.K, in.potassium_factor);
    // The ratio text takes the three needs by reference and zeroes the small ones inside r, so the
    // box texts below show the zeroed values.
    r.ratio_text = nutrient_ratio_text(r.nitrogen_need, r.phosphorus_need, r.potassium_need);
    r.nitrogen_text = single_to_text(r.nitrogen_need);
    r.phosphorus_text = single_to_text(r.phosphorus_need);
    r.potassium_text = single_to_text(r.potassium_need);
    return r;
}

std::string nutrient_ratio_text(float& n, float& p, float& k) {
    if (not_above_tolerance(n)) n = 0;
    if (not_above_tolerance(p)) p = 0;
    if (not_above_tolerance(k)) k = 0;
    const double dn = n, dp = p, dk = k;
    if (n == 0 && p == 0 && k == 0) return single_to_text(n) + ":0:0";
    // With two needs zero, the third is shown as its own value, not as 1.
    if (n == 0 && p == 0) return "0:0:" + single_to_text(k);
    if (n == 0 && k == 0) return "0:" + single_to_text(p) + ":0";
    if (p == 0 && k == 0) return single_to_text(n) + ":0:0";
    // With one need zero, the ratios are taken to the first nonzero nutrient, nitrogen or else
    // phosphorus. With none zero, n 20, p 10 and k 15 give ratios 1, 0.5 and 0.75.
    if (p == 0) return "1:0:" + two_decimals(dk / dn);
    if (n == 0) return "0:1:" + two_decimals(dk / dp);
    if (k == 0) return "1:" + two_decimals(dp / dn) + ":0";
    return "1:" + two_decimals(dp / dn) + ":" + two_decimals(dk / dn);
}

std::string make_coefficient_factor(const std::string& setting) {
    const double x = text_to_number(setting);
    // Example: setting 5 gives 1 + 5 ÷ 10 = 1.5 and setting −5 gives 1 + (−5) ÷ 100 = 0.95; a
    // setting within kTolerance of 0 gives 1.
    if (std::fabs(x) <= kTolerance) return "1";
    if (x > kTolerance) return number_to_text(1 + x / 10);
    return number_to_text(1 + x / 100);
}

}  // namespace korvelin
