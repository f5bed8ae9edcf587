// The whole formula road on the seed catalogue, from the compute press through the bill window
// to the charge: soil 80/15/150, seed cotton 400, drip, 10 mu, compound 15-15-15 at 3.2 yuan.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "formula/formula_bill_window.h"
#include "formula_sale_fixture.h"
#include "platform/widgets/grid_widget.h"
#include "platform/widgets/picture_button.h"
#include "support/typing.h"
#include "support/modal_helper.h"

namespace korvelin::testing {
namespace {

// Runs the formula road from the compute press through the bill window to the charge, checking the
// bill grid, the charge confirmation, the stock left and the sales row written. compute opens the
// selection window, switches compound_a on and sets a when_window_opens watcher before pressing
// compute, so each test works the bill inside its callback while the bill is open. Results are
// then read back from the shared state and the database. kProduct is the product billed in every
// test.
const QString kProduct = QStringLiteral("复合肥(15-15-15)");

class FormulaBillTest : public FormulaSaleTest {
protected:
    void SetUp() override {
        FormulaSaleTest::SetUp();
        // A stock of 50 covers the 36 bags the plot needs, so a charge leaves 50 - 36 = 14.
        set_stock(kProduct, QStringLiteral("50"));
    }
    // Opens the selection window, switches compound_a on and computes; `act` works the bill.
    void compute(std::function<void(FormulaBillWindow&)> act) {
        selection = open<FertilizerSelectionWindow>();
        ASSERT_NE(selection, nullptr);
        selection->switch_on(FormulaSlotId::compound_a);
        // Set before the press because the bill opens inside it; act must close the bill or go
        // back so the click can return.
        auto bill = when_window_opens<FormulaBillWindow>(std::move(act));
        QTest::mouseClick(selection->control<PictureButton>(QStringLiteral("图形按钮17")), Qt::LeftButton);
        EXPECT_TRUE(bill->happened());
    }
    static QPushButton* charge_button(FormulaBillWindow& w) {
        return w.control<QPushButton>(QStringLiteral("按钮3"));
    }
    static QStringList row(FormulaBillWindow& w, int r) {
        QStringList cells;
        // Eight columns: serial, product, package, bags, total kilograms, unit price, due and
        // paid.
        for (int c = 0; c < 8; ++c) cells << w.grid()->text(r, c);
        return cells;
    }

