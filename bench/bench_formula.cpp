// Time of one formula computation as a compute press runs it: the plot's need, the engine on
// one of the 64 on/off patterns of the main slots, and the bill lines with bags and stock.

#include <benchmark/benchmark.h>

#include <map>

#include "formula/engine/bill_grid.h"
#include "formula/engine/bill_lines.h"
#include "formula/engine/formula_engine.h"
#include "formula/engine/nutrient_need.h"

namespace {

using namespace korvelin;

// The cotton plot every computation starts from. Its values are strings, as the input boxes hold
// them, and both benchmarks use the same plot.
NutrientNeedInputs cotton_plot() {
    NutrientNeedInputs in;
    in.target_yield = "400";
    in.soil_nitrogen = "80";
    in.soil_phosphorus = "15";
    in.soil_potassium = "150";
    in.crop = {"4.5", "0", "1.8", "0", "4.0", "0"};
    in.soil_supply = {"126", "20", "14570", "-20", "109", "20"};
    in.irrigation = {"-2", "-0.5", "-1"};
    return in;
}

// Builds one of the 64 selections. Each of the six low bits of pattern switches one main slot,
// from 32 for the first compound down to 1 for potassium. For example, 37 (32 + 4 + 1) switches on
// the first compound, nitrogen and potassium. In every pattern the bio slot and the first trace
// slot are on and the second trace slot is off.
FormulaSelection selection(int pattern) {
    auto slot = [](bool on, const char* name, const char* n, const char* p, const char* k,
                   const char* price, const char* dose = "") {
        // The first field is 0 for a slot that is switched on and 1 for one that is off; the dose
        // defaults to empty.
        return SlotBoxes{on ? 0 : 1, name, n, p, k, price, dose};
    };
    FormulaSelection s;
    s.compound_a = slot(pattern & 32, "复合肥(15-15-15)", "15", "15", "15", "3.2");
    s.compound_b = slot(pattern & 16, "复合肥(20-10-10)", "20", "10", "10", "3");
    s.binary = slot(pattern & 8, "磷酸二铵(18-46-0)", "18", "46", "", "4.2");
    s.nitrogen = slot(pattern & 4, "尿素", "46", "", "", "2.4");
    s.phosphorus = slot(pattern & 2, "过磷酸钙", "", "12", "", "0.9");
    s.potassium = slot(pattern & 1, "硫酸钾", "", "", "50", "4");
    s.bio = slot(true, "生物有机肥", "2", "1", "1", "1.2", "40");
    s.trace_a = slot(true, "硫酸锌", "", "", "", "8", "1");
    s.trace_b = slot(false, "硼砂", "", "", "", "10", "0.5");
    return s;
}

// Built once on the first call and shared by every later look-up; at() throws std::out_of_range
// for a name the map lacks.
const std::map<std::string, ProductFacts>& catalogue() {
    static const std::map<std::string, ProductFacts> facts{
        {"复合肥(15-15-15)", {"3.2", "40"}}, {"复合肥(20-10-10)", {"3.0", "40"}},
        {"磷酸二铵(18-46-0)", {"4.2", "50"}}, {"尿素", {"2.4", "40"}},
        {"过磷酸钙", {"0.9", "50"}},          {"硫酸钾", {"4.0", "50"}},
        {"生物有机肥", {"1.2", "40"}},        {"硫酸锌", {"8", "25"}},
    };
    return facts;
}

void BM_FormulaComputation(benchmark::State& state) {
    const NutrientNeedInputs plot = cotton_plot();
    const FormulaReference ref{"0.15", "0.1", "0.12", "40", "60", "40", "60"};
    std::vector<FormulaSelection> selections;
    for (int pattern = 0; pattern < 64; ++pattern) selections.push_back(selection(pattern));
    const ProductFactsLookup look_up = [](const std::string& name) {
        return catalogue().at(name);
    };
    const ProductStockLookup stock = [](const std::string&) { return std::string("100"); };
    for (auto _ : state) {
        for (const FormulaSelection& s : selections) {
            // The need is computed again for every pattern, as each press computes it, rather than
            // once outside the loop.
            const NutrientNeedResult need = compute_nutrient_need(plot);
            const FormulaOutcome out = run_formula_engine(
                s, {need.nitrogen_need, need.phosphorus_need, need.potassium_need}, ref);
            FormulaBill bill;
            // Only a selection the engine accepts goes on to bill lines and price look-ups; a
            // refused pattern costs only the engine run.
            if (out.accepted == 1) {
                build_bill_lines(bill, s, out.amounts, out.doses);
                look_up_line_prices(bill, look_up, "3.5");
                // The stock check and the totals row run only when count_bags returns an empty
                // result.
                if (count_bags(bill).empty()) {
                    benchmark::DoNotOptimize(check_stock(bill, stock));
                    benchmark::DoNotOptimize(bill_totals_row(bill_grid_rows(bill)));
                }
            }
            // DoNotOptimize on the bill keeps the compiler from dropping the bill work, for
            // refused patterns as well.
            benchmark::DoNotOptimize(bill);
        }
    }
    // Seconds per computation (one pattern), shown next to the time of all 64.
    state.counters["per_computation"] = benchmark::Counter(
        64, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FormulaComputation);

// The need computation timed alone, so its share of the full computation can be read off.
void BM_NutrientNeed(benchmark::State& state) {
    const NutrientNeedInputs plot = cotton_plot();
    for (auto _ : state) benchmark::DoNotOptimize(compute_nutrient_need(plot));
}
BENCHMARK(BM_NutrientNeed);

}  // namespace

BENCHMARK_MAIN();
