#pragma once
// Reads a spreadsheet file in a forked copy of the program, as the operator's program would read
// it, and brings back what the read cost: the outcome, the budget's accounts, how far resident
// memory rose and the processor time it took. A reader that runs away ends the copy (its address
// space is capped at 1 GiB more than the program holds, its time at a minute), not the caller.
//
//   const ChildSpreadsheetRead read = read_spreadsheet_in_child(path);
//   EXPECT_TRUE(read.run.exited) << read.run.ending().toStdString();
//   EXPECT_EQ(read.error, "文件过大，内存不足");
//   EXPECT_LT(read.peak_growth_kib, 256 * 1024);

#include <QString>

#include <array>

#include "platform/spreadsheet/spreadsheet_limits.h"
#include "support/child_process.h"

namespace korvelin::testing {

struct ChildSpreadsheetRead {
    ChildRun run;
    bool ok = false;
    QString error;
    qint64 peak_growth_kib = -1;  // resident memory at its peak, above what the copy held before
    qint64 cpu_ms = -1;           // the read's processor time, user and system
    QString first_cell;           // text of the first sheet's A1 when read
    qint64 cells = 0;             // cells of the first sheet when read
    qint64 memory_charged = 0, work_charged = 0;
    std::array<qint64, kReadAccountCount> spent{};
    int exhausted_by = -1;  // the account that ran the budget out, -1 when it did not run out

    qint64 of(ReadAccount account) const { return spent[size_t(account)]; }
};

ChildSpreadsheetRead read_spreadsheet_in_child(const QString& path);

}  // namespace korvelin::testing
