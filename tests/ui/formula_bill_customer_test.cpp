// Whose sale a formula bill is: the selection window stays open behind the main window after the
// bill's close box, and the main window's buttons give the program-wide customer to the next
// sale. A bill computed afterwards in the waiting selection window is still the farmer's, in the
// sales row and on the receipt.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "app/main_window.h"
#include "formula/formula_bill_window.h"
#include "formula/receipt_printing.h"
#include "formula_sale_fixture.h"
#include "platform/widgets/picture_button.h"
#include "platform/widgets/printer_unit.h"
#include "support/modal_helper.h"
#include "support/pdf_reader.h"

namespace korvelin::testing {
namespace {

const QString kProduct = QStringLiteral("复合肥(15-15-15)");

class StandInSalesWindow : public Window {};

class FormulaBillCustomerTest : public FormulaSaleTest {
protected:
    void SetUp() override {
        FormulaSaleTest::SetUp();
        set_stock(kProduct, QStringLiteral("50"));
        register_receipt_printing();
        ProgramState& s = state();
        s.customer.plot_name = QStringLiteral("东岗");
        s.customer.crop_name = QStringLiteral("籽棉");
        set_home_window_opener([] { open_main_window(); });
        set_work_window_opener(WorkArea::direct_sale, [] { return open<StandInSalesWindow>(); });
        formula_bill_printer_unit().set_pdf_output(dir.filePath(QStringLiteral("receipt.pdf")));
    }
    void TearDown() override {
        set_work_window_opener(WorkArea::direct_sale, {});
        set_formula_bill_printer({});
        formula_bill_printer_unit().set_pdf_output({});
        FormulaSaleTest::TearDown();
    }
    void compute(FertilizerSelectionWindow& selection, std::function<void(FormulaBillWindow&)> act) {
        auto bill = when_window_opens<FormulaBillWindow>(std::move(act));
        QTest::mouseClick(selection.control<PictureButton>(QStringLiteral("图形按钮17")), Qt::LeftButton);
        EXPECT_TRUE(bill->happened());
    }
    // The operator goes to the main window, whose direct-sale button gives the program-wide
    // customer to a new sale while the selection window waits behind.
    void start_direct_sale_meanwhile() {
        auto* main = find_window<MainWindow>();
        ASSERT_NE(main, nullptr);
        QTest::mouseClick(main->control<QToolButton>(QStringLiteral("超级按钮1")), Qt::LeftButton);
        settle();
        ASSERT_TRUE(is_window_open<StandInSalesWindow>());
        ASSERT_NE(state().customer.customer_name, QStringLiteral("王五"));  // the direct sale's number
        ASSERT_NE(state().customer.customer_id_card, QStringLiteral("110101199003071234"));
    }
    QString sale(const char* column) {
        return field_of(QStringLiteral("select * from xsjl"), QString::fromUtf8(column));
    }

    QTemporaryDir dir;
};

TEST_F(FormulaBillCustomerTest, ADirectSaleStartedMeanwhileLeavesTheBillToTheFarmer) {
    auto* selection = open<FertilizerSelectionWindow>();
    ASSERT_NE(selection, nullptr);
    QTest::mouseClick(selection->control<PictureButton>(slot_spec(FormulaSlotId::compound_a).on_button),
                      Qt::LeftButton);
    compute(*selection, [](FormulaBillWindow& w) { QTest::keyClick(&w, Qt::Key_Escape); });
    settle();
    ASSERT_NO_FATAL_FAILURE(start_direct_sale_meanwhile());

    // The operator comes back to the selection window and bills the farmer's plot after all.
    state().settings.printer_type = QStringLiteral("8cm热敏打印机");  // the main window read the settings
    ASSERT_EQ(find_window<FertilizerSelectionWindow>(), selection);
    compute(*selection, [this](FormulaBillWindow& w) {
        QTest::mouseClick(w.control<QPushButton>(QStringLiteral("按钮2")), Qt::LeftButton);
        dialogs.answer(answer_ok);
        QTest::mouseClick(w.control<QPushButton>(QStringLiteral("按钮3")), Qt::LeftButton);
        w.close_window();
    });
    ASSERT_EQ(sales_rows(), 1);
    EXPECT_EQ(sale("yonghu"), "王五");
    EXPECT_EQ(sale("xsjine"), "4608.00000000");
    const QString receipt = pdf_text_unspaced(dir.filePath(QStringLiteral("receipt.pdf")));
    EXPECT_TRUE(receipt.contains(QStringLiteral("客户姓名：王五"))) << receipt.toStdString();
    EXPECT_TRUE(receipt.contains(QStringLiteral("土地名称：东岗土地面积：10"))) << receipt.toStdString();
}

TEST_F(FormulaBillCustomerTest, TheWayBackLeadsToTheFarmerAfterADirectSaleStartedMeanwhile) {
    auto* selection = open<FertilizerSelectionWindow>();
    ASSERT_NE(selection, nullptr);
    open_main_window();
    settle();
    ASSERT_NO_FATAL_FAILURE(start_direct_sale_meanwhile());

    QString searched = QStringLiteral("(not called)");
    set_soil_test_return([&](const QString& id_card) { searched = id_card; });
    QTest::mouseClick(selection->control<PictureButton>(QStringLiteral("图形按钮18")), Qt::LeftButton);
    settle();
    set_soil_test_return({});
    EXPECT_EQ(searched, "110101199003071234");
}

}  // namespace
}  // namespace korvelin::testing
