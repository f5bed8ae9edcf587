// Recording and applying the proportional layout of a window's controls.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

#include <memory>

#include "common/control_scaler.h"

namespace korvelin::testing {
namespace {

// A top-level window at (100, 50) with a client area of 1000 x 800 (offscreen: no frame).
class ControlScalerTest : public ::testing::Test {
protected:
    // This is called again inside looping tests. Replacing window_ deletes the old window with all
    // its children, so each case starts from one empty 1000 x 800 window.
    void SetUp() override {
        window_ = std::make_unique<QWidget>();
        window_->setGeometry(100, 50, 1000, 800);
    }
    // Every control gets an object name because collect_controls leaves unnamed widgets out. The
    // geometry is in the parent's coordinates, which are the window's unless a parent is given.
    template <class T>
    T* add(const QString& name, const QRect& geometry, QWidget* parent = nullptr) {
        T* w = new T(parent ? parent : window_.get());
        w->setObjectName(name);
        w->setGeometry(geometry);
        return w;
    }
    // Mode 0 records the current layout into layout_; mode 1 applies it to the handles
    // collect_controls finds.
    void record() { scale_controls(window_.get(), 0, layout_); }
    void apply() { scale_controls(window_.get(), 1, layout_, collect_controls(window_.get())); }

    std::unique_ptr<QWidget> window_;
    ControlLayout layout_;
};

// The factor is the new client width over the recorded one in single precision, and each
// coordinate is truncated. 700/1000 is 0.699999988f, so left 100 becomes 69.999... and then 69,
// and width 50 becomes 34. 1500/1000 is exactly 1.5, so left -3 gives -4.5, cut to -4. Tops and
// heights stay because the height is unchanged.
TEST_F(ControlScalerTest, WorkedExampleTruncatesWithSinglePrecisionFactors) {
    const struct {
        int new_width;
        int left, width;
        int expected_left, expected_width;
    } cases[] = {
        {700, 100, 50, 69, 34},   // 0.7f is 0.699999988...: not 70 and 35
        {700, 500, 50, 349, 34},  // not 350
        {1500, -3, 50, -4, 75},   // truncation toward zero of -4.5
        {1000, 100, 50, 100, 50},
    };
    for (const auto& c : cases) {
        // SetUp rebuilds the window so each case records a single button.
        SetUp();
        window_->resize(1000, 800);
        QPushButton* b = add<QPushButton>("按钮1", QRect(c.left, 20, c.width, 30));
        record();
        window_->resize(c.new_width, 800);
        apply();
        EXPECT_EQ(b->x(), c.expected_left) << "width " << c.new_width << " left " << c.left;
        EXPECT_EQ(b->width(), c.expected_width) << "width " << c.new_width << " width " << c.width;
        EXPECT_EQ(b->y(), 20);
        EXPECT_EQ(b->height(), 30);
    }
}

// Rectangles are stored in screen coordinates: the client origin (100, 50) plus the label's (10,
// 20) gives (110, 70). The parent's origin is kept beside it.
TEST_F(ControlScalerTest, RecordingHoldsClientOriginAndScreenRectangles) {
    add<QLabel>("透明标签1", QRect(10, 20, 30, 40));
    record();
    ASSERT_TRUE(layout_.has_value());
    EXPECT_EQ(layout_->client_left, 100);
    EXPECT_EQ(layout_->client_top, 50);
    EXPECT_EQ(layout_->client_width, 1000);
    EXPECT_EQ(layout_->client_height, 800);
    ASSERT_EQ(layout_->control_count, 1);
    const ControlLayoutEntry& e = layout_->entries[0];
    EXPECT_EQ(QRect(e.left, e.top, e.width, e.height), QRect(110, 70, 30, 40));
    EXPECT_EQ(QPoint(e.parent_left, e.parent_top), QPoint(100, 50));
}

// Each apply scales from the recorded rectangles, not the current ones. The truncations at 700 x
// 500 and 1300 x 900 therefore leave no trace once the recorded size returns with factors of
// exactly 1.
TEST_F(ControlScalerTest, RecordedSizeRestoresRecordedGeometryWithoutDrift) {
    QLineEdit* edit = add<QLineEdit>("编辑框1", QRect(333, 211, 97, 23));
    record();
    for (const QSize size : {QSize(700, 500), QSize(1300, 900), QSize(1000, 800)}) {
        window_->resize(size);
        apply();
    }
    EXPECT_EQ(edit->geometry(), QRect(333, 211, 97, 23));
}

// A 0 x 0 client area makes every factor 0, so the box shrinks to nothing. The next apply at 500 x
// 400 starts again from the record and halves it: (40, 60, 80, 20) becomes (20, 30, 40, 10).
TEST_F(ControlScalerTest, ZeroClientAreaCollapsesAndANormalSizeBringsControlsBack) {
    QCheckBox* box = add<QCheckBox>("选择框1", QRect(40, 60, 80, 20));
    record();
    window_->resize(0, 0);
    apply();
    EXPECT_EQ(box->geometry(), QRect(0, 0, 0, 0));
    window_->resize(500, 400);
    apply();
    EXPECT_EQ(box->geometry(), QRect(20, 30, 40, 10));
}

// Hidden controls are recorded and scaled like visible ones.
TEST_F(ControlScalerTest, HiddenControlsAreMovedToo) {
    QLabel* hidden = add<QLabel>("透明标签3", QRect(200, 100, 100, 50));
    hidden->hide();
    record();
    window_->resize(500, 400);
    apply();
    EXPECT_EQ(hidden->geometry(), QRect(100, 50, 50, 25));
}

// A child of a group box or frame stays relative to that parent. With factors of 0.5 the group
// moves to (50, 50), and the edit inside it goes to (10, 20) in the group's coordinates, half of
// (20, 40).
TEST_F(ControlScalerTest, ControlsInsideAGroupBoxOrFrameArePlacedRelativeToIt) {
    QGroupBox* group = add<QGroupBox>("分组框1", QRect(100, 100, 400, 300));
    QLineEdit* inside = add<QLineEdit>("编辑框_用户名", QRect(20, 40, 200, 30), group);
    QFrame* shape = add<QFrame>("外形框1", QRect(600, 100, 200, 200));
    QLabel* on_shape = add<QLabel>("透明标签4", QRect(10, 10, 100, 20), shape);
    record();
    window_->resize(500, 400);
    apply();
    EXPECT_EQ(group->geometry(), QRect(50, 50, 200, 150));
    EXPECT_EQ(inside->geometry(), QRect(10, 20, 100, 15));
    EXPECT_EQ(shape->geometry(), QRect(300, 50, 100, 100));
    EXPECT_EQ(on_shape->geometry(), QRect(5, 5, 50, 10));
}

// These are three applies that must leave the button alone: one before any record, one with no
// handles, and one from a record of a window with no controls.
TEST_F(ControlScalerTest, NothingMovesWithoutARecordOrWithoutMatchingHandles) {
    QPushButton* b = add<QPushButton>("按钮1", QRect(100, 100, 100, 100));
    window_->resize(500, 400);
    apply();  // no record yet
    EXPECT_EQ(b->geometry(), QRect(100, 100, 100, 100));

    window_->resize(1000, 800);
    record();
    window_->resize(500, 400);
    scale_controls(window_.get(), 1, layout_, {});  // empty handle list
    EXPECT_EQ(b->geometry(), QRect(100, 100, 100, 100));

    QWidget empty;
    empty.setGeometry(0, 0, 1000, 800);
    scale_controls(&empty, 0, layout_);  // record of a window without controls
    EXPECT_EQ(layout_->control_count, 0);
    apply();
    EXPECT_EQ(b->geometry(), QRect(100, 100, 100, 100));
}

// A second record replaces the first whole. It now holds the 640-wide window's one button, and the
// button of window_ has no entry left to be moved by.
TEST_F(ControlScalerTest, RecordingTwiceLeavesOnlyTheSecondRecord) {
    QPushButton* b = add<QPushButton>("按钮1", QRect(100, 100, 100, 100));
    record();
    QWidget other;
    other.setGeometry(0, 0, 640, 480);
    auto* other_button = new QPushButton(&other);
    other_button->setObjectName("按钮2");
    scale_controls(&other, 0, layout_);
    EXPECT_EQ(layout_->control_count, 1);
    EXPECT_EQ(layout_->client_width, 640);
    window_->resize(500, 400);
    apply();
    EXPECT_EQ(b->geometry(), QRect(100, 100, 100, 100));
}

// The new button has the old one's name and place, yet it is not moved. The deleted control's
// entry is skipped and is not matched to the newcomer.
TEST_F(ControlScalerTest, DestroyedControlIsSkippedAndANewOneIsNotMistakenForIt) {
    QPushButton* old_button = add<QPushButton>("按钮1", QRect(100, 100, 100, 100));
    record();
    delete old_button;
    QPushButton* fresh = add<QPushButton>("按钮1", QRect(100, 100, 100, 100));
    window_->resize(500, 400);
    apply();
    EXPECT_EQ(fresh->geometry(), QRect(100, 100, 100, 100));
}

// A record taken at 0 x 0 yields no factors, so applying it leaves the geometry set afterwards
// untouched.
TEST_F(ControlScalerTest, RecordOfAnEmptyClientAreaMovesNothing) {
    QPushButton* b = add<QPushButton>("按钮1", QRect(0, 0, 10, 10));
    window_->resize(0, 0);
    record();
    window_->resize(500, 400);
    b->setGeometry(5, 5, 10, 10);
    apply();
    EXPECT_EQ(b->geometry(), QRect(5, 5, 10, 10));
}

// Controls come kind by kind in a fixed order of kinds, and within a kind in creation order,
// nested ones included: both labels sit together although the second is inside the group. The kind
// property makes the 图片框 label count as its own kind. The unnamed label, the button of the
// separate top-level widget and the combo's inner edit are left out.
TEST_F(ControlScalerTest, ControlsAreListedKindByKindThenInDesignedOrder) {
    QLineEdit* edit = add<QLineEdit>("编辑框1", QRect(0, 0, 10, 10));
    QPushButton* button = add<QPushButton>("按钮1", QRect(0, 0, 10, 10));
    QLabel* label1 = add<QLabel>("透明标签1", QRect(0, 0, 10, 10));
    QGroupBox* group = add<QGroupBox>("分组框1", QRect(0, 0, 10, 10));
    QLabel* label2 = add<QLabel>("透明标签2", QRect(0, 0, 10, 10), group);
    QComboBox* combo = add<QComboBox>("组合框1", QRect(0, 0, 10, 10));
    combo->setEditable(true);  // its inner edit field is no control of the window
    QTableView* grid = add<QTableView>("高级表格1", QRect(0, 0, 10, 10));
    QToolButton* big = add<QToolButton>("超级按钮1", QRect(0, 0, 10, 10));
    big->setText("计算配方销售");
    QToolButton* picture = add<QToolButton>("图形按钮1", QRect(0, 0, 10, 10));
    QDateEdit* date = add<QDateEdit>("日期框1", QRect(0, 0, 10, 10));
    QProgressBar* progress = add<QProgressBar>("进度条1", QRect(0, 0, 10, 10));
    QLabel* named = add<QLabel>("图片框1", QRect(0, 0, 10, 10));
    named->setProperty(kControlKindProperty, "图片框");
    QFrame* shape = add<QFrame>("外形框1", QRect(0, 0, 10, 10));
    new QLabel(window_.get());  // unnamed: made at run time, not designed
    auto* owned = new QWidget(window_.get(), Qt::Window);
    add<QPushButton>("按钮_别的窗口", QRect(0, 0, 10, 10), owned);

    const std::vector<QWidget*> expected{grid,  big,   label1, label2, picture, date,  progress,
                                         combo, button, group, shape,  named,   edit};
    EXPECT_EQ(collect_controls(window_.get()), expected);
}

// Of 150 named labels, only 138 fit in the record.
TEST_F(ControlScalerTest, RecordHoldsAtMost138Controls) {
    for (int i = 0; i < 150; ++i) add<QLabel>(QStringLiteral("透明标签%1").arg(i), QRect(i, i, 10, 10));
    record();
    EXPECT_EQ(layout_->control_count, ControlLayoutRecord::kCapacity);
    EXPECT_EQ(ControlLayoutRecord::kCapacity, 138);
}

}  // namespace
}  // namespace korvelin::testing