    FertilizerSelectionWindow* selection = nullptr;
};

TEST_F(FormulaBillTest, TheSeedCottonPlotIsBilledAndCharged) {
    bool enabled_after = true;
    compute([&](FormulaBillWindow& w) {
        EXPECT_EQ(w.grid()->row_count(), 3);
        EXPECT_EQ(row(w, 0), QStringList({"序号", "肥料品种", "包装(公斤/袋)", "袋数(袋)", "总用量(公斤)",
                                          "单价(元/公斤)", "应收(元)", "实收(元)"}));
        // 36 bags of 40 kg make 1440 kg, and 1440 x 3.2 gives 4608 due; paid starts equal to due.
        EXPECT_EQ(row(w, 1), QStringList({"1", kProduct, "40.0000", "36", "1440", "3.2", "4608", "4608"}));
        EXPECT_EQ(row(w, 2), QStringList({"", "合计", "——", "36", "1440", "——", "4608", "4608"}));
        EXPECT_TRUE(charge_button(w)->isEnabled());
        // The paid total, row 2 column 7, is drawn in red.
        EXPECT_EQ(w.grid()->cell_style(2, 7).text_color, QColor(255, 0, 0));
        dialogs.answer(answer_ok);
        QTest::mouseClick(charge_button(w), Qt::LeftButton);
        // Read right after the confirmed charge; the button is then off, so the same bill cannot
        // be charged twice from this window.
        enabled_after = charge_button(w)->isEnabled();
        w.formula_bill_back_clicked();
    });
    EXPECT_EQ(dialogs.message_texts(), QStringList{"确定要收费？"});
    EXPECT_FALSE(enabled_after);
    settle();
    EXPECT_FALSE(is_window_open<FormulaBillWindow>());
    // Back in the one selection window, its slots as they were.
    EXPECT_EQ(find_window<FertilizerSelectionWindow>(), selection);
    EXPECT_EQ(state().formula.compound_a_off, 0);
    EXPECT_EQ(selection->slot_box(FormulaSlotId::compound_a, SlotBoxRole::price)->text(), "3.2");

    EXPECT_EQ(stock_of(kProduct), "14.0000");
    ASSERT_EQ(sales_rows(), 1);
    const auto sale = [this](const char* column) {
        return field_of(QStringLiteral("select * from xsjl"), QString::fromUtf8(column));
    };
    EXPECT_EQ(sale("feiliaomingcheng"), kProduct);
    EXPECT_EQ(sale("chuku"), "36.0000");
    EXPECT_EQ(sale("ruku"), "0.0000");
    EXPECT_EQ(sale("kucun"), "14.0000");
    EXPECT_EQ(sale("xsjine"), "4608.00000000");
    EXPECT_EQ(sale("yonghu"), "王五");
    // The operator column is compared with its leading space, exactly as the charge writes it.
    EXPECT_EQ(sale("guanliyuan"), " 张三");
    EXPECT_EQ(sale("beizhu"), "备注");
}

TEST_F(FormulaBillTest, AFullWidthPriceIsBilledAndChargedAsItsNumber) {
    selection = open<FertilizerSelectionWindow>();
    ASSERT_NE(selection, nullptr);
    QTest::mouseClick(selection->control<PictureButton>(slot_spec(FormulaSlotId::compound_a).on_button),
                      Qt::LeftButton);
    QLineEdit* price = selection->slot_box(FormulaSlotId::compound_a, SlotBoxRole::price);
    QTest::keyClick(price, Qt::Key_A, Qt::ControlModifier);
    // Full-width digits are typed, yet the bill, the stored sale price and the sales row show 3.2,
    // so they are read as the ordinary number.
    type_text(price, QStringLiteral("３.２"));
    QStringList line;
    auto bill = when_window_opens<FormulaBillWindow>([&](FormulaBillWindow& w) {
        line = row(w, 1);
        dialogs.answer(answer_ok);
        QTest::mouseClick(charge_button(w), Qt::LeftButton);
        w.close_window();
    });
    QTest::mouseClick(selection->control<PictureButton>(QStringLiteral("图形按钮17")), Qt::LeftButton);
    ASSERT_TRUE(bill->happened());
    EXPECT_EQ(line, QStringList({"1", kProduct, "40.0000", "36", "1440", "3.2", "4608", "4608"}));
    EXPECT_EQ(dialogs.message_texts(), QStringList{"确定要收费？"});
    EXPECT_EQ(state().bill.bill_sale_prices, QStringList{"3.2"});
    ASSERT_EQ(sales_rows(), 1);
    EXPECT_EQ(field_of(QStringLiteral("select xsdanjia from xsjl"), QStringLiteral("xsdanjia")), "3.2000");
    EXPECT_EQ(stock_of(kProduct), "14.0000");
}

TEST_F(FormulaBillTest, ACancelledOrFailedChargeWritesNothingAndKeepsTheButton) {
    const struct {
        const char* what;
        int answer;
        const char* trigger;
        QStringList messages;
    } cases[] = {
        {"cancelled", answer_cancel, nullptr, {"确定要收费？"}},
        {"the sales row fails", answer_ok,
         "create trigger refuse before insert on xsjl begin select raise(abort, '写入被拒绝'); end",
         {"确定要收费？", "收费失败，未保存\n写入被拒绝"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.clear_records();
        // The trigger makes any insert into xsjl abort with its message, so the charge fails at
        // the sales row and that text is added to the failure message.
        if (c.trigger) execute(QString::fromUtf8(c.trigger));
        bool enabled_after = false;
        compute([&](FormulaBillWindow& w) {
            dialogs.answer(c.answer);
            QTest::mouseClick(charge_button(w), Qt::LeftButton);
            enabled_after = charge_button(w)->isEnabled();
            w.close_window();
        });
        EXPECT_EQ(dialogs.message_texts(), c.messages);
        // In both cases the button stays on, the stock stays at 50 and no sales row is written, so
        // the charge can be tried again.
        EXPECT_TRUE(enabled_after);
        EXPECT_EQ(stock_of(kProduct), "50.0000");
        EXPECT_EQ(sales_rows(), 0);
        WindowManager::instance().close_all_windows_now();
        settle();
    }
}

TEST_F(FormulaBillTest, ColumnsWidenByAnEighthOfTheExtraWidth) {
    const struct {
        const char* width;
        int offset;
        QList<int> widths;
    } cases[] = {{"1280", 32, {82, 212, 182, 122, 182, 182, 132, 122}},
                 {"1024", 0, {50, 180, 150, 90, 150, 150, 100, 90}},
                 {"1000", -3, {47, 177, 147, 87, 147, 147, 97, 87}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        // The lambda lets ASSERT_TRUE end only this case, so the windows are still closed below
        // before the next width.
        [&] {
            // The offset is (width - 1024) / 8: 1280 gives 256 / 8 = 32, 1000 gives -24 / 8 = -3,
            // and each base width from 1024 (50, 180, 150, 90, 150, 150, 100, 90) is moved by that
            // offset.
            ASSERT_TRUE(write_config_key(kConfigWidthKey, QString::fromUtf8(c.width)));
            QList<int> widths;
            compute([&](FormulaBillWindow& w) {
                for (int col = 0; col < 8; ++col) widths << w.grid()->column_width(col);
                w.close_window();
            });
            EXPECT_EQ(state().layout.bill_grid_offset, c.offset);
            EXPECT_EQ(widths, c.widths);
        }();
        WindowManager::instance().close_all_windows_now();
        settle();
    }
}

TEST_F(FormulaBillTest, TheCloseBoxOpensTheMainWindowAndLeavesTheSelection) {
    // Esc acts as the close box: the bill closes, the main window opens, and the same selection
    // window is still found behind it.
    compute([](FormulaBillWindow& w) { QTest::keyClick(&w, Qt::Key_Escape); });
    settle();
    EXPECT_FALSE(is_window_open<FormulaBillWindow>());
    EXPECT_TRUE(is_window_open<StandInMainWindow>());
    EXPECT_EQ(find_window<FertilizerSelectionWindow>(), selection);
}

}  // namespace
}  // namespace korvelin::testing
