/*
 * Installs one Qt message handler that sorts critical and fatal messages. A critical goes to the
 * innermost live ExpectedCriticals. Otherwise each message fails the running test, or, when no
 * test runs, is counted and makes the process exit with status 1 at exit. ExpectedCriticals
 * objects nest as a stack through outer_, and each one restores the one it hid when it is
 * destroyed.
 */
#include "support/critical_messages.h"

#include <gtest/gtest.h>

#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace korvelin::testing {

namespace {

ExpectedCriticals* expected_now = nullptr;
QtMessageHandler previous_handler = nullptr;
int criticals_outside_tests = 0;

void handle_message(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        // A fatal message is never collected, and a collected critical does not reach the previous
        // handler.
        if (type == QtCriticalMsg && expected_now) {
            record_critical(message);
            return;
        }
        if (::testing::UnitTest::GetInstance()->current_test_info()) {
            ADD_FAILURE() << "critical message: " << message.toStdString();
        } else {
            ++criticals_outside_tests;
        }
    }
    if (previous_handler) previous_handler(type, context, message);
}

void report_criticals_outside_tests() {
    if (criticals_outside_tests > 0) {
        std::fprintf(stderr, "%d critical message(s) outside any test\n", criticals_outside_tests);
        std::fflush(stderr);
        // _Exit, because calling exit from an atexit handler is undefined; stderr is flushed first
        // because _Exit skips that.
        std::_Exit(1);
    }
}

}  // namespace

void record_critical(const QString& message) { expected_now->messages_.append(message); }

void fail_tests_on_critical_messages() {
    previous_handler = qInstallMessageHandler(handle_message);
    std::atexit(report_criticals_outside_tests);
}

ExpectedCriticals::ExpectedCriticals() : outer_(expected_now) { expected_now = this; }

ExpectedCriticals::~ExpectedCriticals() { expected_now = outer_; }

}  // namespace korvelin::testing
