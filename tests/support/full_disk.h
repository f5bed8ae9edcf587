#pragma once
// Makes the database engine find the disk full for the files whose path begins with a prefix
// (a folder, or a database file with its journal), while the guard lives: every write of the
// engine to such a file fails as a full disk fails it. The other files are written as usual.
//
//   FullDisk full(backup_folder());              // ASSERT_TRUE(full.ok());
//   ... a backup into that folder fails with "磁盘已满" ...
//
// It is the engine's file layer for this process (support/engine_file_layer.h), so it reaches
// the connections a window opens for itself. One guard at a time.

#include "support/engine_file_layer.h"

namespace korvelin::testing {

class FullDisk : public EngineFileLayer {
public:
    explicit FullDisk(const QString& path_prefix) : EngineFileLayer(path_prefix) {}

protected:
    int write(sqlite3_file* real, const void* buffer, int amount, long long offset) override;
};

}  // namespace korvelin::testing
