#pragma once
// The bill of a formula sale, opened modally by the selection window's compute button: the
// lines with their bags, weights and amounts, a totals row, and the charge.
//
//   open_modal<FormulaBillWindow>(selection_window);   // shows state().bill
//
// The charge writes every line or none (formula/formula_charge.h); its button is disabled only
// after the charge was committed.

#include <QString>

#include <functional>

#include "platform/database/database_connection.h"
#include "platform/database/record_set.h"
#include "common/work_window.h"

namespace korvelin {

class FormulaBillWindow;
class GridWidget;

inline const QString kChargeQuestion = QStringLiteral("确定要收费？");

// Column headers and design widths of the bill grid; each width grows by bill_grid_offset.
struct BillGridColumn {
    const char* header;
    int width;
};
inline constexpr BillGridColumn kBillGridColumns[8] = {
    {"序号", 50},          {"肥料品种", 180},      {"包装(公斤/袋)", 150}, {"袋数(袋)", 90},
    {"总用量(公斤)", 150}, {"单价(元/公斤)", 150}, {"应收(元)", 100},      {"实收(元)", 90}};

// (window width − 1024) div 8, truncated toward zero.
int bill_grid_offset_for(int window_width);

// What the print button runs (the receipts' side sets it at start-up).
void set_formula_bill_printer(std::function<void(FormulaBillWindow&)> print);

class FormulaBillWindow : public WorkWindow {
    Q_OBJECT

public:
    FormulaBillWindow();

    void charge_formula_sale();
    void formula_bill_back_clicked();

    GridWidget* grid();
    DatabaseConnection& connection() { return 数据库连接1; }

protected:
    void created() override;          // formula_bill_created
    bool close_requested() override;  // formula_bill_window_close_requested

private:
    void fill_bill_header();
    void fill_bill_rows();
    void add_bill_totals_row();

    DatabaseConnection 数据库连接1;
    RecordSet 记录集1;
};

}  // namespace korvelin
