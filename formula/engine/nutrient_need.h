#pragma once
// How many kilograms of pure nitrogen, phosphorus and potassium per mu a plot needs, from the
// crop's uptake, the soil's supply, the irrigation method and the shop's adjustment settings.
// Every input arrives as the text its box or table cell holds; nothing here touches a window
// or the database.

#include <array>
#include <string>

namespace korvelin {

// One crop row of 作物数据: uptake coefficient and exponent per nutrient.
struct CropCoefficients {
    std::string N1, N2, P1, P2, K1, K2;
};

// One row of 灌溉方式: kilograms per mu added to the rounded need.
struct IrrigationAddition {
    std::string N, P, K;
};

struct NutrientNeedInputs {
    std::string target_yield;     // 编辑框9目标产量
    std::string soil_nitrogen;    // 编辑框8碱解氮
    std::string soil_phosphorus;  // 编辑框10速效磷
    std::string soil_potassium;   // 编辑框1速效钾
    CropCoefficients crop;
    // 数据, row 2, fields 1 to 6: coefficient and exponent of nitrogen, phosphorus, potassium.
    std::array<std::string, 6> soil_supply;
    IrrigationAddition irrigation;
    // The factors that make_coefficient_factor made of the adjustment settings.
    std::string nitrogen_factor = "1", phosphorus_factor = "1", potassium_factor = "1";
};

struct NutrientNeedResult {
    float nitrogen_need = 0, phosphorus_need = 0, potassium_need = 0;
    std::string nitrogen_text;    // 编辑框1纯氮
    std::string phosphorus_text;  // 编辑框2纯磷
    std::string potassium_text;   // 编辑框3纯钾
    std::string ratio_text;       // 编辑框4氮磷钾比
};

// The raw need of one nutrient before rounding, irrigation and factor, single precision.
float compute_nitrogen_need(const NutrientNeedInputs& in);
float compute_phosphorus_need(const NutrientNeedInputs& in);
float compute_potassium_need(const NutrientNeedInputs& in);

// The whole need of a plot: rounded raw needs plus irrigation, times the factors; a need not
// above 1e-7 (an undefined one included) becomes 0. Also the four result box texts.
NutrientNeedResult compute_nutrient_need(const NutrientNeedInputs& in);

// The N:P:K text for three needs; zeroes (in place) every need not above 1e-7.
std::string nutrient_ratio_text(float& nitrogen, float& phosphorus, float& potassium);

// Factor text of an adjustment setting: positive settings count in tenths, negative ones in
// hundredths, 0 leaves the need as it is.
std::string make_coefficient_factor(const std::string& setting);

}  // namespace korvelin
