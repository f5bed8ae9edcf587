#pragma once
// The budget of reading one spreadsheet file: made when the read starts, passed to everything
// that reads the file (the zip layer, the XML parser, the readers of cells and texts), and
// charged for everything the file makes them do, with nothing given back. The accounts, what a
// unit of each costs and the two pools are in spreadsheet_limits.h.
//
//   ReadBudget budget;
//   if (!budget.charge(ReadAccount::cells)) { error = budget.refusal(); return false; }
//
// Once a charge passes a pool, that charge and every later one fail: the read is refused, and
// refusal() says why in the operator's words.

#include <QString>
#include <QtGlobal>

#include <array>

#include "platform/spreadsheet/spreadsheet_limits.h"

namespace korvelin {

class ReadBudget {
public:
    // Smaller pools let a test run a budget out with a small file.
    explicit ReadBudget(qint64 memory_pool = kReadMemoryPool, qint64 work_pool = kReadWorkPool);
    ReadBudget(const ReadBudget&) = delete;
    ReadBudget& operator=(const ReadBudget&) = delete;

    // Charges `amount` units; false when the budget has run out, now or before.
    bool charge(ReadAccount account, qint64 amount = 1);

    bool exhausted() const { return exhausted_; }
    // The account whose charge ran the budget out; meaningful once exhausted().
    ReadAccount exhausted_by() const { return exhausted_by_; }
    // "文件过大，内存不足" when memory ran out, "文件内容过多，无法读取" when time did.
    QString refusal() const;

    // Units charged to an account, the charge that ran the budget out included.
    qint64 spent(ReadAccount account) const { return spent_[size_t(account)]; }
    qint64 memory_charged() const { return memory_; }
    qint64 work_charged() const { return work_; }

private:
    qint64 memory_pool_, work_pool_;
    qint64 memory_ = 0, work_ = 0;
    std::array<qint64, kReadAccountCount> spent_{};
    bool exhausted_ = false;
    bool memory_ran_out_ = false;
    ReadAccount exhausted_by_ = ReadAccount::file_bytes;
};

}  // namespace korvelin
