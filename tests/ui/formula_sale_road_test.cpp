// The whole formula road as the operator walks it: the farmer found in the soil test window
// (soil 80/15/150, seed cotton 400, drip, 10 mu), the formula chosen, compound 15-15-15 switched
// on in the selection window, computed, billed and charged.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "formula/irrigation_dialog.h"
#include "formula/fertilizer_selection_window.h"
#include "formula/formula_bill_window.h"
#include "platform/widgets/dialog_combo_box.h"
#include "platform/widgets/grid_widget.h"
#include "platform/widgets/picture_button.h"
#include "platform/database/record_set.h"
#include "soil_test_window_fixture.h"
#include "support/modal_helper.h"

namespace korvelin::testing {
namespace {

const QString kProduct = QStringLiteral("复合肥(15-15-15)");

class FormulaSaleRoadTest : public SoilTestWindowTest {
protected:
    void SetUp() override {
        SoilTestWindowTest::SetUp();
        state().session.current_operator = QStringLiteral("李四");
        state().shell.sale_remark = QStringLiteral("备注");
        store_plot({QStringLiteral("650102198001011234"), QStringLiteral("张三"), QStringLiteral("东地"),
                    QStringLiteral("80"), QStringLiteral("15"), QStringLiteral("150")});
    }
    void set_stock(const char* stock) {
        ASSERT_TRUE(db.execute(QStringLiteral("update 肥料 set kucun=? where 名称=?"),
                               {QString::fromUtf8(stock), kProduct}));
    }
    QString sale_field(const char* column) {
        RecordSet rs;
        rs.attach(db);
        rs.open(QStringLiteral("select * from xsjl"));
        return rs.field(QString::fromUtf8(column));
    }
    QString stock() {
        RecordSet rs;
        rs.attach(db);
        rs.open(QStringLiteral("select kucun from 肥料 where 名称=?"), RecordSet::kStatement, {kProduct});
        return rs.field(QStringLiteral("kucun"));
    }
    // A new soil test window: the farmer searched, drip irrigation, the need computed.
    void compute_the_need(const QString& id_card, const QString& area,
                          const QString& target_yield = QStringLiteral("400")) {
        open_window();
        search(id_card);
        auto drip = when_window_opens<IrrigationDialog>([](IrrigationDialog& d) {
            QTest::mouseClick(d.control<QPushButton>(QStringLiteral("按钮1滴灌")), Qt::LeftButton);
        });
        QTest::mouseClick(window->control<DialogComboBox>(QStringLiteral("组合框2灌溉方式")), Qt::LeftButton);
        retype("编辑框9目标产量", target_yield);
        retype("编辑框_土地面积", area);
        press_compute();
    }
    // From the search to the selection window with compound 15-15-15 on.
    FertilizerSelectionWindow* walk_to_the_selection(const QString& id_card = QStringLiteral("650102198001011234"),
                                                     const QString& area = QStringLiteral("10")) {
        compute_the_need(id_card, area);
        QTest::mouseClick(window->control<PictureButton>(QStringLiteral("图形按钮1选择肥料配方")), Qt::LeftButton);
        settle();
        auto* selection = find_window<FertilizerSelectionWindow>();
        if (!selection) return nullptr;
        if (state().formula.compound_a_off == 1)
            QTest::mouseClick(selection->control<PictureButton>(QStringLiteral("图形按钮三元肥")), Qt::LeftButton);
        return selection;
    }
};

TEST_F(FormulaSaleRoadTest, FromTheSoilTestToTheCharge) {
    set_stock("50");
    FertilizerSelectionWindow* selection = walk_to_the_selection();
    ASSERT_NE(selection, nullptr);
    EXPECT_FLOAT_EQ(state().need.nitrogen_need, 21.4f);
    QStringList line, totals;
    auto bill = when_window_opens<FormulaBillWindow>([&](FormulaBillWindow& w) {
        for (int c = 0; c < 8; ++c) {
            line << w.grid()->text(1, c);
            totals << w.grid()->text(2, c);
        }
        dialogs.answer(answer_ok);
        QTest::mouseClick(w.control<QPushButton>(QStringLiteral("按钮3")), Qt::LeftButton);
        EXPECT_FALSE(w.control<QPushButton>(QStringLiteral("按钮3"))->isEnabled());
        w.close_window();
    });
    QTest::mouseClick(selection->control<PictureButton>(QStringLiteral("图形按钮17")), Qt::LeftButton);
    ASSERT_TRUE(bill->happened());
    EXPECT_EQ(line, QStringList({"1", kProduct, "40.0000", "36", "1440", "3.2", "4608", "4608"}));
    EXPECT_EQ(totals.mid(3), QStringList({"36", "1440", "——", "4608", "4608"}));
    EXPECT_EQ(stock(), "14.0000");
    EXPECT_EQ(sale_field("chuku"), "36.0000");
    EXPECT_EQ(sale_field("ruku"), "0.0000");
    EXPECT_EQ(sale_field("kucun"), "14.0000");
    EXPECT_EQ(sale_field("yonghu"), "张三");
    EXPECT_EQ(sale_field("guanliyuan"), " 李四");
    EXPECT_EQ(sale_field("beizhu"), "备注");
}

// The selection window waits behind the main window after the first farmer's bill; the next
// farmer's soil test brings it forward, and its bill is that farmer's plot and sale.
TEST_F(FormulaSaleRoadTest, TheNextFarmersSoilTestBringsTheWaitingSelectionForwardForHim) {
    set_stock("50");
    store_plot({QStringLiteral("650102198505051234"), QStringLiteral("赵六"), QStringLiteral("西地"),
                QStringLiteral("80"), QStringLiteral("15"), QStringLiteral("150")});
    FertilizerSelectionWindow* selection = walk_to_the_selection();
    ASSERT_NE(selection, nullptr);
    auto first = when_window_opens<FormulaBillWindow>(
        [](FormulaBillWindow& w) { QTest::keyClick(&w, Qt::Key_Escape); });
    QTest::mouseClick(selection->control<PictureButton>(QStringLiteral("图形按钮17")), Qt::LeftButton);
    ASSERT_TRUE(first->happened());
    settle();

    // The main window's 计算配方销售 empties the customer before the new soil test.
    state().customer.customer_id_card.clear();
    state().customer.customer_name.clear();
    ASSERT_EQ(walk_to_the_selection(QStringLiteral("650102198505051234"), QStringLiteral("5")), selection);
    auto second = when_window_opens<FormulaBillWindow>([this](FormulaBillWindow& w) {
        dialogs.answer(answer_ok);
        QTest::mouseClick(w.control<QPushButton>(QStringLiteral("按钮3")), Qt::LeftButton);
        w.close_window();
    });
    QTest::mouseClick(selection->control<PictureButton>(QStringLiteral("图形按钮17")), Qt::LeftButton);
    ASSERT_TRUE(second->happened());
    EXPECT_EQ(sale_field("yonghu"), "赵六");
    EXPECT_EQ(sale_field("chuku"), "18.0000");
    EXPECT_EQ(stock(), "32.0000");
    EXPECT_EQ(state().bill.bill_customer.plot_name, "西地");
}

// The next farmer needs more than the first (seed cotton 900 instead of 400 on as many mu): the
// selection window brought forward for him bills his need, not the one it opened with.
TEST_F(FormulaSaleRoadTest, TheSelectionBroughtForwardBillsTheNextFarmersOwnNeed) {
    set_stock("500");
    store_plot({QStringLiteral("650102198505051234"), QStringLiteral("赵六"), QStringLiteral("西地"),
                QStringLiteral("80"), QStringLiteral("15"), QStringLiteral("150")});
    FertilizerSelectionWindow* selection = walk_to_the_selection();
    ASSERT_NE(selection, nullptr);
    EXPECT_FLOAT_EQ(state().need.nitrogen_need, 21.4f);
    QStringList weights;
    const auto bill = [&] {
        auto opened = when_window_opens<FormulaBillWindow>([&](FormulaBillWindow& w) {
            weights << w.grid()->text(1, 4);
            QTest::keyClick(&w, Qt::Key_Escape);
        });
        QTest::mouseClick(selection->control<PictureButton>(QStringLiteral("图形按钮17")), Qt::LeftButton);
        EXPECT_TRUE(opened->happened());
        settle();
    };
    bill();

    // The main window's 计算配方销售 empties the customer before the new soil test.
    state().customer.customer_id_card.clear();
    state().customer.customer_name.clear();
    compute_the_need(QStringLiteral("650102198505051234"), QStringLiteral("10"), QStringLiteral("900"));
    EXPECT_EQ(box("编辑框1纯氮")->text(), "66.4");
    QTest::mouseClick(window->control<PictureButton>(QStringLiteral("图形按钮1选择肥料配方")), Qt::LeftButton);
    settle();
    ASSERT_EQ(find_window<FertilizerSelectionWindow>(), selection) << "brought forward, not opened anew";
    bill();
    EXPECT_EQ(weights.join(QLatin1Char('|')).toStdString(), "1440|4440");
    EXPECT_EQ(state().bill.bill_customer.customer_name, "赵六");
}

// The selection window waits behind the main window after the first farmer's bill. The next
// farmer's need is computed in a soil test, but the operator goes back to the waiting window
// without choosing the formula: its bill is still the first farmer's, with his need and his area.
TEST_F(FormulaSaleRoadTest, ANeedComputedMeanwhileForAnotherFarmerLeavesTheWaitingBillAlone) {
    store_plot({QStringLiteral("650102198505051234"), QStringLiteral("赵六"), QStringLiteral("西地"),
                QStringLiteral("80"), QStringLiteral("15"), QStringLiteral("150")});
    const struct {
        const char* meanwhile;
        const char* target_yield;
        const char* area;
        const char* nitrogen;  // 赵六's need as the soil test shows it
    } cases[] = {
        {"another need on as many mu", "900", "10", "66.4"},
        {"the same need on another area", "400", "5", "21.4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.meanwhile);
        [&] {
            set_stock("500");
            FertilizerSelectionWindow* selection = walk_to_the_selection();
            ASSERT_NE(selection, nullptr);
            QStringList weights;
            const auto bill = [&] {
                auto opened = when_window_opens<FormulaBillWindow>([&](FormulaBillWindow& w) {
                    weights << w.grid()->text(1, 4);
                    QTest::keyClick(&w, Qt::Key_Escape);
                });
                QTest::mouseClick(selection->control<PictureButton>(QStringLiteral("图形按钮17")),
                                  Qt::LeftButton);
                EXPECT_TRUE(opened->happened());
                settle();
            };
            bill();

            // The main window's 计算配方销售 empties the customer before the new soil test.
            state().customer.customer_id_card.clear();
            state().customer.customer_name.clear();
            compute_the_need(QStringLiteral("650102198505051234"), QString::fromUtf8(c.area),
                             QString::fromUtf8(c.target_yield));
            EXPECT_EQ(box("编辑框1纯氮")->text(), c.nitrogen);
            ASSERT_EQ(find_window<FertilizerSelectionWindow>(), selection);
            bill();
            EXPECT_EQ(weights.join(QLatin1Char('|')).toStdString(), "1440|1440");
            EXPECT_EQ(state().bill.bill_customer.customer_name, "张三");
            EXPECT_EQ(state().bill.bill_customer.plot_area, "10");
        }();
        WindowManager::instance().close_all_windows_now();
        settle();
    }
}

TEST_F(FormulaSaleRoadTest, ThirtyBagsInStockWarnAndOpenNoBill) {
    set_stock("30");
    FertilizerSelectionWindow* selection = walk_to_the_selection();
    ASSERT_NE(selection, nullptr);
    dialogs.clear_records();
    QTest::mouseClick(selection->control<PictureButton>(QStringLiteral("图形按钮17")), Qt::LeftButton);
    EXPECT_EQ(dialogs.message_texts(), QStringList{"【复合肥(15-15-15)】库存缺【6】袋\n"});
    EXPECT_FALSE(is_window_open<FormulaBillWindow>());
    EXPECT_EQ(stock(), "30.0000");
}

}  // namespace
}  // namespace korvelin::testing
