/*
 * Lets an administrator manage the operator accounts kept in the 用户登录模块 table. The window opens
 * its own account database in created(), which must run before any list, password, permission or
 * delete action can reach the table. The list shows each account except the hidden one and keeps
 * the stored name in an item role. Selecting an entry copies that name into
 * state().accounts.selected_user, and the password, permission and delete buttons all act on that
 * shared name. Password changes and registrations write through the window's database, while
 * permission changes and deletions go through the account_changes functions on its connection.
 */
#include "app/user_admin_window.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <string>

#include "app/account_changes.h"
#include "app/login_window.h"
#include "app/password_digest.h"
#include "common/program_state.h"
#include "conventions/text_conventions.h"
#include "data/database_files.h"
#include "platform/widgets/dialogs.h"
#include "platform/system/program_folder.h"

namespace korvelin {

namespace {

const QString kTitle = QStringLiteral("提示");
const QString kUserList = QStringLiteral("列表框1");
const QString kUserNameBox = QStringLiteral("编辑框_用户名");
const QString kFirstPasswordBox = QStringLiteral("编辑框_密码1");
const QString kSecondPasswordBox = QStringLiteral("编辑框_密码2");
// This name is left out of the list, refused as a new user name, and used as the database user
// when the account database is opened.
const QString kHiddenAccount = QStringLiteral("admin");
const QString kOperator = QStringLiteral("操作员");
const QString kAdministrator = QStringLiteral("管理员");
// This separator only builds the shown text; the selection reads the name from kUserNameRole, so
// nothing ever splits an entry on it.
const QString kEntrySeparator = QStringLiteral("---");
// The item role holding an entry's user name as stored.
constexpr int kUserNameRole = Qt::UserRole + 1;

// Every notice from this window uses the shared title and a single OK button; the icon is none
// unless a caller passes one.
void tell(const QString& text, MessageIcon icon = MessageIcon::none) {
    message_box(text, kTitle, MessageButtons::ok, icon);
}

// Maps an account change to its notice. last_administrator always gets the shared
// kLastAdministratorMessage whatever done and failed say, and failed falls through to the failed
// text.
QString change_message(AccountChange change, const QString& done, const QString& failed) {
    switch (change) {
        case AccountChange::done:
            return done;
        case AccountChange::last_administrator:
            return kLastAdministratorMessage;
        case AccountChange::failed:
            break;
    }
    return failed;
}

// The length is passed explicitly, so the whole byte string is converted without relying on a
// terminator.
QString to_qstring(const std::string& utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace

QString user_list_entry(const QString& user_name, const QString& permission) {
    return user_name + kEntrySeparator + permission;
}

// Each button is found by its control name and bound to a member handler through a
// pointer-to-member; the button whose name ends in 1 runs the permission change, not the password
// change.
UserAdminWindow::UserAdminWindow() : Window(QStringLiteral("user_admin_window")) {
    set_minimise_box(true);
    set_escape_closes(true);
    set_centred(true);
    auto button = [this](const char16_t* name, void (UserAdminWindow::*handler)()) {
        connect(control<QPushButton>(QString::fromUtf16(name)), &QPushButton::clicked, this,
                [this, handler] { (this->*handler)(); });
    };
    button(u"按钮_注册", &UserAdminWindow::register_button_clicked);
    button(u"按钮_修改密码", &UserAdminWindow::change_password_button_clicked);
    button(u"按钮_修改密码1", &UserAdminWindow::change_permission_button_clicked);
    button(u"按钮_删除", &UserAdminWindow::delete_user_button_clicked);
    button(u"按钮_显示", &UserAdminWindow::refresh_user_list);
    // The selection, not the current row: focus by Tab makes the first entry current without
    // selecting it, and Ctrl+click unselects an entry that stays current.
    connect(control<QListWidget>(kUserList), &QListWidget::itemSelectionChanged, this,
            [this] { user_list_selection_changed(); });

    // Enter walks through the registration fields in their order.
    auto enter_moves = [this](const QString& from, const QString& to) {
        // Only Enter moves focus; any other key is left to the field. From the second password
        // box, Enter moves focus to the register button.
        on_key_down(from, [this, to](int key_code) {
            if (key_code == key_code_enter) find_control(to)->setFocus();
        });
    };
    enter_moves(kUserNameBox, kFirstPasswordBox);
    enter_moves(kFirstPasswordBox, kSecondPasswordBox);
    enter_moves(kSecondPasswordBox, QStringLiteral("按钮_注册"));
}

// The radio buttons are reset to the first choice, which means operator, each time the window is
// created, and the name box takes focus before the database is opened.
void UserAdminWindow::created() {
    auto* operator_choice = control<QRadioButton>(QStringLiteral("单选框1"));
    auto* administrator = control<QRadioButton>(QStringLiteral("单选框2"));
    administrator->setChecked(false);
    administrator->setEnabled(true);
    operator_choice->setChecked(true);
    operator_choice->setEnabled(true);
    control<QLineEdit>(kUserNameBox)->setFocus();

    if (!account_database_.open(program_folder() + state().shell.database_file, kHiddenAccount,
                                kDatabasePassword)) {
        // After a failed open the list stays empty, and later queries on the unopened database are
        // what the other handlers see.
        tell(QStringLiteral("打开数据库失败"), MessageIcon::information);
        return;
    }
    refresh_user_list();
}

// The list is cleared first, so a refill never doubles entries, and it also clears the selection
// while selected_user keeps the last name. A query result of 0 means the query failed, and the
// list is left empty.
void UserAdminWindow::refresh_user_list() {
    auto* list = control<QListWidget>(kUserList);
    list->clear();
    const int result = account_database_.query(QStringLiteral("select *from 用户登录模块"));
    if (result == 0) return;
    for (account_database_.move_first(result); !account_database_.at_end(result);
         account_database_.move_next(result)) {
        const QString name = account_database_.field(result, QStringLiteral("用户名"));
        // The hidden account is never shown, so it can never be selected for a change or a
        // deletion.
        if (name == kHiddenAccount) continue;
        auto* item = new QListWidgetItem(
            user_list_entry(name, account_database_.field(result, QStringLiteral("权限"))), list);
        item->setData(kUserNameRole, name);
    }
    // The result handle is released only on this path; the early return above never got a handle
    // to release.
    account_database_.close_result(result);
}

void UserAdminWindow::user_list_selection_changed() {
    const QList<QListWidgetItem*> selected = control<QListWidget>(kUserList)->selectedItems();
    if (selected.isEmpty()) return;  // a refill empties the selection; the last name stays
    const QListWidgetItem* item = selected.first();
    // The name stored with the entry is the one in the table, also when its permission is not
    // three double-byte characters and cutting the entry's text would give another name.
    state().accounts.selected_user = item->data(kUserNameRole).toString();
}

// findChild gives null when no such list exists, and that counts as having no selection.
bool UserAdminWindow::has_selection() const {
    const auto* list = findChild<QListWidget*>(kUserList);
    return list && !list->selectedItems().isEmpty();
}

// Checks run in order: a cancelled input ends silently, then an empty password is refused, then
// forbidden or non-GBK characters, and only then is the update run.
void UserAdminWindow::change_password_button_clicked() {
    if (!has_selection()) {
        tell(QStringLiteral("请选择要更改密码的账号"));
        return;
    }
    const std::optional<QString> password =
        input_box(QStringLiteral("请输入新密码"), QStringLiteral("修改密码"));
    if (!password) return;
    if (password->isEmpty()) {
        tell(QStringLiteral("密码不能为空"));
        return;
    }
    if (has_forbidden_chars(*password) == 1 || !password_fits_gbk(*password)) {
        tell(QStringLiteral("密码中存在违禁字符"), MessageIcon::information);
        return;
    }
    // The table keeps the digest of the password, never the typed text; the row is chosen by the
    // name last selected in the list.
    const bool done = account_database_.execute(
        QStringLiteral("update 用户登录模块 set 密码=? where 用户名=?"),
        {password_digest(*password), state().accounts.selected_user});
    tell(done ? QStringLiteral("密码修改成功，新密码为") + *password
              : QStringLiteral("密码修改失败"));
}

void UserAdminWindow::change_permission_button_clicked() {
    if (!has_selection()) {
        tell(QStringLiteral("请选择要更权限的账号"));
        return;
    }
    const std::optional<QString> typed = input_box(
        QStringLiteral("请输入\"操作员\"或\"管理员\""),
        QStringLiteral("修改权限【\"操作员\"一般权限，\"管理员\"最高权限】"));
    if (!typed) return;
    if (typed->isEmpty()) {
        tell(QStringLiteral("权限不能为空"));
        return;
    }
    // The text passes through remove_blanks as UTF-8 before it is compared, so only the cleaned
    // text has to equal one of the two permission words.
    const QByteArray utf8 = typed->toUtf8();
    const QString permission =
        to_qstring(remove_blanks(std::string_view(utf8.constData(), utf8.size())));
    if (permission != kOperator && permission != kAdministrator) {
        tell(QStringLiteral("输入权限文字不符合要求"));
        return;
    }
    const AccountChange change =
        change_permission(account_database_.connection(), state().accounts.selected_user, permission);
    tell(change_message(change, QStringLiteral("权限修改成功，权限改为") + *typed,
                        QStringLiteral("权限修改失败")));
    // The list is refilled whatever the outcome, so the entry always shows the permission now
    // stored.
    refresh_user_list();
}

void UserAdminWindow::delete_user_button_clicked() {
    // Without a selection, or when the session's permission is not administrator, the click does
    // nothing and shows no message.
    if (!has_selection() || state().session.current_permission != kAdministrator) return;
    if (message_box(QStringLiteral("是否删除该用户？此操作无法恢复!!!"), QStringLiteral("警告"),
                    MessageButtons::yes_no) != answer_yes)
        return;
    const AccountChange change =
        delete_account(account_database_.connection(), state().accounts.selected_user);
    // The list is refilled only after a deletion that went through, and before the notice is
    // shown.
    if (change == AccountChange::done) refresh_user_list();
    tell(change_message(change, QStringLiteral("删除用户成功"), QStringLiteral("删除用户失败")));
}

void UserAdminWindow::register_button_clicked() { register_user(); }

// The query is parameterised on the name; any returned row means the name is taken.
bool UserAdminWindow::user_exists(const QString& user_name) {
    const int result = account_database_.query(
        QStringLiteral("select * from 用户登录模块 where 用户名=?"), {user_name});
    // The insert in register_user then reports the failure itself.
    if (result == 0) return false;  // the insert then reports the failure itself
    const bool exists = !account_database_.at_end(result);
    account_database_.close_result(result);
    return exists;
}

// Each check stops at the first failure with its own message, in this order: empty name, empty
// password, mismatched passwords, forbidden characters, taken name.
void UserAdminWindow::register_user() {
    auto* name_box = control<QLineEdit>(kUserNameBox);
    auto* first_box = control<QLineEdit>(kFirstPasswordBox);
    auto* second_box = control<QLineEdit>(kSecondPasswordBox);
    const QString user_name = name_box->text();
    const QString password = first_box->text();
    if (user_name.isEmpty()) {
        message_box(QStringLiteral("用户名不能为空"));
        return;
    }
    if (password.isEmpty()) {
        message_box(QStringLiteral("密码不能为空"));
        return;
    }
    if (password != second_box->text()) {
        message_box(QStringLiteral("两次密码输入不一致请重新输入"));
        return;
    }
    // A password the login would refuse must not be registered as if it could be used.
    if (has_forbidden_chars(password) == 1 || !password_fits_gbk(password)) {
        message_box(QStringLiteral("密码中存在违禁字符"));
        return;
    }
    // The login offers each name once and never offers "admin": a second row of a name, or an
    // account named "admin", could never be logged in to.
    if (user_name == kHiddenAccount || user_exists(user_name)) {
        message_box(QStringLiteral("用户名已存在，请换一个用户名"));
        return;
    }
    // The first radio button means operator; anything else registers an administrator.
    const QString permission =
        control<QRadioButton>(QStringLiteral("单选框1"))->isChecked() ? kOperator : kAdministrator;
    const bool done = account_database_.execute(
        QStringLiteral("insert into 用户登录模块(用户名,密码,权限)values(?,?,?)"),
        {user_name, password_digest(password), permission});
    if (!done) {
        tell(QStringLiteral("用户注册失败"));
        return;
    }
    tell(QStringLiteral("用户注册成功\r\n切记【用户名和密码】！\r\n切记【用户名和密码】！"));
    // The fields are cleared only after a successful insert, so a failed attempt keeps what was
    // typed.
    name_box->clear();
    first_box->clear();
    second_box->clear();
    refresh_user_list();
}

}  // namespace korvelin
