#pragma once
// The figures of one direct-sale line, worked out as numbers from the weight and price typed and
// the catalogue's package and price, before any of them is written as a text: a figure beyond
// single precision has no text of its own (an overflow reads "0"), so a text can no longer tell
// that it overflowed.

namespace korvelin {

struct SaleLineFigures {
    double packages = 0;  // 编辑框_包装数
    double weight = 0;    // the weight the line carries
    double amount = 0;    // 编辑框_金额, one decimal
    double due = 0;       // 应收: catalogue price times the weight, whole yuan
    double received = 0;  // 实收: sale price times the weight, whole yuan
};

// Whole packages: the packages that hold the weight typed, and their weight; loose weight: the
// weight typed, in packages to two decimals. Each figure is the number its text will stand for
// (13 significant digits), as the next one is worked out from that text.
SaleLineFigures sale_line_figures(double typed_weight, double package, double sale_price, double catalogue_price,
                                  bool whole_packages_only);

// Whether the line can be sold: its figures and the sale price itself all single-precision
// figures, which the sales records hold (a price of 40 digits could never be stored).
bool sale_line_fits(const SaleLineFigures& figures, double sale_price);

}  // namespace korvelin
