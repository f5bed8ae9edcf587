#pragma once
// One seed file: a UTF-8 CSV whose first line names the columns of its table.
//
//   SeedTable t;
//   if (IoResult r = read_seed_table(seed_folder + "/肥料.csv", &t); !r) report(r.reason());
//   t.columns  // {"名称", "类别", ...}     t.rows[0]  // {"复合肥(15-15-15)", "三元肥品种", ...}

#include <QString>
#include <QStringList>
#include <vector>

#include "platform/system/io_result.h"

namespace korvelin {

struct SeedTable {
    QStringList columns;
    std::vector<QStringList> rows;
};

// Reads and checks the file: a header without empty names, every row as wide as the header.
// Fields may be quoted ("a,b", "" for a quote). A failure names the file and line.
IoResult read_seed_table(const QString& path, SeedTable* table);

// Splits one CSV line into its fields.
QStringList split_csv_line(const QString& line);

}  // namespace korvelin
