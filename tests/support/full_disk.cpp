/*
 * Every engine write to a covered file fails as on a full disk.
 */
#include "support/full_disk.h"

#include <sqlcipher/sqlite3.h>

namespace korvelin::testing {

int FullDisk::write(sqlite3_file*, const void*, int, long long) { return SQLITE_FULL; }

}  // namespace korvelin::testing
