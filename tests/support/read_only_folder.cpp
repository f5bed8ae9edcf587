/*
 * Locks a folder against new files. The constructor records the old mode, sets 0555, drops
 * CAP_DAC_OVERRIDE from this thread and then tries a real file creation to confirm the lock. The
 * destructor gives the capability back only when it was on before, and restores the mode only when
 * one was recorded.
 */
#include "support/read_only_folder.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QFile>

namespace korvelin::testing {

namespace {

// Switches the right to write past permissions (CAP_DAC_OVERRIDE) in this thread's effective
// set; false when it could not be read or changed. Raw calls: no capability library is needed.
bool set_override(bool on, bool* was_on) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (syscall(SYS_capget, &header, data) != 0) return false;
    const unsigned bit = 1u << CAP_DAC_OVERRIDE;
    if (was_on) *was_on = (data[0].effective & bit) != 0;
    // Only a bit already in the permitted set can become effective, so turning the override on
    // never asks for more than the thread may hold.
    if (on) data[0].effective |= bit & data[0].permitted;
    else data[0].effective &= ~bit;
    return syscall(SYS_capset, &header, data) == 0;
}

bool folder_takes_new_file(const QString& folder) {
    const QByteArray probe = QFile::encodeName(folder + QStringLiteral("/.read_only_probe"));
    const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(probe.constData());
    return true;
}

}  // namespace

ReadOnlyFolder::ReadOnlyFolder(const QString& folder) : folder_(folder) {
    struct stat st {};
    const QByteArray path = QFile::encodeName(folder_);
    if (::stat(path.constData(), &st) != 0 || ::chmod(path.constData(), 0555) != 0) return;
    // A zero old_mode_ tells the destructor that no chmod was made, so a failed stat or chmod
    // leaves the folder's mode untouched at the end.
    old_mode_ = st.st_mode & 07777;
    bool was_on = false;
    if (!set_override(false, &was_on)) return;
    dropped_override_ = was_on;
    // ok_ stays false when the probe still manages to create a file, for example when the override
    // could not really be given up.
    ok_ = !folder_takes_new_file(folder_);
}

ReadOnlyFolder::~ReadOnlyFolder() {
    if (dropped_override_) set_override(true, nullptr);
    if (old_mode_ != 0) ::chmod(QFile::encodeName(folder_).constData(), old_mode_);
}

}  // namespace korvelin::testing
