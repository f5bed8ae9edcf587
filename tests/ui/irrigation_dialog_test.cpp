// Where the irrigation dialog appears: at its designed place while the screen holds it there,
// moved inside a smaller screen's free area so that its buttons stay in reach.

#include <gtest/gtest.h>

#include <QTest>

#include <string>

#include "common/window_geometry.h"
#include "formula/irrigation_dialog.h"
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
    // Opens the dialog on a screen whose free area is `area`; where it stood when it had opened.
    QRect opened_on(const QRect& area) {
        set_screen_area_lookup([area](const QRect&) { return area; });
        QRect seen;
        auto dialog = when_window_opens<IrrigationDialog>([&seen](IrrigationDialog& d) {
            seen = QRect(d.window_left(), d.window_top(), d.window_width(), d.window_height());
            QTest::keyClick(&d, Qt::Key_Escape);
        });
        open_modal<IrrigationDialog>();
        EXPECT_TRUE(dialog->happened());
        return seen;
    }
    const ScreenAreaLookup before = set_screen_area_lookup(nullptr);
};

TEST_F(IrrigationDialogTest, StaysAtItsDesignedPlaceWhereItFitsAndMovesInsideWhereItWouldNot) {
    const struct {
        const char* screen;
        QRect area;
        QPoint position;
    } cases[] = {
        {"1920x1200", QRect(0, 0, 1920, 1200), QPoint(580, 220)},
        {"1280x1024", QRect(0, 0, 1280, 1024), QPoint(580, 220)},
        {"1078 wide: just fits", QRect(0, 0, 1078, 768), QPoint(580, 220)},
        {"1024x768", QRect(0, 0, 1024, 768), QPoint(1024 - 498, 220)},
        {"800x600", QRect(0, 0, 800, 600), QPoint(800 - 498, 220)},
        {"800x400 under a 200 high bar", QRect(0, 200, 800, 400), QPoint(800 - 498, 220)},
        {"800x240 over a bar", QRect(0, 0, 800, 240), QPoint(800 - 498, 240 - 232)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        const QRect seen = opened_on(c.area);
        EXPECT_EQ(seen.topLeft(), c.position);
        EXPECT_EQ(seen.size(), QSize(498, 232));
    }
}

}  // namespace
}  // namespace korvelin::testing
