/*
 * Reads the used range of a workbook's active sheet through the spreadsheet automation into rows
 * of eight texts, and stores such rows into nhzl inside one transaction with keys counted up from
 * plot_key_base. Rows go in a hundred at a time with bound values; a failed batch is retried row
 * by row only to name the culprit, and any failure returns before the commit.
 */
#include "app/soil_record_import.h"

#include "common/excel_automation.h"
#include "data/plot_keys.h"
#include "platform/spreadsheet/automation.h"
#include "platform/database/database_connection.h"
#include "platform/database/database_transaction.h"

namespace korvelin {

namespace {

// How often the progress is reported while reading.
constexpr int kProgressEvery = 200;
// Rows stored by one statement: 8 values each, within the engine's limit of bound values.
constexpr int kRowsPerStatement = 100;

const QString kInsertImportedPlots = QStringLiteral(
    "insert into nhzl (datetime, xingming, dizhi, jianjiedan, suxiaoling, suxiaojia, sfz, dikuaibiaoming) values ");
const QString kOneRowOfValues = QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?)");

}  // namespace

SoilSheetRead read_soil_sheet(ExcelAutomation& excel, const QString& path, std::vector<QStringList>& rows,
                              const ImportProgress& progress) {
    SoilSheetRead result;
    if (!excel.start_excel()) {
        result.error = automation::last_error();
        return result;
    }
    if (!excel.open_workbook(path)) {
        result.error = automation::last_error();
        excel.quit_excel();
        return result;
    }
    excel.set_visible(false);
    int first_row = 0, first_column = 0, row_count = 0, column_count = 0;
    // Each getter returns an empty string on success, so the size is read only when the origin
    // was.
    QString error = excel.get_used_range_origin(first_row, first_column);
    if (error.isEmpty()) error = excel.get_used_range_size(row_count, column_count);
    if (!error.isEmpty()) {
        result.error = error;
        excel.quit_excel();
        return result;
    }
    QStringList letters;
    // Letters start at the range's first column, whatever it is, and take the next seven after it.
    for (int c = 0; c < kSoilSheetColumns; ++c) letters << ExcelAutomation::column_letters(first_column + c);
    // The range's first row is the heading: a range at row 3 with 5 rows yields records from rows
    // 4 to 7; a range of one row or none yields no records.
    const int records = std::max(0, row_count - 1);
    rows.reserve(rows.size() + size_t(records));
    for (int i = 1; i <= records; ++i) {
        const QString row_number = QString::number(first_row + i);
        QStringList row;
        row.reserve(kSoilSheetColumns);
        for (const QString& letter : letters) row << excel.read_cell(letter + row_number);
        rows.push_back(std::move(row));
        ++result.rows_added;
        // Progress every 200 rows and at the last: 450 records report 200, 400 and 450.
        if (progress && (i % kProgressEvery == 0 || i == records)) progress(i, records);
    }
    excel.quit_excel();
    result.ok = true;
    return result;
}

SoilImport import_soil_records(DatabaseConnection& connection, const std::vector<QStringList>& rows,
                               const ImportProgress& progress) {
    SoilImport result;
    DatabaseTransaction import(connection);
    if (!import.begun()) {
        result.error = connection.last_error();
        return result;
    }
    const std::optional<long long> base = plot_key_base(connection);
    if (!base) {
        result.error = connection.last_error();
        return result;
    }
    const int total = int(rows.size());
    // Maps the 1-based row i: columns B, C, E, F, G, H, D, then the key base plus i; a short row
    // gives empty texts for its missing columns.
    auto values_of = [&](int i, SqlValues& values) {
        const QStringList& r = rows[size_t(i - 1)];
        auto cell = [&r](int c) { return c < r.size() ? r[c] : QString(); };
        values << cell(1) << cell(2) << cell(4) << cell(5) << cell(6) << cell(7) << cell(3) << plot_key_text(*base + i);
    };
    // Rows go in batches, one statement each; when a batch fails its rows are tried one by one
    // to name the row at fault (the transaction is rolled back either way).
    for (int first = 1; first <= total; first += kRowsPerStatement) {
        // 250 rows go as rows 1-100, 101-200 and 201-250, with progress reported after each batch.
        const int last = std::min(total, first + kRowsPerStatement - 1);
        QString statement = kInsertImportedPlots;
        SqlValues values;
        for (int i = first; i <= last; ++i) {
            if (i > first) statement += QStringLiteral(", ");
            statement += kOneRowOfValues;
            values_of(i, values);
        }
        if (!connection.execute(statement, values)) {
            const QString batch_error = connection.last_error();
            for (int i = first; i <= last; ++i) {
                SqlValues one;
                values_of(i, one);
                if (!connection.execute(kInsertImportedPlots + kOneRowOfValues, one)) {
                    // i is the row's 1-based place in the given rows, and one[1] is its column C
                    // text.
                    result.error = QStringLiteral("第%1行（%2）无法保存：%3").arg(i).arg(one[1].toString(), connection.last_error());
                    return result;
                }
            }
            // When every single row goes in alone, the batch's own error is reported instead.
            result.error = batch_error;
            return result;
        }
        if (progress) progress(last, total);
    }
    if (!import.commit()) {
        result.error = connection.last_error();
        return result;
    }
    result.ok = true;
    result.stored = total;
    return result;
}

}  // namespace korvelin
