/*
 * Runs test work in a forked child and reports how it ended. run_in_child reads the parent's
 * address-space size before forking, so a child cap can be set relative to it, and arms an alarm
 * so a hang ends as SIGALRM. The child writes findings through ChildPipe; the parent reads the
 * pipe to end of file, waits, and decodes the status into a ChildRun, which ending() turns into
 * words. The memory helpers read /proc/self/status fields in KiB.
 */
#include "support/child_process.h"

#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace korvelin::testing {

namespace {

#ifdef __SANITIZE_ADDRESS__
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

qint64 status_field_kib(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key)) return line.mid(key.size()).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

}  // namespace

void ChildPipe::write(const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.constData() + done, size_t(bytes.size() - done));
        // A failed or zero-length write drops the rest of the bytes silently.
        if (n <= 0) return;
        done += n;
    }
}

QString ChildRun::ending() const {
    if (exited) return QStringLiteral("exited");
    // The order of checks matters: the alarm's signal reads as a hang before any other signal
    // reads as a crash.
    if (signal == SIGALRM) return QStringLiteral("hung (ended by the alarm)");
    if (signal != 0) return QStringLiteral("crashed: %1").arg(QString::fromUtf8(strsignal(signal)));
    // A sanitizer that found a fault ends the process with a status of its own.
    if (exit_code > 0) return QStringLiteral("ended with status %1").arg(exit_code);
    return QStringLiteral("ended abnormally");
}

qint64 resident_memory_kib(const char* field) { return status_field_kib(field); }

bool resident_memory_is_the_programs() { return !kSanitized; }

bool reset_peak_resident_memory() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    // Under Linux, writing "5" to clear_refs resets the peak resident size, VmHWM.
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

ChildRun run_in_child(const std::function<void(ChildPipe&)>& work, unsigned seconds,
                      qint64 extra_address_space) {
    ChildRun run;
    int fds[2];
    if (pipe(fds) != 0) return run;
    const qint64 address_space_kib = status_field_kib("VmSize");
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return run;
    }
    if (pid == 0) {
        close(fds[0]);
        alarm(seconds);
        if (extra_address_space > 0 && !kSanitized && address_space_kib > 0) {
            // For example, VmSize 2,000,000 KiB with 1 GiB extra caps the child at 2,048,000,000 +
            // 1,073,741,824 bytes.
            const rlim_t cap = rlim_t(address_space_kib * 1024 + extra_address_space);
            const rlimit limit{cap, cap};
            setrlimit(RLIMIT_AS, &limit);
        }
        ChildPipe out(fds[1]);
        work(out);
        close(fds[1]);
        _exit(0);  // no exit handlers: they belong to the test program
    }
    // The parent must close its write end, or read never sees end of file while it holds the pipe
    // open.
    close(fds[1]);
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n > 0) run.output.append(buffer, n);
        else if (n == 0 || errno != EINTR) break;
    }
    close(fds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // exited is true only for a status of 0; a sanitizer's own status counts as not exited.
    run.exited = run.exit_code == 0;
    run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return run;
}

}  // namespace korvelin::testing
