/*
 * Shows the formula bill held in state().bill as a grid: a header row of column titles and widths,
 * then one row per billed product from bill_grid_row. A red totals row follows, which
 * bill_totals_row computes from the texts already in the grid. 按钮3 charges the bill after an
 * OK/Cancel question, and 按钮2 hands the window to the printer installed by
 * set_formula_bill_printer. 按钮1 goes back to the selection window. The column offset derived from
 * the window width is stored in state().layout before the header reads it.
 */
#include "formula/formula_bill_window.h"

#include <QPushButton>

#include "common/program_state.h"
#include "data/database_files.h"
#include "formula/engine/bill_grid.h"
#include "formula/fertilizer_selection_window.h"
#include "formula/formula_charge.h"
#include "formula/formula_computation.h"
#include "common/home_window.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/grid_widget.h"
#include "platform/system/program_folder.h"
#include "platform/widgets/window_manager.h"

namespace korvelin {

namespace {

const QString kFontName = QStringLiteral("微软雅黑");
// Columns run from 0 to kLastColumn, eight in all.
constexpr int kLastColumn = 7;

std::function<void(FormulaBillWindow&)>& bill_printer() {
    // This is empty until set_formula_bill_printer installs a printer; the print button does
    // nothing while it is empty.
    static std::function<void(FormulaBillWindow&)> print;
    return print;
}

// The grid's class must be known before the form loads.
QString registered_form() {
    register_grid_widget();
    return QStringLiteral("formula_bill_window");
}

QString text_of(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// Each column gains an eighth of the width beyond 1024: a 1280-wide window gives (1280 − 1024) ÷ 8
// = 32, a 1024-wide one gives 0 and a narrower one gives a negative offset.
int bill_grid_offset_for(int window_width) { return (window_width - 1024) / 8; }

void set_formula_bill_printer(std::function<void(FormulaBillWindow&)> print) {
    bill_printer() = std::move(print);
}

FormulaBillWindow::FormulaBillWindow() : WorkWindow(registered_form()) {
    setAttribute(Qt::WA_StyledBackground, true);
    set_minimise_box(true);
    set_escape_closes(true);
    connect(control<QPushButton>(QStringLiteral("按钮3")), &QPushButton::clicked, this,
            [this] { charge_formula_sale(); });
    connect(control<QPushButton>(QStringLiteral("按钮2")), &QPushButton::clicked, this, [this] {
        if (bill_printer()) bill_printer()(*this);
    });
    connect(control<QPushButton>(QStringLiteral("按钮1")), &QPushButton::clicked, this,
            [this] { formula_bill_back_clicked(); });
}

GridWidget* FormulaBillWindow::grid() { return control<GridWidget>(QStringLiteral("高级表格")); }

void FormulaBillWindow::created() {
    begin_opening();
    set_caption(state().shell.window_title);
    state().layout.bill_grid_offset = bill_grid_offset_for(window_width());
    if (!connect_or_end(数据库连接1, program_folder() + state().shell.database_file,
                        kDatabasePassword, {&记录集1}, kAttachFailedMessage))
        return;
    // The charge button is enabled on every opening, since a successful charge disables it.
    control<QPushButton>(QStringLiteral("按钮3"))->setEnabled(true);
    fill_bill_header();
    fill_bill_rows();
    GridWidget* g = grid();
    // Size 24 covers the product rows only; the header got 28, and the totals row, appended
    // afterwards, gets 32.
    g->set_font_size(CellRange{1, 0, g->row_count(), kLastColumn}, 24);
    g->set_alignment(CellRange{0, 0, g->row_count(), kLastColumn}, Qt::AlignCenter);
    add_bill_totals_row();
    end_opening();
}

void FormulaBillWindow::fill_bill_header() {
    GridWidget* g = grid();
    g->set_row_height(0, 60);
    const int offset = state().layout.bill_grid_offset;
    for (int c = 0; c <= kLastColumn; ++c) {
        g->set_text(0, c, QString::fromUtf8(kBillGridColumns[c].header));
        g->set_column_width(c, offset + kBillGridColumns[c].width);
    }
    g->set_font_size(CellRange{0, 0, 0, kLastColumn}, 28);
    g->set_font_name(CellRange{0, 0, 0, kLastColumn}, kFontName);
}

void FormulaBillWindow::fill_bill_rows() {
    GridWidget* g = grid();
    const FormulaBill bill = formula_bill_from(state().bill);
    for (int i = 0; i < static_cast<int>(bill.bill_products.size()); ++i) {
        const BillGridRow cells = bill_grid_row(bill, i);
        const int r = g->append_row();
        for (int c = 0; c <= kLastColumn; ++c) g->set_text(r, c, text_of(cells[c]));
    }
}

void FormulaBillWindow::add_bill_totals_row() {
    GridWidget* g = grid();
    const int r = g->append_row();
    std::vector<BillGridRow> rows;
    // Rows 1 to r − 1 are the product rows, with the header and the new totals row excluded, read
    // back as the grid shows them.
    for (int row = 1; row < r; ++row) {
        BillGridRow cells;
        for (int c = 0; c <= kLastColumn; ++c) cells[c] = g->text(row, c).toStdString();
        rows.push_back(cells);
    }
    const BillGridRow totals = bill_totals_row(rows);
    for (int c = 0; c <= kLastColumn; ++c) g->set_text(r, c, text_of(totals[c]));
    // The styling starts at column 1, leaving column 0 of the totals row unstyled.
    const CellRange range{r, 1, r, kLastColumn};
    g->set_font_size(range, 32);
    g->set_text_color(range, QColor(255, 0, 0));
    g->set_font_name(range, kFontName);
    g->set_font_bold(range, true);
}

void FormulaBillWindow::charge_formula_sale() {
    if (message_box(kChargeQuestion, {}, MessageButtons::ok_cancel) != answer_ok) return;
    const FormulaChargeResult result =
        charge_formula_bill(数据库连接1, 记录集1, state().bill, formula_sale_parties(state().bill));
    switch (result.outcome) {
        case FormulaChargeResult::charged:
            // After a successful charge the button is disabled, so this opening of the window
            // cannot charge the same bill twice.
            control<QPushButton>(QStringLiteral("按钮3"))->setEnabled(false);
            return;
        case FormulaChargeResult::short_stock:
            message_box(result.message, {}, MessageButtons::ok, MessageIcon::warning);
            return;
        case FormulaChargeResult::failed:
            message_box(result.message, {}, MessageButtons::ok, MessageIcon::stop);
            return;
    }
}

void FormulaBillWindow::formula_bill_back_clicked() {
    // Back opens the selection window before closing, so a window stays open.
    open<FertilizerSelectionWindow>();
    close_window();
}

bool FormulaBillWindow::close_requested() {
    open_home_window();
    return true;
}

}  // namespace korvelin
