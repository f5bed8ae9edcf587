// What the operator waits for on the records page of a shown back office window: from the click
// or key press, driven as a person does, until the event loop has nothing left to do and the
// window has been painted again. Each action runs KORVELIN_BENCH_SAMPLES times (default 3) and
// reports the median and the 95th percentile in milliseconds besides Google Benchmark's mean.
// KORVELIN_BENCH_ROWS sets the movement records (default 2000; the figure that matters is
// 100000). Run with QT_QPA_PLATFORM=xcb on an X server to include drawing on a real screen.

#include <benchmark/benchmark.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <vector>

#include "harness/back_office_shop.h"
#include "harness/benchmark_main.h"
#include "harness/size_from_env.h"
#include "harness/wait_figures.h"
#include "platform/widgets/grid_widget.h"
#include "sales/back_office_records_page.h"
#include "sales/back_office_window.h"

using namespace korvelin;

namespace {

int records_wanted() { return bench::size_from_env("KORVELIN_BENCH_ROWS", 2000); }
int samples_wanted() { return std::max(1, bench::size_from_env("KORVELIN_BENCH_SAMPLES", 3)); }

// Runs every event the action left behind (the deferred scroll, layouts, the repaint) until the
// loop is idle, then has the whole window painted once more, as a screen grab would.
void settle_and_paint(QWidget& window) {
    for (int round = 0; round < 1000; ++round) {
        QCoreApplication::sendPostedEvents();
        if (!QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents)) break;
    }
    const QPixmap painted = window.grab();
    benchmark::DoNotOptimize(painted.cacheKey());
}

// The back office, shown, settled and painted, on the shop's records.
struct ShownBackOffice {
    bench::BackOfficeShop shop;
    BackOfficeWindow* window = nullptr;

    ShownBackOffice() : shop(records_wanted(), 0) {
        if (!shop.ok) return;
        window = open<BackOfficeWindow>();
        if (!window) return;
        window->activateWindow();
        settle_and_paint(*window);
    }
    GridWidget& grid() { return window->records_page().grid(); }
};

// One timed action: `prepare` runs untimed before each sample, `act` is the click or key press,
// and `done` tells afterwards whether the action really took place.
struct OperatorAction {
    std::function<void(int sample)> prepare;
    std::function<void(int sample)> act;
    std::function<bool(int sample)> done;
};

// Times the action with the settling and painting after it, samples_wanted() times. The grid
// must end with every record listed.
void time_operator_wait(benchmark::State& state, ShownBackOffice& office, const OperatorAction& action) {
    const int expected_rows = records_wanted() + 2;  // header, records, totals
    std::vector<double> waits;
    int sample = 0;
    for (auto _ : state) {
        if (action.prepare) action.prepare(sample);
        QElapsedTimer timer;
        timer.start();
        action.act(sample);
        settle_and_paint(*office.window);
        const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        waits.push_back(seconds * 1e3);
        if (!action.done(sample)) return state.SkipWithError("the action did not take place");
        if (office.grid().row_count() != expected_rows) return state.SkipWithError("the grid lost rows");
        ++sample;
    }
    state.counters["records"] = records_wanted();
    state.counters["median_ms"] = bench::sample_quantile(waits, 0.5);
    state.counters["p95_ms"] = bench::sample_quantile(waits, 0.95);
    state.counters["max_ms"] = bench::sample_quantile(waits, 1.0);
}

// A fill sets the last query again: a sample whose action did not fill is seen.
void forget_last_query(int) { korvelin::state().shell.last_sql.clear(); }
bool filled(int) { return !korvelin::state().shell.last_sql.isEmpty(); }

// The start date's day goes up and down by one with the arrow keys; either way every record of
// today stays in the range, so each press refills the whole list.
void BM_OperatorWait_DateChangeFill(benchmark::State& state) {
    ShownBackOffice office;
    if (!office.window) return state.SkipWithError("no back office");
    auto* start = office.window->control<QDateTimeEdit>(QStringLiteral("日期框_开始日期"));
    const QDate month_before = QDate::currentDate().addMonths(-1);
    start->setDateTime(QDateTime(QDate(month_before.year(), month_before.month(), 10), QTime(0, 0)));
    start->setFocus();
    start->setCurrentSection(QDateTimeEdit::DaySection);
    settle_and_paint(*office.window);
    time_operator_wait(state, office,
                       {forget_last_query,
                        [start](int sample) { QTest::keyClick(start, sample % 2 == 0 ? Qt::Key_Up : Qt::Key_Down); },
                        filled});
}
BENCHMARK(BM_OperatorWait_DateChangeFill)->Iterations(samples_wanted())->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_OperatorWait_NavigatorAllRecords(benchmark::State& state) {
    ShownBackOffice office;
    if (!office.window) return state.SkipWithError("no back office");
    auto* navigator = office.window->control<QListWidget>(QStringLiteral("菜单项"));
    const QPoint at = navigator->visualItemRect(navigator->item(navigator_all_records)).center();
    time_operator_wait(
        state, office,
        {forget_last_query, [navigator, at](int) { QTest::mouseClick(navigator->viewport(), Qt::LeftButton, {}, at); },
         filled});
}
BENCHMARK(BM_OperatorWait_NavigatorAllRecords)
    ->Iterations(samples_wanted())
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Clicks alternate between the product name (texts) and the bags (numbers): each click on a new
// column sorts the whole list.
void BM_OperatorWait_TitleClickSort(benchmark::State& state) {
    ShownBackOffice office;
    if (!office.window) return state.SkipWithError("no back office");
    QHeaderView* header = office.grid().horizontalHeader();
    auto column = [](int sample) { return sample % 2 == 0 ? 2 : 3; };
    time_operator_wait(state, office,
                       {{},
                        [header, column](int sample) {
                            const int c = column(sample);
                            const QPoint at(header->sectionViewportPosition(c) + header->sectionSize(c) / 2,
                                            header->height() / 2);
                            QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
                        },
                        [column](int sample) { return korvelin::state().grid_sort.sort_column == column(sample); }});
}
BENCHMARK(BM_OperatorWait_TitleClickSort)->Iterations(samples_wanted())->UseManualTime()->Unit(benchmark::kMillisecond);

// The save dialog and the success notice are answered by the shop's unattended dialogs.
void BM_OperatorWait_Export(benchmark::State& state) {
    ShownBackOffice office;
    if (!office.window) return state.SkipWithError("no back office");
    auto* button = office.window->control<QPushButton>(QStringLiteral("按钮_导出"));
    const QString path = office.shop.responder.file_path;
    time_operator_wait(state, office,
                       {[path](int) { QFile::remove(path); }, [button](int) { QTest::mouseClick(button, Qt::LeftButton); },
                        [path](int) { return QFile::exists(path); }});
}
BENCHMARK(BM_OperatorWait_Export)->Iterations(samples_wanted())->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::run_benchmarks(argc, argv); }
