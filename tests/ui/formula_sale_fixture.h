#pragma once
// A fresh program folder for the formula sale's windows: a logged-in operator, a farmer whose
// plot (soil 80/15/150, seed cotton 400, drip, 10 mu) has had its need computed from the seed
// tables, the shared geometry at 1024 x 768, scripted dialogs and a stand-in main window.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>

#include "common/program_state.h"
#include "common/value_lookups.h"
#include "common/window_geometry.h"
#include "data/database_files.h"
#include "formula/engine/nutrient_need.h"
#include "formula/fertilizer_selection_window.h"
#include "common/home_window.h"
#include "formula/formula_sale_links.h"
#include "platform/database/database_connection.h"
#include "platform/database/record_set.h"
#include "platform/widgets/window_manager.h"
#include "support/scripted_responder.h"
#include "support/temp_program_folder.h"

namespace korvelin::testing {

// Opened by the home-window opener installed in SetUp, in place of the real home window; it adds
// nothing to Window but its object name.
class StandInMainWindow : public Window {
public:
    StandInMainWindow() { setObjectName(QStringLiteral("MainWindow")); }
};

// The need of the seed-cotton plot, from the seed reference tables.
inline NutrientNeedResult seed_cotton_need() {
    // Reads one column of the crop table's seed-cotton row and returns it as text; every value
    // goes to compute_nutrient_need as a string, not a number.
    const auto crop = [](const char* field) {
        return lookup_value_by_key(sales_database_path(), kDatabasePassword, QStringLiteral("作物数据"),
                                   QStringLiteral("名称"), QStringLiteral("棉花(籽棉)"),
                                   QString::fromUtf8(field))
            .toStdString();
    };
    // Same lookup as crop, but from the irrigation table's drip row.
    const auto drip = [](const char* field) {
        return lookup_value_by_key(sales_database_path(), kDatabasePassword, QStringLiteral("灌溉方式"),
                                   QStringLiteral("名称"), QStringLiteral("滴灌"), QString::fromUtf8(field))
            .toStdString();
    };
    // Target yield 400 and soil N/P/K of 80, 15 and 150 are the plot values the tests assume.
    NutrientNeedInputs in;
    in.target_yield = "400";
    in.soil_nitrogen = "80";
    in.soil_phosphorus = "15";
    in.soil_potassium = "150";
    // Six crop coefficients, two per nutrient, in N, P, K order.
    in.crop = {crop("N1"), crop("N2"), crop("P1"), crop("P2"), crop("K1"), crop("K2")};
    // Soil supply comes from row 2, columns 1 to 6, of the 数据 table, so column i + 1 fills slot i.
    for (int i = 0; i < 6; ++i)
        in.soil_supply[i] =
            read_table_cell(sales_database_path(), kDatabasePassword, QStringLiteral("数据"), 2, i + 1)
                .toStdString();
    // One irrigation coefficient per nutrient, again in N, P, K order.
    in.irrigation = {drip("N"), drip("P"), drip("K")};
    return compute_nutrient_need(in);
}

class FormulaSaleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here ends SetUp early, so gtest skips the test body; TearDown still
        // runs.
        ASSERT_TRUE(folder.ok());
        // Must come before any state() write below; it is paired with free_program_variables at
        // the end of TearDown.
        init_program_variables();
        // The hook only counts calls in program_ends, so a test can check how many times the code
        // under test asked to end the program.
        WindowManager::instance().set_process_exit([this](int) { ++program_ends; });
        ProgramState& program = state();
        program.shell.database_file = kSalesDatabaseFile;
        program.shell.sale_remark = QStringLiteral("备注");
        program.shell.window_title = QStringLiteral("Korvelin - 登录用户 : 张三");
        program.session.current_operator = QStringLiteral("张三");
        program.customer.customer_id_card = QStringLiteral("110101199003071234");
        program.customer.customer_name = QStringLiteral("王五");
        program.customer.plot_area = QStringLiteral("10");
        ASSERT_TRUE(write_default_config());
        // The need is computed after the database settings above are in place, because
        // seed_cotton_need reads the database.
        const NutrientNeedResult need = seed_cotton_need();
        // Only the three nutrient figures are kept in the program state, not the whole result.
        program.need = {need.nitrogen_need, need.phosphorus_need, need.potassium_need};
        set_home_window_opener([] { open<StandInMainWindow>(); });
        // Connected last; the execute and field_of helpers use this connection.
        ASSERT_TRUE(conn.connect(folder.sales_database(), kDatabasePassword));
    }
    void TearDown() override {
        WindowManager::instance().close_all_windows_now();
        WindowManager::instance().set_process_exit(nullptr);
        set_home_window_opener({});
        // Flushes deletions queued while the windows closed, before the program variables they may
        // use are freed.
        settle();
        free_program_variables();
    }
    static void settle() {
        // The explicit DeferredDelete send delivers deleteLater requests, which a bare
        // processEvents call does not. The last pass handles events posted by those deletions.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    void execute(const QString& statement, const SqlValues& values = {}) {
        // An ASSERT inside a helper returns from the helper only; the calling test carries on
        // after a failed statement unless it checks for a fatal failure.
        ASSERT_TRUE(conn.execute(statement, values)) << conn.last_error().toStdString();
    }
    void set_stock(const QString& product, const QString& stock) {
        // Updates every row with that name, not just one.
        execute(QStringLiteral("update 肥料 set kucun=? where 名称=?"), {stock, product});
    }
    // Returns the named field of the record set's current row once the statement is opened with
    // the bound values.
    QString field_of(const QString& statement, const QString& field, const SqlValues& values = {}) {
        RecordSet rs;
        rs.attach(conn);
        rs.open(statement, RecordSet::kStatement, values);
        return rs.field(field);
    }
    QString stock_of(const QString& product) {
        // The order by id decides which row answers when several products share the name.
        return field_of(QStringLiteral("select kucun from 肥料 where 名称=? order by id"),
                        QStringLiteral("kucun"), {product});
    }
    int sales_rows() {
        // count(*) is aliased to n so field_of can read it by name.
        return field_of(QStringLiteral("select count(*) as n from xsjl"), QStringLiteral("n")).toInt();
    }

    TempProgramFolder folder;
    ScriptedResponder dialogs;
    DatabaseConnection conn;
    int program_ends = 0;
};

}  // namespace korvelin::testing
