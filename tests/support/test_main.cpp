// The main of every test program. Tests of plain code and of the windowless platform wings
// (KORVELIN_TEST_WITHOUT_WINDOWS) get a core application; tests of the widgets wing
// (KORVELIN_TEST_WITHOUT_PROGRAM) a bare GUI one; the others a GUI one with the program's exit
// routine registered as at start-up.
#include <gtest/gtest.h>

#include "support/critical_messages.h"

#ifdef KORVELIN_TEST_WITHOUT_WINDOWS
#include <QCoreApplication>
#else
#include <QApplication>
#ifndef KORVELIN_TEST_WITHOUT_PROGRAM
#include "common/program_state.h"
#include "platform/widgets/screen_area.h"
#include "platform/widgets/window_manager.h"
#endif
#endif

int main(int argc, char** argv) {
#ifdef KORVELIN_TEST_WITHOUT_WINDOWS
    // Adopts the environment's locale as the program does, for the comma-decimal run.
    QCoreApplication app(argc, argv);
#else
    // Test discovery runs the binary too; without a display QApplication would abort.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
#ifndef KORVELIN_TEST_WITHOUT_PROGRAM
    // As at start-up: ending the program releases the program-wide variables.
    korvelin::WindowManager::instance().set_exit_routine(korvelin::free_program_variables);
    // The offscreen screen is 800x600; windows are tested at their 1024x768 on a shop's usual
    // screen unless a test stands for a small one.
    korvelin::set_screen_area_lookup([](const QRect&) { return QRect(0, 0, 1920, 1200); });
#endif
#endif
    korvelin::testing::fail_tests_on_critical_messages();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
