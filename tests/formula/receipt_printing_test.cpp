// The receipt printing of a sale grid on A4 and of the bill arrays on the thermal printer,
// read back from the PDFs they print into.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "common/program_state.h"
#include "formula/receipt_printing.h"
#include "platform/widgets/grid_widget.h"
#include "platform/widgets/printer_unit.h"
#include "support/pdf_reader.h"
#include "support/scripted_responder.h"

namespace korvelin::testing {
namespace {

// Each test starts from fresh program variables with the shop, operator and a two-line bill, and
// TearDown frees them again. The bill lists are parallel: index i of each list belongs to the same
// line.
class ReceiptPrintingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        init_program_variables();
        ProgramState& s = state();
        s.settings.shop_name = QStringLiteral("丰收农资");
        s.settings.shop_phone = QStringLiteral("0371-6666888");
        s.session.current_operator = QStringLiteral("李四");
        s.bill.bill_products = QStringList{QStringLiteral("尿素"), QStringLiteral("氯化钾")};
        s.bill.bill_list_prices = QStringList{QStringLiteral("2.5"), QStringLiteral("3")};
        s.bill.bill_sale_prices = QStringList{QStringLiteral("2.4"), QStringLiteral("3")};
        s.bill.bill_weights = QStringList{QStringLiteral("80"), QStringLiteral("50")};
        // Amount due is list price × weight: 2.5 × 80 + 3 × 50 = 350. Amount paid is sale price ×
        // weight: 2.4 × 80 + 3 × 50 = 342.
        s.bill.bill_bag_counts = QStringList{QStringLiteral("2"), QStringLiteral("1")};
    }
    void TearDown() override { free_program_variables(); }
    QTemporaryDir dir;
};

// Columns 8 and 9 have zero width, and the header of column 8 must be missing from the PDF. The
// grid must keep its rows and cells after printing, while the margins and page numbering stay set
// on it.
TEST_F(ReceiptPrintingTest, A4BillShowsTitleGridCustomerAndShopAndGivesTheGridBack) {
    GridWidget grid;
    grid.set_column_count(10);
    grid.set_fixed_rows(1);
    grid.set_row_count(3);
    for (int c = 0; c < 10; ++c) {
        grid.set_column_width(c, c < 8 ? 90 : 0);
        grid.set_text(0, c, QStringLiteral("表头%1").arg(c));
    }
    grid.set_text(1, 1, QStringLiteral("尿素"));
    grid.set_text(2, 1, QStringLiteral("合计"));
    const QString path = dir.filePath(QStringLiteral("a4.pdf"));
    ScriptedResponder dialogs;
    // The preview dialog is answered with the path, so the A4 bill is written to that PDF.
    dialogs.answer_preview(path);
    print_a4_bill(grid, {QStringLiteral("张三"), QStringLiteral("东岗"), QStringLiteral("5"), QStringLiteral("小麦"), {}});

    // Text is compared with spacing removed, so the checks do not depend on how the PDF spaces its
    // words.
    const QString text = pdf_text_unspaced(path);
    for (const QString& expected :
         {QStringLiteral("丰收农资测土配方施肥"), QStringLiteral("表头0"), QStringLiteral("表头7"), QStringLiteral("尿素"),
          QStringLiteral("合计"), QStringLiteral("用户姓名：张三土地名称：东岗土地面积：5亩种植作物：小麦"),
          QStringLiteral("丰收农资电话：0371-6666888"), QStringLiteral("第1页/共1页")}) {
        SCOPED_TRACE(expected.toStdString());
        EXPECT_TRUE(text.contains(expected)) << text.toStdString();
    }
    EXPECT_FALSE(text.contains(QStringLiteral("表头8")));
    EXPECT_EQ(grid.row_count(), 3);
    EXPECT_EQ(grid.text(2, 1), QStringLiteral("合计"));
    EXPECT_EQ(grid.print_settings().left_margin, 80);
    EXPECT_EQ(grid.print_settings().right_margin, 50);
    EXPECT_TRUE(grid.print_settings().page_numbers);
}

TEST_F(ReceiptPrintingTest, ThermalReceiptPrintsTheBillArrays) {
    PrinterUnit printer;
    const QString path = dir.filePath(QStringLiteral("receipt.pdf"));
    printer.set_pdf_output(path);
    ScriptedResponder dialogs;
    print_thermal_receipt(printer, receipt_customer_for_direct_sale());
    const QString text = pdf_text_unspaced(path);
    for (const QString& expected :
         {QStringLiteral("丰收农资"), QStringLiteral("***测土配方施肥***"), QStringLiteral("操作员:李四"),
          QStringLiteral("1尿素"), QStringLiteral("200元"), QStringLiteral("应收：350元"), QStringLiteral("实收：342元"),
          QStringLiteral("电话号码：0371-6666888")}) {
        SCOPED_TRACE(expected.toStdString());
        EXPECT_TRUE(text.contains(expected)) << text.toStdString();
    }
    // The "=" rules and the money columns stay on the roll, whichever face prints them.
    constexpr double kPointsPerMillimetre = 72 / 25.4;
    bool rule_found = false;
    for (const PdfWord& w : pdf_words(path)) {
        SCOPED_TRACE(w.text.toStdString());
        EXPECT_LE(w.x_max, (80 - 4) * kPointsPerMillimetre);
        // The 40-character "=" rule must come back as a single word.
        rule_found = rule_found || w.text == QString(40, QLatin1Char('='));
    }
    EXPECT_TRUE(rule_found);
    // The receipt must print without showing any message.
    EXPECT_TRUE(dialogs.messages().empty());
}

TEST_F(ReceiptPrintingTest, DirectSaleReceiptLeavesTheLastFarmersPlotOut) {
    state().customer.customer_name = QStringLiteral("20211205140309");
    state().customer.plot_name = QStringLiteral("东岗");
    state().customer.plot_area = QStringLiteral("5");
    // The direct-sale customer keeps the name but has an empty plot, and the program state is not
    // changed. The formula-sale customer still carries the stored plot.
    const ReceiptCustomer c = receipt_customer_for_direct_sale();
    EXPECT_EQ(c.customer_name, QStringLiteral("20211205140309"));
    EXPECT_TRUE(c.plot_name.isEmpty());
    EXPECT_TRUE(c.plot_area.isEmpty());
    EXPECT_EQ(state().customer.plot_name, QStringLiteral("东岗"));
    EXPECT_EQ(receipt_customer_for_formula_sale().plot_name, QStringLiteral("东岗"));
}

}  // namespace
}  // namespace korvelin::testing
