// The About window: its text, and toggling it with the mouse on the main window.

#include <QLabel>
#include <QTest>

#include "app/about_window.h"
#include "main_window_fixture.h"

namespace korvelin::testing {
namespace {

// Where a click lands. AboutToggleTest runs each toggling case once per value, so a click on
// either label is expected to act exactly like a click on the bare surface.
enum class Target { surface, title_label, shop_label };

// Opens a MainWindow before each test and provides click(), which sends one mouse button to one of
// the Target spots on that window.
class MainWindowAboutTest : public MainWindowTest {
protected:
    // If the open fails, the assertion ends the test here, so the test bodies can use main without
    // checking it.
    void SetUp() override {
        MainWindowTest::SetUp();
        main = open<MainWindow>();
        ASSERT_NE(main, nullptr);
    }
    // Both label targets look up a QLabel on the main window by object name and click its centre;
    // the surface target uses a fixed point instead.
    void click(Qt::MouseButton button, Target target = Target::surface) {
        switch (target) {
            case Target::surface:
                // A point of the surface away from every control.
                QTest::mouseClick(main, button, {}, QPoint(20, 20));
                break;
            case Target::title_label:
                QTest::mouseClick(main->control<QLabel>(QStringLiteral("透明标签1")), button);
                break;
            case Target::shop_label:
                QTest::mouseClick(main->control<QLabel>(QStringLiteral("透明标签_销售店")), button);
                break;
        }
        // Every click ends with settle(), so callers look for windows only after it.
        settle();
    }
    MainWindow* main = nullptr;
};

// Checks the About form on its own, with no main window involved: fixed 399 by 379 design size,
// caption, no resizing, and Esc closing it.
TEST(AboutWindowForm, SizeCaptionAndText) {
    AboutWindow about;
    EXPECT_EQ(about.design_size(), QSize(399, 379));
    EXPECT_EQ(about.caption(), QStringLiteral("关于软件"));
    EXPECT_FALSE(about.resizable());
    EXPECT_TRUE(about.escape_closes());
    // One entry per displayed line. The label must hold them joined with CRLF, so the empty entry
    // gives a blank line after the version line.
    const QStringList lines = {
        "    【Korvelin】", "        版本号：V1.0.0.0", "", "**************主要功能**************",
        "1、选择肥料直接销售", "2、根据资料科学计算肥料配方进行销售", "3、自动保存肥料销售记录、入库记录",
        "4、实时更新肥料的库存情况及库存提醒", "5、查询所有肥料的入库、出库清单", "6、打印用户的销售小票",
        "7、随意设置肥料名称、养分含量、库存", "8、设置销售店信息在打印小票上显示",
        "9、导入用户土壤养分资料计算施肥配方", "10、随意调整配方施肥的施肥量",
        "11、可以设置最少库存的提醒数量", "12、可以随时备份和恢复数据库"};
    EXPECT_EQ(about.control<QLabel>(QStringLiteral("透明标签1"))->text(), lines.join("\r\n"));
}

class AboutToggleTest : public MainWindowAboutTest, public ::testing::WithParamInterface<Target> {};

// The same spot is right-clicked twice. The first click opens exactly one modeless, parentless
// About window and turns drag_anywhere off. The second click closes it and turns dragging back on.
TEST_P(AboutToggleTest, RightClickOpensAboutAndStopsDraggingSecondRightClickCloses) {
    click(Qt::RightButton, GetParam());
    AboutWindow* about = find_window<AboutWindow>();
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->isVisible());
    EXPECT_FALSE(about->isModal());
    EXPECT_EQ(about->parent(), nullptr);
    // Counting visible windows by caption proves that a single About window is shown, not a second
    // copy.
    EXPECT_EQ(find_visible_window_by_caption(QStringLiteral("关于软件")), 1);
    EXPECT_FALSE(main->drag_anywhere());

