// The formula bill window's print button: the farmer's receipt on the thermal printer, or the
// bill grid on A4.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "formula/formula_bill_window.h"
#include "formula/receipt_printing.h"
#include "formula_sale_fixture.h"
#include "platform/widgets/grid_widget.h"
#include "platform/widgets/picture_button.h"
#include "platform/widgets/printer_unit.h"
#include "support/modal_helper.h"
#include "support/pdf_reader.h"

namespace korvelin::testing {
namespace {

// Checks the formula bill's print button for both printer types by reading back the PDF each print
// writes. print_bill opens the selection window, switches compound_a on and computes; from inside
// the bill window it presses print, records the grid's row count and goes back. Each test sets
// printer_type and the PDF destination before calling print_bill.
class FormulaBillPrintTest : public FormulaSaleTest {
protected:
    void SetUp() override {
        FormulaSaleTest::SetUp();
        set_stock(QStringLiteral("复合肥(15-15-15)"), QStringLiteral("50"));
        register_receipt_printing();
        ProgramState& s = state();
        s.settings.shop_name = QStringLiteral("丰收农资");
        s.customer.plot_name = QStringLiteral("东岗");
        s.customer.crop_name = QStringLiteral("籽棉");
    }
    void TearDown() override {
        set_formula_bill_printer({});
        formula_bill_printer_unit().set_pdf_output({});
        FormulaSaleTest::TearDown();
    }
    // Computes the bill and presses its print button.
    void print_bill() {
        auto* selection = open<FertilizerSelectionWindow>();
        ASSERT_NE(selection, nullptr);
        selection->switch_on(FormulaSlotId::compound_a);
        auto bill = when_window_opens<FormulaBillWindow>([this](FormulaBillWindow& w) {
            QTest::mouseClick(w.control<QPushButton>(QStringLiteral("按钮2")), Qt::LeftButton);
            // Taken after printing, so the A4 case shows the grid is given back with its 3 rows of
            // header, product line and total.
            rows_after = w.grid()->row_count();
            w.formula_bill_back_clicked();
        });
        QTest::mouseClick(selection->control<PictureButton>(QStringLiteral("图形按钮17")), Qt::LeftButton);
        EXPECT_TRUE(bill->happened());
    }
    QTemporaryDir dir;
    int rows_after = 0;
};

TEST_F(FormulaBillPrintTest, ThermalReceiptNamesTheFarmerAndThePlot) {
    state().settings.printer_type = QStringLiteral("8cm热敏打印机");
    const QString path = dir.filePath(QStringLiteral("receipt.pdf"));
    // The thermal receipt goes to the printer unit's PDF output; TearDown clears it so later tests
    // do not write there.
    formula_bill_printer_unit().set_pdf_output(path);
    print_bill();
    const QString text = pdf_text_unspaced(path);
    // pdf_text_unspaced drops the spaces, so fields printed side by side are matched run together,
    // such as the plot name followed by the area.
    for (const QString& expected : {QStringLiteral("客户姓名：王五"), QStringLiteral("土地名称：东岗土地面积：10"),
                                    QStringLiteral("1复合肥(15-15-15)"), QStringLiteral("36袋4608元"),
                                    QStringLiteral("应收：4608元")}) {
        SCOPED_TRACE(expected.toStdString());
        EXPECT_TRUE(text.contains(expected)) << text.toStdString();
    }
}

TEST_F(FormulaBillPrintTest, A4PrintShowsTheBillGridAndGivesItBack) {
    state().settings.printer_type = QStringLiteral("A4打印机");
    const QString path = dir.filePath(QStringLiteral("a4.pdf"));
    // The scripted responder is given the path for the A4 print's preview, and the PDF is read
    // back from there.
    dialogs.answer_preview(path);
    print_bill();
    const QString text = pdf_text_unspaced(path);
    for (const QString& expected : {QStringLiteral("丰收农资测土配方施肥"), QStringLiteral("肥料品种"),
                                    QStringLiteral("复合肥(15-15-15)"),
                                    QStringLiteral("用户姓名：王五土地名称：东岗土地面积：10亩种植作物：籽棉")}) {
        SCOPED_TRACE(expected.toStdString());
        EXPECT_TRUE(text.contains(expected)) << text.toStdString();
    }
    EXPECT_EQ(rows_after, 3);
}

}  // namespace
}  // namespace korvelin::testing
