/*
 * Writes a direct sale inside one transaction on the caller's connection. A BillLines is built
 * from every line up front, so formula_sale_row_values can lay out the sales row for line i in the
 * formula sale's form. Each line then reads its product's stock, lowers it by the line's bags,
 * updates the product and inserts the sales row. The stock texts are collected into the result,
 * and the transaction is committed. Every failure after the transaction begins goes through
 * failed(), which rolls back, so a refused sale leaves neither stock nor sales rows changed.
 */
#include "sales/direct_sale_charge.h"

#include <cmath>

#include "common/program_state.h"
#include "conventions/text_conventions.h"
#include "formula/formula_charge.h"
#include "platform/database/database_connection.h"
#include "platform/database/record_set.h"

namespace korvelin {

namespace {

double number_of(const QString& text) { return text_to_number(text.toStdString()); }
QString text_of(double value) { return QString::fromStdString(number_to_text(value)); }

// Rolls back before building the result, so each early return after begin_transaction leaves the
// database as it was; ok stays false.
ChargeResult failed(DatabaseConnection& connection, QString reason, bool stock_short = false) {
    connection.rollback_transaction();
    ChargeResult result;
    result.stock_short = stock_short;
    result.reason = std::move(reason);
    return result;
}

}  // namespace

ChargeResult write_direct_sale(DatabaseConnection& connection, const std::vector<DirectSaleLine>& lines,
                               const QString& sale_stamp, const QString& operator_name, const QString& remark) {
    // An empty sale opens no transaction and returns ok with an empty stock_left.
    if (lines.empty()) return ChargeResult{true, false, {}, {}};
    // Nothing has begun yet, so there is nothing to roll back; the reason is the connection's own
    // error.
    if (!connection.begin_transaction()) return ChargeResult{false, false, connection.last_error(), {}};
    RecordSet rs;
    if (!rs.attach(connection)) return failed(connection, rs.last_error());
    // The sales rows take the same form as the formula sale's, built by the same code.
    BillLines bill;
    // The bill holds the columns of all lines because formula_sale_row_values takes the whole bill
    // plus the index of the row it builds.
    for (const DirectSaleLine& line : lines) {
        bill.bill_products << line.product;
        bill.bill_bag_counts << line.bags;
        bill.bill_package_sizes << line.package;
        bill.bill_weights << line.weight;
        bill.bill_list_prices << line.list_price;
        bill.bill_sale_prices << line.sale_price;
    }
    ChargeResult result;
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        const DirectSaleLine& line = lines[static_cast<std::size_t>(i)];
        if (!rs.open(QStringLiteral("select kucun from 肥料 where id=?"), RecordSet::kStatement, {line.product_id}))
            return failed(connection, rs.last_error());
        // No row means the product left the catalogue after it was picked, and the whole sale is
        // refused.
        if (rs.count() == 0) return failed(connection, QStringLiteral("商品“%1”已不在商品目录中").arg(line.product));
        // Both texts are parsed as numbers. For example, a stored stock of "10" and a line of "3"
        // bags leave 7.
        double stock = number_of(rs.field(QStringLiteral("kucun"))) - number_of(line.bags);
        // A shortfall beyond kTolerance sets stock_short with an empty reason, which tells it
        // apart from a database failure.
        if (stock < -kTolerance) return failed(connection, {}, true);
        // A remainder within kTolerance of zero is stored as exactly 0 rather than as a tiny
        // leftover.
        if (std::fabs(stock) <= kTolerance) stock = 0;
        // One text serves the stock update, the sales row and stock_left, so all three agree.
        const QString stock_text = text_of(stock);
        if (!rs.open(kStockUpdateStatement, RecordSet::kStatement, {stock_text, line.product_id}))
            return failed(connection, rs.last_error());
        if (!rs.open(kSaleRowStatement, RecordSet::kStatement,
                     formula_sale_row_values(bill, i, stock_text, {sale_stamp, operator_name, remark})))
            return failed(connection, rs.last_error());
        // Pushed only after both statements succeed; on any failure this result is discarded.
        result.stock_left.push_back(stock_text);
    }
    if (!connection.commit_transaction()) return failed(connection, connection.last_error());
    result.ok = true;
    return result;
}

}  // namespace korvelin
