#include "formula/formula_computation.h"

#include <array>
#include <optional>
#include <vector>

#include "conventions/text_conventions.h"
#include "common/value_lookups.h"
#include "data/database_files.h"
#include "formula/engine/bill_grid.h"
#include "formula/engine/formula_engine.h"
#include "formula/soil_test_rules.h"

namespace korvelin {

namespace {

std::string look_up(const char* table, const char* field, const QString& key) {
    return lookup_value_by_key(sales_database_path(), kDatabasePassword, QString::fromUtf8(table),
                               QStringLiteral("名称"), key, QString::fromUtf8(field))
        .toStdString();
}

std::string cell(int row, int column) {
    return read_table_cell(sales_database_path(), kDatabasePassword,
                           QStringLiteral("纯磷基追肥料比例"), row, column)
        .toStdString();
}

// A value the bill could not be right with: below zero, or no single-precision number (money,
// weights and bags are single-precision figures; one beyond that range reads 0 in the totals).
bool invalid(double value) { return !fits_single_precision(value) || value < -kTolerance; }

bool any_invalid_amount(const FormulaOutcome& out) {
    const FormulaAmounts& a = out.amounts;
    const FormulaDoses& d = out.doses;
    for (float v : {a.compound_a_amount, a.compound_b_amount, a.binary_amount, a.nitrogen_amount,
                    a.phosphorus_amount, a.potassium_amount, d.bio_dose, d.trace_a_dose,
                    d.trace_b_dose}) {
        if (invalid(v)) return true;
    }
    return false;
}

// Weights, bags and the amounts due and charged of every line, and the totals of the bill grid.
bool any_invalid_line(const FormulaBill& bill) {
    for (int i = 0; i < bill.bill_line_count; ++i) {
        if (invalid(text_to_number(bill.bill_weights[i])) ||
            invalid(text_to_number(bill.bill_bag_counts[i])))
            return true;
    }
    const std::vector<BillGridRow> rows = bill_grid_rows(bill);
    for (const int column : {kBillDueColumn, kBillChargedColumn}) {
        for (const BillGridRow& row : rows)
            if (invalid(text_to_number(row[static_cast<std::size_t>(column)]))) return true;
    }
    for (const int column : {kBillBagsColumn, kBillWeightColumn, kBillDueColumn, kBillChargedColumn})
        if (invalid(sum_grid_column(rows, column))) return true;
    return false;
}

// Every slot in the order of the window's rows.
template <class Selection>  // FormulaSelection, const or not
auto slots_of(Selection& s) {
    return std::array{&s.compound_a, &s.compound_b, &s.binary,  &s.nitrogen, &s.potassium,
                      &s.phosphorus, &s.bio,        &s.trace_a, &s.trace_b};
}

// Puts a box's text as the text of the complete number it holds ("３.２" -> "3.2"); false, the
// text left as it is, when it holds anything else.
bool read_as_number(std::string& text) {
    const std::optional<double> number = complete_number(text);
    if (number) text = number_to_text(*number);
    return number.has_value();
}

// Reads the price box of every switched-on slot as one number, so that the bill, the receipt and
// the sales row carry the number the charge stores: a complete number (full-width digits and
// point read as for the yield) becomes that number's text ("３.２" -> "3.2"); any other text
// that is not empty is no price at all and is emptied, so that the validation asks for it as
// for a missing one. Returns the products whose price was emptied, in the order of the rows.
std::vector<std::string> read_prices(FormulaSelection& s) {
    std::vector<std::string> unreadable;
    for (SlotBoxes* slot : slots_of(s)) {
        if (!slot->on() || slot->price.empty() || read_as_number(slot->price)) continue;
        slot->price.clear();
        unreadable.push_back(slot->product);
    }
    return unreadable;
}

QString missing_price_notice(const std::string& product) {
    return QStringLiteral("  请输入") + QString::fromStdString(product) + QStringLiteral("的单价");
}

// A negative price passes the engine's zero test but would charge the farmer a negative sum
// and put a negative amount into the sales records.
QString negative_price_notice(const FormulaSelection& s) {
    for (const SlotBoxes* slot : slots_of(s)) {
        if (slot->on() && text_to_number(slot->price) < 0) {
            return QStringLiteral("  ") + QString::fromStdString(slot->product) +
                   QStringLiteral("的单价不能为负数");
        }
    }
    return {};
}

// Reads the dose box of every switched-on bio and trace slot as the prices are read: a complete
// number becomes that number's text; any other text that is not empty ("3,2") would be billed as
// its leading number, so it is reported and the compute refused. Returns whether all could be read.
bool read_doses(FormulaSelection& s) {
    bool readable = true;
    for (SlotBoxes* slot : {&s.bio, &s.trace_a, &s.trace_b})
        if (slot->on() && !slot->dose.empty() && !read_as_number(slot->dose)) readable = false;
    return readable;
}

}  // namespace

FormulaCatalogue catalogue_lookups() {
    FormulaCatalogue c;
    c.reference = [](bool bio_on) {
        FormulaReference ref;
        if (bio_on) {
            const QString bio = QStringLiteral("生物肥");
            ref.bio_credit_n = look_up("NPK补充参数", "N", bio);
            ref.bio_credit_p = look_up("NPK补充参数", "P", bio);
            ref.bio_credit_k = look_up("NPK补充参数", "K", bio);
        }
        ref.split_1_1 = cell(1, 1);
        ref.split_1_2 = cell(1, 2);
        ref.split_2_1 = cell(2, 1);
        ref.split_2_2 = cell(2, 2);
        return ref;
    };
    c.product_facts = [](const std::string& product) {
        const QString key = QString::fromStdString(product);
        return ProductFacts{look_up("肥料", "Price", key), look_up("肥料", "bzh", key)};
    };
    c.product_stock = [](const std::string& product) {
        return look_up("肥料", "kucun", QString::fromStdString(product));
    };
    return c;
}

FormulaComputation compute_formula_bill(const FormulaSelection& selection, const NeedValues& need,
                                        const std::string& plot_area,
                                        const FormulaCatalogue& catalogue) {
    FormulaComputation c;
    FormulaSelection priced = selection;
    const std::vector<std::string> unreadable_prices = read_prices(priced);
    const SelectionCheck check = validate_selection(priced);
    QString refusal = QString::fromStdString(check.notice_text);
    // The validation asks for the emptied prices of the slots it examines; these are the others'.
    if (check.result == 1 && !unreadable_prices.empty())
        refusal = missing_price_notice(unreadable_prices.front());
    if (refusal.isEmpty()) refusal = negative_price_notice(priced);
    if (refusal.isEmpty() && !read_doses(priced)) refusal = kInvalidResultNotice;
    if (refusal.isEmpty() && (invalid(need.nitrogen_need) || invalid(need.phosphorus_need) ||
                              invalid(need.potassium_need)))
        refusal = kInvalidResultNotice;
    if (!refusal.isEmpty()) {
        // What the engine writes before it validates (doses, the need to cover) still counts.
        c.engine = run_formula_engine(priced, need, FormulaReference{});
        c.engine.accepted = 0;
        c.message = refusal;
        return c;
    }

    c.engine = run_formula_engine(priced, need, catalogue.reference(priced.bio.on()));
    if (c.engine.accepted == 0 || any_invalid_amount(c.engine)) {
        c.message = c.engine.accepted == 0 ? QString::fromStdString(c.engine.notice_text)
                                           : kInvalidResultNotice;
        c.engine.accepted = 0;
        return c;
    }

    build_bill_lines(c.bill, priced, c.engine.amounts, c.engine.doses);
    look_up_line_prices(c.bill, catalogue.product_facts, plot_area);
    const std::string uncountable = count_bags(c.bill);
    c.bill_built = true;
    if (!uncountable.empty()) {
        c.outcome = FormulaComputation::cannot_count;
        c.message = QString::fromStdString(uncountable);
        return c;
    }
    if (any_invalid_line(c.bill)) {
        c.outcome = FormulaComputation::refused;
        c.message = kInvalidResultNotice;
        return c;
    }
    const StockCheck stock = check_stock(c.bill, catalogue.product_stock);
    if (stock.short_stock == 1) {
        c.outcome = FormulaComputation::short_stock;
        c.message = QString::fromStdString(stock.warning);
        return c;
    }
    c.outcome = FormulaComputation::ready;
    return c;
}

void store_formula_results(const FormulaComputation& c, ProgramState& program) {
    FormulaSlots& slot_state = program.formula;
    slot_state.bio_dose = c.engine.doses.bio_dose;
    slot_state.trace_a_dose = c.engine.doses.trace_a_dose;
    slot_state.trace_b_dose = c.engine.doses.trace_b_dose;
    program.remaining.remaining_nitrogen = c.engine.remaining.remaining_nitrogen;
    program.remaining.remaining_phosphorus = c.engine.remaining.remaining_phosphorus;
    program.remaining.remaining_potassium = c.engine.remaining.remaining_potassium;
    if (c.engine.accepted == 1) {
        const FormulaAmounts& a = c.engine.amounts;
        slot_state.compound_a_amount = a.compound_a_amount;
        slot_state.compound_b_amount = a.compound_b_amount;
        slot_state.binary_amount = a.binary_amount;
        slot_state.nitrogen_amount = a.nitrogen_amount;
        slot_state.phosphorus_amount = a.phosphorus_amount;
        slot_state.potassium_amount = a.potassium_amount;
    }
    if (c.bill_built) store_formula_bill(c.bill, program.bill);
}

FormulaBill formula_bill_from(const BillLines& lines) {
    const auto texts = [](const QStringList& list) {
        std::vector<std::string> out;
        out.reserve(list.size());
        for (const QString& s : list) out.push_back(s.toStdString());
        return out;
    };
    FormulaBill bill;
    bill.bill_products = texts(lines.bill_products);
    bill.bill_amounts_per_mu = lines.bill_amounts_per_mu;
    bill.bill_sale_prices = texts(lines.bill_sale_prices);
    bill.bill_list_prices = texts(lines.bill_list_prices);
    bill.bill_package_sizes = texts(lines.bill_package_sizes);
    bill.bill_weights = texts(lines.bill_weights);
    bill.bill_bag_counts = texts(lines.bill_bag_counts);
    bill.bill_remaining_stock = texts(lines.bill_remaining_stock);
    bill.bill_line_count = lines.bill_line_count;
    return bill;
}

void store_formula_bill(const FormulaBill& bill, BillLines& lines) {
    const auto texts = [](const std::vector<std::string>& list) {
        QStringList out;
        out.reserve(static_cast<qsizetype>(list.size()));
        for (const std::string& s : list) out << QString::fromStdString(s);
        return out;
    };
    lines.bill_products = texts(bill.bill_products);
    lines.bill_amounts_per_mu = bill.bill_amounts_per_mu;
    lines.bill_sale_prices = texts(bill.bill_sale_prices);
    lines.bill_list_prices = texts(bill.bill_list_prices);
    lines.bill_package_sizes = texts(bill.bill_package_sizes);
    lines.bill_weights = texts(bill.bill_weights);
    lines.bill_bag_counts = texts(bill.bill_bag_counts);
    lines.bill_remaining_stock = texts(bill.bill_remaining_stock);
    lines.bill_line_count = bill.bill_line_count;
}

}  // namespace korvelin
