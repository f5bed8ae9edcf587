#pragma once
// The second step of a formula sale: the operator switches products on in nine slots, each
// filled from the catalogue through the item picker, and computes the formula; the bill opens
// modally over this window, which stays as it is beneath.
//
//   open<FertilizerSelectionWindow>();            // from the soil test window
//
// The slot state (products, off flags) lives in state().formula, so the bill and the receipts
// read it after this window has gone.

#include <QString>

#include "common/program_state.h"
#include "formula/engine/formula_inputs.h"
#include "formula/formula_slot_table.h"
#include "platform/database/database_connection.h"
#include "platform/database/record_set.h"
#include "common/work_window.h"

class QComboBox;
class QLineEdit;

namespace korvelin {

class DialogComboBox;

inline const QString kProductQueryFailed = QStringLiteral("查询失败");

class FertilizerSelectionWindow : public WorkWindow {
    Q_OBJECT

public:
    FertilizerSelectionWindow();

    // The operations of the slots, as the buttons, combos and picker run them.
    void switch_on(FormulaSlotId slot);
    void switch_off(FormulaSlotId slot);
    void pick(FormulaSlotId slot);
    void item_chosen(FormulaSlotId slot);
    void look_up(FormulaSlotId slot);

    void compute_formula();
    void return_to_soil_test();
    void fertilizer_selection_home_clicked();

    // The slots as the engine reads them: flags and products from the program-wide variables,
    // the rest from the boxes as they stand.
    FormulaSelection read_selection();

    // The farmer and plot of the program-wide customer, and the need the soil test computed for
    // them, become the ones this window's bills are for: when it opens, and when the soil test
    // brings it forward for a new farmer. A sale the main window starts meanwhile, or another
    // farmer's need computed in a soil test left without choosing the formula, changes nothing.
    void serve_current_customer();
    const BillCustomer& served_customer() const { return served_customer_; }

    DialogComboBox* slot_combo(FormulaSlotId slot);
    QLineEdit* slot_box(FormulaSlotId slot, SlotBoxRole role);  // nullptr when it has none

protected:
    void created() override;          // fertilizer_selection_created
    bool close_requested() override;  // fertilizer_selection_window_close_requested

private:
    void fill_product_combo(QComboBox& combo, const QString& category);

    DatabaseConnection 数据库连接1;
    RecordSet 记录集1;
    BillCustomer served_customer_;
    NutrientNeed served_need_;
};

}  // namespace korvelin
