// A direct-sale line's figures worked out as numbers, and which lines the sales records can hold.

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "sales/sale_line_figures.h"

namespace korvelin {
namespace {

TEST(SaleLineFigures, EachFigureIsTheNumberItsTextStandsFor) {
    // Each case gives weight, package size, sale price, catalogue price and the whole flag, then
    // the five expected figures. 50 kg loose in 40 kg bags: 1.25 bags, 50 × 3.35 = 167.5, 应收 50 ×
    // 2.4 = 120, and 实收 168, a whole number. 10 / 3 = 3.333… is kept as 3.33, and 0.001 kg at 2.4
    // gives an 应收 of 0.
    const struct {
        const char* what;
        double weight, package, sale_price, catalogue_price;
        bool whole;
        SaleLineFigures expected;
    } cases[] = {
        {"whole packages: 50 kg take two bags of 40", 50, 40, 3.35, 2.4, true, {2, 80, 268, 192, 268}},
        {"loose weight: 50 kg are 1.25 bags", 50, 40, 3.35, 2.4, false, {1.25, 50, 167.5, 120, 168}},
        {"loose weight: packages to two decimals", 10, 3, 1, 1, false, {3.33, 10, 10, 10, 10}},
        // 3 x 0.1 is 0.30000000000000004 in binary; the box shows 0.3 and the line carries 0.3.
        {"three bottles of 0.1 kg weigh 0.3 kg as written", 0.25, 0.1, 5, 5, true, {3, 0.3, 1.5, 2, 2}},
        {"1 g at 1e39: every figure but the price is small", 0.001, 40, 1e39, 2.4, false,
         {0, 0.001, 1e36, 0, 1e36}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const SaleLineFigures f = sale_line_figures(c.weight, c.package, c.sale_price, c.catalogue_price, c.whole);
        // The comparisons are exact, so each figure must equal its literal bit for bit; 0.3 has to
        // be rounded back from 3 × 0.1.
        EXPECT_EQ(f.packages, c.expected.packages);
        EXPECT_EQ(f.weight, c.expected.weight);
        EXPECT_EQ(f.amount, c.expected.amount);
        EXPECT_EQ(f.due, c.expected.due);
        EXPECT_EQ(f.received, c.expected.received);
    }
}

TEST(SaleLineFigures, ALineFitsOnlyWithEveryFigureAndThePriceWithinSinglePrecision) {
    const double infinity = std::numeric_limits<double>::infinity();
    const SaleLineFigures small{1, 40, 96, 96, 96};
    // Copies the small line with one figure, picked by member pointer, replaced.
    auto with = [&small](double SaleLineFigures::*figure, double value) {
        SaleLineFigures f = small;
        f.*figure = value;
        return f;
    };
    // 3.4e38 sits just under the largest single-precision value, so a line of those fits. 1e39,
    // 1e40, −1e39, 6e38, infinity and NaN do not, and the sale price is checked on its own.
    const struct {
        const char* what;
        SaleLineFigures figures;
        double sale_price;
        bool fits;
    } cases[] = {
        {"all small", small, 2.4, true},
        {"the largest single-precision figures", {3.4e38, 3.4e38, 3.4e38, 3.4e38, 3.4e38}, 3.4e38, true},
        {"packages", with(&SaleLineFigures::packages, 1e39), 2.4, false},
        {"weight", with(&SaleLineFigures::weight, 1e40), 2.4, false},
        {"amount", with(&SaleLineFigures::amount, -1e39), 2.4, false},
        {"应收", with(&SaleLineFigures::due, 6e38), 2.4, false},
        {"实收 overflowed to infinity", with(&SaleLineFigures::received, infinity), 2.4, false},
        {"实收 no number at all", with(&SaleLineFigures::received, std::numeric_limits<double>::quiet_NaN()), 2.4,
         false},
        {"the sale price alone", small, 1e39, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(sale_line_fits(c.figures, c.sale_price), c.fits);
    }
    // 40 kg at 1e307: the amount and 实收 overflow, and must not read as 0.
    const SaleLineFigures overflowed = sale_line_figures(40, 40, 1e307, 2.4, false);
    EXPECT_EQ(overflowed.amount, infinity);
    EXPECT_EQ(overflowed.received, infinity);
    EXPECT_FALSE(sale_line_fits(overflowed, 1e307));
}

}  // namespace
}  // namespace korvelin
