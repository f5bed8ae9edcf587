// The administration's heavy actions: a farmers' spreadsheet read into the import preview, the
// preview stored in nhzl, a backup of the sales database and a restore over it.
//
// CI runs each once on small data. The figures the shop cares about:
//   KORVELIN_BENCH_SOIL_ROWS=10000 build/bench/bench_administration   (preview <= 2 s, import <= 1 s)
//   KORVELIN_BENCH_BACKUP_MB=100 build/bench/bench_administration --benchmark_filter='Backup|Restore'
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "app/settings_window.h"
#include "common/program_state.h"
#include "data/database_files.h"
#include "harness/benchmark_main.h"
#include "harness/size_from_env.h"
#include "harness/unattended_dialogs.h"
#include "platform/database/database_backup.h"
#include "platform/database/database_connection.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/window_manager.h"
#include "support/soil_spreadsheet.h"
#include "support/temp_program_folder.h"

using namespace korvelin;

namespace {

// Fixture for the two import benchmarks. ready() must succeed before window is used, and it writes
// the spreadsheet before installing the unattended dialogs that will answer with its path.
struct ImportSetup {
    testing::TempProgramFolder folder;
    QTemporaryDir dir;
    bench::UnattendedDialogs dialogs;
    DialogResponder* previous = nullptr;
    SettingsWindow* window = nullptr;
    // Defaults to 300 rows; KORVELIN_BENCH_SOIL_ROWS overrides it.
    int rows = bench::size_from_env("KORVELIN_BENCH_SOIL_ROWS", 300);

    bool ready() {
        if (!folder.ok()) return false;
        // The program variables are set up before the shell field is written, and the destructor
        // frees them last.
        init_program_variables();
        state().shell.database_file = kSalesDatabaseFile;
        dialogs.file_path = dir.filePath("土壤.xlsx");
        if (!testing::write_soil_xlsx(dialogs.file_path, rows)) return false;
        // The previous responder is saved so the destructor can put it back after the windows are
        // closed.
        previous = set_dialog_responder(&dialogs);
        window = open_settings_window(nullptr, SettingsWindow::import_page);
        return window != nullptr;
    }
    // Windows are closed first, while this fixture's dialogs are still installed and the program
    // variables still exist.
    ~ImportSetup() {
        WindowManager::instance().close_all_windows_now();
        set_dialog_responder(previous);
        free_program_variables();
    }
};

void BM_ImportPreview_ReadSpreadsheet(benchmark::State& st) {
    ImportSetup setup;
    if (!setup.ready()) return st.SkipWithError("setup failed");
    auto* preview = setup.window->control<QTreeWidget>(QStringLiteral("超级列表框_显示"));
    for (auto _ : st) {
        // The preview is emptied before each read, so the row check counts only this iteration's
        // rows.
        setup.window->clear_import_list();
        setup.window->read_import_spreadsheet();
        if (preview->topLevelItemCount() != setup.rows) return st.SkipWithError("rows missing");
    }
    st.counters["rows"] = setup.rows;
}
BENCHMARK(BM_ImportPreview_ReadSpreadsheet)->Unit(benchmark::kMillisecond);

void BM_ImportPreview_StoreInDatabase(benchmark::State& st) {
    ImportSetup setup;
    if (!setup.ready()) return st.SkipWithError("setup failed");
    // The spreadsheet is read once, untimed, and every iteration stores that same preview.
    setup.window->read_import_spreadsheet();
    for (auto _ : st) setup.window->import_farmers();
    st.counters["rows"] = setup.rows;
}
BENCHMARK(BM_ImportPreview_StoreInDatabase)->Unit(benchmark::kMillisecond);

// A sales database grown with rows of incompressible bytes, 64 KiB each, to
// KORVELIN_BENCH_BACKUP_MB megabytes.
bool grow_sales_database(const testing::TempProgramFolder& folder) {
    DatabaseConnection conn;
    if (!folder.ok() || !conn.connect(folder.sales_database(), kDatabasePassword)) return false;
    // Each megabyte adds 16 rows of 64 KiB: the default 1 gives 16 rows, and 100 gives 1600 rows,
    // about 105 million bytes.
    const int megabytes = bench::size_from_env("KORVELIN_BENCH_BACKUP_MB", 1);
    conn.execute(QStringLiteral("create table ballast (b BLOB)"));
    // All inserts share one transaction; the result is whether the commit succeeded.
    conn.begin_transaction();
    QByteArray chunk(65536, '\0');
    quint32 x = 2463534242u;
    for (int i = 0; i < megabytes * 16; ++i) {
        for (char& c : chunk) {
            // The generator state carries over from chunk to chunk, so no two rows hold the same
            // bytes and the file cannot shrink by compression.
            x ^= x << 13; x ^= x >> 17; x ^= x << 5;
            c = char(x);
        }
        conn.execute(QStringLiteral("insert into ballast values (?)"), {chunk});
    }
    return conn.commit_transaction();
}

void BM_Backup(benchmark::State& st) {
    testing::TempProgramFolder folder;
    if (!grow_sales_database(folder)) return st.SkipWithError("no database");
    // Every iteration writes the same target path, and the reported size comes from the last one.
    const QString target = folder.path() + QStringLiteral("/backup.mdb");
    for (auto _ : st) {
        QString error;
        if (!back_up_database(folder.sales_database(), kDatabasePassword, target, error))
            return st.SkipWithError(error.toUtf8().constData());
    }
    st.counters["MB"] = double(QFile(target).size()) / (1024 * 1024);
}
BENCHMARK(BM_Backup)->Unit(benchmark::kMillisecond);

// The whole restore: the database taken alone, a verified copy of it kept, the backup written
// over it and checked.
void BM_Restore(benchmark::State& st) {
    testing::TempProgramFolder folder;
    if (!grow_sales_database(folder)) return st.SkipWithError("no database");
    const QString backup = folder.path() + QStringLiteral("/backup.mdb");
    const QString kept = folder.path() + QStringLiteral("/kept.bak");
    QString error;
    // The backup is made once, outside the timed loop; each iteration restores from it.
    if (!back_up_database(folder.sales_database(), kDatabasePassword, backup, error))
        return st.SkipWithError(error.toUtf8().constData());
    for (auto _ : st) {
        if (!restore_database(backup, folder.sales_database(), kDatabasePassword, kept, error))
            return st.SkipWithError(error.toUtf8().constData());
        // Removing the kept copy is left out of the timing, so every restore starts without one.
        st.PauseTiming();
        QFile::remove(kept);
        st.ResumeTiming();
    }
    st.counters["MB"] = double(QFile(backup).size()) / (1024 * 1024);
}
BENCHMARK(BM_Restore)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::run_benchmarks(argc, argv); }
