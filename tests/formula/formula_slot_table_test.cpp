// The one table of the selection window's nine slots.

#include <gtest/gtest.h>

#include <set>

#include "formula/formula_slot_table.h"

namespace korvelin {
namespace {

// Each of the nine slot ids is checked against its expected category, combo, look-up fields in
// order, price form and whether choosing a product switches the slot on. compound_a and compound_b
// are the only slots that stay off when chosen, and nitrogen is the only slot whose price is shown
// as stored.
TEST(FormulaSlotTable, SlotsOfferTheirCategoriesAndFillTheirBoxesFromTheCatalogue) {
    const struct {
        FormulaSlotId id;
        const char* category;
        const char* combo;
        const char* fields;  // look-up fields in order
        SlotPriceForm price;
        bool chosen_switches_on;
    } cases[] = {
        {FormulaSlotId::compound_a, "三元肥品种", "组合框1三元肥", "N1 P1 K1 Price", SlotPriceForm::rounded, false},
        {FormulaSlotId::compound_b, "三元肥品种", "组合框1三元肥1", "N1 P1 K1 Price", SlotPriceForm::rounded, false},
        {FormulaSlotId::binary, "二元肥品种", "组合框2二元肥", "N1 P1 Price", SlotPriceForm::rounded, true},
        {FormulaSlotId::nitrogen, "氮肥品种", "组合框3氮肥", "N1 Price", SlotPriceForm::as_stored, true},
        {FormulaSlotId::potassium, "钾肥品种", "组合框4钾肥", "K1 Price", SlotPriceForm::rounded, true},
        {FormulaSlotId::phosphorus, "磷肥品种", "组合框5磷肥", "P1 Price", SlotPriceForm::rounded, true},
        {FormulaSlotId::bio, "生物肥", "组合框6有机肥", "N1 P1 K1 Price N0", SlotPriceForm::rounded, true},
        {FormulaSlotId::trace_a, "微量元素", "组合框7微肥", "Price N0", SlotPriceForm::rounded, true},
        {FormulaSlotId::trace_b, "微量元素", "组合框7微肥1", "Price N0", SlotPriceForm::rounded, true},
    };
    // This set is shared by every case, so a box or control name reused by any two slots fails,
    // not only a name repeated within one slot.
    std::set<QString> controls;
    for (const auto& c : cases) {
        const FormulaSlotSpec& spec = slot_spec(c.id);
        SCOPED_TRACE(spec.key);
        EXPECT_EQ(spec.id, c.id);
        EXPECT_EQ(spec.category, QString::fromUtf8(c.category));
        EXPECT_EQ(spec.combo, QString::fromUtf8(c.combo));
        QStringList fields;
        for (const SlotBoxSpec& box : spec.boxes) {
            fields << box.field;
            // std::set::insert returns false in .second when the name is already present.
            EXPECT_TRUE(controls.insert(box.box).second) << "box used twice";
        }
        EXPECT_EQ(fields.join(' '), QString::fromUtf8(c.fields));
        EXPECT_EQ(spec.price_form, c.price);
        EXPECT_EQ(spec.chosen_switches_on, c.chosen_switches_on);
        // The combo and the on and off buttons go into the same set as the boxes, so a button may
        // not share a name with any box either.
        for (const QString& name : {spec.combo, spec.on_button, spec.off_button})
            EXPECT_TRUE(controls.insert(name).second) << "control used twice";
    }
}

// Writing each slot's key through its own member pointers, then reading named fields back, shows
// that each spec points at its own member and not at another slot's.
TEST(FormulaSlotTable, SlotsWriteTheirOwnProgramWideVariables) {
    FormulaSlots slot_state;
    FormulaSelection selection;
    for (const FormulaSlotSpec& spec : formula_slot_table()) {
        SCOPED_TRACE(spec.key);
        // The member must still be empty here: if two specs shared one member pointer, the second
        // would find the first slot's key.
        EXPECT_TRUE((slot_state.*spec.product).isEmpty());
        slot_state.*spec.product = QString::fromUtf8(spec.key);
        // Every off member gets the same marker value, which is read back below through
        // phosphorus_off.
        slot_state.*spec.off = 7;
        (selection.*spec.selection).product = spec.key;
    }
    EXPECT_EQ(slot_state.compound_b_product, "compound_b");
    EXPECT_EQ(slot_state.potassium_product, "potassium");
    EXPECT_EQ(slot_state.trace_b_product, "trace_b");
    EXPECT_EQ(slot_state.phosphorus_off, 7);
    EXPECT_EQ(selection.phosphorus.product, "phosphorus");
    EXPECT_EQ(selection.bio.product, "bio");
}

// rounded gives one decimal, half away from zero (2.25 gives 2.3, -2.25 gives -2.3, 0.05 gives
// 0.1). as_stored keeps the stored digits. Both drop trailing zeros ("3.0000" gives "3"), and both
// turn empty or non-numeric text into "0".
TEST(FormulaSlotTable, PricesShowRoundedToOneDecimalOrAsStored) {
    const struct {
        const char* field;
        const char* rounded;
        const char* as_stored;
    } cases[] = {{"2.2500", "2.3", "2.25"}, {"3.0000", "3", "3"},   {"2.2400", "2.2", "2.24"},
                 {"", "0", "0"},            {"abc", "0", "0"},      {"-2.25", "-2.3", "-2.25"},
                 {"3.2000", "3.2", "3.2"},  {"0.05", "0.1", "0.05"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(slot_price_text(QString::fromUtf8(c.field), SlotPriceForm::rounded), c.rounded);
        EXPECT_EQ(slot_price_text(QString::fromUtf8(c.field), SlotPriceForm::as_stored), c.as_stored);
    }
}

}  // namespace
}  // namespace korvelin
