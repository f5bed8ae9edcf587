/*
 * Builds the lines of a formula's bill in steps that run in order. build_bill_lines picks the
 * products and their per-mu amounts. look_up_line_prices adds catalogue prices, package sizes and
 * weights for the plot area. count_bags rounds the weights up to whole bags, and check_stock
 * compares the bags with stock. Every step works on the bill's parallel vectors, indexed by line,
 * whose length is bill_line_count.
 */
#include "formula/engine/bill_lines.h"

#include <cmath>
#include <map>

#include "conventions/text_conventions.h"

namespace korvelin {
namespace {

// One candidate line. Its slot must be switched on, and when only_when_not_zero is set its amount
// must also be nonzero.
struct LineSource {
    const SlotBoxes& slot;
    float amount;
    bool only_when_not_zero;
};

}  // namespace

void build_bill_lines(FormulaBill& bill, const FormulaSelection& s, const FormulaAmounts& a,
                      const FormulaDoses& d) {
    bill.bill_products.clear();
    bill.bill_amounts_per_mu.clear();
    bill.bill_sale_prices.clear();
    // The array order is the bill's line order. Compounds A and B, the binary slot and nitrogen
    // appear even at zero amount, while the other five slots are dropped at zero.
    const LineSource sources[] = {
        {s.compound_a, a.compound_a_amount, false}, {s.compound_b, a.compound_b_amount, false},
        {s.binary, a.binary_amount, false},         {s.nitrogen, a.nitrogen_amount, false},
        {s.potassium, a.potassium_amount, true},    {s.phosphorus, a.phosphorus_amount, true},
        {s.bio, d.bio_dose, true},                  {s.trace_a, d.trace_a_dose, true},
        {s.trace_b, d.trace_b_dose, true},
    };
    for (const LineSource& src : sources) {
        if (!src.slot.on()) continue;
        // Written as "not greater than the tolerance" so that a NaN amount is skipped as well.
        if (src.only_when_not_zero && !(std::fabs(static_cast<double>(src.amount)) > kTolerance))
            continue;
        bill.bill_products.push_back(src.slot.product);
        bill.bill_amounts_per_mu.push_back(src.amount);
        bill.bill_sale_prices.push_back(src.slot.price);
    }
    bill.bill_line_count = static_cast<int>(bill.bill_products.size());
}

void look_up_line_prices(FormulaBill& bill, const ProductFactsLookup& look_up,
                         const std::string& plot_area) {
    bill.bill_package_sizes.clear();
    bill.bill_list_prices.clear();
    bill.bill_weights.clear();
    const double area = text_to_number(plot_area);
    for (int i = 0; i < bill.bill_line_count; ++i) {
        const ProductFacts facts = look_up(bill.bill_products[i]);
        bill.bill_list_prices.push_back(facts.Price);
        bill.bill_package_sizes.push_back(facts.bzh);
        // Example: 25 per mu on an area of 2.6 gives 65.0. Weights are rounded to one decimal
        // place.
        const double weight = static_cast<double>(bill.bill_amounts_per_mu[i]) * area;
        bill.bill_weights.push_back(number_to_text(round_half_away(weight, 1)));
    }
}

std::string count_bags(FormulaBill& bill) {
    std::string refusal;
    for (int i = 0; i < bill.bill_line_count; ++i) {
        // Every line is checked before any bag count is written, so a refusal leaves the earlier
        // counts untouched. Each bad line adds one line to the message.
        if (!(text_to_number(bill.bill_package_sizes[i]) > kTolerance)) {
            refusal += "【" + bill.bill_products[i] + "】的包装(公斤/袋)必须是大于0的数，无法计算袋数\n";
        }
    }
    if (!refusal.empty()) return refusal;

    bill.bill_bag_counts.clear();
    for (int i = 0; i < bill.bill_line_count; ++i) {
        const double weight = text_to_number(bill.bill_weights[i]);
        const double package = text_to_number(bill.bill_package_sizes[i]);
        const double whole = std::trunc(weight / package);
        // Example: 65 kg in 40 kg bags gives 1 whole bag with 25 kg left over, so 2 bags. 80 kg
        // gives exactly 2.
        const double bags = std::fmod(weight, package) > kTolerance ? whole + 1 : whole;
        bill.bill_bag_counts.push_back(number_to_text(bags));
        // The weight becomes bags times package size, 2 × 40 = 80 in the example, so amounts later
        // computed from the weight cover full bags.
        bill.bill_weights[i] =
            number_to_text(text_to_number(bill.bill_bag_counts[i]) * package);
    }
    return {};
}

StockCheck check_stock(FormulaBill& bill, const ProductStockLookup& read_product_stock) {
    bill.bill_remaining_stock.clear();
    std::map<std::string, double> bags_so_far;   // per product, over its lines up to now
    std::map<std::string, double> missing;       // per short product, after its last line
    std::vector<std::string> short_order;
    for (int i = 0; i < bill.bill_line_count; ++i) {
        const std::string& product = bill.bill_products[i];
        const double stock = text_to_number(read_product_stock(product));
        // Bags add up per product across lines, so two lines of one product are checked against
        // the stock together. With stock 10 and lines of 6 and 5 bags, the first line leaves 4 and
        // the second is 1 short.
        const double bags = bags_so_far[product] += text_to_number(bill.bill_bag_counts[i]);
        const double left = stock - bags;
        if (left < -kTolerance) {
            // short_order keeps products in the order they first fall short. missing is
            // overwritten each time, so the warning gives the shortage after the product's last
            // line.
            if (!missing.contains(product)) short_order.push_back(product);
            missing[product] = bags - stock;
        } else {
            // Only lines that are not short get an entry here, so once a line falls short this
            // vector no longer lines up with the other line vectors.
            bill.bill_remaining_stock.push_back(number_to_text(left));
        }
    }
    StockCheck check;
    if (short_order.empty()) return check;
    check.short_stock = 1;
    for (const std::string& product : short_order) {
        check.warning += "【" + product + "】库存缺【" + number_to_text(missing[product]) + "】袋\n";
    }
    return check;
}

}  // namespace korvelin
