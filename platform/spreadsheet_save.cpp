#include "platform/spreadsheet_model.h"

namespace korvelin::spreadsheet_model {

bool save_workbook_file(const WorkbookData&, const QString&, QString& error) {
    error = QStringLiteral("表格写入功能尚未提供");
    return false;
}

}  // namespace korvelin::spreadsheet_model
