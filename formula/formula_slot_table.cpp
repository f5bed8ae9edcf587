/*
 * Builds the nine slot descriptions once, on first use, and hands them out whole or by slot id,
 * together with the order in which slots are switched off and the conversion of catalogue prices
 * into price-box text. Each description goes through make, which converts the designed names from
 * UTF-8 and fills FormulaSlotSpec positionally; box does the same for each edit box.
 */
#include "formula/formula_slot_table.h"

#include "conventions/text_conventions.h"

namespace korvelin {

namespace {

using R = SlotBoxRole;

SlotBoxSpec box(const char* name, const char* field, SlotBoxRole role) {
    return {QString::fromUtf8(name), QString::fromUtf8(field), role};
}

FormulaSlotSpec make(FormulaSlotId id, const char* key, const char* label, const char* category,
                     const char* combo, const char* on_button, const char* off_button,
                     std::vector<SlotBoxSpec> boxes, SlotPriceForm price_form,
                     bool chosen_switches_on, QString FormulaSlots::*product,
                     int FormulaSlots::*off, SlotBoxes FormulaSelection::*selection) {
    // Positional initialisation: the arguments must stay in the declaration order of
    // FormulaSlotSpec's members, or values land in the wrong fields with no compile error wherever
    // the types match, as category and combo are both QString.
    return {id,
            key,
            QString::fromUtf8(label),
            QString::fromUtf8(category),
            QString::fromUtf8(combo),
            QString::fromUtf8(on_button),
            QString::fromUtf8(off_button),
            std::move(boxes),
            price_form,
            chosen_switches_on,
            product,
            off,
            selection};
}

std::array<FormulaSlotSpec, kFormulaSlotCount> build_table() {
    using S = FormulaSlotId;
    using F = FormulaSlots;
    using Sel = FormulaSelection;
    const auto rounded = SlotPriceForm::rounded;
    // The entries must follow the order of FormulaSlotId, since slot_spec indexes this array by
    // the id's numeric value. Only nitrogen shows its price as stored; the two compound slots are
    // the only ones whose chosen item does not switch them on; only bio and the two trace slots
    // have a dose box.
    return {
        make(S::compound_a, "compound_a", "三元肥", "三元肥品种", "组合框1三元肥", "图形按钮三元肥",
             "图形按钮1三元肥",
             {box("编辑框三元肥含氮", "N1", R::content_n), box("编辑框三元肥含磷", "P1", R::content_p),
              box("编辑框三元肥含钾", "K1", R::content_k), box("编辑框三元肥价格", "Price", R::price)},
             rounded, false, &F::compound_a_product, &F::compound_a_off, &Sel::compound_a),
        make(S::compound_b, "compound_b", "三元肥", "三元肥品种", "组合框1三元肥1", "图形按钮三元肥1",
             "图形按钮1三元肥1",
             {box("编辑框三元肥含氮1", "N1", R::content_n), box("编辑框三元肥含磷1", "P1", R::content_p),
              box("编辑框三元肥含钾1", "K1", R::content_k), box("编辑框三元肥价格1", "Price", R::price)},
             rounded, false, &F::compound_b_product, &F::compound_b_off, &Sel::compound_b),
        make(S::binary, "binary", "二元肥", "二元肥品种", "组合框2二元肥", "图形按钮二元肥",
             "图形按钮3二元肥",
             {box("编辑框二元肥含氮", "N1", R::content_n), box("编辑框二元肥含磷", "P1", R::content_p),
              box("编辑框二元肥单价", "Price", R::price)},
             rounded, true, &F::binary_product, &F::binary_off, &Sel::binary),
        make(S::nitrogen, "nitrogen", "氮肥", "氮肥品种", "组合框3氮肥", "图形按钮氮肥", "图形按钮5氮肥",
             {box("编辑框氮肥含氮", "N1", R::content_n), box("编辑框氮肥单价", "Price", R::price)},
             SlotPriceForm::as_stored, true, &F::nitrogen_product, &F::nitrogen_off, &Sel::nitrogen),
        make(S::potassium, "potassium", "钾肥", "钾肥品种", "组合框4钾肥", "图形按钮钾肥", "图形按钮7钾肥",
             {box("编辑框钾肥含钾", "K1", R::content_k), box("编辑框钾肥单价", "Price", R::price)},
             rounded, true, &F::potassium_product, &F::potassium_off, &Sel::potassium),
        make(S::phosphorus, "phosphorus", "磷肥", "磷肥品种", "组合框5磷肥", "图形按钮磷肥",
             "图形按钮9磷肥",
             {box("编辑框磷肥含磷", "P1", R::content_p), box("编辑框磷肥单价", "Price", R::price)},
             rounded, true, &F::phosphorus_product, &F::phosphorus_off, &Sel::phosphorus),
        make(S::bio, "bio", "生物肥", "生物肥", "组合框6有机肥", "图形按钮有机肥", "图形按钮11有机肥",
             {box("编辑框有机肥含氮", "N1", R::content_n), box("编辑框有机肥含磷", "P1", R::content_p),
              box("编辑框有机肥含钾", "K1", R::content_k), box("编辑框有机肥单价", "Price", R::price),
              box("编辑框有机肥用量", "N0", R::dose)},
             rounded, true, &F::bio_product, &F::bio_off, &Sel::bio),
        make(S::trace_a, "trace_a", "微素肥", "微量元素", "组合框7微肥", "图形按钮微肥", "图形按钮13微肥",
             {box("编辑框微肥单价", "Price", R::price), box("编辑框微肥用量", "N0", R::dose)}, rounded,
             true, &F::trace_a_product, &F::trace_a_off, &Sel::trace_a),
        make(S::trace_b, "trace_b", "微素肥", "微量元素", "组合框7微肥1", "图形按钮微肥1",
             "图形按钮13微肥1",
             {box("编辑框微肥单价1", "Price", R::price), box("编辑框微肥用量1", "N0", R::dose)},
             rounded, true, &F::trace_b_product, &F::trace_b_off, &Sel::trace_b),
    };
}

}  // namespace

const std::array<FormulaSlotSpec, kFormulaSlotCount>& formula_slot_table() {
    // Built on the first call and reused afterwards, so callers may keep references into it.
    static const std::array<FormulaSlotSpec, kFormulaSlotCount> table = build_table();
    return table;
}

const FormulaSlotSpec& slot_spec(FormulaSlotId id) {
    return formula_slot_table()[static_cast<std::size_t>(id)];
}

const std::array<FormulaSlotId, kFormulaSlotCount>& slot_switch_off_order() {
    using S = FormulaSlotId;
    // Differs from the row order: nitrogen and potassium are switched off first, ahead of the
    // compound slots.
    static const std::array<FormulaSlotId, kFormulaSlotCount> order = {
        S::nitrogen, S::potassium, S::compound_a, S::compound_b, S::binary,
        S::phosphorus, S::bio, S::trace_a, S::trace_b};
    return order;
}

QString slot_price_text(const QString& field_text, SlotPriceForm form) {
    const double price = text_to_number(field_text.toStdString());
    // For "2.2500" text_to_number gives 2.25; the rounded form gives 2.3, rounding half away from
    // zero, while as_stored keeps 2.25, and number_to_text writes the result back as text.
    const double shown = form == SlotPriceForm::rounded ? round_half_away(price, 1) : price;
    return QString::fromStdString(number_to_text(shown));
}

}  // namespace korvelin
