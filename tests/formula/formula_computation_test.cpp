// A compute press apart from the window: refusals before any bill, the bill lines with the
// catalogue's prices, bags and stock.

#include <gtest/gtest.h>

#include <map>

#include "formula/engine/bill_grid.h"
#include "formula/formula_computation.h"
#include "formula_fixtures.h"

namespace korvelin {
namespace {

using testing_fixtures::catalogue;

// The seed catalogue's prices, packages and stock, without a database.
FormulaCatalogue fake_catalogue(std::map<std::string, std::string> stock) {
    // Three callbacks stand in for the database: the reference ignores its bool argument,
    // product_facts knows two products by name and gives every other "3.2000" and "40.0000", and
    // product_stock answers from the map, or "1000" for a product not in it.
    FormulaCatalogue c;
    c.reference = [](bool) {
        FormulaReference ref;
        ref.bio_credit_n = "0.15";
        ref.bio_credit_p = "0.1";
        ref.bio_credit_k = "0.12";
        ref.split_1_1 = ref.split_2_1 = "40";
        ref.split_1_2 = ref.split_2_2 = "60";
        return ref;
    };
    c.product_facts = [](const std::string& product) {
        if (product == "尿素") return ProductFacts{"2.4000", "40.0000"};
        if (product == "硫酸钾") return ProductFacts{"4.0000", "50.0000"};
        return ProductFacts{"3.2000", "40.0000"};
    };
    // The map is captured by value so that the callback still owns it after fake_catalogue
    // returns.
    c.product_stock = [stock](const std::string& product) {
        const auto it = stock.find(product);
        return it == stock.end() ? std::string("1000") : it->second;
    };
    return c;
}

// With compound_a alone this need gives 21.4 / 0.15 ≈ 142.67 kg per mu.
const NeedValues kNeed{21.4f, 5.7f, 6.8f};

// Over 10 mu that is about 1426.7 kg, billed as 36 bags of 40 = 1440 kg, so bags round up. Stock
// 50 - 36 leaves 14.
TEST(FormulaComputation, TheSeedCottonPlotWithCompoundAGivesOneLineOf36Bags) {
    FormulaSelection s = catalogue();
    s.compound_a.off = 0;
    const FormulaComputation c =
        compute_formula_bill(s, kNeed, "10", fake_catalogue({{"复合肥(15-15-15)", "50"}}));
    ASSERT_EQ(c.outcome, FormulaComputation::ready) << c.message.toStdString();
    ASSERT_EQ(c.bill.bill_line_count, 1);
    EXPECT_EQ(c.bill.bill_bag_counts[0], "36");
    EXPECT_EQ(c.bill.bill_weights[0], "1440");
    EXPECT_EQ(c.bill.bill_remaining_stock[0], "14");
}

// Each case starts from the catalogue with compound_a on, applies one change, and must be refused
// with exactly one notice and accepted left at 0. The order of checks shows: a zero content is
// named before the negative price in the same box, and an unreadable price is named although the
// binary's nitrogen content is empty.
TEST(FormulaComputation, RefusalsComeBeforeAnyBill) {
    const struct {
        const char* what;
        std::function<void(FormulaSelection&, NeedValues&)> change;
        const char* notice;
    } cases[] = {
        {"no phosphorus carrier", [](FormulaSelection& s, NeedValues&) {
             // With compound_a off and only the nitrogen and potassium products on, no selected
             // slot carries phosphorus.
             s.compound_a.off = 1; s.nitrogen.off = 0; s.potassium.off = 0; },
         "选择的必须同时有:含【N】的肥料、含【K】的肥料和含【P】的肥料！"},
        {"negative compound price", [](FormulaSelection& s, NeedValues&) { s.compound_a.price = "-3.2"; },
         "  复合肥(15-15-15)的单价不能为负数"},
        {"negative potassium price", [](FormulaSelection& s, NeedValues&) {
             s.potassium.off = 0; s.potassium.price = "-1"; },
         "  硫酸钾的单价不能为负数"},
        {"negative compound_b price", [](FormulaSelection& s, NeedValues&) {
             s.compound_b.off = 0; s.compound_b.price = "-3"; },
         "  复合肥(20-10-10)的单价不能为负数"},
        {"negative bio price", [](FormulaSelection& s, NeedValues&) {
             s.bio.off = 0; s.bio.price = "-1.2"; },
         "  生物有机肥的单价不能为负数"},
        {"negative trace_a price", [](FormulaSelection& s, NeedValues&) {
             s.trace_a.off = 0; s.trace_a.price = "-8"; },
         "  硫酸锌的单价不能为负数"},
        {"negative trace_b price", [](FormulaSelection& s, NeedValues&) {
             s.trace_b.off = 0; s.trace_b.price = "－10"; },
         "  硼砂的单价不能为负数"},
        {"a price with a decimal comma", [](FormulaSelection& s, NeedValues&) { s.compound_a.price = "3,2"; },
         "  请输入复合肥(15-15-15)的单价"},
        {"a price with its unit", [](FormulaSelection& s, NeedValues&) { s.compound_a.price = "3.2元"; },
         "  请输入复合肥(15-15-15)的单价"},
        {"an unreadable price is missing in its place among the boxes", [](FormulaSelection& s, NeedValues&) {
             s.compound_a.price = "3,2"; s.binary.off = 0; s.binary.content_n = ""; },
         "  请输入复合肥(15-15-15)的单价"},
        {"an unreadable potassium price", [](FormulaSelection& s, NeedValues&) {
             s.potassium.off = 0; s.potassium.price = "4 5"; },
         "  请输入硫酸钾的单价"},
        {"an unreadable compound_b price", [](FormulaSelection& s, NeedValues&) {
             s.compound_b.off = 0; s.compound_b.price = "3,0"; },
         "  请输入复合肥(20-10-10)的单价"},
        {"an unreadable bio price", [](FormulaSelection& s, NeedValues&) {
             s.bio.off = 0; s.bio.price = "1.2.3"; },
         "  请输入生物有机肥的单价"},
        {"an unreadable trace_b price", [](FormulaSelection& s, NeedValues&) {
             s.trace_b.off = 0; s.trace_b.price = "十"; },
         "  请输入硼砂的单价"},
        {"a zero content comes first", [](FormulaSelection& s, NeedValues&) {
             s.compound_a.content_n = "0"; s.compound_a.price = "-1"; },
         "  请输入复合肥(15-15-15)中氮的含量"},
        {"infinite need", [](FormulaSelection&, NeedValues& n) {
             n.nitrogen_need = std::numeric_limits<float>::infinity(); },
         "  计算结果无效，请检查输入的数据"},
        {"negative need", [](FormulaSelection&, NeedValues& n) { n.phosphorus_need = -1; },
         "  计算结果无效，请检查输入的数据"},
        {"an amount beyond single precision", [](FormulaSelection& s, NeedValues& n) {
             // 3e33 over a content of 0.000001 is at least 3e39, beyond the single range of about
             // 3.4e38.
             s.compound_a.content_n = s.compound_a.content_p = s.compound_a.content_k = "0.000001";
             n = {3e33f, 3e33f, 3e33f}; },
         "  计算结果无效，请检查输入的数据"},
    };
    // Every case starts from a fresh catalogue selection and kNeed, so changes do not carry over
    // between cases.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FormulaSelection s = catalogue();
        s.compound_a.off = 0;
        NeedValues need = kNeed;
        c.change(s, need);
        const FormulaComputation out = compute_formula_bill(s, need, "10", fake_catalogue({}));
        EXPECT_EQ(out.outcome, FormulaComputation::refused);
        EXPECT_EQ(out.message.toStdString(), c.notice);
        EXPECT_EQ(out.engine.accepted, 0);
    }
}

// The bill carries the price as the number the charge will store, whatever form it was typed in.
TEST(FormulaComputation, APriceIsBilledAsTheCompleteNumberTyped) {
    // Full-width digits, surrounding blanks and a plus sign all bill as 3.2, a trailing zero is
    // dropped, and "1e1" reads as 10. Column 7 of the grid row is 1440 kg × price, e.g. 1440 × 3 =
    // 4320.
    const struct {
        const char* typed;
        const char* billed;
        const char* charged;  // 实收 of the 1440 kg line
    } cases[] = {
        {"3.2", "3.2", "4608"},  {"３.２", "3.2", "4608"}, {" 3.20 ", "3.2", "4608"},
        {"+3.2", "3.2", "4608"}, {"3", "3", "4320"},       {"1e1", "10", "14400"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        [&] {
            FormulaSelection s = catalogue();
            s.compound_a.off = 0;
            s.compound_a.price = c.typed;
            const FormulaComputation out = compute_formula_bill(s, kNeed, "10", fake_catalogue({}));
            ASSERT_EQ(out.outcome, FormulaComputation::ready) << out.message.toStdString();
            EXPECT_EQ(out.bill.bill_sale_prices, std::vector<std::string>{c.billed});
            EXPECT_EQ(bill_grid_row(out.bill, 0)[7], c.charged);
        }();
    }
}

// A dose is a complete number too: one typed with a comma would be billed as its leading number.
TEST(FormulaComputation, ADoseIsBilledAsTheCompleteNumberTypedOrRefused) {
    const struct {
        const char* typed;
        float dose;  // kg per mu; below 0 for a refusal
    } cases[] = {{"3", 3}, {"３", 3}, {" 2.5 ", 2.5}, {"3,2", -1}, {"3kg", -1}};
    // Switching trace_a on adds a second bill line at the typed dose. "3,2" and "3kg" are refused
    // with the invalid-result notice, and no bill is built.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        [&] {
            FormulaSelection s = catalogue();
            s.compound_a.off = 0;
            s.trace_a.off = 0;
            s.trace_a.dose = c.typed;
            const FormulaComputation out = compute_formula_bill(s, kNeed, "10", fake_catalogue({}));
            if (c.dose < 0) {
                EXPECT_EQ(out.outcome, FormulaComputation::refused);
                EXPECT_EQ(out.message.toStdString(), "  计算结果无效，请检查输入的数据");
                EXPECT_FALSE(out.bill_built);
                return;
            }
            ASSERT_EQ(out.outcome, FormulaComputation::ready) << out.message.toStdString();
            EXPECT_EQ(out.bill.bill_line_count, 2);
            EXPECT_EQ(out.engine.doses.trace_a_dose, c.dose);
        }();
    }
}

