/*
 * Checks the steps that turn the engine's amounts into a priced, bagged and stock-checked bill.
 * build_bill_lines replaces the bill with one line per selected slot. look_up_line_prices fills in
 * the list price and package from a product lookup, and the weight from the amount per mu times
 * the plot figure. count_bags rounds each weight up to whole bags, and check_stock draws those
 * bags from a shelf. The bill keeps its lines as parallel vectors indexed by line, with
 * bill_line_count. The last test chains the steps after run_formula_engine and ends at the grid
 * rows.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "formula/engine/bill_grid.h"
#include "formula/engine/bill_lines.h"
#include "formula/engine/formula_engine.h"
#include "formula_fixtures.h"

namespace korvelin {
namespace {

using namespace testing_fixtures;

using Texts = std::vector<std::string>;

// A bill of the given products, amounts, weights and packages, as the steps before leave it.
FormulaBill bill_of(const Texts& products, const Texts& weights, const Texts& packages) {
    // Amounts per mu are zeroed so that each vector has one entry per product, as later steps
    // index them by line.
    FormulaBill bill;
    bill.bill_products = products;
    bill.bill_weights = weights;
    bill.bill_package_sizes = packages;
    bill.bill_amounts_per_mu.assign(products.size(), 0);
    bill.bill_line_count = static_cast<int>(products.size());
    return bill;
}

// The amounts are passed as 1 to 6 and the doses as 7 to 9. The expected 6 before 5 shows that the
// potassium line takes the sixth amount yet comes before phosphorus. Sale prices come from each
// slot's price box, which is why the trace prices are set here.
TEST(BuildBillLines, SlotOrderWithPotassiumBeforePhosphorus) {
    FormulaSelection s = catalogue();
    for (SlotBoxes* slot : {&s.compound_a, &s.compound_b, &s.binary, &s.nitrogen, &s.potassium,
                            &s.phosphorus, &s.bio, &s.trace_a, &s.trace_b}) {
        slot->off = 0;
    }
    s.trace_a.price = "10";
    s.trace_b.price = "12";
    FormulaBill bill;
    build_bill_lines(bill, s, {1, 2, 3, 4, 5, 6}, {7, 8, 9});
    EXPECT_EQ(bill.bill_products,
              (Texts{"复合肥(15-15-15)", "复合肥(20-10-10)", "磷酸二铵(18-46-0)", "尿素", "硫酸钾",
                     "过磷酸钙", "生物有机肥", "硫酸锌", "硼砂"}));
    EXPECT_EQ(bill.bill_amounts_per_mu, (std::vector<float>{1, 2, 3, 4, 6, 5, 7, 8, 9}));
    EXPECT_EQ(bill.bill_sale_prices, (Texts{"3.2", "3", "4.2", "2.4", "4", "0.9", "1.2", "10", "12"}));
    EXPECT_EQ(bill.bill_line_count, 9);
}

// The expected products fit a rule in which a tested slot loses its line when its value lies
// within 1e-7 of zero. For example, potassium at 5e-8 and bio at 0 drop, while phosphorus at -3e-7
// stays. compound_a keeps its line even at 0.
TEST(BuildBillLines, ZeroAmountsDropOnlyTheSlotsThatTestThem) {
    struct Case {
        const char* what;
        FormulaAmounts amounts;
        FormulaDoses doses;
        Texts products;
    } cases[] = {
        {"compound_a at 0 keeps its line, potassium and bio at 0 lose theirs",
         {.compound_a_amount = 0, .phosphorus_amount = 1, .potassium_amount = 5e-8f},
         {.bio_dose = 0, .trace_a_dose = 1},
         {"复合肥(15-15-15)", "过磷酸钙", "硫酸锌"}},
        {"negative phosphorus share is billed",
         {.compound_a_amount = 10, .phosphorus_amount = -3e-7f, .potassium_amount = 2},
         {.bio_dose = 40},
         {"复合肥(15-15-15)", "硫酸钾", "过磷酸钙", "生物有机肥"}},
        // The single nearest to 1e-7 lies above the double 1e-7: still a line; the one below not.
        {"amounts at the 1e-7 edge",
         {.compound_a_amount = 10, .phosphorus_amount = std::nextafter(1e-7f, 0.0f),
          .potassium_amount = 1e-7f},
         {.trace_a_dose = -1e-7f},
         {"复合肥(15-15-15)", "硫酸钾", "硫酸锌"}},
    };
    for (const Case& c : cases) {
        // Bio and the first trace slot are switched on, so their doses decide whether they get
        // lines.
        FormulaSelection s = selection_for(kPatternCa | kPatternP | kPatternK);
        s.bio.off = s.trace_a.off = 0;
        FormulaBill bill;
        build_bill_lines(bill, s, c.amounts, c.doses);
        EXPECT_EQ(bill.bill_products, c.products) << c.what;
    }
}

// The old "old" line is gone and the count is 1, so a rebuild does not append to the last bill.
TEST(BuildBillLines, RebuildingReplacesTheLastBill) {
    FormulaBill bill = bill_of({"old"}, {"1"}, {"1"});
    build_bill_lines(bill, selection_for(kPatternCa), {12, 0, 0, 0, 0, 0}, {});
    EXPECT_EQ(bill.bill_products, Texts{"复合肥(15-15-15)"});
    EXPECT_EQ(bill.bill_line_count, 1);
}

// The lookup is called once per line, in line order. The third argument multiplies the amount per
// mu: 12.34 × 2.5 = 30.85 and 0.05 × 2.5 = 0.125.
TEST(LookUpLinePrices, CatalogueFactsAndWeightForThePlot) {
    FormulaBill bill = bill_of({"复合肥(15-15-15)", "尿素"}, {}, {});
    bill.bill_amounts_per_mu = {12.34f, 0.05f};
    std::vector<std::string> asked;
    look_up_line_prices(
        bill,
        [&asked](const std::string& name) {
            asked.push_back(name);
            return name == "尿素" ? ProductFacts{"2.4", "40"} : ProductFacts{"3.2", "50"};
        },
        "2.5");
    EXPECT_EQ(asked, (Texts{"复合肥(15-15-15)", "尿素"}));
    EXPECT_EQ(bill.bill_list_prices, (Texts{"3.2", "2.4"}));
    EXPECT_EQ(bill.bill_package_sizes, (Texts{"50", "40"}));
    EXPECT_EQ(bill.bill_weights, (Texts{"30.9", "0.1"}));  // 30.85 and 0.125 rounded half away
}

// The bag count is the weight over the package, rounded up, and the weight becomes bags × package.
// So 80.1 / 40 gives 3 bags and 120 kg, 2 / 0.5 gives 4 bags, and 1 / 25 gives 1 bag of 25 kg. An
// empty message means success.
TEST(CountBags, WholeBagsAndTheWeightTheyHold) {
    struct Case {
        const char *weight, *package, *bags, *new_weight;
    } cases[] = {
        {"30.9", "40", "1", "40"},  {"80", "40", "2", "80"},    {"80.1", "40", "3", "120"},
        {"79.9", "40", "2", "80"},  {"0", "40", "0", "0"},      {"2", "0.5", "4", "2"},
        {"40", "40", "1", "40"},    {"1", "25", "1", "25"},
    };
    for (const Case& c : cases) {
        FormulaBill bill = bill_of({"X"}, {c.weight}, {c.package});
        EXPECT_EQ(count_bags(bill), "") << c.weight << "/" << c.package;
        EXPECT_EQ(bill.bill_bag_counts, Texts{c.bags}) << c.weight << "/" << c.package;
        EXPECT_EQ(bill.bill_weights, Texts{c.new_weight}) << c.weight << "/" << c.package;
    }
}

TEST(CountBags, PackageThatIsNotAPositiveNumberRefusesTheBillNamingTheProduct) {
    for (const char* bad : {"0", "", "abc", "-40"}) {
        FormulaBill bill = bill_of({"复合肥(15-15-15)", "尿素", "硼砂"}, {"30.9", "12", "3"},
                                   {"40", bad, "25"});
        bill.bill_bag_counts = {"previous"};
        const std::string message = count_bags(bill);
        EXPECT_EQ(message, "【尿素】的包装(公斤/袋)必须是大于0的数，无法计算袋数\n") << bad;
        // Nothing was changed: the bill stays as it was for the operator to correct.
        EXPECT_EQ(bill.bill_bag_counts, Texts{"previous"});
        EXPECT_EQ(bill.bill_weights, (Texts{"30.9", "12", "3"}));
    }
}

// A product missing from the map gets an empty stock text. In the tests below, such a product is
// reported short by all its bags.
std::function<std::string(const std::string&)> shelf(std::map<std::string, std::string> stock) {
    return [stock](const std::string& name) {
        const auto it = stock.find(name);
        return it == stock.end() ? std::string() : it->second;
    };
}

// Weights are zeroed and packages set to 40 because check_stock is given bag counts directly.
FormulaBill counted(const Texts& products, const Texts& bags) {
    FormulaBill bill = bill_of(products, Texts(products.size(), "0"), Texts(products.size(), "40"));
    bill.bill_bag_counts = bags;
    return bill;
}

// The stock left is the shelf minus the bags: 5 - 5 = 0 and 10 - 2 = 8.
TEST(CheckStock, StockLeftPerLineAndNoWarningWhenTheShelfHoldsEnough) {
    FormulaBill bill = counted({"复合肥(15-15-15)", "尿素"}, {"5", "2"});
    const StockCheck check = check_stock(bill, shelf({{"复合肥(15-15-15)", "5"}, {"尿素", "10"}}));
    EXPECT_EQ(check.short_stock, 0);
    EXPECT_EQ(check.warning, "");
    EXPECT_EQ(bill.bill_remaining_stock, (Texts{"0", "8"}));
}

// Two products are short, yet short_stock is 1, so it works as a flag, not a count. Urea is short
// 5 - 3 = 2, and potassium sulphate, not on the shelf, is short 1.
TEST(CheckStock, OneWarningListsEveryShortProductInLineOrder) {
    FormulaBill bill = counted({"尿素", "复合肥(15-15-15)", "硫酸钾"}, {"5", "4", "1"});
    const StockCheck check =
        check_stock(bill, shelf({{"尿素", "3"}, {"复合肥(15-15-15)", "10"}}));
    EXPECT_EQ(check.short_stock, 1);
    EXPECT_EQ(check.warning, "【尿素】库存缺【2】袋\n【硫酸钾】库存缺【1】袋\n");
    EXPECT_EQ(bill.bill_remaining_stock, Texts{"6"});  // short lines get no stock left
}

// With two lines of 3 bags each, a shelf of 6 leaves 3 and then 0. A shelf of 5 keeps the first
// line (2 left) and reports a shortfall of 6 - 5 = 1. A shelf of 2 reports the product's whole
// shortfall of 6 - 2 = 4 once, and lists no stock left.
TEST(CheckStock, LinesOfTheSameProductDrawOnOneShelf) {
    struct Case {
        const char* stock;
        int short_stock;
        const char* warning;
        Texts left;
    } cases[] = {
        {"6", 0, "", {"3", "0"}},
        {"5", 1, "【硼砂】库存缺【1】袋\n", {"2"}},
        {"2", 1, "【硼砂】库存缺【4】袋\n", {}},
    };
    for (const Case& c : cases) {
        FormulaBill bill = counted({"硼砂", "硼砂"}, {"3", "3"});
        const StockCheck check = check_stock(bill, shelf({{"硼砂", c.stock}}));
        EXPECT_EQ(check.short_stock, c.short_stock) << c.stock;
        EXPECT_EQ(check.warning, c.warning) << c.stock;
        EXPECT_EQ(bill.bill_remaining_stock, c.left) << c.stock;
    }
}

}  // namespace
}  // namespace korvelin

namespace korvelin {
namespace {

// From the engine's amounts to the bill grid, with figures checkable by hand: 10-5-8 kg per mu
// on 3 mu with 15-15-15, urea and potassium sulphate.
TEST(FormulaBillFlow, AmountsBecomeWholeBagsAndAmountsDue) {
    // The expected weights fit 33.33 kg per mu of 15-15-15 covering the 5 kg of phosphorus, 10 - 5
    // = 5 kg of nitrogen from urea at 46 %, and 8 - 5 = 3 kg of potassium, all times 3 mu.
    const FormulaSelection s =
        testing_fixtures::selection_for(kPatternCa | kPatternN | kPatternK);
    const FormulaOutcome out = run_formula_engine(s, {10, 5, 8}, {});
    ASSERT_EQ(out.accepted, 1);
    FormulaBill bill;
    build_bill_lines(bill, s, out.amounts, out.doses);
    const std::map<std::string, ProductFacts> facts{
        {"复合肥(15-15-15)", {"3.2", "40"}}, {"尿素", {"2.4", "40"}}, {"硫酸钾", {"4.0", "50"}}};
    look_up_line_prices(bill, [&facts](const std::string& name) { return facts.at(name); }, "3");
    EXPECT_EQ(bill.bill_weights, (Texts{"100", "32.6", "18"}));
    // 100 / 40 rounds up to 3 bags (120 kg), 32.6 / 40 to 1 bag (40 kg) and 18 / 50 to 1 bag (50
    // kg). This gives 384, 96 and 200 due, and stock of 10 - 3, 1 - 1 and 9 - 1.
    ASSERT_EQ(count_bags(bill), "");
    EXPECT_EQ(check_stock(bill, shelf({{"复合肥(15-15-15)", "10"}, {"尿素", "1"}, {"硫酸钾", "9"}}))
                  .short_stock,
              0);
    const std::vector<BillGridRow> rows = bill_grid_rows(bill);
    EXPECT_EQ(rows[0], (BillGridRow{"1", "复合肥(15-15-15)", "40", "3", "120", "3.2", "384", "384"}));
    EXPECT_EQ(rows[1], (BillGridRow{"2", "尿素", "40", "1", "40", "2.4", "96", "96"}));
    EXPECT_EQ(rows[2], (BillGridRow{"3", "硫酸钾", "50", "1", "50", "4", "200", "200"}));
    EXPECT_EQ(bill.bill_remaining_stock, (Texts{"7", "0", "8"}));
    EXPECT_EQ(bill_totals_row(rows), (BillGridRow{"", "合计", "——", "5", "210", "——", "680", "680"}));
}

}  // namespace
}  // namespace korvelin
