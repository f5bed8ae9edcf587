#pragma once
// Runs a piece of a test in a forked copy of the test program, so that a crash, a hang or a
// runaway allocation ends the copy instead of the whole test run, and the test can say which
// input did it.
//
//   ChildRun run = run_in_child([](ChildPipe& out) { out.write("done"); }, 10, 1024 * 1024 * 1024);
//   EXPECT_TRUE(run.exited) << run.ending();
//
// The child must not use gtest assertions (its results die with it): it writes what it found
// to the pipe and the parent judges.

#include <QByteArray>
#include <QString>

#include <functional>

namespace korvelin::testing {

class ChildPipe {
public:
    explicit ChildPipe(int fd) : fd_(fd) {}
    // Written at once, so that what was written before a crash reaches the parent.
    void write(const QByteArray& bytes);

private:
    int fd_;
};

struct ChildRun {
    bool exited = false;  // the child finished its work and exited normally
    int signal = 0;       // the signal that ended it, 0 when none did
    int exit_code = -1;   // its exit status when it exited
    QByteArray output;    // everything it wrote to the pipe
    QString ending() const;
};

// Runs work in a child ended by SIGALRM after `seconds`. extra_address_space > 0 caps the
// child's address space at that many bytes above what the test program holds now (not under
// AddressSanitizer, whose shadow memory needs the whole address space).
ChildRun run_in_child(const std::function<void(ChildPipe&)>& work, unsigned seconds,
                      qint64 extra_address_space = 0);

// The child's resident memory in KiB: "VmRSS" now or "VmHWM" its peak since
// reset_peak_resident_memory(); -1 when the system does not tell.
qint64 resident_memory_kib(const char* field);
bool reset_peak_resident_memory();
// False under AddressSanitizer, whose red zones and quarantine of freed memory make a process
// hold far more than the program itself would: figures held against a budget mean nothing there.
bool resident_memory_is_the_programs();

}  // namespace korvelin::testing
