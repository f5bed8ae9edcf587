// The item picker: one radio button per item of the calling combo box, placed by the item count,
// and the combo box's selection as its only result.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QKeyEvent>
#include <QRadioButton>
#include <QTest>

#include <string>

#include "formula/item_picker_dialog.h"
#include "platform/widgets/window_manager.h"
#include "support/modal_helper.h"

namespace korvelin::testing {
namespace {

// The expected values fit a height of 50 plus 70 per item, with the top starting at 250 and rising
// 20 per item. For example, 3 items give 50 + 210 = 260 and a top of 250 − 60 = 190. A top below
// the area's top is clamped (13 items would start at −10, so 0). A dialog reaching past the bottom
// is moved up: 10 items in 768 give 50 + 750 = 800, so the top is 768 − 750 = 18. A height over
// the area's height is cut to it and scrolls, with the top at area_top.
TEST(ItemPickerGeometry, ItemCountGivesHeightAndTopWhileTheScreenHoldsThem) {
    const struct {
        int items, area_top, area_height;
        int height, top;
        bool scrolls;
    } cases[] = {
        {3, 0, 1024, 260, 190, false},   {0, 0, 1024, 50, 250, false},
        {12, 0, 1024, 890, 10, false},   {13, 0, 1024, 960, 0, false},  // would start above the screen
        {10, 0, 768, 750, 18, false},    // would reach below it
        {20, 0, 768, 768, 0, true},      {14, 30, 738, 738, 30, true},
    };
    for (const auto& c : cases) {
        // Both traces are needed because the item count alone does not name a case; 10 and 20
        // items differ in area height too.
        SCOPED_TRACE(c.items);
        SCOPED_TRACE(c.area_height);
        const PickerGeometry g = item_picker_geometry(c.items, c.area_top, c.area_height);
        EXPECT_EQ(g.height, c.height);
        EXPECT_EQ(g.top, c.top);
        EXPECT_EQ(g.scrolls, c.scrolls);
    }
}

// A minimal calling window; the picker is opened for its one combo box.
class ComboHolder : public Window {
public:
    ComboHolder() {
        combo = new QComboBox(this);
        combo->setObjectName(QStringLiteral("组合框1"));
    }
    QComboBox* combo;
};

class ItemPickerDialogTest : public ::testing::Test {
protected:
    void SetUp() override { holder = open<ComboHolder>(); }
    void TearDown() override { WindowManager::instance().close_all_windows_now(); }
    ComboHolder* holder = nullptr;
};

// Clicking a button must only change the combo's index. The buttons start unchecked even though
// the combo's index is 0.
TEST_F(ItemPickerDialogTest, OneButtonPerItemInTheComboBoxOrder) {
    holder->combo->addItems({"复合肥(15-15-15)", "复合肥(20-10-10)", "复合肥(17-17-17)"});
    holder->combo->setCurrentIndex(0);
    QStringList captions;
    QList<int> tops;
    int height = 0, top = 0;
    auto picker = when_window_opens<ItemPickerDialog>([&](ItemPickerDialog& d) {
        height = d.height();
        top = d.y();
        for (QRadioButton* b : d.item_buttons()) {
            captions << b->text();
            // Maps to dialog coordinates, so the expected tops 40, 110 and 180 are 70 apart, the
            // same per-item step as the geometry table.
            tops << b->mapTo(&d, QPoint(0, 0)).y();
            EXPECT_FALSE(b->isChecked());
        }
        // The template control the buttons are copied from must not remain in the shown dialog.
        EXPECT_FALSE(d.has_control(QStringLiteral("单选框模板")));
        QTest::mouseClick(d.item_buttons()[2], Qt::LeftButton);
    });
    // Runs the picker modally; the when_window_opens callback acts inside that run, and the call
    // returns once the dialog has closed.
    pick_combo_item(*holder, *holder->combo);
    EXPECT_TRUE(picker->happened());
    EXPECT_EQ(captions, QStringList({"复合肥(15-15-15)", "复合肥(20-10-10)", "复合肥(17-17-17)"}));
    EXPECT_EQ(tops, QList<int>({40, 110, 180}));
    EXPECT_EQ(height, 260);
    EXPECT_EQ(top, 190);
    EXPECT_EQ(holder->combo->currentIndex(), 2);
    // The click both sets the index and closes the dialog.
    EXPECT_FALSE(is_window_open<ItemPickerDialog>());
}

TEST_F(ItemPickerDialogTest, MoreItemsThanTheScreenHoldsScrollInsideIt) {
    // Thirty items need 50 + 30 × 70 = 2150 pixels, so on any shorter screen the dialog must take
    // the full free area and scroll.
    for (int i = 0; i < 30; ++i) holder->combo->addItem(QStringLiteral("产品") + QString::fromStdString(std::to_string(i)));
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QRect shown;
    auto picker = when_window_opens<ItemPickerDialog>([&](ItemPickerDialog& d) {
        shown = d.geometry();
        auto* scroller = d.findChild<QScrollArea*>();
        ASSERT_NE(scroller, nullptr);
        // The last button lies below the visible part, so the area is scrolled to it before it is
        // checked and clicked.
        scroller->ensureWidgetVisible(d.item_buttons().last());
        EXPECT_TRUE(d.item_buttons().last()->isVisible());
        QTest::mouseClick(d.item_buttons().last(), Qt::LeftButton);
    });
    pick_combo_item(*holder, *holder->combo);
    EXPECT_TRUE(picker->happened());
    // The screen's free area, not the item count, decides both height and top here.
    EXPECT_EQ(shown.height(), area.height());
    EXPECT_EQ(shown.top(), area.top());
    EXPECT_EQ(holder->combo->currentIndex(), 29);
}

TEST_F(ItemPickerDialogTest, EscKeepsTheComboBoxSelection) {
    // Covers a selected item and −1, the combo's value when nothing is selected; Esc must leave
    // either unchanged.
    for (int selected : {1, -1}) {
        SCOPED_TRACE(selected);
        // Clearing resets the combo so each pass starts with the same two items.
        holder->combo->clear();
        holder->combo->addItems({"尿素", "硫酸铵"});
        holder->combo->setCurrentIndex(selected);
        auto picker = when_window_opens<ItemPickerDialog>(
            [](ItemPickerDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); });
        pick_combo_item(*holder, *holder->combo);
        EXPECT_TRUE(picker->happened());
        EXPECT_EQ(holder->combo->currentIndex(), selected);
    }
}

// No items give the 50-pixel base height and no buttons, and Esc keeps the index at −1.
TEST_F(ItemPickerDialogTest, AnEmptyComboBoxGivesADialogWithoutButtons) {
    int height = 0;
    qsizetype buttons = -1;
    auto picker = when_window_opens<ItemPickerDialog>([&](ItemPickerDialog& d) {
        height = d.height();
        buttons = d.item_buttons().size();
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    pick_combo_item(*holder, *holder->combo);
    EXPECT_EQ(height, 50);
    EXPECT_EQ(buttons, 0);
    EXPECT_EQ(holder->combo->currentIndex(), -1);
}

}  // namespace
}  // namespace korvelin::testing
