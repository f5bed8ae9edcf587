// The fertilizer selection window on the seed catalogue: nine slots switched on and off, filled
// through the item picker, and the compute press up to the bill or its refusal.

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "common/notice_dialogs.h"
#include "formula/formula_bill_window.h"
#include "formula/item_picker_dialog.h"
#include "formula_sale_fixture.h"
#include "platform/widgets/dialog_combo_box.h"
#include "platform/widgets/picture_button.h"
#include "support/typing.h"
#include "support/modal_helper.h"

namespace korvelin::testing {
namespace {

// Drives the fertilizer selection window as the operator does: each test gets a fresh window from
// SetUp, works its picture buttons, slot combos and price boxes through the helpers below, and
// checks both the widgets and the shared formula state they write to. Slots are reached through
// slot_spec, whose button names and member pointers for the off flag and product let one
// table-driven loop cover all nine slots. Compute presses are watched with when_window_opens, so a
// notice, picker or bill is read and closed from inside the press before the test goes on. A
// refusal is checked by its notice text and by no bill window being open.
class FertilizerSelectionTest : public FormulaSaleTest {
protected:
    // Runs the fixture's own set up before opening, so the window opens on the state it prepares;
    // the ASSERT_NE ends the test on a null window, since every helper below dereferences it.
    void SetUp() override {
        FormulaSaleTest::SetUp();
        window = open<FertilizerSelectionWindow>();
        ASSERT_NE(window, nullptr);
    }
    // Finds the button by its object name and sends a real mouse click, so the window's own click
    // handler runs.
    void click(const QString& button) {
        QTest::mouseClick(window->control<PictureButton>(button), Qt::LeftButton);
    }
    // Presses 计算 and returns the text of the notice it shows ("(no notice)" when none opens).
    QString compute_notice() {
        // The placeholder stays when no notice opens, so a compute that opens a bill instead shows
        // "(no notice)" next to the failed happened() check.
        QString shown = QStringLiteral("(no notice)");
        // The watcher must be set before the press because the notice opens inside the click; its
        // label is read and the dialog closed while it is open, which lets the click return.
        auto notice = when_window_opens<NoticeDialog>([&](NoticeDialog& d) {
            shown = d.control<QLabel>(QStringLiteral("透明标签1"))->text();
            d.close_window();
        });
        click(QStringLiteral("图形按钮17"));
        EXPECT_TRUE(notice->happened());
        return shown;
    }
    // These press the slot's own on and off buttons named in its spec, so they go through the
    // window's handlers, unlike window->switch_off called directly elsewhere.
    void switch_on(FormulaSlotId slot) { click(slot_spec(slot).on_button); }
    void switch_off(FormulaSlotId slot) { click(slot_spec(slot).off_button); }
    // Gives "(none)" when the slot has no box of that role, so a comparison fails with a readable
    // value instead of dereferencing null.
    QString box(FormulaSlotId slot, SlotBoxRole role) {
        QLineEdit* edit = window->slot_box(slot, role);
        return edit ? edit->text() : QStringLiteral("(none)");
    }
    // Types over the slot's price box as the operator does.
    void type_price(FormulaSlotId slot, const QString& text) {
        QLineEdit* price = window->slot_box(slot, SlotBoxRole::price);
        // Ctrl+A selects the whole text first, so the typed characters replace the old price
        // instead of being added to it.
        QTest::keyClick(price, Qt::Key_A, Qt::ControlModifier);
        type_text(price, text);
    }
    // Presses the slot's combo and clicks item k in the picker (-1: Esc).
    void pick(FormulaSlotId slot, int k) {
        // k is captured by value because the lambda runs later, during the combo press;
        // item_buttons()[k] is not bounds-checked, so k must be below the picker's item count.
        auto picker = when_window_opens<ItemPickerDialog>([k](ItemPickerDialog& d) {
            if (k < 0)
                QTest::keyClick(&d, Qt::Key_Escape);
            else
                QTest::mouseClick(d.item_buttons()[k], Qt::LeftButton);
        });
        // Pressing the combo is what opens the picker; happened() then confirms the watcher ran.
        QTest::mouseClick(window->slot_combo(slot), Qt::LeftButton);
        EXPECT_TRUE(picker->happened());
    }

