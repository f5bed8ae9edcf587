#pragma once
// From the engine's amounts to the lines of a bill: which products, at which prices, how many
// whole bags, and whether the shelf holds them. The catalogue is reached only through the
// look-up functions the caller passes in.

#include <functional>
#include <string>
#include <vector>

#include "formula/engine/formula_inputs.h"
#include "formula/engine/formula_results.h"

namespace korvelin {

// Parallel arrays, element i belonging to bill line i (counted from 0 here).
struct FormulaBill {
    std::vector<std::string> bill_products;
    std::vector<float> bill_amounts_per_mu;
    std::vector<std::string> bill_sale_prices;
    std::vector<std::string> bill_list_prices;
    std::vector<std::string> bill_package_sizes;
    std::vector<std::string> bill_weights;
    std::vector<std::string> bill_bag_counts;
    std::vector<std::string> bill_remaining_stock;
    int bill_line_count = 0;
};

// Fields of a product's 肥料 row, as texts.
struct ProductFacts {
    std::string Price;  // catalogue price, yuan per kg
    std::string bzh;    // kg per bag
};
using ProductFactsLookup = std::function<ProductFacts(const std::string& product)>;
// Field kucun of a product's 肥料 row.
using ProductStockLookup = std::function<std::string(const std::string& product)>;

// One line per switched-on slot, potassium before phosphorus; the potassium, phosphorus, bio and
// trace slots only when their amount or dose is not 0.
void build_bill_lines(FormulaBill& bill, const FormulaSelection& s, const FormulaAmounts& amounts,
                      const FormulaDoses& doses);

// Catalogue price and package per line, and the weight for the plot's area.
void look_up_line_prices(FormulaBill& bill, const ProductFactsLookup& look_up,
                         const std::string& plot_area);

// Whole bags per line; the weight becomes what the bags hold. A line whose package size is not
// a number above 0 cannot be counted: the bill is refused with the returned message (naming
// every such product) and left as it was. Empty when every line was counted.
std::string count_bags(FormulaBill& bill);

struct StockCheck {
    int short_stock = 0;  // 1 when some product lacks bags
    std::string warning;  // one line per short product
};

// Bags in stock against bags on the bill. Lines of the same product draw on one shelf: each
// line's stock left counts the bags of that line and of the product's lines before it.
StockCheck check_stock(FormulaBill& bill, const ProductStockLookup& read_product_stock);

}  // namespace korvelin
