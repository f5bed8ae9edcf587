#pragma once
// The shop settings of table 标记 loaded into AppSettings when the main window opens:
//
//   RecordSet 记录集1;  记录集1.attach(数据库连接1);
//   load_app_settings(记录集1, state().settings);
//
// One statement per setting row, the row name bound as a value, so a name is matched exactly as
// stored. A row that is missing leaves its setting empty (minimum stock 0); nothing is reported.

#include <QString>

#include <vector>

#include "common/program_state.h"

namespace korvelin {

class RecordSet;

// The statement that reads one setting row; the row name is bound to its marker.
inline const QString kSelectSettingRow = QStringLiteral("select * from 标记 where 名称= ?");

// The setting rows in loading order: 肥料店名称, 肥料店电话, 打印机类型, 氮调整系数, 磷调整系数,
// 钾调整系数, 最小库存.
const std::vector<QString>& app_setting_row_names();

// The 内容 of the setting row, or empty text when there is no such row (or it cannot be read).
QString read_setting_row(RecordSet& record_set, const QString& row_name);

// Loads every setting, one row after the other; the minimum stock is the text's number truncated
// toward zero ("12.9" -> 12, "" -> 0).
void load_app_settings(RecordSet& record_set, AppSettings& settings);

}  // namespace korvelin
