#pragma once
// Makes a folder refuse new files while the guard lives, even for a test run by root (as CI
// runs): the folder loses its write permission, and this thread gives up the administrator's
// right to write past permissions until the guard goes.
//
//   ReadOnlyFolder locked(backup_folder());       // ASSERT_TRUE(locked.ok());
//   ... an action that must create a file there fails with "没有权限" ...
//
// Capabilities belong to a thread: the code under test must run in the thread that made the
// guard (the UI thread of a window test).

#include <QString>

namespace korvelin::testing {

class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& folder);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    // The folder really refuses a new file.
    bool ok() const { return ok_; }

private:
    QString folder_;
    unsigned old_mode_ = 0;
    bool dropped_override_ = false;
    bool ok_ = false;
};

}  // namespace korvelin::testing
