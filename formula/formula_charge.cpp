/*
 * Charges a formula bill line by line inside one transaction on the caller's connection. For each
 * line it reads the product's stock, writes back the stock less the line's bags and inserts the
 * sales row from formula_sale_row_values. Any failed statement goes through fail, which rolls
 * back. A product left short after all lines also rolls back and lists each shortfall, so only a
 * pass with no short product commits.
 */
#include "formula/formula_charge.h"

#include <map>
#include <vector>

#include "conventions/text_conventions.h"
#include "formula/engine/bill_grid.h"
#include "platform/database/database_connection.h"
#include "platform/database/record_set.h"

namespace korvelin {

namespace {

// Past the end of a list this yields an empty string, so a bill whose arrays are shorter than
// bill_line_count gives empty values rather than reading out of range.
QString at(const QStringList& list, int i) { return i < list.size() ? list[i] : QString(); }

QString text_of(double value) { return QString::fromStdString(number_to_text(value)); }

double number_of(const QString& text) { return text_to_number(text.toStdString()); }

QString amount_text(const QString& price, const QString& weight) {
    return QString::fromStdString(bill_amount_text(price.toStdString(), weight.toStdString()));
}

// Rolls back before building the result, so every failure path leaves nothing written; an empty
// reason leaves the bare failure message.
FormulaChargeResult fail(DatabaseConnection& connection, const QString& reason) {
    connection.rollback_transaction();
    FormulaChargeResult r;
    r.outcome = FormulaChargeResult::failed;
    r.message = kChargeFailedMessage;
    if (!reason.isEmpty()) r.message += QStringLiteral("\n") + reason;
    return r;
}

}  // namespace

SaleParties sale_parties() {
    const ProgramState& program = state();
    return {program.customer.customer_name, program.session.current_operator,
            program.shell.sale_remark};
}

SaleParties formula_sale_parties(const BillLines& bill) {
    SaleParties parties = sale_parties();
    // Only the customer comes from the bill; the operator and the remark stay program-wide.
    parties.customer_name = bill.bill_customer.customer_name;
    return parties;
}

SqlValues formula_sale_row_values(const BillLines& bill, int line, const QString& stock_left,
                                  const SaleParties& parties) {
    const QString blank = QStringLiteral(" ");
    const QString bags = at(bill.bill_bag_counts, line);
    const QString weight = at(bill.bill_weights, line);
    const QString list_price = at(bill.bill_list_prices, line);
    const QString sale_price = at(bill.bill_sale_prices, line);
    // The list price goes through number_of and text_of, so it is stored in the number
    // convention's form, while the sale price is stored as it stands; the amount due uses the list
    // price and the amount charged the sale price, each with the line's weight.
    return {at(bill.bill_products, line),
            blank + bags,
            blank + at(bill.bill_package_sizes, line),
            blank + weight,
            blank + text_of(number_of(list_price)),
            blank + sale_price,
            blank + amount_text(list_price, weight),
            amount_text(sale_price, weight),
            parties.customer_name,
            blank + bags,
            QStringLiteral("0"),
            stock_left,
            blank + parties.operator_name,
            parties.remark};
}

FormulaChargeResult charge_formula_bill(DatabaseConnection& connection, RecordSet& records,
                                        const BillLines& bill, const SaleParties& parties) {
    // BEGIN IMMEDIATE: the stock read below and the write after it cannot be split by another
    // writer, and no other writer can make this transaction fail half-way.
    if (!connection.begin_transaction()) return fail(connection, connection.last_error());

    std::map<QString, double> missing;  // bags short per product, after its last line
    std::vector<QString> short_order;
    for (int i = 0; i < bill.bill_line_count; ++i) {
        const QString product = at(bill.bill_products, i);
        if (!records.open(kStockReadStatement, RecordSet::kStatement, {product}))
            return fail(connection, records.last_error());
        if (records.at_end()) {
            records.close();
            return fail(connection, QStringLiteral("【") + product + QStringLiteral("】不在肥料表中"));
        }
        const QString id = records.field(QStringLiteral("id"));
        const double stock = number_of(records.field(QStringLiteral("kucun")));
        records.close();

        // The stock read already includes this bill's earlier lines: with 5 bags in stock and two
        // lines of 3 bags, the first leaves 2 and the second -1, so the shortfall recorded is 1.
        const double left = stock - number_of(at(bill.bill_bag_counts, i));
        if (left < -kTolerance) {
            // short_order keeps the order in which products first fell short, for the message,
            // while missing is overwritten so it ends with the shortfall after the product's last
            // line.
            if (!missing.contains(product)) short_order.push_back(product);
            missing[product] = -left;
        }
        const QString stock_left = text_of(left);
        if (!records.open(kStockUpdateStatement, RecordSet::kStatement,
                          {stock_left, id.toLongLong()}))
            return fail(connection, records.last_error());
        if (!records.open(kSaleRowStatement, RecordSet::kStatement,
                          formula_sale_row_values(bill, i, stock_left, parties)))
            return fail(connection, records.last_error());
    }

    // The loop goes on past a shortfall so that every short product is reported; all it wrote is
    // then rolled back.
    if (!short_order.empty()) {
        connection.rollback_transaction();
        FormulaChargeResult r;
        r.outcome = FormulaChargeResult::short_stock;
        for (const QString& product : short_order) {
            r.message += QStringLiteral("【") + product + QStringLiteral("】库存缺【") +
                         text_of(missing[product]) + QStringLiteral("】袋\n");
        }
        return r;
    }
    if (!connection.commit_transaction()) return fail(connection, connection.last_error());
    return {FormulaChargeResult::charged, {}};
}

}  // namespace korvelin
