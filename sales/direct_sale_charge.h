#pragma once
// Writing a charged direct sale: for every line the product's stock goes down by the line's bags
// and one sales row is written, all in one transaction on the window's connection. The stock is
// read inside the transaction, so two lines of one product both count and a sale made meanwhile
// elsewhere is not undone; stock that would fall below zero refuses the whole sale.

#include <QString>

#include <vector>

namespace korvelin {

class DatabaseConnection;

// One line of the sale grid, as its cells read, with the catalogue row it was picked from.
struct DirectSaleLine {
    QString product_id, product, package, bags, weight, list_price, sale_price;
};

struct ChargeResult {
    bool ok = false;
    bool stock_short = false;         // a line wanted more than the stock (nothing written)
    QString reason;                   // why it failed otherwise (nothing written)
    std::vector<QString> stock_left;  // per line, the stock its row records
};

// Nothing to write (no lines) counts as done.
ChargeResult write_direct_sale(DatabaseConnection& connection, const std::vector<DirectSaleLine>& lines,
                               const QString& sale_stamp, const QString& operator_name, const QString& remark);

}  // namespace korvelin
