#pragma once
// "资料管理页面": the shop's name and phone, the printer type and the three nutrient adjustment
// settings, kept as rows of table 标记 and in the program-wide settings, and the import of
// farmers' soil-test records from a spreadsheet (app/soil_record_import.h). Not modal, owned by
// the back office, which chooses the page it opens on.
//
// Every save is one transaction; "保存成功！" / "选择成功！" follow only a committed save, and a
// setting row that is missing is added on its own. While the import page reads or stores, its
// buttons and the close box do nothing and user input waits.

#include <QStringList>

#include <vector>

#include "platform/database/database_connection.h"
#include "platform/database/record_set.h"
#include "platform/widgets/window.h"

namespace korvelin {

class SettingsWindow : public Window {
    Q_OBJECT
public:
    enum Page { shop_page = 0, printer_page = 1, coefficient_page = 2, import_page = 3 };

    SettingsWindow();

    // Shows the page (the opener's choice).
    void show_page(int page);

    // The import page's handlers.
    void read_import_spreadsheet();  // 按钮3 "选择"
    void import_farmers();           // 按钮4 "导入"
    void clear_import_list();        // 按钮1 "清空"
    bool busy() const { return busy_; }

protected:
    void created() override;  // settings_window_created
    bool close_requested() override;

private:
    struct SettingRow {
        QString name;
        const char16_t* box;
    };

    void show_shop_info();
    void save_shop_info();
    void save_printer_type();
    void show_adjustment_coefficients();
    void save_adjustment_coefficients();
    void step_coefficient(const QString& box, int step);

    void load_page(const std::vector<SettingRow>& rows);
    // Writes the values into the rows of those names (adding the missing ones) in one
    // transaction; true only after the commit.
    bool save_rows(const QList<std::pair<QString, QString>>& rows, QString& error);

    void set_busy(bool on, const QString& caption);
    void show_progress(int done, int total, const QString& caption);
    void append_preview(const std::vector<QStringList>& rows);

    DatabaseConnection connection_;  // 数据库连接_mdb
    RecordSet settings_rows_;         // 记录集1
    RecordSet import_rows_;           // 记录集_mdb
    bool busy_ = false;
};

// Opens the window on the page (bringing it forward when it is open already).
SettingsWindow* open_settings_window(Window* owner, int page);

}  // namespace korvelin
