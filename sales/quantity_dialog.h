#pragma once
// The quantity of one direct-sale line: the operator types the weight sold and the price
// charged; on every change the dialog works out the packages, the amount and the stock that
// would be left, and refuses more than the stock. The whole-package box switches the product
// between loose weight and whole packages, kept in the catalogue at once. "确定" hands the line
// to the sales window.

#include "platform/database/database_connection.h"
#include "platform/database/record_set.h"
#include "platform/widgets/window.h"
#include "sales/sale_line_figures.h"

class QLineEdit;

namespace korvelin {

inline const QString kStockShortMessage = QStringLiteral("库存不够！");

class QuantityDialog : public Window {
    Q_OBJECT
public:
    QuantityDialog();

    QLineEdit* box(const QString& name);

protected:
    void created() override;  // quantity_dialog_created

private:
    void whole_package_clicked();
    void recompute_quantity();
    void ok_clicked();
    // The line's figures from the boxes as they stand.
    SaleLineFigures line_figures();

    DatabaseConnection 数据库连接1;
    RecordSet 记录集1;
};

}  // namespace korvelin
