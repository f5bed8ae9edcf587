#pragma once
// Farmers' soil-test records read from a spreadsheet into preview rows, and preview rows stored
// as plots in nhzl. The settings window's import page drives both.
//
//   std::vector<QStringList> rows;                       // each row: the texts of columns A to H
//   SoilSheetRead read = read_soil_sheet(excel, path, rows, progress);
//   if (!read.ok) message_box(read.error);
//   SoilImport done = import_soil_records(connection, rows, progress);
//   done.ok ? "已经成功导入" + done.stored + "条资料" : done.error
//
// The sheet read is the active sheet's used range: its first row is the heading, the rows below
// it are records, and its first column is column A of the layout, wherever the range starts.

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace korvelin {

class DatabaseConnection;
class ExcelAutomation;

inline constexpr int kSoilSheetColumns = 8;

// Called now and then with the rows done and the rows in all.
using ImportProgress = std::function<void(int done, int total)>;

struct SoilSheetRead {
    bool ok = false;
    QString error;  // why the file could not be read (for the operator)
    int rows_added = 0;
};

// Appends one row of eight texts per record row of the file's active sheet to `rows`.
SoilSheetRead read_soil_sheet(ExcelAutomation& excel, const QString& path, std::vector<QStringList>& rows,
                              const ImportProgress& progress = {});

struct SoilImport {
    bool ok = false;
    int stored = 0;
    QString error;
};

// Stores every row as a new plot (datetime = B, xingming = C, sfz = D, dizhi = E, jianjiedan = F,
// suxiaoling = G, suxiaojia = H, dikuaibiaoming = a fresh plot key) in one transaction: all rows
// or none. On failure the error names the row that could not be stored.
SoilImport import_soil_records(DatabaseConnection& connection, const std::vector<QStringList>& rows,
                               const ImportProgress& progress = {});

}  // namespace korvelin
