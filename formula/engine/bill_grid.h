#pragma once
// The texts of the bill grid: one row per bill line with the amount due at catalogue price
// (应收) and the amount charged at the selection's price (实收), and the totals row.

#include <array>
#include <string>
#include <vector>

#include "formula/engine/bill_lines.h"

namespace korvelin {

using BillGridRow = std::array<std::string, 8>;

// The columns the totals row sums.
inline constexpr int kBillBagsColumn = 3;
inline constexpr int kBillWeightColumn = 4;
inline constexpr int kBillDueColumn = 6;      // 应收
inline constexpr int kBillChargedColumn = 7;  // 实收

// round(price × weight, 0) as text, half away from zero, from the two texts.
std::string bill_amount_text(const std::string& price, const std::string& weight);

// Row of line i (counted from 0); its number column shows i + 1.
BillGridRow bill_grid_row(const FormulaBill& bill, int i);
std::vector<BillGridRow> bill_grid_rows(const FormulaBill& bill);

// Sum of one column over the line rows, added up in double precision so that it does not depend
// on the order of the rows; a cell without a number adds 0.
double sum_grid_column(const std::vector<BillGridRow>& rows, int column);

// "合计" row: the sums of bags, weights, 应收 and 实收 as single-precision texts.
BillGridRow bill_totals_row(const std::vector<BillGridRow>& rows);

}  // namespace korvelin
