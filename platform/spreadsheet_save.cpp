#include "platform/automation.h"
#include "platform/spreadsheet_model.h"
#include "platform/spreadsheet_writer.h"

namespace korvelin::spreadsheet_model {

// The workbook goes out through the program's export writer, which writes one sheet of text
// cells (numbers as their cell text); a workbook it cannot carry whole (several sheets with
// content, formulas, formats) is refused rather than saved in part.
bool save_workbook_file(const WorkbookData& book, const QString& path, QString& error) {
    const SheetData* content = nullptr;
    for (const SheetPtr& sheet : book.sheets) {
        if (sheet->sheet.cells.empty()) continue;
        if (content) {
            error = QStringLiteral("只能保存一个有内容的工作表");
            return false;
        }
        content = sheet.get();
    }
    for (const SheetPtr& sheet : book.sheets) {
        const SpreadsheetSheet& s = sheet->sheet;
        if (!s.formats.empty() || !s.merged.empty() || !s.hidden_rows.empty() || !s.hidden_columns.empty()) {
            error = QStringLiteral("格式、合并单元格和隐藏的行列不能写入文件");
            return false;
        }
    }
    SpreadsheetWriter writer;
    if (content) {
        for (const auto& [pos, cell] : content->sheet.cells) {
            if (!cell.formula.isEmpty()) {
                error = QStringLiteral("公式不能写入文件（%1%2）").arg(column_name(pos.second)).arg(pos.first + 1);
                return false;
            }
            if (!writer.set_text(pos.first, pos.second, automation::to_text(cell.value))) {
                error = writer.last_error();
                return false;
            }
        }
    }
    if (!writer.save_as(path)) {
        error = writer.last_error();
        return false;
    }
    return true;
}

}  // namespace korvelin::spreadsheet_model
