#include "app/login_window.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "app/password_digest.h"
#include "app/user_admin_window.h"
#include "app/window_title.h"
#include "common/program_state.h"
#include "data/database_files.h"
#include "platform/widgets/dialogs.h"
#include "platform/system/program_folder.h"
#include "platform/widgets/window_manager.h"

namespace korvelin {

namespace {

const QString kUserCombo = QStringLiteral("组合框_用户名");
const QString kPasswordBox = QStringLiteral("编辑框_密码");
const QString kHiddenAccount = QStringLiteral("admin");
const QString kTitle = QStringLiteral("提示");

void tell(const QString& text) {
    message_box(text, kTitle, MessageButtons::ok, MessageIcon::information);
}

// The main window is another part's class; it is reached by its designed name so that the
// login does not depend on it.
Window* open_main_window() {
    for (Window* window : WindowManager::instance().live_windows())
        if (window->objectName() == QStringLiteral("MainWindow") && !window->is_closing())
            return window;
    return nullptr;
}

}  // namespace

int has_forbidden_chars(const QString& text) {
    return text.contains(QLatin1Char('\'')) || text.contains(QLatin1Char('"')) ? 1 : 0;
}

bool run_login_gate(Window* owner) {
    if (state().session.current_operator.isEmpty()) open_modal<LoginWindow>(owner);
    return !state().session.current_operator.isEmpty();
}

LoginWindow::LoginWindow() : Window(QStringLiteral("login_window")) {
    // Enter logs in from the password box and does nothing anywhere else, not even on a button.
    set_enter_presses_buttons(false);
    set_minimise_box(true);
    set_escape_closes(true);
    set_centred(true);
    connect(control<QPushButton>(QStringLiteral("按钮_登录")), &QPushButton::clicked, this,
            [this] { login_button_clicked(); });
    connect(control<QPushButton>(QStringLiteral("按钮_注销")), &QPushButton::clicked, this,
            [this] { login_cancel_button_clicked(); });
    on_key_down(kPasswordBox, [this](int key_code) { login_password_key_down(key_code); });
}

void LoginWindow::created() {
    if (!account_database_.open(program_folder() + state().shell.database_file, kHiddenAccount,
                                kDatabasePassword)) {
        tell(QStringLiteral("打开数据库失败"));
        return;
    }
    fill_user_combo();
    auto* users = control<QComboBox>(kUserCombo);
    users->setCurrentIndex(users->count() > 0 ? 0 : -1);
    Session& session = state().session;
    session.no_user_accounts = users->count() == 0 ? 1 : 0;

    const bool first_account = session.no_user_accounts == 1;
    control<QPushButton>(QStringLiteral("按钮_登录"))
        ->setText(first_account ? QStringLiteral("注册") : QStringLiteral("登录"));
    control<QGroupBox>(QStringLiteral("分组框1"))->setVisible(!first_account);
    control<QLabel>(QStringLiteral("透明标签3"))->setVisible(first_account);
    // The first name is already chosen: the operator's next key goes into the password.
    if (!first_account) control<QLineEdit>(kPasswordBox)->setFocus();
}

void LoginWindow::fill_user_combo() {
    auto* users = control<QComboBox>(kUserCombo);
    users->clear();
    const int result = account_database_.query(QStringLiteral("select *from 用户登录模块"));
    if (result == 0) return;
    for (account_database_.move_first(result); !account_database_.at_end(result);
         account_database_.move_next(result)) {
        const QString name = account_database_.field(result, QStringLiteral("用户名"));
        if (name != kHiddenAccount) users->addItem(name);
    }
    account_database_.close_result(result);
}

void LoginWindow::login_button_clicked() {
    if (state().session.no_user_accounts != 1) {
        check_login();
        return;
    }
    // First account: the account window takes over, locked to registering an administrator.
    close_window();
    auto* admin = open<UserAdminWindow>();
    if (!admin) return;
    auto* administrator = admin->control<QRadioButton>(QStringLiteral("单选框2"));
    auto* operator_choice = admin->control<QRadioButton>(QStringLiteral("单选框1"));
    administrator->setChecked(true);
    administrator->setEnabled(false);
    operator_choice->setChecked(false);
    operator_choice->setEnabled(false);
}

void LoginWindow::login_password_key_down(int key_code) {
    if (key_code == key_code_enter) login_button_clicked();
}

void LoginWindow::check_login() {
    auto* password_box = control<QLineEdit>(kPasswordBox);
    const QString password = password_box->text();
    if (has_forbidden_chars(password) == 1 || !password_fits_gbk(password)) {
        tell(QStringLiteral("密码中存在违禁字符"));
        return;
    }
    if (password.isEmpty()) {
        tell(QStringLiteral("请输入密码"));
        password_box->setFocus();
        return;
    }
    // The name is the one the box shows, and only when it is one of the listed names: text typed
    // over the chosen entry replaces it, so the entry chosen before must not log in instead.
    auto* users = control<QComboBox>(kUserCombo);
    const QString shown = users->currentText();
    const bool listed = users->findText(shown, Qt::MatchFixedString | Qt::MatchCaseSensitive) >= 0;
    const QString user = listed ? shown : QString();
    const QString digest = password_digest(password);

    // Bound values: a user name with a quote is checked like any other.
    const int result = account_database_.query(
        QStringLiteral("select * from 用户登录模块 where 用户名=? and 密码=?"), {user, digest});
    const bool found = result != 0 && !account_database_.at_end(result);
    const QString permission =
        found ? account_database_.field(result, QStringLiteral("权限")) : QString();
    if (result != 0) account_database_.close_result(result);
    if (!found) {
        tell(QStringLiteral("用户名或密码不正确"));
        return;
    }
    Session& session = state().session;
    session.current_operator = user;
    session.current_permission = permission;
    build_window_title();
    close_window();
}

void LoginWindow::login_cancel_button_clicked() {
    state().session.current_operator.clear();
    close_window();
}

void LoginWindow::destroying() {
    account_database_.close();
    const Session& session = state().session;
    if (session.current_operator.isEmpty()) return;
    if (Window* main = open_main_window())
        main->set_caption(window_title_for(session.current_operator, session.current_permission));
}

}  // namespace korvelin
