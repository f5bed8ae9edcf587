// One reference value read the way the formula windows read it: a connection of its own per
// call, one field of one row. The catalogue grows over the years, so it is measured with the
// seed rows and with many more.
#include <benchmark/benchmark.h>

#include "common/value_lookups.h"
#include "data/database_files.h"
#include "harness/benchmark_main.h"
#include "platform/database/database_connection.h"
#include "support/temp_program_folder.h"

using namespace korvelin;

namespace {

bool add_products(const QString& database, int count) {
    DatabaseConnection conn;
    if (!conn.connect(database, kDatabasePassword) || !conn.begin_transaction()) return false;
    for (int i = 0; i < count; ++i)
        conn.execute(QStringLiteral("insert into 肥料 (名称, 类别, Price) values (?, ?, ?)"),
                     {QStringLiteral("产品%1").arg(i), QStringLiteral("其他"), QStringLiteral("1.5")});
    return conn.commit_transaction();
}

}  // namespace

// Argument: products added to the seed catalogue; the looked-up product is the last one.
static void BM_LookupValueByKey(benchmark::State& st) {
    testing::TempProgramFolder folder;
    const int extra = int(st.range(0));
    if (!folder.ok() || !add_products(folder.sales_database(), extra))
        return st.SkipWithError("no database");
    const QString product = extra > 0 ? QStringLiteral("产品%1").arg(extra - 1)
                                      : QStringLiteral("复合肥(15-15-15)");
    for (auto _ : st) {
        const QString price = lookup_value_by_key(folder.sales_database(), kDatabasePassword,
                                                  QStringLiteral("肥料"), QStringLiteral("名称"),
                                                  product, QStringLiteral("Price"));
        if (price.isEmpty()) return st.SkipWithError("not found");
        benchmark::DoNotOptimize(price);
    }
}
BENCHMARK(BM_LookupValueByKey)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

static void BM_ReadTableCell(benchmark::State& st) {
    testing::TempProgramFolder folder;
    if (!folder.ok()) return st.SkipWithError("no database");
    for (auto _ : st) {
        const QString cell = read_table_cell(folder.sales_database(), kDatabasePassword,
                                             QStringLiteral("纯磷基追肥料比例"), 2, 1);
        if (cell.isEmpty()) return st.SkipWithError("not found");
        benchmark::DoNotOptimize(cell);
    }
}
BENCHMARK(BM_ReadTableCell)->Unit(benchmark::kMicrosecond);

// A failing lookup shows a message box; the fixture draws crop pictures. No display needed.
int main(int argc, char** argv) { return korvelin::bench::run_benchmarks(argc, argv); }