// The four slots the validation does not examine keep an empty price as 0.
TEST(FormulaComputation, AnEmptyPriceOutsideTheValidatedSlotsStaysZero) {
    FormulaSelection s = catalogue();
    // Both slots are switched on with empty prices; each of their lines bills 0 in column 7 rather
    // than being refused.
    s.compound_b.off = 0;
    s.trace_a.off = 0;
    s.compound_b.price = "";
    s.trace_a.price = "";
    const FormulaComputation out = compute_formula_bill(s, kNeed, "10", fake_catalogue({}));
    ASSERT_EQ(out.outcome, FormulaComputation::ready) << out.message.toStdString();
    ASSERT_EQ(out.bill.bill_line_count, 2);
    EXPECT_EQ(bill_grid_row(out.bill, 0)[7], "0");
    EXPECT_EQ(bill_grid_row(out.bill, 1)[7], "0");
}

// Money, weights and bags are single-precision figures: one beyond that range would show on
// the line and read 0 in the totals, or ask for bags no shop can have.
TEST(FormulaComputation, FiguresBeyondSinglePrecisionAreRefusedBeforeAnyBill) {
    const struct {
        const char* what;
        std::function<void(FormulaSelection&)> change;
        const char* area;
    } cases[] = {
        {"a price that makes the line's amount too large",
         [](FormulaSelection& s) { s.compound_a.price = "1e40"; }, "10"},
        {"an area that makes weight and bags too large", [](FormulaSelection&) {}, "1e40"},
        {"an area whose weight fits but whose amounts do not", [](FormulaSelection&) {}, "1e36"},
        {"lines that fit but whose total does not", [](FormulaSelection& s) {
             // 280 kg and 320 kg: 2.8e38 and 3.2e38 yuan, together beyond 3.4e38
             s.compound_a.price = "1e36";
             s.compound_b.off = 0;
             s.compound_b.price = "1e36"; }, "10"},
    };
    // Area "1e36" gives about 1.4e38 kg, which still fits, but at 3.2 per kg the amount is about
    // 4.6e38 and does not.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FormulaSelection s = catalogue();
        s.compound_a.off = 0;
        c.change(s);
        const FormulaComputation out = compute_formula_bill(s, kNeed, c.area, fake_catalogue({}));
        EXPECT_EQ(out.outcome, FormulaComputation::refused);
        EXPECT_EQ(out.message.toStdString(), "  计算结果无效，请检查输入的数据");
    }
}

