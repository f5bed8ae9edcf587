// The soil test window as the operator feels it: the press of 计算 (checks, the plot stored, the
// fifteen reference values read, the result boxes filled) on a catalogue and a farmers' table
// of a shop that has run for years, and opening the crop picker with every crop's picture.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>

#include "common/picker_request.h"
#include "common/program_state.h"
#include "common/window_geometry.h"
#include "data/database_files.h"
#include "formula/crop_picker_dialog.h"
#include "formula/soil_test_window.h"
#include "harness/benchmark_main.h"
#include "platform/database/database_connection.h"
#include "platform/widgets/dialog_combo_box.h"
#include "platform/widgets/window_manager.h"
#include "support/temp_program_folder.h"

using namespace korvelin;

namespace {

bool fill_shop(const QString& database, int products, int plots) {
    DatabaseConnection conn;
    if (!conn.connect(database, kDatabasePassword) || !conn.begin_transaction()) return false;
    bool ok = true;
    for (int i = 0; i < products && ok; ++i)
        ok = conn.execute(QStringLiteral("insert into 肥料 (名称, 类别, Price) values (?, ?, ?)"),
                          {QStringLiteral("产品%1").arg(i), QStringLiteral("三元肥品种"), QStringLiteral("3.2")});
    for (int i = 0; i < plots && ok; ++i)
        ok = conn.execute(QStringLiteral("insert into nhzl (sfz, xingming, riqi, dizhi, jianjiedan, suxiaoling, "
                                         "suxiaojia, dikuaibiaoming) values (?, ?, '2020-01-01', ?, '80', '15', "
                                         "'150', ?)"),
                          {QStringLiteral("6501021980%1").arg(i, 8, 10, QLatin1Char('0')), QStringLiteral("农户%1").arg(i),
                           QStringLiteral("地块%1").arg(i), QString::number(1600000000LL + i)});
    return ok && conn.commit_transaction();
}

void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

SoilTestWindow* open_soil_test_window() {
    init_program_variables();
    state().shell.database_file = kSalesDatabaseFile;
    if (!write_default_config()) return nullptr;
    return open<SoilTestWindow>();
}

}  // namespace

// Arguments: products in the catalogue, plots in nhzl, and whether the farmer's stored plot has a
// changed soil value at every press (1: each press also writes the plot back and waits for the
// commit to reach the disk; 0: the same press with nothing to store).
static void BM_ComputePress(benchmark::State& st) {
    testing::TempProgramFolder folder;
    if (!folder.ok() || !fill_shop(folder.sales_database(), int(st.range(0)), int(st.range(1))))
        return st.SkipWithError("no database");
    SoilTestWindow* w = open_soil_test_window();
    if (!w) return st.SkipWithError("no window");
    w->put_search_text(QStringLiteral("650102198000000007"));
    w->search_farmers();
    w->control<QLineEdit>(QStringLiteral("编辑框9目标产量"))->setText(QStringLiteral("400"));
    w->control<QLineEdit>(QStringLiteral("编辑框_土地面积"))->setText(QStringLiteral("10"));
    auto* nitrogen = w->control<QLineEdit>(QStringLiteral("编辑框8碱解氮"));
    auto* result = w->control<QLineEdit>(QStringLiteral("编辑框1纯氮"));
    int n = 0;
    for (auto _ : st) {
        st.PauseTiming();
        if (st.range(2) != 0) nitrogen->setText(QString::number(80 + (n++ % 2)));
        result->clear();
        st.ResumeTiming();
        w->compute_nutrient_need();
        if (result->text().isEmpty() || state().soil.soil_data_changed != 0)
            return st.SkipWithError("no result");
    }
    WindowManager::instance().close_all_windows_now();
    settle();
}
BENCHMARK(BM_ComputePress)->Args({1000, 10000, 1})->Args({1000, 10000, 0})->Unit(benchmark::kMillisecond);

// Opening the crop picker: one picture read per crop, each scaled to 64 x 64.
static void BM_OpenCropPicker(benchmark::State& st) {
    testing::TempProgramFolder folder;
    if (!folder.ok()) return st.SkipWithError("no database");
    SoilTestWindow* w = open_soil_test_window();
    if (!w) return st.SkipWithError("no window");
    auto* crops = w->control<DialogComboBox>(QStringLiteral("组合框1作物种类"));
    set_picker_request(*w, *crops);
    for (auto _ : st) {
        auto* picker = open<CropPickerDialog>(w);
        st.PauseTiming();
        if (!picker || state().picker.crop_image_list.size() != crops->count())
            return st.SkipWithError("no pictures");
        picker->close_window();
        settle();
        st.ResumeTiming();
    }
    st.counters["crops"] = crops->count();
    WindowManager::instance().close_all_windows_now();
    settle();
}
BENCHMARK(BM_OpenCropPicker)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return korvelin::bench::run_benchmarks(argc, argv); }
