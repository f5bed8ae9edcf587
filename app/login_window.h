#pragma once
// The login: offers the user names of the account table, checks the password against its
// stored digest and fills the session. With no account yet it leads to the account window to
// register the first administrator instead.
//
// The main window's three buttons pass through the login gate before opening a work window:
//
//   if (!run_login_gate(this)) return;   // cancelled, refused, or the first account was begun

#include <QString>

#include "platform/database/external_database.h"
#include "platform/widgets/window.h"

namespace korvelin {

// 1 when the text holds a single or a double quote, which a password may not.
int has_forbidden_chars(const QString& text);

// Opens LoginWindow modally when nobody is logged in; true when somebody is logged in afterwards.
bool run_login_gate(Window* owner = nullptr);

class LoginWindow : public Window {
    Q_OBJECT
public:
    LoginWindow();

protected:
    void created() override;     // login_window_created
    void destroying() override;  // login_window_destroying

private:
    void fill_user_combo();
    void login_button_clicked();
    void login_password_key_down(int key_code);
    void check_login();
    void login_cancel_button_clicked();

    ExternalDatabase account_database_;  // 外部数据库1
};

}  // namespace korvelin