// Both the compound and the nitrogen product have stock 0. The message names the compound first
// and the nitrogen product after it, the outcome is short_stock rather than refused, and
// bill_built stays true.
TEST(FormulaComputation, ShortStockWarnsForEveryShortProductAndKeepsTheBill) {
    FormulaSelection s = catalogue();
    s.compound_a.off = 0;
    s.nitrogen.off = 0;
    s.potassium.off = 0;
    const FormulaComputation c = compute_formula_bill(
        s, kNeed, "10", fake_catalogue({{"复合肥(15-15-15)", "0"}, {"尿素", "0"}}));
    ASSERT_EQ(c.outcome, FormulaComputation::short_stock);
    EXPECT_TRUE(c.message.startsWith(QStringLiteral("【复合肥(15-15-15)】库存缺【")));
    EXPECT_TRUE(c.message.contains(QStringLiteral("【尿素】库存缺【")));
    EXPECT_TRUE(c.bill_built);
}

// A ready computation overwrites every amount, so the earlier 9 for nitrogen becomes 0 because
// compound_a covers all of it here.
TEST(FormulaComputation, ResultsGoToTheProgramWideVariables) {
    FormulaSelection s = catalogue();
    s.compound_a.off = 0;
    ProgramState program;
    program.formula.nitrogen_amount = 9;  // from an earlier computation
    FormulaComputation c = compute_formula_bill(s, kNeed, "10", fake_catalogue({}));
    store_formula_results(c, program);
    EXPECT_FLOAT_EQ(program.formula.nitrogen_amount, 0);
    EXPECT_GT(program.formula.compound_a_amount, 140);
    EXPECT_EQ(program.bill.bill_products, QStringList{"复合肥(15-15-15)"});
    EXPECT_EQ(program.bill.bill_bag_counts, QStringList{"36"});

    // A refused press keeps the amounts and the bill of the last computation.
    s.compound_a.price = "-1";
    // A refused press changes neither the amounts nor the bill; remaining nitrogen reads 21.4, the
    // need's nitrogen.
    c = compute_formula_bill(s, kNeed, "10", fake_catalogue({}));
    store_formula_results(c, program);
    EXPECT_GT(program.formula.compound_a_amount, 140);
    EXPECT_EQ(program.bill.bill_bag_counts, QStringList{"36"});
    EXPECT_FLOAT_EQ(program.remaining.remaining_nitrogen, 21.4f);
}

