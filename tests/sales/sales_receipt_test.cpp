// The sales window's print button: the thermal receipt or the A4 bill, and a missing printer.

#include <QTemporaryDir>

#include "platform/widgets/printer_unit.h"
#include "support/pdf_reader.h"

#include "sales_fixture.h"

namespace korvelin::testing {
namespace {

// Each test gets its own temporary directory for the PDFs it prints, and QTemporaryDir removes it
// with the fixture.
class SalesReceiptTest : public SalesTest {
protected:
    QTemporaryDir dir;
};

TEST_F(SalesReceiptTest, ThermalReceiptOfAChargedSaleKeepsTheChargesStampAndNoPlot) {
    // This printer type selects the thermal receipt; the A4 tests set A4打印机 instead.
    state().settings.printer_type = QStringLiteral("8cm热敏打印机");
    state().customer.plot_name = QStringLiteral("东岗");  // the last formula sale's farmer
    open_sales();
    add_line(QStringLiteral("小包肥"), QStringLiteral("3"));
    // answer_ok confirms the question that 按钮3 asks, so the sale is charged before it is printed.
    dialogs.answer(answer_ok);
    press(QStringLiteral("按钮3"));
    // The clock moves on after the charge: the receipt prints 14时5分, while the customer name keeps
    // the stamp 20211205140309 taken at the charge.
    set_date_time_clock([] { return QDateTime(QDate(2021, 12, 5), QTime(14, 5, 0)); });
    const QString path = dir.filePath(QStringLiteral("receipt.pdf"));
    // The print goes to a PDF file instead of a printer, so its text can be read back.
    sales->printer_unit().set_pdf_output(path);
    press(QStringLiteral("按钮2"));
    const QString text = pdf_text_unspaced(path);
    for (const QString& expected :
         {QStringLiteral("客户姓名：20211205140309"), QStringLiteral("土地名称：土地面积："),
          QStringLiteral("1小包肥3.53袋11元"), QStringLiteral("应收：11元"), QStringLiteral("2021年12月5日14时5分")}) {
        SCOPED_TRACE(expected.toStdString());
        EXPECT_TRUE(text.contains(expected)) << text.toStdString();
    }
    // The plot fields print empty, yet the state still holds 东岗, and the bill lists the one
    // product.
    EXPECT_EQ(state().bill.bill_products, QStringList{QStringLiteral("小包肥")});
    EXPECT_EQ(state().customer.plot_name, QStringLiteral("东岗"));
}

TEST_F(SalesReceiptTest, ThermalReceiptBeforeAChargeTakesANewStamp) {
    open_sales();
    add_line(QStringLiteral("小包肥"), QStringLiteral("1"));
    // There is no charge here. Printing alone writes the stamp into the customer name and records
    // no stock movement.
    sales->printer_unit().set_pdf_output(dir.filePath(QStringLiteral("r.pdf")));
    press(QStringLiteral("按钮2"));
    EXPECT_EQ(state().customer.customer_name, QStringLiteral("20211205140309"));
    EXPECT_EQ(movement_rows(), 0);
}

TEST_F(SalesReceiptTest, NoDefaultPrinterIsSaid) {
    // The lookup answers with an empty name, meaning no default printer. The previous lookup is
    // kept so it can be put back.
    const DefaultPrinterLookup before = set_default_printer_lookup([] { return QString(); });
    open_sales();
    add_line(QStringLiteral("小包肥"), QStringLiteral("1"));
    press(QStringLiteral("按钮2"));
    EXPECT_EQ(dialogs.last_text(), QStringLiteral("打印失败：没有默认打印机"));
    // The checks above use EXPECT, not ASSERT, so this restore is still reached after a failure
    // and later tests see the real lookup.
    set_default_printer_lookup(before);
}

TEST_F(SalesReceiptTest, A4BillPrintsTheGridWithCustomerAndShopRows) {
    state().settings.printer_type = QStringLiteral("A4打印机");
    open_sales();
    add_line(QStringLiteral("尿素"), QStringLiteral("50"));
    const QString path = dir.filePath(QStringLiteral("a4.pdf"));
    // The preview dialog is answered by writing the A4 bill to this PDF.
    dialogs.answer_preview(path);
    press(QStringLiteral("按钮2"));
    const QString text = pdf_text_unspaced(path);
    for (const QString& expected :
         {QStringLiteral("丰收农资测土配方施肥"), QStringLiteral("商品名称"), QStringLiteral("尿素"), QStringLiteral("合计"),
          QStringLiteral("用户姓名：120514土地名称：土地面积：亩种植作物："),
          QStringLiteral("丰收农资电话：0371-6666888")}) {
        SCOPED_TRACE(expected.toStdString());
        EXPECT_TRUE(text.contains(expected)) << text.toStdString();
    }
    // The zero-width 销售单价) column stays off the paper.
    EXPECT_FALSE(text.contains(QStringLiteral("销售单价)")));
    // Printing leaves the window's grid as it was: the header, one line and the totals row.
    EXPECT_EQ(grid().row_count(), 3);
    EXPECT_EQ(grid().text(2, 1), QStringLiteral("合计"));
}

TEST_F(SalesReceiptTest, A4BillPrintsEveryHeaderWholeAtTheWindowsWidth) {
    state().settings.printer_type = QStringLiteral("A4打印机");
    open_sales();
    add_line(QStringLiteral("尿素"), QStringLiteral("50"));
    // Column 0's width is read before printing so it can be compared afterwards.
    const int number_column = grid().column_width(0);
    const QString path = dir.filePath(QStringLiteral("a4.pdf"));
    dialogs.answer_preview(path);
    press(QStringLiteral("按钮2"));
    const QString text = pdf_text_unspaced(path);
    EXPECT_TRUE(text.contains(QStringLiteral("序号商品名称包装(公斤/袋)袋数(袋)总用量(公斤)单价(元/公斤)应收(元)实收(元)")))
        << text.toStdString();
    // An ellipsis would mean a header was cut short at the window's column widths.
    EXPECT_FALSE(text.contains(QStringLiteral("…"))) << text.toStdString();
    // The window's grid keeps its own widths.
    EXPECT_EQ(grid().column_width(0), number_column);
}

}  // namespace
}  // namespace korvelin::testing
