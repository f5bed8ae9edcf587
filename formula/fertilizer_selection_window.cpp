/*
 * Runs the product-choice step of a formula sale over the nine slots of formula_slot_table; each
 * slot has an on and an off picture button, a picker combo and its content, price or dose boxes.
 * Opening fills every combo from the 肥料 table by category, records each first product in
 * state().formula and switches every slot off. Switching a slot on clears its off flag and fills
 * its boxes from the catalogue. Computing reads flags and products from state().formula and texts
 * from the boxes, then runs compute_formula_bill on the captured need and customer. It stores the
 * results and shows a notice, a warning or the bill.
 */
#include "formula/fertilizer_selection_window.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>

#include "common/notice_dialogs.h"
#include "common/program_state.h"
#include "conventions/text_conventions.h"
#include "common/value_lookups.h"
#include "data/database_files.h"
#include "formula/formula_bill_window.h"
#include "formula/formula_computation.h"
#include "common/home_window.h"
#include "formula/formula_sale_links.h"
#include "formula/item_picker_dialog.h"
#include "formula/receipt_printing.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/dialog_combo_box.h"
#include "platform/database/external_database.h"
#include "platform/widgets/picture_button.h"
#include "platform/system/program_folder.h"
#include "platform/widgets/window_manager.h"

