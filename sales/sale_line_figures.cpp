#include "sales/sale_line_figures.h"

#include "conventions/text_conventions.h"
#include "sales/whole_packages.h"

namespace korvelin {

namespace {

// The number the figure's text stands for. One beyond single precision is kept as it is: its text
// could read back as 0, and the check must still find it.
double as_written(double figure) {
    return fits_single_precision(figure) ? text_to_number(number_to_text(figure)) : figure;
}

}  // namespace

SaleLineFigures sale_line_figures(double typed_weight, double package, double sale_price, double catalogue_price,
                                  bool whole_packages_only) {
    SaleLineFigures f;
    if (whole_packages_only) {
        f.packages = as_written(whole_packages(typed_weight, package));
        f.weight = as_written(f.packages * package);
    } else {
        f.packages = as_written(round_half_away(typed_weight / package, 2));
        f.weight = typed_weight;
    }
    f.amount = as_written(round_half_away(f.weight * sale_price, 1));
    f.due = as_written(round_half_away(catalogue_price * f.weight, 0));
    f.received = as_written(round_half_away(sale_price * f.weight, 0));
    return f;
}

bool sale_line_fits(const SaleLineFigures& f, double sale_price) {
    for (const double figure : {f.packages, f.weight, f.amount, f.due, f.received, sale_price})
        if (!fits_single_precision(figure)) return false;
    return true;
}

}  // namespace korvelin
