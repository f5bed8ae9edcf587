#pragma once
// Writes small binary .xls workbooks for the reader's tests: BIFF records assembled by hand and
// wrapped in a compound file, so a test can hold exactly the records it is about (formula results
// behind shared formulas, strings split over CONTINUE records, a password record, damaged
// lengths) that no installed writer produces.
//
//   XlsWorkbook book;
//   book.globals = xls::xf(0) + xls::sst({"甲", "乙"});
//   book.sheets.push_back({"土壤", xls::label_sst(0, 0, 0, 1) + xls::number(1, 0, 0, 85.5)});
//   const XlsCompoundFile file = xls_compound_file(xls_workbook_stream(book));
//   write_bytes(path, file.bytes);

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace korvelin::testing {

namespace xls {

QByteArray u8(int v);
QByteArray u16(int v);
QByteArray u32(quint32 v);
QByteArray f64(double v);
QByteArray record(int type, const QByteArray& body);

// 16-bit length, option byte, characters; 8-bit when every character fits and !wide.
QByteArray unicode_string(const QString& text, bool wide = false);

// Workbook globals.
QByteArray xf(int format_id);
QByteArray format(int id, const QString& code);
QByteArray date_mode_1904();
QByteArray window1(int selected_tab);
QByteArray file_pass();
QByteArray sst(const QStringList& strings);

// Cells.
QByteArray number(int row, int column, int xf, double value);
QByteArray rk(int row, int column, int xf, quint32 rk);
QByteArray mul_rk(int row, int first_column, const std::vector<std::pair<int, quint32>>& xf_rk);
QByteArray label_sst(int row, int column, int xf, quint32 index);
QByteArray label(int row, int column, int xf, const QString& text);
QByteArray bool_err(int row, int column, int xf, int value, bool error);
QByteArray formula_number(int row, int column, int xf, double value);
// kind 0 a text (a STRING record follows), 1 a boolean, 2 an error code, 3 an empty text.
QByteArray formula_special(int row, int column, int xf, int kind, int value = 0);
QByteArray string_result(const QString& text);
QByteArray shared_formula(int first_row, int last_row, int column);
QByteArray array_formula(int first_row, int last_row, int column);

}  // namespace xls

struct XlsSheet {
    QString name;
    QByteArray cells;  // the records between the sheet's BOF and EOF
    int type = 0;      // 0 worksheet, 2 chart
};

struct XlsWorkbook {
    QByteArray globals;  // records between the BOF and the sheet list (formats, XFs, strings ...)
    std::vector<XlsSheet> sheets;
    bool biff5 = false;  // the older form: 8-bit texts in the code page the globals name
};

// BOF, globals, one BOUNDSHEET per sheet (with its offset), EOF, then each sheet's BOF .. EOF.
QByteArray xls_workbook_stream(const XlsWorkbook& book);

struct XlsCompoundFile {
    QByteArray bytes;
    // Where the parts lie, for tests that damage them: sector numbers, and file offsets of the
    // first allocation-table sector and the stream's directory entry.
    quint32 stream_start = 0;      // first sector (mini sector when `mini`) of the stream
    int stream_sectors = 0;
    quint32 directory_sector = 0;
    qint64 fat_offset = 0;
    qint64 stream_entry_offset = 0;
    bool mini = false;
    qint64 mini_fat_offset = 0;    // file offset of the mini allocation table
};

// A compound file of 512-byte sectors holding the stream under `name`; streams under 4096
// bytes go into the mini stream. With `embedded_stream`, an empty stream of that name lies in a
// storage beside it, as an embedded object's streams do.
XlsCompoundFile xls_compound_file(const QByteArray& stream, const QString& name = QStringLiteral("Workbook"),
                                  const QString& embedded_stream = {});

bool write_bytes(const QString& path, const QByteArray& bytes);

}  // namespace korvelin::testing
