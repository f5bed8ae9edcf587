#pragma once
// Database files damaged in the ways a failing disk or a bad copy damages them, for the tests of
// what must refuse them. The file stays a database of the program that opens with its password;
// only the engine's check, or the check's very start, finds the damage.
//
//   make_two_tables_share_a_page(backup);                          // found by the check
//   DamagedAtCheck damaged(backup, DamagedAtCheck::kCutShort);     // ASSERT_TRUE(damaged.ok());
//   ... the restore fails with "备份文件已损坏" ...; EXPECT_TRUE(damaged.happened());

#include "support/engine_file_layer.h"

namespace korvelin::testing {

// Points the table nhzl at the first page of xsjl: every page stays readable, but the engine's
// check finds that page claimed twice. False when the file could not be changed.
bool make_two_tables_share_a_page(const QString& database_file);

// Damages the file just as the engine is asked to check it ("pragma quick_check"): after a
// connection has opened it and before the check reads it, as a failing disk or another program
// would. The check then cannot even begin: the engine fails the statement instead of reporting
// what it found. It is the engine's file layer for this process (support/engine_file_layer.h),
// so it reaches the connections a window opens for itself. Only the first check of the file is
// met; the damage is done to the file on disk and stays. One guard at a time.
class DamagedAtCheck : public EngineFileLayer {
public:
    enum Damage {
        kFirstPageGarbled,  // the engine no longer takes the file for one of its databases
        kCutShort,          // the second half of the file is gone
    };
    DamagedAtCheck(const QString& database_file, Damage damage)
        : EngineFileLayer(database_file), damage_(damage) {}

    // A check of the file began and the file was damaged.
    bool happened() const { return happened_; }

protected:
    int file_control(sqlite3_file* real, int op, void* argument) override;

private:
    Damage damage_;
    bool happened_ = false;
};

}  // namespace korvelin::testing
