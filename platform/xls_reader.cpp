/*
 * Reads a binary .xls workbook through freexl into a SpreadsheetBook. Each sheet keeps only its
 * non-empty cells, keyed by (row, column), with dates as QDateTime and times as fractions of a
 * day. freexl_value converts one cell, and Handle closes the freexl handle on every return. After
 * all sheets are read, formula results and the active sheet come from the BIFF stream through
 * add_biff_formula_results. Any failure sets a Chinese message in error and returns false.
 */
#include "platform/xls_reader.h"

#include <freexl.h>

#include <QDateTime>
#include <QFile>

#include "platform/biff_records.h"
#include "platform/spreadsheet_book.h"
#include "platform/spreadsheet_limits.h"

namespace korvelin {

namespace {

// Integer cells become double, so every number has one type. A time becomes a fraction of the day:
// 12:00:00 gives 43200000 / 86400000 = 0.5. A type not listed, or an unreadable time, gives an
// invalid QVariant, which the caller skips.
QVariant freexl_value(const FreeXL_CellValue& v) {
    switch (v.type) {
    case FREEXL_CELL_INT:
        return double(v.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return v.value.double_value;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
        return QString::fromUtf8(v.value.text_value);
    case FREEXL_CELL_DATE:
        return QDateTime(QDate::fromString(QString::fromLatin1(v.value.text_value), Qt::ISODate),
                         QTime(0, 0));
    case FREEXL_CELL_DATETIME:
        return QDateTime::fromString(QString::fromLatin1(v.value.text_value),
                                     QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case FREEXL_CELL_TIME: {
        const QTime t = QTime::fromString(QString::fromLatin1(v.value.text_value), QStringLiteral("HH:mm:ss"));
        return t.isValid() ? QVariant(t.msecsSinceStartOfDay() / 86400000.0) : QVariant();
    }
    default:
        return {};
    }
}

// Releases the freexl handle when read_xls_file returns, on the error paths as well as on success.
struct Handle {
    const void* h = nullptr;
    ~Handle() {
        if (h) freexl_close(h);
    }
};

}  // namespace

bool read_xls_file(const QString& path, SpreadsheetBook& book, QString& error) {
    // Cleared first, so nothing from an earlier book survives in it.
    book = SpreadsheetBook{};
    Handle handle;
    if (freexl_open(QFile::encodeName(path).constData(), &handle.h) != FREEXL_OK) {
        error = QStringLiteral("文件已损坏或不是Excel文件");
        return false;
    }
    unsigned int password = 0, sheets = 0, date_mode = 0;
    freexl_get_info(handle.h, FREEXL_BIFF_PASSWORD, &password);
    // A workbook that freexl reports as password-protected is refused before any sheet is read.
    if (password == FREEXL_BIFF_OBFUSCATED) {
        error = QStringLiteral("文件设有密码，无法读取");
        return false;
    }
    freexl_get_info(handle.h, FREEXL_BIFF_SHEET_COUNT, &sheets);
    freexl_get_info(handle.h, FREEXL_BIFF_DATEMODE, &date_mode);
    book.date1904 = date_mode == FREEXL_BIFF_DATEMODE_1904;
    for (unsigned short s = 0; s < sheets; ++s) {
        SpreadsheetSheet sheet;
        const char* name = nullptr;
        if (freexl_get_worksheet_name(handle.h, s, &name) == FREEXL_OK && name)
            sheet.name = QString::fromUtf8(name);
        unsigned int rows = 0;
        unsigned short columns = 0;
        if (freexl_select_active_worksheet(handle.h, s) != FREEXL_OK ||
            freexl_worksheet_dimensions(handle.h, &rows, &columns) != FREEXL_OK) {
            error = QStringLiteral("工作表无法读取");
            return false;
        }
        // The row limit counts from the first row that holds a value, so leading empty rows do not
        // count against it. With the first value in row 5, the last allowed row is 5 +
        // kSpreadsheetRowLimit − 1. The check runs only when a cell is stored, so trailing empty
        // rows never trip it.
        int first_row = -1;
        for (unsigned int r = 0; r < rows; ++r) {
            for (unsigned short c = 0; c < columns; ++c) {
                FreeXL_CellValue v;
                if (freexl_get_cell_value(handle.h, r, c, &v) != FREEXL_OK) continue;
                QVariant value = freexl_value(v);
                // Invalid values and empty texts are not stored, so an empty cell and a missing
                // cell look the same to readers of the book.
                if (!value.isValid() || (value.typeId() == QMetaType::QString && value.toString().isEmpty()))
                    continue;
                if (first_row < 0) first_row = int(r);
                if (int(r) - first_row + 1 > kSpreadsheetRowLimit) {
                    error = QStringLiteral("表格行数超过%1行").arg(kSpreadsheetRowLimit);
                    return false;
                }
                sheet.cells[{int(r), int(c)}] = SpreadsheetCell{value, {}};
            }
        }
        book.sheets.push_back(std::move(sheet));
    }
    // A workbook that reports zero sheets is refused.
    if (book.sheets.empty()) {
        error = QStringLiteral("工作簿中没有工作表");
        return false;
    }
    // freexl leaves formula cells empty and cannot tell the active sheet; both are in the
    // workbook stream, read here directly.
    add_biff_formula_results(path, book);
    return true;
}

}  // namespace korvelin