namespace korvelin {

namespace {

// Gets the field of the 肥料 row whose 名称 is the product, from the sales database.
QString lookup_product_field(const QString& product, const QString& field) {
    return lookup_value_by_key(sales_database_path(), kDatabasePassword, QStringLiteral("肥料"),
                               QStringLiteral("名称"), product, field);
}

}  // namespace

FertilizerSelectionWindow::FertilizerSelectionWindow()
    : WorkWindow(QStringLiteral("fertilizer_selection_window")) {
    setAttribute(Qt::WA_StyledBackground, true);
    set_minimise_box(true);
    set_escape_closes(true);
    set_drag_anywhere(true);

    for (const FormulaSlotSpec& spec : formula_slot_table()) {
        const FormulaSlotId id = spec.id;
        // Each handler captures its slot id by value, so one set of slot operations serves all
        // nine slots.
        connect(control<PictureButton>(spec.on_button), &PictureButton::clicked, this,
                [this, id] { switch_on(id); });
        connect(control<PictureButton>(spec.off_button), &PictureButton::clicked, this,
                [this, id] { switch_off(id); });
        DialogComboBox* combo = slot_combo(id);
        connect(combo, &DialogComboBox::dialog_requested, this, [this, id] { pick(id); });
        connect(combo, &QComboBox::activated, this, [this, id] { item_chosen(id); });
    }
    // 图形按钮17 computes, 图形按钮18 goes back to the soil test and 图形按钮19 goes home.
    connect(control<PictureButton>(QStringLiteral("图形按钮17")), &PictureButton::clicked, this,
            [this] { compute_formula(); });
    connect(control<PictureButton>(QStringLiteral("图形按钮18")), &PictureButton::clicked, this,
            [this] { return_to_soil_test(); });
    connect(control<PictureButton>(QStringLiteral("图形按钮19")), &PictureButton::clicked, this,
            [this] { fertilizer_selection_home_clicked(); });
}

DialogComboBox* FertilizerSelectionWindow::slot_combo(FormulaSlotId slot) {
    return control<DialogComboBox>(slot_spec(slot).combo);
}

QLineEdit* FertilizerSelectionWindow::slot_box(FormulaSlotId slot, SlotBoxRole role) {
    for (const SlotBoxSpec& box : slot_spec(slot).boxes)
        if (box.role == role) return control<QLineEdit>(box.box);
    return nullptr;
}

void FertilizerSelectionWindow::created() {
    begin_opening();
    // The customer and need are captured before anything else, so later changes to the
    // program-wide ones leave this window's bills alone.
    serve_current_customer();
    set_caption(state().shell.window_title);
    if (!connect_or_end(数据库连接1, program_folder() + state().shell.database_file,
                        kDatabasePassword, {&记录集1}, kSetConnectionFailedMessage))
        return;
    for (const FormulaSlotSpec& spec : formula_slot_table()) {
        fill_product_combo(*slot_combo(spec.id), spec.category);
        // fill_product_combo ends the program when the database will not open, so the filling
        // stops as soon as the window is closing.
        if (is_closing()) return;
    }
    for (const FormulaSlotSpec& spec : formula_slot_table()) slot_combo(spec.id)->setCurrentIndex(0);
    FormulaSlots& slot_state = state().formula;
    for (const FormulaSlotSpec& spec : formula_slot_table())
        slot_state.*spec.product = slot_combo(spec.id)->currentText();
    // Every slot starts switched off: off flags 1, boxes cleared and disabled, combos disabled and
    // only the on buttons shown.
    for (FormulaSlotId id : slot_switch_off_order()) switch_off(id);
    end_opening();
}

void FertilizerSelectionWindow::fill_product_combo(QComboBox& combo, const QString& category) {
    ExternalDatabase 外部数据库1;
    if (!外部数据库1.open(program_folder() + state().shell.database_file, QString(),
                          kDatabasePassword)) {
        message_box(kConnectFailedMessage);
        end_program();
        return;
    }
    const int rows = 外部数据库1.query(
        QStringLiteral("SELECT * FROM 肥料 WHERE 类别 =?Order By ID ASC"), {category});
    // A query result of 0 leaves the combo with whatever items it had before.
    if (rows == 0) {
        message_box(kProductQueryFailed);
        外部数据库1.close();
        return;
    }
    combo.clear();
    for (外部数据库1.move_first(rows); !外部数据库1.at_end(rows); 外部数据库1.move_next(rows))
        combo.addItem(外部数据库1.field(rows, QStringLiteral("名称")));
    combo.setCurrentIndex(0);
    外部数据库1.close_result(rows);
    外部数据库1.close();
}

void FertilizerSelectionWindow::switch_off(FormulaSlotId slot) {
    const FormulaSlotSpec& spec = slot_spec(slot);
    auto* on = control<PictureButton>(spec.on_button);
    auto* off = control<PictureButton>(spec.off_button);
    on->show();
    on->setEnabled(true);
    off->hide();
    off->setEnabled(false);
    // The off flag is what read_selection and the bill read, not the buttons' visibility.
    state().formula.*spec.off = 1;
    slot_combo(slot)->setEnabled(false);
    for (const SlotBoxSpec& box : spec.boxes) {
        auto* edit = control<QLineEdit>(box.box);
        edit->clear();
        edit->setEnabled(false);
    }
}

void FertilizerSelectionWindow::switch_on(FormulaSlotId slot) {
    const FormulaSlotSpec& spec = slot_spec(slot);
    auto* on = control<PictureButton>(spec.on_button);
    auto* off = control<PictureButton>(spec.off_button);
    on->setEnabled(false);
    on->hide();
    off->show();
    off->setEnabled(true);
    QComboBox* combo = slot_combo(slot);
    combo->setEnabled(true);
    FormulaSlots& slot_state = state().formula;
    // The product is recorded before look_up, which reads it from state().formula rather than from
    // the combo.
    slot_state.*spec.product = combo->currentText();
    for (const SlotBoxSpec& box : spec.boxes) control<QLineEdit>(box.box)->setEnabled(true);
    slot_state.*spec.off = 0;
    look_up(slot);
}

void FertilizerSelectionWindow::look_up(FormulaSlotId slot) {
    const FormulaSlotSpec& spec = slot_spec(slot);
    const QString product = state().formula.*spec.product;
    auto* compute = control<PictureButton>(QStringLiteral("图形按钮17"));
    if (slot == FormulaSlotId::nitrogen) compute->setEnabled(true);
    for (const SlotBoxSpec& box : spec.boxes) {
        const QString value = lookup_product_field(product, box.field);
        // Price boxes get the catalogue price reshaped by slot_price_text in the slot's price
        // form; content and dose boxes get the field as stored.
        control<QLineEdit>(box.box)->setText(
            box.role == SlotBoxRole::price ? slot_price_text(value, spec.price_form) : value);
    }
    // Whatever slot is looked up, the compute button ends up enabled.
    compute->setEnabled(true);
}

void FertilizerSelectionWindow::pick(FormulaSlotId slot) {
    QComboBox* combo = slot_combo(slot);
    // Only a switched-on slot's combo is enabled, so picking in an off slot does nothing.
    if (!combo->isEnabled()) return;
    // The picker runs modally. If the window was destroyed or began closing meanwhile, neither the
    // state nor the boxes are touched.
    QPointer<FertilizerSelectionWindow> self(this);
    pick_combo_item(*this, *combo);
    if (!self || is_closing()) return;
    state().formula.*slot_spec(slot).product = combo->currentText();
    look_up(slot);
}

void FertilizerSelectionWindow::item_chosen(FormulaSlotId slot) {
    const FormulaSlotSpec& spec = slot_spec(slot);
    state().formula.*spec.product = slot_combo(slot)->currentText();
    // Slots whose spec has chosen_switches_on are switched on by a choice, which also looks the
    // product up. The others keep their on or off state and only refill their boxes.
    if (spec.chosen_switches_on) {
        switch_on(slot);
    } else {
        // A compound product is never billed with another product's contents and price.
        look_up(slot);
    }
}

void FertilizerSelectionWindow::serve_current_customer() {
    served_customer_ = receipt_customer_for_formula_sale();
    served_need_ = state().need;
}

FormulaSelection FertilizerSelectionWindow::read_selection() {
    FormulaSelection selection;
    const FormulaSlots& slot_state = state().formula;
    for (const FormulaSlotSpec& spec : formula_slot_table()) {
        SlotBoxes& boxes = selection.*spec.selection;
        boxes.off = slot_state.*spec.off;
        boxes.product = (slot_state.*spec.product).toStdString();
        // Roles a slot has no box for stay empty in SlotBoxes.
        for (const SlotBoxSpec& box : spec.boxes) {
            const std::string text = control<QLineEdit>(box.box)->text().toStdString();
            switch (box.role) {
                case SlotBoxRole::content_n: boxes.content_n = text; break;
                case SlotBoxRole::content_p: boxes.content_p = text; break;
                case SlotBoxRole::content_k: boxes.content_k = text; break;
                case SlotBoxRole::price: boxes.price = text; break;
                case SlotBoxRole::dose: boxes.dose = text; break;
            }
        }
    }
    return selection;
}

void FertilizerSelectionWindow::compute_formula() {
    ProgramState& program = state();
    // The need is the one captured by serve_current_customer, not the program-wide one, so a soil
    // test computed since for another farmer does not change this bill.
    const NeedValues need{served_need_.nitrogen_need, served_need_.phosphorus_need,
                          served_need_.potassium_need};
    const FormulaComputation c = compute_formula_bill(
        read_selection(), need, served_customer_.plot_area.toStdString(), catalogue_lookups());
    // Results are stored before the outcome is looked at, so a refused or short selection also
    // updates the program-wide values. The bill's customer changes only when a bill was built.
    store_formula_results(c, program);
    if (c.bill_built) program.bill.bill_customer = served_customer_;
    switch (c.outcome) {
        case FormulaComputation::refused:
            // The notice keeps the colour and size the previous notice left.
            program.notice.notice_text = c.message;
            open_modal<NoticeDialog>(this);
            return;
        case FormulaComputation::cannot_count:
        case FormulaComputation::short_stock:
            // Amounts that cannot be counted and short stock are shown as warnings in a message
            // box rather than in the notice dialog.
            message_box(c.message, {}, MessageButtons::ok, MessageIcon::warning);
            return;
        case FormulaComputation::ready:
            open_modal<FormulaBillWindow>(this);
            return;
    }
}

void FertilizerSelectionWindow::return_to_soil_test() {
    // Back to the farmer this window serves, whoever the program-wide customer has become since.
    // Closing the last window would end the program: without a soil test to go back to, home.
    if (!return_to_soil_test_window(served_customer_.customer_id_card)) open_home_window();
    // Closing after opening the next window keeps a window open throughout.
    close_window();
}

void FertilizerSelectionWindow::fertilizer_selection_home_clicked() {
    open_home_window();
    close_window();
}

bool FertilizerSelectionWindow::close_requested() {
    // A close request opens the home window and is always granted.
    open_home_window();
    return true;
}

}  // namespace korvelin
