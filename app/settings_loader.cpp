/*
 * Reads each shop setting through one shared record set: every read stores its statement as the
 * shell's last SQL, opens it with the row name bound, takes 内容 and closes the set, and
 * load_app_settings runs these reads in the fixed name order.
 */
#include "app/settings_loader.h"

#include "conventions/text_conventions.h"
#include "platform/database/record_set.h"

namespace korvelin {

const std::vector<QString>& app_setting_row_names() {
    // Built once on first use; load_app_settings indexes it 0 to 6, so reordering it reassigns
    // settings.
    static const std::vector<QString> names = {
        QStringLiteral("肥料店名称"), QStringLiteral("肥料店电话"), QStringLiteral("打印机类型"),
        QStringLiteral("氮调整系数"), QStringLiteral("磷调整系数"), QStringLiteral("钾调整系数"),
        QStringLiteral("最小库存")};
    return names;
}

QString read_setting_row(RecordSet& record_set, const QString& row_name) {
    state().shell.last_sql = kSelectSettingRow;
    if (!record_set.open(state().shell.last_sql, RecordSet::kStatement, {row_name})) return {};
    // With no row the record set has no current row and the field reads as empty text.
    QString value = record_set.field(QStringLiteral("内容"));
    // Closing here lets the same record set be reopened by the next read.
    record_set.close();
    return value;
}

void load_app_settings(RecordSet& record_set, AppSettings& settings) {
    const std::vector<QString>& names = app_setting_row_names();
    settings.shop_name = read_setting_row(record_set, names[0]);
    settings.shop_phone = read_setting_row(record_set, names[1]);
    settings.printer_type = read_setting_row(record_set, names[2]);
    settings.nitrogen_coefficient = read_setting_row(record_set, names[3]);
    settings.phosphorus_coefficient = read_setting_row(record_set, names[4]);
    settings.potassium_coefficient = read_setting_row(record_set, names[5]);
    settings.minimum_stock = text_to_int(read_setting_row(record_set, names[6]).toStdString());
}

}  // namespace korvelin
