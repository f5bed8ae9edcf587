// Cost of what every window does when it opens (connect with the password, read one row) and of
// opening the movement records when they have grown large.
#include <benchmark/benchmark.h>

#include <cstdint>

#include <QGuiApplication>

#include "data/database_files.h"
#include "data/records.h"
#include "platform/database/database_connection.h"
#include "platform/database/record_set.h"
#include "support/temp_program_folder.h"

using namespace korvelin;

static void BM_OpenKeyAndReadOneRow(benchmark::State& st) {
    testing::TempProgramFolder folder;
    if (!folder.ok()) return st.SkipWithError("no database");
    for (auto _ : st) {
        DatabaseConnection conn;
        RecordSet rs;
        if (!conn.connect(folder.sales_database(), kDatabasePassword) || !rs.attach(conn) ||
            !rs.open("select * from 标记 where 名称= ?", RecordSet::kStatement, {"肥料店名称"}))
            return st.SkipWithError("open failed");
        benchmark::DoNotOptimize(rs.field("内容"));
    }
}
BENCHMARK(BM_OpenKeyAndReadOneRow)->Unit(benchmark::kMicrosecond);

// A window's first write: the connection adds its number-column checks, then one update runs.
static void BM_OpenKeyAndWriteOneRow(benchmark::State& st) {
    testing::TempProgramFolder folder;
    if (!folder.ok()) return st.SkipWithError("no database");
    for (auto _ : st) {
        DatabaseConnection conn;
        if (!conn.connect(folder.sales_database(), kDatabasePassword) ||
            !conn.execute("update 肥料 set kucun=?where 名称=?", {" 3", "尿素"}))
            return st.SkipWithError("write failed");
    }
}
BENCHMARK(BM_OpenKeyAndWriteOneRow)->Unit(benchmark::kMicrosecond);

// Grows the movement records by count sale rows of one product, in one transaction.
static void add_sale_rows(DatabaseConnection& conn, std::int64_t count, const char* product) {
    const StockMovementRecord row{"", "", product, " 2", " 40", " 80", " 3.2", " 3.2", " 256",
                                  "256", "张三", " 2", "0", "8", " 李四", ""};
    conn.begin_transaction();
    for (std::int64_t i = 0; i < count; ++i) conn.execute(kInsertMovementRow, movement_values(row));
    conn.commit_transaction();
}

static void BM_OpenMovementRecords(benchmark::State& st) {
    testing::TempProgramFolder folder;
    DatabaseConnection conn;
    if (!folder.ok() || !conn.connect(folder.sales_database(), kDatabasePassword))
        return st.SkipWithError("no database");
    add_sale_rows(conn, st.range(0), "复合肥(15-15-15)");
    RecordSet rs;
    rs.attach(conn);
    for (auto _ : st) {
        if (!rs.open("select * from xsjl order by id ")) return st.SkipWithError("open failed");
        benchmark::DoNotOptimize(rs.count());
    }
    st.SetItemsProcessed(st.iterations() * st.range(0));
}
BENCHMARK(BM_OpenMovementRecords)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The records page reads every field of every row by name.
static void BM_ReadMovementFieldsByName(benchmark::State& st) {
    testing::TempProgramFolder folder;
    DatabaseConnection conn;
    if (!folder.ok() || !conn.connect(folder.sales_database(), kDatabasePassword))
        return st.SkipWithError("no database");
    add_sale_rows(conn, st.range(0), "尿素");
    RecordSet rs;
    rs.attach(conn);
    rs.open("select * from xsjl order by id ");
    for (auto _ : st) {
        for (rs.move_first(); !rs.at_end(); rs.move_next())
            benchmark::DoNotOptimize(read_movement(rs));
    }
    st.SetItemsProcessed(st.iterations() * st.range(0));
}
BENCHMARK(BM_ReadMovementFieldsByName)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // The fixture draws the crop pictures, which needs a GUI application (no display).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
