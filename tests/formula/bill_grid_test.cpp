/*
 * Checks how a bill's parallel text columns become grid rows and a totals row. bill_amount_text
 * multiplies a price text by a weight text and rounds to whole yuan, half away from zero; a price
 * that does not parse yields "0". bill_grid_rows gives one row per bill line: index, product,
 * package, bags, weight, list price, amount at list price and amount at sale price.
 * bill_totals_row sums the bag, weight and both amount columns and shows the totals to six
 * significant digits, whatever order the rows come in.
 */
#include <gtest/gtest.h>

#include "formula/engine/bill_grid.h"

namespace korvelin {
namespace {

// Worked cases: 2.5 × 41 = 102.5 becomes 103, 1.15 × 10 = 11.5 becomes 12 and 2.49 × 1 becomes 2.
// Empty and non-numeric prices give "0" rather than failing.
TEST(BillGrid, AmountsAreRoundedToWholeYuanHalfAwayFromZero) {
    const struct {
        const char *price, *weight, *amount;
    } cases[] = {
        {"2.5", "41", "103"}, {"3.2", "40", "128"}, {"0.9", "50", "45"},  {"1.15", "10", "12"},
        {"", "40", "0"},      {"abc", "40", "0"},   {"3.24", "50", "162"}, {"2.49", "1", "2"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bill_amount_text(c.price, c.weight), c.amount) << c.price << " x " << c.weight;
    }
}

// Sale prices differ from list prices, so the two amount columns of each row can be told apart.
FormulaBill two_line_bill() {
    FormulaBill bill;
    bill.bill_products = {"复合肥(15-15-15)", "尿素"};
    bill.bill_package_sizes = {"40", "50"};
    bill.bill_bag_counts = {"3", "2"};
    bill.bill_weights = {"120", "100"};
    bill.bill_list_prices = {"3.20", "2.45"};
    bill.bill_sale_prices = {"3", "2.5"};
    bill.bill_line_count = 2;
    return bill;
}

// Row 0 is 3.2 × 120 = 384 due and 3 × 120 = 360 charged; row 1 is 2.45 × 100 = 245 and 2.5 × 100
// = 250. The list price "3.20" comes back as "3.2", so prices are reformatted, not copied.
TEST(BillGrid, LineRowShowsDueAtCatalogueAndChargedAtSalePrice) {
    const std::vector<BillGridRow> rows = bill_grid_rows(two_line_bill());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (BillGridRow{"1", "复合肥(15-15-15)", "40", "3", "120", "3.2", "384", "360"}));
    EXPECT_EQ(rows[1], (BillGridRow{"2", "尿素", "50", "2", "100", "2.45", "245", "250"}));
}

// 3 + 2 = 5 bags, 120 + 100 = 220 kg, 384 + 245 = 629 and 360 + 250 = 610; the package and price
// columns hold "——" because they are not summed.
TEST(BillGrid, TotalsRowSumsBagsWeightsAndAmounts) {
    const std::vector<BillGridRow> rows = bill_grid_rows(two_line_bill());
    EXPECT_EQ(bill_totals_row(rows), (BillGridRow{"", "合计", "——", "5", "220", "——", "629", "610"}));
}

// 1234567 is shown as "1.23457e+06" in six significant digits. "not a number" adds nothing to the
// 0.1, and an empty row list totals "0".
TEST(BillGrid, LargeTotalsShowSixSignificantDigits) {
    std::vector<BillGridRow> rows(2);
    rows[0][6] = "1234000";
    rows[1][6] = "567";
    rows[0][7] = "not a number";
    rows[1][7] = "0.1";
    EXPECT_EQ(sum_grid_column(rows, 6), 1234567.0f);
    EXPECT_EQ(bill_totals_row(rows)[6], "1.23457e+06");
    EXPECT_EQ(bill_totals_row(rows)[7], "0.1");
    EXPECT_EQ(bill_totals_row({})[3], "0");
}

// Past 2^24 a single-precision running sum drops every added 1, so it would depend on whether
// the small amounts come before or after the large one.
TEST(BillGrid, TotalsDoNotDependOnTheOrderOfTheRows) {
    // Both lists hold the same 201 amounts; the expected 16777416 is 16777216 + 200 in either
    // order.
    std::vector<BillGridRow> large_first(1), large_last(200);
    large_first[0][7] = "16777216";
    for (int i = 0; i < 200; ++i) {
        large_last[static_cast<std::size_t>(i)][7] = "1";
        BillGridRow one;
        one[7] = "1";
        large_first.push_back(one);
    }
    large_last.push_back(large_first[0]);
    for (const auto* rows : {&large_first, &large_last}) {
        SCOPED_TRACE(rows == &large_first ? "large amount first" : "large amount last");
        EXPECT_EQ(sum_grid_column(*rows, 7), 16777416.0);
        EXPECT_EQ(bill_totals_row(*rows)[7], "1.67774e+07");
    }
}

}  // namespace
}  // namespace korvelin