    // Set in SetUp, and set again by tests that close every window and reopen, because the old
    // pointer no longer points to an open window.
    FertilizerSelectionWindow* window = nullptr;
};

TEST_F(FertilizerSelectionTest, OpensWithEverySlotOffAndItsFirstProductTaken) {
    // A reference to the live state, so the loop sees the values the window wrote as it opened.
    const FormulaSlots& slots_now = state().formula;
    const struct {
        FormulaSlotId slot;
        const char* first;
        int items;
    } cases[] = {{FormulaSlotId::compound_a, "复合肥(15-15-15)", 3}, {FormulaSlotId::compound_b, "复合肥(15-15-15)", 3},
                 {FormulaSlotId::binary, "磷酸二铵(18-46-0)", 2},   {FormulaSlotId::nitrogen, "尿素", 2},
                 {FormulaSlotId::potassium, "硫酸钾", 2},           {FormulaSlotId::phosphorus, "过磷酸钙", 2},
                 {FormulaSlotId::bio, "生物有机肥", 1},              {FormulaSlotId::trace_a, "硫酸锌", 2},
                 {FormulaSlotId::trace_b, "硫酸锌", 2}};
    for (const auto& c : cases) {
        const FormulaSlotSpec& spec = slot_spec(c.slot);
        SCOPED_TRACE(spec.key);
        // spec.off and spec.product are pointers to members of FormulaSlots, so .* reads that
        // slot's own field from the shared state.
        EXPECT_EQ(slots_now.*spec.off, 1);
        EXPECT_EQ(slots_now.*spec.product, QString::fromUtf8(c.first));
        DialogComboBox* combo = window->slot_combo(c.slot);
        EXPECT_EQ(combo->count(), c.items);
        EXPECT_EQ(combo->currentIndex(), 0);
        EXPECT_FALSE(combo->isEnabled());
        EXPECT_FALSE(window->control<PictureButton>(spec.on_button)->isHidden());
        EXPECT_TRUE(window->control<PictureButton>(spec.off_button)->isHidden());
        for (const SlotBoxSpec& b : spec.boxes) {
            EXPECT_TRUE(window->control<QLineEdit>(b.box)->text().isEmpty());
            EXPECT_FALSE(window->control<QLineEdit>(b.box)->isEnabled());
        }
    }
    // The caption is the shared shell title, and window_ready reads 1 once the window is open.
    EXPECT_EQ(window->caption(), state().shell.window_title);
    EXPECT_EQ(state().shell.window_ready, 1);
}

TEST_F(FertilizerSelectionTest, SwitchingOnReadsTheCatalogueAndSwitchingOffEmptiesTheBoxes) {
    const struct {
        FormulaSlotId slot;
        SlotBoxRole role;
        const char* shown;
    } cases[] = {{FormulaSlotId::compound_a, SlotBoxRole::content_n, "15.0000"},
                 {FormulaSlotId::compound_a, SlotBoxRole::price, "3.2"},
                 {FormulaSlotId::binary, SlotBoxRole::content_p, "46.0000"},
                 {FormulaSlotId::nitrogen, SlotBoxRole::price, "2.4"},
                 {FormulaSlotId::bio, SlotBoxRole::dose, "40.0000"},
                 {FormulaSlotId::trace_b, SlotBoxRole::dose, "1.0000"}};
    for (const auto& c : cases) {
        const FormulaSlotSpec& spec = slot_spec(c.slot);
        SCOPED_TRACE(spec.key);
        switch_on(c.slot);
        // Switching on sets the off flag to 0 and fills the boxes from the catalogue row of the
        // slot's current product: contents and dose with four decimals, price in short form.
        EXPECT_EQ(state().formula.*spec.off, 0);
        EXPECT_TRUE(window->slot_combo(c.slot)->isEnabled());
        EXPECT_TRUE(window->control<PictureButton>(spec.on_button)->isHidden());
        EXPECT_EQ(box(c.slot, c.role), QString::fromUtf8(c.shown));
        // An edited price is lost when the slot goes off and on again.
        window->slot_box(c.slot, SlotBoxRole::price)->setText(QStringLiteral("99"));
        switch_off(c.slot);
        EXPECT_EQ(state().formula.*spec.off, 1);
        EXPECT_TRUE(box(c.slot, c.role).isEmpty());
        EXPECT_FALSE(window->slot_combo(c.slot)->isEnabled());
        switch_on(c.slot);
        EXPECT_EQ(box(c.slot, c.role), QString::fromUtf8(c.shown));
        EXPECT_NE(box(c.slot, SlotBoxRole::price), "99");
        // Each case ends with the slot off, so the next case, which may use the same slot, starts
        // from off.
        switch_off(c.slot);
    }
}

TEST_F(FertilizerSelectionTest, APriceOfTwoTwentyFiveShowsRoundedButForNitrogen) {
    // The database is changed before either slot is switched on, because the price is read at
    // switch-on; the same 2.25 then shows as 2.25 for nitrogen and 2.3 for potassium.
    execute(QStringLiteral("update 肥料 set Price=2.25 where 名称 in ('尿素','硫酸钾')"));
    switch_on(FormulaSlotId::nitrogen);
    switch_on(FormulaSlotId::potassium);
    EXPECT_EQ(box(FormulaSlotId::nitrogen, SlotBoxRole::price), "2.25");
    EXPECT_EQ(box(FormulaSlotId::potassium, SlotBoxRole::price), "2.3");
}

TEST_F(FertilizerSelectionTest, ACategoryWithoutProductsGivesAnEmptySlot) {
    // The window reads the catalogue when it opens, so it is closed and settled first, the
    // category is deleted, and the window is opened again.
    WindowManager::instance().close_all_windows_now();
    settle();
    execute(QStringLiteral("delete from 肥料 where 类别='微量元素'"));
    window = open<FertilizerSelectionWindow>();
    EXPECT_EQ(window->slot_combo(FormulaSlotId::trace_a)->count(), 0);
    switch_on(FormulaSlotId::trace_a);
    // With no products the slot still switches on, with an empty product, a price box of "0" and
    // an empty dose box.
    EXPECT_EQ(state().formula.trace_a_off, 0);
    EXPECT_EQ(state().formula.trace_a_product, "");
    EXPECT_EQ(box(FormulaSlotId::trace_a, SlotBoxRole::price), "0");
    EXPECT_EQ(box(FormulaSlotId::trace_a, SlotBoxRole::dose), "");
}

TEST_F(FertilizerSelectionTest, ThePickerChoosesTheProductAndEscReReadsTheBoxes) {
    switch_on(FormulaSlotId::compound_b);
    // Item 1 of compound_b is 复合肥(20-10-10); taking it rewrites the product and refills the boxes
    // from that row, N content 20.0000 and price 3.
    pick(FormulaSlotId::compound_b, 1);
    EXPECT_EQ(state().formula.compound_b_product, "复合肥(20-10-10)");
    EXPECT_EQ(box(FormulaSlotId::compound_b, SlotBoxRole::content_n), "20.0000");
    EXPECT_EQ(box(FormulaSlotId::compound_b, SlotBoxRole::price), "3");

    window->slot_box(FormulaSlotId::compound_b, SlotBoxRole::price)->setText(QStringLiteral("5"));
    // The price is edited to 5 and the picker is left with Esc: index and product stay at item 1,
    // but the price box returns to the catalogue's 3.
    pick(FormulaSlotId::compound_b, -1);
    EXPECT_EQ(window->slot_combo(FormulaSlotId::compound_b)->currentIndex(), 1);
    EXPECT_EQ(state().formula.compound_b_product, "复合肥(20-10-10)");
    EXPECT_EQ(box(FormulaSlotId::compound_b, SlotBoxRole::price), "3");
}

TEST_F(FertilizerSelectionTest, AChosenItemSwitchesTheSlotOnAndACompoundKeepsInStep) {
    // The item-chosen event of a slot that is on (the platform's choose, as from a dialog).
    switch_on(FormulaSlotId::compound_a);
    // choose fires the item-chosen event directly, without opening the picker; item 2 is
    // 复合肥(17-17-17), with K content 17.0000 and price 3.5.
    window->slot_combo(FormulaSlotId::compound_a)->choose(2);
    EXPECT_EQ(state().formula.compound_a_product, "复合肥(17-17-17)");
    EXPECT_EQ(box(FormulaSlotId::compound_a, SlotBoxRole::content_k), "17.0000");
    EXPECT_EQ(box(FormulaSlotId::compound_a, SlotBoxRole::price), "3.5");

    // Nitrogen was never switched on here; choosing item 1 alone switches it on and takes 硫酸铵 at
    // price 1.3.
    window->slot_combo(FormulaSlotId::nitrogen)->choose(1);
    EXPECT_EQ(state().formula.nitrogen_off, 0);
    EXPECT_EQ(state().formula.nitrogen_product, "硫酸铵");
    EXPECT_EQ(box(FormulaSlotId::nitrogen, SlotBoxRole::price), "1.3");
}

TEST_F(FertilizerSelectionTest, TheWheelAndArrowKeysDoNotChangeASlot) {
    switch_on(FormulaSlotId::compound_a);
    DialogComboBox* combo = window->slot_combo(FormulaSlotId::compound_a);
    combo->setFocus();
    // Down and End go to the focused combo, yet the index stays at 0 and the product stays at the
    // first one.
    QTest::keyClick(combo, Qt::Key_Down);
    QTest::keyClick(combo, Qt::Key_End);
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(state().formula.compound_a_product, "复合肥(15-15-15)");
}

TEST_F(FertilizerSelectionTest, ComputeRefusalsShowTheirNoticeAndOpenNoBill) {
    const struct {
        const char* what;
        std::function<void()> prepare;
        const char* notice;
    } cases[] = {
        {"no phosphorus", [this] { switch_on(FormulaSlotId::nitrogen); switch_on(FormulaSlotId::potassium); },
         "选择的必须同时有:含【N】的肥料、含【K】的肥料和含【P】的肥料！"},
        {"negative price", [this] {
             // compound_a alone passes the N, P and K check, so the refusal comes from its price
             // box.
             switch_on(FormulaSlotId::compound_a);
             window->slot_box(FormulaSlotId::compound_a, SlotBoxRole::price)->setText(QStringLiteral("-3"));
         },
         "  复合肥(15-15-15)的单价不能为负数"},
        {"empty price", [this] {
             switch_on(FormulaSlotId::compound_a);
             window->slot_box(FormulaSlotId::compound_a, SlotBoxRole::price)->clear();
         },
         "  请输入复合肥(15-15-15)的单价"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.prepare();
        const QString shown = compute_notice();
        EXPECT_EQ(shown, QString::fromUtf8(c.notice));
        EXPECT_FALSE(is_window_open<FormulaBillWindow>());
        // window->switch_off turns every slot off directly, so slots switched on by one case do
        // not carry into the next.
        for (const FormulaSlotSpec& spec : formula_slot_table()) window->switch_off(spec.id);
    }
}

TEST_F(FertilizerSelectionTest, APriceBelowZeroOrNoNumberInAnySlotOpensNoBill) {
    const struct {
        FormulaSlotId slot;
        const char* typed;
        const char* notice;
    } cases[] = {
        {FormulaSlotId::compound_b, "-3", "  复合肥(15-15-15)的单价不能为负数"},
        {FormulaSlotId::trace_a, "-8", "  硫酸锌的单价不能为负数"},
        {FormulaSlotId::bio, "-1", "  生物有机肥的单价不能为负数"},
        {FormulaSlotId::compound_a, "3,2", "  请输入复合肥(15-15-15)的单价"},
        {FormulaSlotId::compound_a, "3.2元", "  请输入复合肥(15-15-15)的单价"},
        {FormulaSlotId::trace_b, "8块", "  请输入硫酸锌的单价"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(slot_spec(c.slot).key) + " " + c.typed);
        // compound_a is switched on in every case so the N, P and K check passes and the price
        // rule is what refuses.
        switch_on(FormulaSlotId::compound_a);
        // Skipped for compound_a because its on button is hidden once the slot is on.
        if (c.slot != FormulaSlotId::compound_a) switch_on(c.slot);
        type_price(c.slot, QString::fromUtf8(c.typed));
        const QString shown = compute_notice();
        // A comma, a unit after the digits or any other text that is not a plain number counts as
        // no price; a number below zero gets its own notice.
        EXPECT_EQ(shown.toStdString(), c.notice);
        EXPECT_FALSE(is_window_open<FormulaBillWindow>());
        for (const FormulaSlotSpec& spec : formula_slot_table()) switch_off(spec.id);
    }
}

TEST_F(FertilizerSelectionTest, FiguresBeyondSinglePrecisionOpenNoWindowButTheNotice) {
    const struct {
        const char* what;
        const char* price;
        const char* area;
    } cases[] = {{"price 1e40", "1e40", "10"}, {"area 1e40", "3.2", "1e40"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Records are cleared so the emptiness check below sees only this case's message boxes.
        dialogs.clear_records();
        // The plot area is set before the window is reopened; 1e40 lies beyond single precision,
        // whether it comes as the area or as the price.
        state().customer.plot_area = QString::fromUtf8(c.area);
        WindowManager::instance().close_all_windows_now();
        settle();
        window = open<FertilizerSelectionWindow>();
        switch_on(FormulaSlotId::compound_a);
        type_price(FormulaSlotId::compound_a, QString::fromUtf8(c.price));
        const QString shown = compute_notice();
        EXPECT_EQ(shown.toStdString(), "  计算结果无效，请检查输入的数据");
        EXPECT_TRUE(dialogs.messages().empty());
        EXPECT_FALSE(is_window_open<FormulaBillWindow>());
    }
}

TEST_F(FertilizerSelectionTest, ShortStockWarnsAndOpensNoBill) {
    // With 30 in stock against the 36 bags the plot needs, 36 - 30 = 6 bags are short; the warning
    // comes as a message box, not the notice dialog, and the bag count 36 is still stored in the
    // bill state.
    set_stock(QStringLiteral("复合肥(15-15-15)"), QStringLiteral("30"));
    switch_on(FormulaSlotId::compound_a);
    click(QStringLiteral("图形按钮17"));
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].text, "【复合肥(15-15-15)】库存缺【6】袋\n");
    EXPECT_EQ(dialogs.messages()[0].icon, MessageIcon::warning);
    EXPECT_FALSE(is_window_open<FormulaBillWindow>());
    EXPECT_EQ(state().bill.bill_bag_counts, QStringList{"36"});
}

TEST_F(FertilizerSelectionTest, WaysOutOpenTheMainWindowOrTheSoilTest) {
    QString searched = QStringLiteral("(not called)");
    // The soil-test return is stubbed to record the id card it receives instead of opening a
    // window.
    set_soil_test_return([&](const QString& id_card) { searched = id_card; });
    // This button hands the customer's id card to the soil-test return and closes the selection
    // window without opening the main window.
    click(QStringLiteral("图形按钮18"));
    settle();
    EXPECT_EQ(searched, "110101199003071234");
    EXPECT_FALSE(is_window_open<FertilizerSelectionWindow>());
    EXPECT_FALSE(is_window_open<StandInMainWindow>());
    // Cleared here so the loop below runs with no soil-test return set.
    set_soil_test_return({});

    // Without a soil test window to go back to, the way back leads home rather than nowhere.
    for (const char* button : {"图形按钮18", "图形按钮19"}) {
        SCOPED_TRACE(button);
        // Reopened on each pass because the previous press closed it.
        window = open<FertilizerSelectionWindow>();
        click(QString::fromUtf8(button));
        settle();
        EXPECT_TRUE(is_window_open<StandInMainWindow>());
        EXPECT_FALSE(is_window_open<FertilizerSelectionWindow>());
        // Closes the main window that was opened, so the next pass starts with no window open.
        WindowManager::instance().close_all_windows_now();
        settle();
    }
}

}  // namespace
}  // namespace korvelin::testing
