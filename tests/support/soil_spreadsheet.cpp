/*
 * Writes soil-test workbooks with libxlsxwriter under a temporary C numeric locale. It also names
 * fixture files by joining the build-time fixture folder with a file name.
 */
#include "support/soil_spreadsheet.h"

#include <QFile>

#include <xlsxwriter.h>

#include <locale.h>

namespace korvelin::testing {

namespace {

// libxlsxwriter prints numbers with the C library in the thread's locale; a file written under a
// comma locale would hold "85,5", which no spreadsheet program reads as a number.
class CNumericLocale {
public:
    // uselocale switches only this thread. If newlocale fails, c_ is null, nothing is switched and
    // the destructor does nothing, so numbers follow the current locale.
    CNumericLocale() : c_(newlocale(LC_NUMERIC_MASK, "C", nullptr)), old_(c_ ? uselocale(c_) : nullptr) {}
    ~CNumericLocale() {
        if (!c_) return;
        // The previous locale is restored before the C locale is freed, because a locale still in
        // use by the thread must not be freed.
        uselocale(old_);
        freelocale(c_);
    }

private:
    locale_t c_;
    locale_t old_;
};

}  // namespace

bool write_soil_xlsx(const QString& path, int records, XlsxMode mode) {
    CNumericLocale c_numbers;
    lxw_workbook_options options{};
    // In constant_memory mode, libxlsxwriter writes rows as they come and stores strings inline
    // instead of in a shared-strings part.
    options.constant_memory = mode == XlsxMode::constant_memory ? LXW_TRUE : LXW_FALSE;
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook* wb = workbook_new_opt(file.constData(), &options);
    if (!wb) return false;
    lxw_worksheet* ws = workbook_add_worksheet(wb, "土壤");
    lxw_format* date = workbook_add_format(wb);
    format_set_num_format(date, "yyyy-mm-dd");
    const char* heading[] = {"序号", "测算日期", "客户名称", "身份证", "土地名称", "碱解氮", "速效磷", "速效钾"};
    for (int c = 0; c < 8; ++c) worksheet_write_string(ws, 0, lxw_col_t(c), heading[c], nullptr);
    lxw_datetime day{2024, 3, 7, 0, 0, 0};
    for (int i = 1; i <= records; ++i) {
        const lxw_row_t r = lxw_row_t(i);
        // Row 0 holds the heading, so record i lands in row i. With records 0 the sheet holds the
        // heading alone.
        worksheet_write_number(ws, r, 0, i, nullptr);
        worksheet_write_datetime(ws, r, 1, &day, date);
        worksheet_write_string(ws, r, 2, QStringLiteral("农户%1").arg(i).toUtf8().constData(), nullptr);
        worksheet_write_string(ws, r, 3, "11010119900307123X", nullptr);
        worksheet_write_string(ws, r, 4, QStringLiteral("地块%1").arg(i).toUtf8().constData(), nullptr);
        worksheet_write_number(ws, r, 5, 85.5, nullptr);
        worksheet_write_number(ws, r, 6, 20, nullptr);
        worksheet_write_number(ws, r, 7, 110, nullptr);
    }
    return workbook_close(wb) == LXW_NO_ERROR;
}

QString spreadsheet_fixture(const QString& name) {
    return QStringLiteral(KORVELIN_FIXTURE_DIR "/spreadsheets/") + name;
}

}  // namespace korvelin::testing
