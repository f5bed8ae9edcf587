#pragma once
// A fresh program folder, a fixed clock (5 December 2021, 10:00), a logged-in administrator, the
// scripted dialog responder, and the program's own notice and confirm windows answered and
// recorded; no window is left open afterwards.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTest>

#include <deque>

#include "conventions/date_texts.h"
#include "common/notice_dialogs.h"
#include "common/program_state.h"
#include "data/database_files.h"
#include "platform/database/database_connection.h"
#include "platform/widgets/grid_widget.h"
#include "platform/database/record_set.h"
#include "platform/widgets/window_manager.h"
#include "sales/back_office_window.h"
#include "support/scripted_responder.h"
#include "support/temp_program_folder.h"

namespace korvelin::testing {

struct MovementRow {
    QString when;  // "2021-12-05 08:00:00"
    QString product = QStringLiteral("尿素");
    QString bags = QStringLiteral(" 2");
    QString weight = QStringLiteral(" 100");
    QString due = QStringLiteral(" 240");
    QString paid = QStringLiteral("230");
    QString bags_out = QStringLiteral(" 2");
    QString bags_in = QStringLiteral("0");
    QString stock = QStringLiteral("38");
    QString operator_name = QStringLiteral(" 张三");
};

class BackOfficeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.ok());
        set_date_time_clock([] { return QDateTime(QDate(2021, 12, 5), QTime(10, 0, 0)); });
        state().shell.database_file = kSalesDatabaseFile;
        state().session.current_operator = QStringLiteral("张三");
        state().session.current_permission = QStringLiteral("管理员");
        state().settings.minimum_stock = 5;
        state().grid_sort = GridSortState{};
        listener_ = WindowManager::instance().add_open_listener([this](Window& w) {
            if (qobject_cast<NoticeDialog*>(&w)) {
                notices << state().notice.notice_text;
                w.close_window();
            } else if (qobject_cast<ConfirmDialog*>(&w)) {
                confirms << state().notice.notice_text;
                state().notice.confirm_choice = confirm_answers.empty() ? confirm_no_choice : confirm_answers.front();
                if (!confirm_answers.empty()) confirm_answers.pop_front();
                w.close_window();
            }
        });
        ASSERT_TRUE(db.connect(folder.sales_database(), kDatabasePassword));
    }
    void TearDown() override {
        WindowManager::instance().close_all_windows_now();
        WindowManager::instance().remove_open_listener(listener_);
        set_date_time_clock({});
        state().session = Session{};
        state().back_office = BackOfficeState{};
        state().grid_sort = GridSortState{};
    }

    void add_record(const MovementRow& row) {
        ASSERT_TRUE(db.execute(
            QStringLiteral("insert into xsjl (datetime,feiliaomingcheng,xsdaishu,baozhuang,xszhongliang,ysdanjia,"
                           "xsdanjia,ysjine,xsjine,yonghu,chuku,ruku,kucun,guanliyuan,beizhu) values "
                           "(?,?,?,' 50',?,' 2.4',' 2.3',?,?,'王五',?,?,?,?,'')"),
            {row.when, row.product, row.bags, row.weight, row.due, row.paid, row.bags_out, row.bags_in, row.stock,
             row.operator_name}))
            << db.last_error().toStdString();
    }
    // The first value of a query on the test's own connection.
    QString value(const QString& statement, const SqlValues& values = {}) {
        RecordSet rs;
        if (!rs.attach(db) || !rs.open(statement, RecordSet::kStatement, values) || rs.at_end()) return {};
        return rs.field(0);
    }
    int count(const QString& table) { return value(QStringLiteral("select count(*) from ") + table).toInt(); }

    BackOfficeWindow* open_back_office() {
        window = open<BackOfficeWindow>();
        return window;
    }
    GridWidget& records_grid() { return *window->control<GridWidget>(QStringLiteral("高级表格")); }
    GridWidget& catalogue_grid() { return *window->control<GridWidget>(QStringLiteral("高级表格1")); }
    // The texts of one column of the data rows (header and last row left out).
    static QStringList column_texts(const GridWidget& grid, int column) {
        QStringList texts;
        for (int r = 1; r < grid.row_count() - 1; ++r) texts << grid.text(r, column);
        return texts;
    }
    // Chooses an item as the operator does: a click on the box's arrow opens its list, the arrow
    // keys go to the item and Enter chooses it. (A click on the item would be ignored for the
    // double-click time after the list opened, as Qt guards against a click that only opened it.)
    static void pick_from_list(QComboBox* box, const QString& item) {
        const int index = box->findText(item, Qt::MatchExactly);
        ASSERT_GE(index, 0) << item.toStdString();
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 4, box->height() / 2));
        QAbstractItemView* list = box->view();
        ASSERT_TRUE(list->isVisible()) << "the list did not open";
        for (int presses = 0; list->currentIndex().row() != index && presses <= box->count(); ++presses)
            QTest::keyClick(list, list->currentIndex().row() < index ? Qt::Key_Down : Qt::Key_Up);
        QTest::keyClick(list, Qt::Key_Return);
        ASSERT_FALSE(list->isVisible()) << item.toStdString() << " was not chosen";
    }
    static QStringList row_texts(const GridWidget& grid, int row, int last_column) {
        QStringList texts;
        for (int c = 0; c <= last_column; ++c) texts << grid.text(row, c);
        return texts;
    }

    TempProgramFolder folder;
    ScriptedResponder dialogs;
    DatabaseConnection db;
    BackOfficeWindow* window = nullptr;
    QStringList notices, confirms;
    std::deque<int> confirm_answers;

private:
    int listener_ = 0;
};

}  // namespace korvelin::testing
