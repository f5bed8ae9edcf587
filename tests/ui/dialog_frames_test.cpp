// Every dialog of the program opens with its whole frame (caption, borders and all) on a
// 1024 x 768 screen, the smallest a shop runs the program on, so that no caption button lies
// beyond the edge. The offscreen platform draws a frame of its own around each window, as a
// window manager does.

#include <gtest/gtest.h>

#include <QTest>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/about_window.h"
#include "app/login_window.h"
#include "app/restore_window.h"
#include "app/settings_window.h"
#include "app/startup_option_window.h"
#include "app/user_admin_window.h"
#include "common/notice_dialogs.h"
#include "common/program_state.h"
#include "data/database_files.h"
#include "formula/crop_picker_dialog.h"
#include "formula/irrigation_dialog.h"
#include "formula/item_picker_dialog.h"
#include "platform/widgets/screen_area.h"
#include "platform/widgets/window_manager.h"
#include "sales/product_entry_window.h"
#include "sales/quantity_dialog.h"
#include "support/scripted_responder.h"
#include "support/temp_program_folder.h"

namespace korvelin::testing {
namespace {

class DialogFramesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.ok());
        init_program_variables();
        state().shell.database_file = kSalesDatabaseFile;
        state().chosen.chosen_product_name = QStringLiteral("尿素");
        state().chosen.chosen_product_package = QStringLiteral("40");
        state().chosen.chosen_product_stock = QStringLiteral("20");
        // Each dialog, as it opens, has its frame looked at and is closed as the operator closes it.
        listener = WindowManager::instance().add_open_listener([this](Window& w) {
            frames.push_back({w.metaObject()->className(), w.frameGeometry(), w.geometry()});
            w.close_window();
        });
    }
    void TearDown() override {
        WindowManager::instance().remove_open_listener(listener);
        set_screen_area_lookup(before);
        WindowManager::instance().close_all_windows_now();
        free_program_variables();
    }

    struct Seen {
        std::string window;
        QRect frame, client;
    };
    TempProgramFolder folder;
    ScriptedResponder dialogs;
    int listener = 0;
    std::vector<Seen> frames;
    const ScreenAreaLookup before = set_screen_area_lookup(nullptr);
};

TEST_F(DialogFramesTest, EveryDialogOpensWithItsWholeFrameOnA1024By768Screen) {
    const QRect screen(0, 0, 1024, 768);
    set_screen_area_lookup([screen](const QRect&) { return screen; });
    enum Centred { nowhere, across, both };  // how the dialog stands in the middle of the screen
    const struct {
        const char* dialog;
        Centred centred;
        std::function<void()> open;
    } cases[] = {
        {"AboutWindow", both, [] { open_modal<AboutWindow>(); }},
        {"LoginWindow", both, [] { open_modal<LoginWindow>(); }},
        {"UserAdminWindow", both, [] { open<UserAdminWindow>(); }},
        {"SettingsWindow", both, [] { open<SettingsWindow>(); }},
        {"RestoreWindow", both, [] { open_modal<RestoreWindow>(); }},
        {"StartupOptionWindow", both, [] { open_modal<StartupOptionWindow>(); }},
        {"NoticeDialog", both, [] { show_notice(QStringLiteral("删除成功！")); }},
        {"ConfirmDialog", both, [] { ask_confirm(QStringLiteral("确定要删除吗？")); }},
        {"CropPickerDialog", both, [] { open_modal<CropPickerDialog>(); }},
        {"IrrigationDialog", nowhere, [] { open_modal<IrrigationDialog>(); }},
        // As high as its items need, from the top of the screen's free area.
        {"ItemPickerDialog", across, [] { open_modal<ItemPickerDialog>(); }},
        {"QuantityDialog", both, [] { open_modal<QuantityDialog>(); }},
        {"ProductEntryWindow", both, [] { open<ProductEntryWindow>(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialog);
        frames.clear();
        c.open();
        QCoreApplication::processEvents();
        EXPECT_EQ(frames.size(), 1u);
        if (frames.empty()) continue;
        const Seen& seen = frames.front();
        EXPECT_EQ(seen.window, std::string("korvelin::") + c.dialog);
        const auto text = [](const QRect& r) {
            return std::to_string(r.left()) + ".." + std::to_string(r.right()) + " x " + std::to_string(r.top()) +
                   ".." + std::to_string(r.bottom());
        };
        EXPECT_TRUE(screen.contains(seen.frame)) << "frame " << text(seen.frame) << ", client " << text(seen.client);
        EXPECT_TRUE(seen.frame.contains(seen.client));
        // Off the middle by no more than its frame's caption and borders (and a pixel of rounding).
        const QPoint off = seen.client.center() - screen.center();
        if (c.centred != nowhere) {
            EXPECT_LE(std::abs(off.x()), seen.frame.width() - seen.client.width() + 1) << text(seen.client);
        }
        if (c.centred == both) {
            EXPECT_LE(std::abs(off.y()), seen.frame.height() - seen.client.height() + 1) << text(seen.client);
        }
    }
}

}  // namespace
}  // namespace korvelin::testing