// store_formula_bill writes the bill's vectors into BillLines, and formula_bill_from reads them
// back. The float amounts per mu such as 1.5 and the line count must come back unchanged.
TEST(FormulaComputation, BillArraysSurviveTheWayToTheProgramWideVariablesAndBack) {
    FormulaBill bill;
    bill.bill_products = {"甲", "乙"};
    bill.bill_amounts_per_mu = {1.5f, 2};
    bill.bill_sale_prices = {"3", "4"};
    bill.bill_list_prices = {"3.0000", "4.0000"};
    bill.bill_package_sizes = {"40", "50"};
    bill.bill_weights = {"40", "50"};
    bill.bill_bag_counts = {"1", "1"};
    bill.bill_remaining_stock = {"9", "8"};
    bill.bill_line_count = 2;
    BillLines lines;
    store_formula_bill(bill, lines);
    const FormulaBill back = formula_bill_from(lines);
    EXPECT_EQ(back.bill_products, bill.bill_products);
    EXPECT_EQ(back.bill_amounts_per_mu, bill.bill_amounts_per_mu);
    EXPECT_EQ(back.bill_list_prices, bill.bill_list_prices);
    EXPECT_EQ(back.bill_remaining_stock, bill.bill_remaining_stock);
    EXPECT_EQ(back.bill_line_count, 2);
}

}  // namespace
}  // namespace korvelin
