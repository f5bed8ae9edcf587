#pragma once
// Operator accounts: register, list, change password, change permission, delete. Opened from
// the back office for administrators, and from the login when no account exists yet (then locked
// to registering an administrator).

#include <QString>

#include "platform/database/external_database.h"
#include "platform/widgets/window.h"

namespace korvelin {

// A list entry is the user name, "---" and the permission.
QString user_list_entry(const QString& user_name, const QString& permission);

class UserAdminWindow : public Window {
    Q_OBJECT
public:
    UserAdminWindow();

protected:
    void created() override;  // user_admin_window_created

private:
    void refresh_user_list();
    void user_list_selection_changed();
    void change_password_button_clicked();
    void change_permission_button_clicked();
    void delete_user_button_clicked();
    void register_button_clicked();
    void register_user();
    bool has_selection() const;
    bool user_exists(const QString& user_name);

    ExternalDatabase account_database_;  // 外部数据库1
};

}  // namespace korvelin
