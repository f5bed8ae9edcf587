#pragma once
// The nine product slots of the fertilizer selection window, described once: what each slot
// offers, which controls it has, which catalogue fields fill its boxes and where its state lives
// among the program-wide variables. The window, the engine's input and the tests all walk this
// one table instead of nine copies of the same code.
//
//   for (const FormulaSlotSpec& spec : formula_slot_table())
//       fill_product_combo(spec.combo, spec.category);
//   QString& product = state().formula.*slot_spec(FormulaSlotId::binary).product;

#include <QString>

#include <array>
#include <vector>

#include "common/program_state.h"
#include "formula/engine/formula_inputs.h"

namespace korvelin {

// In the order of the window's rows (and of the bill's lines, but for potassium before
// phosphorus, which the bill builder takes care of).
enum class FormulaSlotId { compound_a, compound_b, binary, nitrogen, potassium, phosphorus, bio,
                           trace_a, trace_b };

// What a box of a slot holds.
enum class SlotBoxRole { content_n, content_p, content_k, price, dose };

// How a slot shows the catalogue price.
enum class SlotPriceForm {
    rounded,   // rounded to 1 decimal, half away from zero: 2.25 shows 2.3, 3.0 shows 3
    as_stored  // every significant digit of the number: 2.25 shows 2.25
};

struct SlotBoxSpec {
    QString box;    // the edit box's designed name
    QString field;  // the column of 肥料 its look-up reads
    SlotBoxRole role;
};

struct FormulaSlotSpec {
    FormulaSlotId id;
    const char* key;        // "compound_a" ...
    QString row_label;      // 三元肥 ...
    QString category;       // 类别 of the products the combo offers
    QString combo;          // the combo's designed name
    QString on_button;      // switch-on picture button (empty tick box)
    QString off_button;     // switch-off picture button (ticked box)
    std::vector<SlotBoxSpec> boxes;  // in look-up order
    SlotPriceForm price_form;
    // An item chosen in the combo switches the slot on (every slot but the two compound ones).
    bool chosen_switches_on;
    QString FormulaSlots::*product;
    int FormulaSlots::*off;
    SlotBoxes FormulaSelection::*selection;  // where the engine reads this slot
};

inline constexpr int kFormulaSlotCount = 9;

const std::array<FormulaSlotSpec, kFormulaSlotCount>& formula_slot_table();
const FormulaSlotSpec& slot_spec(FormulaSlotId id);

// The order in which the selection window switches the slots off when it opens.
const std::array<FormulaSlotId, kFormulaSlotCount>& slot_switch_off_order();

// The price box text for a catalogue field text ("2.2500" -> "2.3" or "2.25"); an empty or
// non-numeric field shows 0.
QString slot_price_text(const QString& field_text, SlotPriceForm form);

}  // namespace korvelin
