/*
 * Turns a FormulaBill's parallel columns into rows of eight texts for the grid. bill_grid_rows
 * makes one row per product, each with two computed amounts, and bill_totals_row sums four columns
 * of those rows.
 */
#include "formula/engine/bill_grid.h"

#include "conventions/text_conventions.h"

namespace korvelin {

// Example: price "2.5" and weight "41" give 102.5, which rounds half away from zero to 103.
std::string bill_amount_text(const std::string& price, const std::string& weight) {
    return number_to_text(round_half_away(text_to_number(price) * text_to_number(weight), 0));
}

BillGridRow bill_grid_row(const FormulaBill& bill, int i) {
    // A column shorter than the product list gives an empty cell for this line instead of reading
    // past its end.
    const auto at = [i](const std::vector<std::string>& column) -> std::string {
        return i < static_cast<int>(column.size()) ? column[i] : std::string();
    };
    const std::string weight = at(bill.bill_weights);
    // The catalogue price is passed through text_to_number and back to text. 应收 uses that price
    // and 实收 the sale price, each multiplied by the line's weight.
    return {number_to_text(i + 1),
            at(bill.bill_products),
            at(bill.bill_package_sizes),
            at(bill.bill_bag_counts),
            weight,
            number_to_text(text_to_number(at(bill.bill_list_prices))),
            bill_amount_text(at(bill.bill_list_prices), weight),
            bill_amount_text(at(bill.bill_sale_prices), weight)};
}

std::vector<BillGridRow> bill_grid_rows(const FormulaBill& bill) {
    std::vector<BillGridRow> rows;
    for (int i = 0; i < static_cast<int>(bill.bill_products.size()); ++i) {
        rows.push_back(bill_grid_row(bill, i));
    }
    return rows;
}

double sum_grid_column(const std::vector<BillGridRow>& rows, int column) {
    double sum = 0;
    for (const BillGridRow& row : rows) sum += text_to_number(row[column]);
    return sum;
}

// Package size and unit price are not summed and show dashes. The four sums go through
// total_to_text rather than number_to_text.
BillGridRow bill_totals_row(const std::vector<BillGridRow>& rows) {
    return {"",
            "合计",
            "——",
            total_to_text(sum_grid_column(rows, kBillBagsColumn)),
            total_to_text(sum_grid_column(rows, kBillWeightColumn)),
            "——",
            total_to_text(sum_grid_column(rows, kBillDueColumn)),
            total_to_text(sum_grid_column(rows, kBillChargedColumn))};
}

}  // namespace korvelin
