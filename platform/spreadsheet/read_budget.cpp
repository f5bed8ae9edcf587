/*
 * Keeps the running cost of reading one file. Each charge is weighted by its account's per-unit
 * memory and work costs and checked against the two pools. The first charge that fails makes every
 * later one fail.
 */
#include "platform/spreadsheet/read_budget.h"

namespace korvelin {

namespace {

// No account is charged more than this in one go; past it a product could overflow.
constexpr qint64 kLargestCharge = 1'000'000'000'000LL;

}  // namespace

ReadBudget::ReadBudget(qint64 memory_pool, qint64 work_pool) : memory_pool_(memory_pool), work_pool_(work_pool) {}

bool ReadBudget::charge(ReadAccount account, qint64 amount) {
    if (exhausted_) return false;
    const auto index = size_t(account);
    const ReadCost& cost = kReadCosts[index];
    // A negative or oversized amount is added nowhere and ends the budget at once. It is reported
    // as running out of memory when a unit of the account costs any memory.
    const bool huge = amount < 0 || amount > kLargestCharge;
    if (!huge) {
        spent_[index] += amount;
        memory_ += amount * cost.memory;
        work_ += amount * cost.work;
    }
    if (huge || memory_ > memory_pool_ || work_ > work_pool_) {
        exhausted_ = true;
        exhausted_by_ = account;
        memory_ran_out_ = huge ? cost.memory > 0 : memory_ > memory_pool_;
        return false;
    }
    return true;
}

QString ReadBudget::refusal() const {
    return memory_ran_out_ ? QStringLiteral("文件过大，内存不足") : QStringLiteral("文件内容过多，无法读取");
}

}  // namespace korvelin
