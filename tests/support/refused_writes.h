#pragma once
// Makes the database file refuse some writes, for every connection to it, while the guard lives:
// the way to prove that an action rolls back all it wrote when one of its statements fails.
//
//   RefusedWrites refuse(folder.sales_database(), "xsjl", RefusedWrites::kInsert,
//                        "NEW.feiliaomingcheng = '尿素'");   // only the 尿素 line fails
//   ASSERT_TRUE(refuse.ok());
//   ... charge two lines: the first is written, the second refused, nothing is kept ...
//
// The refusal is a trigger stored in the file (so it reaches the connection a window opens for
// itself); the failing statement reports "测试拒绝写入". The condition may use NEW (insert,
// update) or OLD (update, delete); empty refuses every such write. Make the guard while no
// transaction holds the file.

#include <QString>

namespace korvelin::testing {

class RefusedWrites {
public:
    enum Operation { kInsert, kUpdate, kDelete };

    RefusedWrites(const QString& database_file, const QString& table, Operation operation,
                  const QString& condition = {});
    ~RefusedWrites();
    RefusedWrites(const RefusedWrites&) = delete;
    RefusedWrites& operator=(const RefusedWrites&) = delete;

    bool ok() const { return ok_; }

private:
    QString database_file_;
    QString trigger_;
    bool ok_ = false;
};

}  // namespace korvelin::testing
