#pragma once
// What a press of the selection window's compute button does apart from the window: the engine
// on the slots' box texts, the checks that keep an impossible bill from opening, the bill lines
// with their catalogue prices, bags and stock. The window reads its boxes into a
// FormulaSelection, calls compute_formula_bill and shows what comes back:
//
//   FormulaComputation c = compute_formula_bill(selection, need, plot_area, catalogue_lookups());
//   store_formula_results(c);                       // the program-wide variables
//   switch (c.outcome) { case refused: show_notice(c.message); ... case ready: open the bill }

#include <QString>

#include <functional>

#include "common/program_state.h"
#include "formula/engine/bill_lines.h"
#include "formula/engine/formula_inputs.h"
#include "formula/engine/formula_results.h"

namespace korvelin {

// Where the computation reads the catalogue and the reference tables.
struct FormulaCatalogue {
    std::function<FormulaReference(bool bio_on)> reference;
    ProductFactsLookup product_facts;
    ProductStockLookup product_stock;
};

// The sales database through the one-shot look-ups (each on a connection of its own).
FormulaCatalogue catalogue_lookups();

struct FormulaComputation {
    enum Outcome {
        refused,        // a notice (NoticeDialog) says why; no bill was built
        cannot_count,   // a bill line cannot be counted in bags; message box with the reason
        short_stock,    // message box (exclamation) with the stock warning; no bill window
        ready           // the bill window may open
    };
    Outcome outcome = refused;
    QString message;
    FormulaOutcome engine;
    bool bill_built = false;  // the bill arrays below hold a new bill
    FormulaBill bill;
};

inline const QString kInvalidResultNotice = QStringLiteral("  计算结果无效，请检查输入的数据");

// The whole computation of a compute press, window aside. A price box of a switched-on slot is
// read as one complete number and billed as that number's text; a text that is none is refused
// as a missing price, a price below zero as such.
FormulaComputation compute_formula_bill(const FormulaSelection& selection, const NeedValues& need,
                                        const std::string& plot_area,
                                        const FormulaCatalogue& catalogue);

// Writes what the computation leaves behind into the program-wide variables: the doses and the
// remaining need always, the amounts when the engine computed them, the bill arrays when a bill
// was built.
void store_formula_results(const FormulaComputation& computation, ProgramState& program);

// The program-wide bill arrays as the engine's bill, and back.
FormulaBill formula_bill_from(const BillLines& lines);
void store_formula_bill(const FormulaBill& bill, BillLines& lines);

}  // namespace korvelin
