#pragma once
// Every qCritical (and qFatal) fails the running test: a control a window looks up and does not
// find, a form that does not load, an edit lost by a record set are faults, not log lines. The
// test main installs the handler; a test that provokes such a message on purpose says so:
//
//   ExpectedCriticals expected;              // while it lives, criticals are collected instead
//   w.control<QLabel>("没有这个");
//   EXPECT_EQ(expected.messages().size(), 1u);

#include <QString>
#include <QStringList>

namespace korvelin::testing {

// Installs the handler that turns critical messages into test failures (test main, once).
void fail_tests_on_critical_messages();

// For the handler: hands a message to the innermost ExpectedCriticals.
void record_critical(const QString& message);

class ExpectedCriticals {
public:
    ExpectedCriticals();
    ~ExpectedCriticals();
    ExpectedCriticals(const ExpectedCriticals&) = delete;
    ExpectedCriticals& operator=(const ExpectedCriticals&) = delete;

    const QStringList& messages() const { return messages_; }

private:
    friend void record_critical(const QString& message);
    QStringList messages_;
    ExpectedCriticals* outer_;
};

}  // namespace korvelin::testing
