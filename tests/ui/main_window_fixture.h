#pragma once
// A fresh program folder with its databases, scripted dialogs, clean program-wide state and an
// observable end of the program, for the main window's tests.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>

#include "app/main_window.h"
#include "common/program_state.h"
#include "platform/widgets/window_manager.h"
#include "support/scripted_responder.h"
#include "support/temp_program_folder.h"

namespace korvelin::testing {

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.ok());
        init_program_variables();
        WindowManager::instance().set_process_exit([this](int code) {
            ++program_ends;
            exit_code = code;
        });
    }
    void TearDown() override {
        WindowManager::instance().close_all_windows_now();
        WindowManager::instance().set_process_exit(nullptr);
        for (WorkArea area : {WorkArea::formula_sale, WorkArea::direct_sale, WorkArea::back_office})
            set_work_window_opener(area, {});
        free_program_variables();
    }
    // Lets deferred closes and deletions happen.
    static void settle() {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    TempProgramFolder folder;
    ScriptedResponder dialogs;
    int program_ends = 0;
    int exit_code = -1;
};

}  // namespace korvelin::testing
