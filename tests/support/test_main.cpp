#include <gtest/gtest.h>

#include <QApplication>

#include "common/program_state.h"
#include "platform/window_manager.h"
#include "support/critical_messages.h"

int main(int argc, char** argv) {
    // Test discovery runs the binary too; without a display QApplication would abort.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    korvelin::testing::fail_tests_on_critical_messages();
    // As at start-up: ending the program releases the program-wide variables.
    korvelin::WindowManager::instance().set_exit_routine(korvelin::free_program_variables);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