    click(Qt::RightButton, GetParam());
    EXPECT_EQ(find_window<AboutWindow>(), nullptr);
    EXPECT_EQ(find_visible_window_by_caption(QStringLiteral("关于软件")), 0);
    EXPECT_TRUE(main->drag_anywhere());
}

// About is always opened from the surface. Only the target of the left click varies, so a left
// click on any of the three spots must close it.
TEST_P(AboutToggleTest, LeftClickClosesAnOpenAboutAndRestoresDragging) {
    click(Qt::RightButton);
    ASSERT_NE(find_window<AboutWindow>(), nullptr);
    click(Qt::LeftButton, GetParam());
    EXPECT_EQ(find_window<AboutWindow>(), nullptr);
    EXPECT_TRUE(main->drag_anywhere());
}

// The lambda names the instances Surface, TitleLabel and ShopLabel. "Unknown" is returned only for
// a value outside the three enumerators.
INSTANTIATE_TEST_SUITE_P(Targets, AboutToggleTest,
                         ::testing::Values(Target::surface, Target::title_label, Target::shop_label),
                         [](const auto& info) {
                             switch (info.param) {
                                 case Target::surface: return std::string("Surface");
                                 case Target::title_label: return std::string("TitleLabel");
                                 case Target::shop_label: return std::string("ShopLabel");
                             }
                             return std::string("Unknown");
                         });

// With nothing open, a left click must neither open About nor replace the main window; the same
// pointer is still found.
TEST_F(MainWindowAboutTest, LeftClickWithoutAboutChangesNothing) {
    click(Qt::LeftButton);
    EXPECT_EQ(find_window<AboutWindow>(), nullptr);
    EXPECT_TRUE(main->drag_anywhere());
    EXPECT_EQ(find_window<MainWindow>(), main);
}

TEST_F(MainWindowAboutTest, ClosingAboutByItselfLeavesDraggingOffUntilAClickOnTheMainWindow) {
    // Its own label, Esc and its close box each close it without touching the main window.
    for (int way = 0; way < 3; ++way) {
        // Failures are labelled with way: 0 clicks About's own label, 1 presses Esc on it, 2 calls
        // close().
        SCOPED_TRACE(way);
        // ASSERT_NE inside the lambda returns only from the lambda, so a failed round still lets
        // the next way run.
        [&] {
            click(Qt::RightButton);
            AboutWindow* about = find_window<AboutWindow>();
            ASSERT_NE(about, nullptr);
            if (way == 0) QTest::mouseClick(about->control<QLabel>(QStringLiteral("透明标签1")), Qt::LeftButton);
            if (way == 1) QTest::keyClick(about, Qt::Key_Escape);
            if (way == 2) about->close();
            settle();
            EXPECT_EQ(find_window<AboutWindow>(), nullptr) << way;
            // Closing About from its own side leaves dragging off.
            EXPECT_FALSE(main->drag_anywhere()) << way;
            // Nothing is open now, so a right click opens it again rather than restoring dragging.
            click(Qt::RightButton);
            EXPECT_NE(find_window<AboutWindow>(), nullptr) << way;
            // The left click on the main window closes the reopened About, and only then does
            // dragging come back.
            click(Qt::LeftButton);
            EXPECT_TRUE(main->drag_anywhere()) << way;
        }();
    }
}

// A foreign window with the About caption is treated as an open About. The right click creates no
// AboutWindow, turns dragging back on, and leaves the foreign window visible.
TEST_F(MainWindowAboutTest, AnotherWindowWithTheCaptionCountsAsOpenAndClosingItIsHarmless) {
    Window stranger;
    stranger.set_caption(QStringLiteral("关于软件"));
    stranger.show();
    click(Qt::RightButton);
    EXPECT_EQ(find_window<AboutWindow>(), nullptr);
    EXPECT_TRUE(main->drag_anywhere());
    EXPECT_TRUE(stranger.isVisible());
}

}  // namespace
}  // namespace korvelin::testing
