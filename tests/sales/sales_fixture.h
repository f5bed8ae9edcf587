/*
 * Sets up each direct-sale test and tears it down after. SetUp makes a temporary program folder,
 * connects the sales database and gives the catalogue two rows with stock. It also fills the
 * program state with an operator and a shop, fixes the clock, and makes program exit only counted.
 * TearDown undoes it in reverse order. Tests call open_sales before grid, product or press, and
 * drive the quantity dialog through with_dialog, which registers the dialog's callback before
 * choosing the product. NoticeRecorder collects notice texts by listening for windows as they
 * open.
 */
#pragma once
// A fresh program folder whose catalogue has stock, a logged-in operator, scripted dialogs and a
// fixed clock, for the direct sale's tests; helpers pick a product and confirm a quantity the way
// the operator does.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <optional>

#include "conventions/date_texts.h"
#include "common/notice_dialogs.h"
#include "common/program_state.h"
#include "data/database_files.h"
#include "data/records.h"
#include "platform/database/database_connection.h"
#include "platform/widgets/grid_widget.h"
#include "platform/database/record_set.h"
#include "platform/widgets/window_manager.h"
#include "sales/quantity_dialog.h"
#include "sales/sales_window.h"
#include "support/modal_helper.h"
#include "support/scripted_responder.h"
#include "support/temp_program_folder.h"

namespace korvelin::testing {

// The texts of the notices opened while it lives, each closed as the operator closes it.
class NoticeRecorder {
public:
    // Listens for every window opening. Notices are recorded and closed straight away so the code
    // under test carries on; other windows are left alone.
    NoticeRecorder() {
        listener_ = WindowManager::instance().add_open_listener([this](Window& w) {
            if (!qobject_cast<NoticeDialog*>(&w)) return;
            texts << state().notice.notice_text;
            w.close_window();
        });
    }
    ~NoticeRecorder() { WindowManager::instance().remove_open_listener(listener_); }
    // Not copyable: the listener captures this, and a copy would remove the same listener twice.
    NoticeRecorder(const NoticeRecorder&) = delete;
    NoticeRecorder& operator=(const NoticeRecorder&) = delete;

    QStringList texts;

private:
    // Id of the listener, kept to remove it when the recorder is destroyed.
    int listener_ = 0;
};

class SalesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.ok());
        init_program_variables();
        ProgramState& s = state();
        s.shell.database_file = kSalesDatabaseFile;
        s.shell.sale_remark = QStringLiteral("备注");
        s.settings.shop_name = QStringLiteral("丰收农资");
        s.settings.shop_phone = QStringLiteral("0371-6666888");
        s.session.current_operator = QStringLiteral("李四");
        s.customer.customer_name = QStringLiteral("120514");
        // A fixed clock keeps the dates and times the tests read from changing between runs.
        set_date_time_clock([] { return QDateTime(QDate(2021, 12, 5), QTime(14, 3, 9)); });
        // Program exit is only counted in program_ends, so the test process keeps running.
        WindowManager::instance().set_process_exit([this](int) { ++program_ends; });
        ASSERT_TRUE(db.connect(folder.sales_database(), kDatabasePassword));
        // 尿素: 40 kg bags, 2.4 yuan, 20 in stock, sold by weight; 小包肥: 1 kg, 3.50 yuan, 10 in stock.
        ASSERT_TRUE(db.execute("update 肥料 set kucun=20, zhengbzh='假' where 名称='尿素'"));
        ASSERT_TRUE(db.execute("insert into 肥料 (名称,类别,Price,bzh,kucun,zhengbzh) values "
                               "('小包肥','其他','3.50','1','10','假')"));
    }
    void TearDown() override {
        // Windows close before the clock and program variables are released, so nothing still open
        // reads them after they are freed.
        WindowManager::instance().close_all_windows_now();
        WindowManager::instance().set_process_exit(nullptr);
        set_date_time_clock({});
        free_program_variables();
    }
    static void settle() {
        // Runs pending events, delivers deferred deletes, then runs whatever those deletes posted,
        // so closed windows are really gone.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    SalesWindow* open_sales() {
        sales = open<SalesWindow>();
        return sales;
    }
    // open_sales must have run first: sales stays null until then.
    GridWidget& grid() { return *sales->grid(); }
    QListWidgetItem* product(const QString& name) {
        auto* list = sales->control<QListWidget>(QStringLiteral("选择列表框1"));
        const auto found = list->findItems(name, Qt::MatchExactly);
        // Exact name match; null when the list has no such product.
        return found.isEmpty() ? nullptr : found.first();
    }
    // Picks the product and works the quantity dialog with act.
    void with_dialog(const QString& name, std::function<void(QuantityDialog&)> act) {
        // Registered before the choice, because choosing the product opens the dialog.
        auto dialog = when_window_opens<QuantityDialog>(std::move(act));
        QListWidgetItem* item = product(name);
        ASSERT_NE(item, nullptr) << name.toStdString();
        sales->product_list_item_chosen(item);
        EXPECT_TRUE(dialog->happened());
        settle();
    }
    // Picks the product, types the quantity (and a price) and confirms.
    void add_line(const QString& name, const QString& quantity, std::optional<QString> price = std::nullopt) {
        with_dialog(name, [&](QuantityDialog& d) {
            QTest::keyClicks(d.box(QStringLiteral("编辑框_数量")), quantity);
            if (price) {
                // Cleared first so the typed price replaces the one the dialog filled in.
                d.box(QStringLiteral("编辑框_销售单价"))->clear();
                QTest::keyClicks(d.box(QStringLiteral("编辑框_销售单价")), *price);
            }
            QTest::mouseClick(d.control<QPushButton>(QStringLiteral("按钮_添加")), Qt::LeftButton);
        });
    }
    QStringList row(int r) {
        QStringList texts;
        // The first ten columns of row r.
        for (int c = 0; c < 10; ++c) texts << grid().text(r, c);
        return texts;
    }
    QString stock_of(const QString& name) {
        RecordSet rs;
        rs.attach(db);
        rs.open("select kucun from 肥料 where 名称=?", RecordSet::kStatement, {name});
        return rs.field("kucun");
    }
    int movement_rows() {
        RecordSet rs;
        rs.attach(db);
        rs.open("select count(*) as n from xsjl");
        return rs.field("n").toInt();
    }
    void press(const QString& button) { QTest::mouseClick(sales->control<QPushButton>(button), Qt::LeftButton); }

    TempProgramFolder folder;
    // Scripted answers to the program's message boxes; tests read back the texts that were shown.
    ScriptedResponder dialogs;
    DatabaseConnection db;
    SalesWindow* sales = nullptr;
    int program_ends = 0;
};

}  // namespace korvelin::testing
