#include "platform/spreadsheet/automation.h"
#include "platform/spreadsheet/spreadsheet_model.h"
#include "platform/spreadsheet/spreadsheet_writer.h"

namespace korvelin::spreadsheet_model {

// The workbook goes out through the program's export writer, which writes one named sheet of
// text cells (numbers as their cell text); a workbook it cannot carry whole (a second sheet,
// even an empty one, formulas, formats, a sheet's protection) is refused rather than saved in
// part, so a saved file always holds all the workbook had.
bool save_workbook_file(const WorkbookData& book, const QString& path, QString& error) {
    if (book.sheets.size() != 1) {
        error = QStringLiteral("只能保存只有一个工作表的工作簿（这个工作簿有%1个工作表）").arg(book.sheets.size());
        return false;
    }
    const SpreadsheetSheet& content = book.sheets.front()->sheet;
    if (!content.formats.empty() || !content.merged.empty() || !content.hidden_rows.empty() ||
        !content.hidden_columns.empty()) {
        error = QStringLiteral("格式、合并单元格和隐藏的行列不能写入文件");
        return false;
    }
    if (content.protected_sheet) {
        error = QStringLiteral("工作表的保护不能写入文件");
        return false;
    }
    SpreadsheetWriter writer;
    writer.set_sheet_name(content.name);
    for (const auto& [pos, cell] : content.cells) {
        if (!cell.formula.isEmpty()) {
            error = QStringLiteral("公式不能写入文件（%1%2）").arg(column_name(pos.second)).arg(pos.first + 1);
            return false;
        }
        if (!writer.set_text(pos.first, pos.second, automation::to_text(cell.value))) {
            error = writer.last_error();
            return false;
        }
    }
    if (!writer.save_as(path)) {
        error = writer.last_error();
        return false;
    }
    return true;
}

}  // namespace korvelin::spreadsheet_model
