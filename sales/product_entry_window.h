#pragma once
// Adding stock and products to the catalogue: a delivery of a product already listed (its stock
// grows, it is sold in whole packages or not as the box shown with it says, a stock-in row is
// recorded), a new fertilizer with its contents and initial stock (a catalogue row and a
// stock-in row), or another product (a catalogue row only). Opened from the
// back office's catalogue page, owned by it; each successful entry refreshes the back office's
// catalogue and closes this window.
//
// Every entry is checked before anything is written (a name that is not empty and not yet in the
// catalogue, complete numbers, a package above 0, contents from 0 to 100) and written all or
// nothing in one transaction; the success message comes only after the commit.

#include <QString>

#include <functional>

#include "platform/database/database_connection.h"
#include "platform/database/record_set.h"
#include "platform/widgets/window.h"

class QComboBox;
class QLineEdit;

namespace korvelin {

class ProductEntryWindow : public Window {
    Q_OBJECT

public:
    ProductEntryWindow();

    // The stock-in row of a delivery, in the movement table's column order (without id and time).
    struct StockInRow {
        QString product, package, list_price, bags_in, stock_after, operator_name;
    };

protected:
    void created() override;  // product_entry_created

private:
    bool connect_product_entry_database();
    void fill_category_choices();
    void fill_product_choices();
    void product_category_chosen(int index);
    // A product chosen for a delivery: its whole-package flag is shown in 选择框1.
    void restock_product_chosen(int index);
    void restock_clicked();
    void add_fertilizer_clicked();
    void add_other_product_clicked();
    // Shows the success text, refreshes the back office's catalogue and closes the window.
    void finish_entry(const QString& success_text);
    // Runs write inside one transaction; false (rolled back, reason shown) when any part failed.
    bool write_all_or_nothing(const std::function<bool()>& write);
    bool insert_stock_in_row(const StockInRow& row);
    bool insert_product(const QString& name, const QString& category, const QString& n,
                        const QString& p, const QString& k, const QString& price,
                        const QString& package, const QString& stock, bool whole_packages);

    DatabaseConnection 数据库连接1;
    RecordSet 记录集1;
    // The item chosen from each list, -1 while the text is typed or a prompt: a typed text is
    // not a choice.
    int chosen_category_ = -1;
    int chosen_product_ = -1;
};

}  // namespace korvelin
