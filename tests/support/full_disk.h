#pragma once
// Makes the database engine find the disk full for the files whose path begins with a prefix
// (a folder, or a database file with its journal), while the guard lives: every write of the
// engine to such a file fails as a full disk fails it. The other files are written as usual.
//
//   FullDisk full(backup_folder());              // ASSERT_TRUE(full.ok());
//   ... a backup into that folder fails with "磁盘已满" ...
//
// It is the engine's file layer for this process (its default one, wrapped), so it reaches the
// connections a window opens for itself. Files the program writes by other means are not
// touched. One guard at a time.

#include <QString>

namespace korvelin::testing {

class FullDisk {
public:
    explicit FullDisk(const QString& path_prefix);
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool ok() const { return ok_; }

private:
    bool ok_ = false;
};

}  // namespace korvelin::testing
