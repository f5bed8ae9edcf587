// The direct-sale road from the main window: the button (logged in) opens the sales window under
// a sale number, and its back button returns to the main window.

#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "app/start_program.h"
#include "conventions/date_texts.h"
#include "common/home_window.h"
#include "formula/formula_bill_window.h"
#include "main_window_fixture.h"
#include "sales/sales_window.h"

namespace korvelin::testing {
namespace {

TEST_F(MainWindowTest, DirectSaleButtonOpensTheSalesWindowUnderASaleNumberAndBackLeadsHome) {
    set_date_time_clock([] { return QDateTime(QDate(2025, 3, 5), QTime(9, 40)); });
    register_work_windows();
    state().session.current_operator = QStringLiteral("李四");
    MainWindow* main = open<MainWindow>();
    ASSERT_NE(main, nullptr);
    QTest::mouseClick(main->control<QToolButton>(QStringLiteral("超级按钮1")), Qt::LeftButton);
    settle();
    EXPECT_EQ(state().customer.customer_name, QStringLiteral("03059"));
    auto* sales = find_window<SalesWindow>();
    ASSERT_NE(sales, nullptr);
    EXPECT_EQ(find_window<MainWindow>(), nullptr);
    QTest::mouseClick(sales->control<QPushButton>(QStringLiteral("按钮1")), Qt::LeftButton);
    settle();
    EXPECT_EQ(find_window<SalesWindow>(), nullptr);
    EXPECT_NE(find_window<MainWindow>(), nullptr);
    set_home_window_opener({});
    set_formula_bill_printer({});
    set_date_time_clock({});
}

}  // namespace
}  // namespace korvelin::testing
