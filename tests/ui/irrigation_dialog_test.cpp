// Where the irrigation dialog appears: at its designed place while the screen holds it there,
// frame and all, moved inside a smaller screen's free area so that its caption buttons stay in
// reach. The frame is the platform's (the offscreen platform draws one, as a window manager does).

#include <gtest/gtest.h>

#include <QTest>

#include <string>

#include "formula/irrigation_dialog.h"
#include "platform/widgets/screen_area.h"
#include "platform/widgets/window_manager.h"
#include "support/modal_helper.h"

namespace korvelin::testing {
namespace {

class IrrigationDialogTest : public ::testing::Test {
protected:
    void TearDown() override {
        set_screen_area_lookup(before);
        WindowManager::instance().close_all_windows_now();
    }
    struct Seen {
        QRect frame;
        QSize client;
    };
    // Opens the dialog on a screen whose free area is `area`; where it stood when it had opened.
    Seen opened_on(const QRect& area) {
        set_screen_area_lookup([area](const QRect&) { return area; });
        Seen seen;
        auto dialog = when_window_opens<IrrigationDialog>([&seen](IrrigationDialog& d) {
            seen = {d.frameGeometry(), d.size()};
            QTest::keyClick(&d, Qt::Key_Escape);
        });
        open_modal<IrrigationDialog>();
        EXPECT_TRUE(dialog->happened());
        return seen;
    }
    const ScreenAreaLookup before = set_screen_area_lookup(nullptr);
};

TEST_F(IrrigationDialogTest, StaysAtItsDesignedPlaceWhereItFitsAndMovesInsideWhereItWouldNot) {
    const QSize frame = opened_on(QRect(0, 0, 1920, 1200)).frame.size();
    const struct {
        const char* screen;
        QRect area;
        QPoint frame_at;
    } cases[] = {
        {"1920x1200", QRect(0, 0, 1920, 1200), QPoint(580, 220)},
        {"1280x1024", QRect(0, 0, 1280, 1024), QPoint(580, 220)},
        {"just wide enough for the frame", QRect(0, 0, 580 + frame.width(), 768), QPoint(580, 220)},
        {"one pixel narrower", QRect(0, 0, 580 + frame.width() - 1, 768), QPoint(579, 220)},
        {"1024x768", QRect(0, 0, 1024, 768), QPoint(1024 - frame.width(), 220)},
        {"800x600", QRect(0, 0, 800, 600), QPoint(800 - frame.width(), 220)},
        {"800x400 under a 200 high bar", QRect(0, 200, 800, 400), QPoint(800 - frame.width(), 220)},
        {"800x240 over a bar", QRect(0, 0, 800, 240), QPoint(800 - frame.width(), 240 - frame.height())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        const Seen seen = opened_on(c.area);
        EXPECT_EQ(seen.frame.topLeft(), c.frame_at);
        EXPECT_TRUE(c.area.contains(seen.frame));
        EXPECT_EQ(seen.client, QSize(498, 232));
    }
}

}  // namespace
}  // namespace korvelin::testing
