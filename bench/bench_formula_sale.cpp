// The formula sale's two waits the operator feels: from the press of 计算 to the bill window on
// screen with all nine products switched on (engine, bill lines with their catalogue look-ups,
// stock check, the bill window and its grid), and the charge of such a nine-line bill.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>

#include "common/program_state.h"
#include "common/window_geometry.h"
#include "data/database_files.h"
#include "formula/fertilizer_selection_window.h"
#include "formula/formula_bill_window.h"
#include "formula/formula_charge.h"
#include "harness/benchmark_main.h"
#include "platform/database/database_connection.h"
#include "platform/widgets/dialog_combo_box.h"
#include "platform/widgets/picture_button.h"
#include "platform/database/record_set.h"
#include "platform/widgets/window_manager.h"
#include "support/temp_program_folder.h"

using namespace korvelin;

namespace {

// Fills the program state a charge reads, then writes the default configuration, connects and sets
// every product's kucun to 1000000. The && chain stops at the first step that fails and returns
// false, and the benchmark then skips.
bool prepare_sale(const QString& database) {
    ProgramState& program = state();
    program.shell.database_file = kSalesDatabaseFile;
    program.shell.sale_remark = QStringLiteral("备注");
    program.session.current_operator = QStringLiteral("张三");
    program.customer.customer_name = QStringLiteral("王五");
    program.customer.plot_area = QStringLiteral("10");
    program.need = {21.4f, 5.7f, 6.8f};
    DatabaseConnection conn;
    return write_default_config() && conn.connect(database, kDatabasePassword) &&
           conn.execute(QStringLiteral("update 肥料 set kucun=1000000"));
}

// The selection window with every slot switched on, the second compound on its second product.
FertilizerSelectionWindow* nine_slots_on() {
    auto* window = open<FertilizerSelectionWindow>();
    // Index 1 puts the second compound slot on its second product; the second trace slot also gets
    // index 1.
    window->slot_combo(FormulaSlotId::compound_b)->setCurrentIndex(1);
    window->slot_combo(FormulaSlotId::trace_b)->setCurrentIndex(1);
    // Every entry of formula_slot_table is switched on, after the combos have been set.
    for (const FormulaSlotSpec& spec : formula_slot_table()) window->switch_on(spec.id);
    return window;
}

}  // namespace

// Uses manual time, measured from just before the click until the bill window opens. Closing that
// window and the rest of the click are left out.
static void BM_ComputeToBillWindowNineSlots(benchmark::State& st) {
    testing::TempProgramFolder folder;
    init_program_variables();
    if (!folder.ok() || !prepare_sale(folder.sales_database()))
        return st.SkipWithError("no database");
    FertilizerSelectionWindow* window = nine_slots_on();
    auto* compute = window->control<PictureButton>(QStringLiteral("图形按钮17"));
    QElapsedTimer clock;
    double seconds = 0;
    int lines = 0;
    // Hears every window that opens but acts only on a FormulaBillWindow: it takes the elapsed
    // time, keeps the bill's line count and closes the window.
    const int listener = WindowManager::instance().add_open_listener([&](Window& w) {
        if (auto* bill = qobject_cast<FormulaBillWindow*>(&w)) {
            seconds = clock.nsecsElapsed() * 1e-9;
            lines = state().bill.bill_line_count;
            bill->close_window();
        }
    });
    for (auto _ : st) {
        // -1 marks a round in which no bill window opened. The check after the click needs the
        // window to open before click() returns.
        seconds = -1;
        clock.start();
        compute->click();
        if (seconds < 0) return st.SkipWithError("no bill window");
        st.SetIterationTime(seconds);
    }
    // The listener captures clock, seconds and lines by reference, so it is removed before those
    // locals go out of scope.
    WindowManager::instance().remove_open_listener(listener);
    st.counters["lines"] = lines;
    WindowManager::instance().close_all_windows_now();
    free_program_variables();
}
BENCHMARK(BM_ComputeToBillWindowNineSlots)->UseManualTime()->Unit(benchmark::kMillisecond);

static void BM_ChargeNineLines(benchmark::State& st) {
    testing::TempProgramFolder folder;
    init_program_variables();
    if (!folder.ok() || !prepare_sale(folder.sales_database()))
        return st.SkipWithError("no database");
    BillLines bill;
    for (const char* product : {"复合肥(15-15-15)", "复合肥(20-10-10)", "磷酸二铵(18-46-0)", "尿素", "硫酸钾",
                                "过磷酸钙", "生物有机肥", "硫酸锌", "硼砂"}) {
        bill.bill_products << QString::fromUtf8(product);
        bill.bill_bag_counts << QStringLiteral("3");
        bill.bill_package_sizes << QStringLiteral("40.0000");
        bill.bill_weights << QStringLiteral("120");
        bill.bill_list_prices << QStringLiteral("3.2000");
        bill.bill_sale_prices << QStringLiteral("3.2");
        bill.bill_remaining_stock << QStringLiteral("999997");
        bill.bill_amounts_per_mu.push_back(12);
    }
    bill.bill_line_count = 9;

    DatabaseConnection conn;
    RecordSet records;
    if (!conn.connect(folder.sales_database(), kDatabasePassword) || !records.attach(conn))
        return st.SkipWithError("no connection");
    // The sale parties are read once, outside the timed loop.
    const SaleParties parties = sale_parties();
    for (auto _ : st) {
        // Each round charges the same bill again on the same connection and record set. Any
        // outcome other than charged ends the benchmark with an error.
        const FormulaChargeResult r = charge_formula_bill(conn, records, bill, parties);
        if (r.outcome != FormulaChargeResult::charged) return st.SkipWithError("charge failed");
    }
    free_program_variables();
}
BENCHMARK(BM_ChargeNineLines)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return korvelin::bench::run_benchmarks(argc, argv); }
