// The login window driven as the main window's buttons drive it: opened modally by the login
// gate, filled in and answered by clicks and keys.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "app/login_window.h"
#include "app/user_admin_window.h"
#include "login_accounts_fixture.h"
#include "support/modal_helper.h"
#include "support/typing.h"

namespace korvelin::testing {
namespace {

// Stands in for the main window, which the login reaches by its designed name only.
class StandInMainWindow : public Window {
public:
    StandInMainWindow() { setObjectName(QStringLiteral("MainWindow")); }
};

struct Entry {
    QString user_name;  // empty: leave the combo as the window prepared it
    QString password;
};

// The name typed over the box's text and confirmed with Enter, the password typed.
void fill_in(LoginWindow& w, const Entry& entry) {
    // Typing then Enter confirms the name, which counts it as chosen. Typing alone does not, as
    // TheNameTheBoxShowsIsTheNameLoggedIn shows.
    auto* users = w.control<QComboBox>(QStringLiteral("组合框_用户名"));
    if (!entry.user_name.isEmpty()) {
        retype_text(users->lineEdit(), entry.user_name);
        QTest::keyClick(users->lineEdit(), Qt::Key_Return);
    }
    type_text(w.control<QLineEdit>(QStringLiteral("编辑框_密码")), entry.password);
}

void click_login(LoginWindow& w) {
    QTest::mouseClick(w.control<QPushButton>(QStringLiteral("按钮_登录")), Qt::LeftButton);
}

// Every test goes through run_login_gate, so the login window is always modal and act runs while
// it is open.
class LoginWindowTest : public AccountsTest {
protected:
    // Runs the login gate; `act` works the modal login window.
    bool gate(std::function<void(LoginWindow&)> act) {
        // Registered before the gate starts, because the gate blocks until the modal window
        // closes.
        auto expectation = when_window_opens<LoginWindow>(std::move(act));
        // Returns whether a login succeeded.
        const bool logged_in = run_login_gate();
        EXPECT_TRUE(expectation->happened());
        // Whatever act did, the gate must not return with the login window still open.
        EXPECT_FALSE(is_window_open<LoginWindow>());
        return logged_in;
    }
    // Tries one login and leaves the window open for the next step (cancelled at the end).
    bool try_login(const Entry& entry, QStringList* messages = nullptr) {
        // Messages are read before cancelling, so they hold only what the login attempt produced.
        return gate([&](LoginWindow& w) {
            fill_in(w, entry);
            click_login(w);
            if (messages) *messages = dialogs.message_texts();
            // A refused login leaves the window open; cancelling with 按钮_注销 ends the modal run so
            // the gate can return.
            if (!w.is_closing())
                QTest::mouseClick(w.control<QPushButton>(QStringLiteral("按钮_注销")), Qt::LeftButton);
        });
    }
};

// An account table holding only an admin row counts as having no accounts. The login button then
// reads 注册 and opens the administrator registration instead.
TEST_F(LoginWindowTest, WithoutAccountsTheButtonLeadsToRegisteringAnAdministrator) {
    const struct {
        const char* rows;
        bool admin_row;
    } cases[] = {{"empty table", false}, {"only an admin row", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        // The table is not reset between cases, so the second case runs with just the admin row
        // added.
        if (c.admin_row) add_account("admin", "x", "管理员");
        bool hint_shown = false, fields_shown = true;
        QString caption;
        const bool logged_in = gate([&](LoginWindow& w) {
            caption = w.control<QPushButton>(QStringLiteral("按钮_登录"))->text();
            hint_shown = !w.control<QLabel>(QStringLiteral("透明标签3"))->isHidden();
            fields_shown = !w.control<QGroupBox>(QStringLiteral("分组框1"))->isHidden();
            // With no accounts, the click opens UserAdminWindow, which outlives the gate and is
            // inspected below.
            click_login(w);
        });
        EXPECT_FALSE(logged_in);
        EXPECT_EQ(caption, "注册");
        EXPECT_TRUE(hint_shown);
        EXPECT_FALSE(fields_shown);
        EXPECT_EQ(state().session.no_user_accounts, 1);
        EXPECT_EQ(state().session.current_operator, "");
        // Wrapped in a lambda so that a failing ASSERT leaves only this block, and the window
        // cleanup below still runs.
        [&] {
            auto* admin = find_window<UserAdminWindow>();
            ASSERT_NE(admin, nullptr);
            auto* administrator = admin->control<QRadioButton>(QStringLiteral("单选框2"));
            auto* operator_choice = admin->control<QRadioButton>(QStringLiteral("单选框1"));
            EXPECT_TRUE(administrator->isChecked());
            // Both radio buttons are disabled, which locks the new account to administrator.
            EXPECT_FALSE(administrator->isEnabled());
            EXPECT_FALSE(operator_choice->isChecked());
            EXPECT_FALSE(operator_choice->isEnabled());
        }();
        // Closes the registration window so the next case starts with none open.
        WindowManager::instance().close_all_windows_now();
    }
}

TEST_F(LoginWindowTest, LoginSetsSessionTitleAndMainWindowCaption) {
    const struct {
        const char* user;
        const char* permission;
        const char* title;
    } cases[] = {
        {"张三", "操作员", "Korvelin - 登录用户 : 张三"},
        {"李四", "管理员", "Korvelin - 登录用户 : 李四  【管理员权限，可以双击修改肥料数据】"},
    };
    // The admin account is stored but must not appear in the offered list.
    add_account("admin", "admin", "管理员");
    add_account("张三", "zs123", "操作员");
    add_account("李四", "ls456", "管理员");
    // Indexed by i, in step with cases.
    const QString passwords[] = {"zs123", "ls456"};
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user);
        // A logged-in session would make the gate skip the window, as
        // GateOpensNoWindowWhileSomebodyIsLoggedIn shows.
        state().session = Session{};
        // Opened so the test can check that a login sets its caption to the same title as the
        // shell.
        auto* main = open<StandInMainWindow>();
        QStringList offered;
        const bool logged_in = gate([&](LoginWindow& w) {
            auto* users = w.control<QComboBox>(QStringLiteral("组合框_用户名"));
            for (int n = 0; n < users->count(); ++n) offered << users->itemText(n);
            EXPECT_EQ(w.control<QPushButton>(QStringLiteral("按钮_登录"))->text(), "登录");
            fill_in(w, {QString::fromUtf8(c.user), passwords[i]});
            click_login(w);
        });
        ++i;
        EXPECT_TRUE(logged_in);
        // "admin" is never offered; the others in the table's order.
        EXPECT_EQ(offered, QStringList({"张三", "李四"}));
        EXPECT_EQ(state().session.current_operator, c.user);
        EXPECT_EQ(state().session.current_permission, c.permission);
        EXPECT_EQ(state().session.no_user_accounts, 0);
        EXPECT_EQ(state().shell.window_title, c.title);
        EXPECT_EQ(main->caption(), c.title);
        // A successful login shows no message at all.
        EXPECT_TRUE(dialogs.messages().empty());
        WindowManager::instance().close_all_windows_now();
    }
}

TEST_F(LoginWindowTest, FirstUserIsSelectedWhenTheWindowOpens) {
    add_account("张三", "zs123", "操作员");
    add_account("李四", "ls456", "管理员");
    // An empty name leaves the combo untouched, so the first offered name, 张三, is the one logged
    // in.
    EXPECT_TRUE(try_login({QString(), "zs123"}));
    EXPECT_EQ(state().session.current_operator, "张三");
}

TEST_F(LoginWindowTest, EnterInThePasswordBoxLogsInAndEnterElsewhereDoesNothing) {
    add_account("张三", "zs123", "操作员");
    const bool logged_in = gate([&](LoginWindow& w) {
        auto* users = w.control<QComboBox>(QStringLiteral("组合框_用户名"));
        auto* password = w.control<QLineEdit>(QStringLiteral("编辑框_密码"));
        password->setText(QStringLiteral("zs123"));
        // Enter in the name box and on the cancel button must neither log in nor close the window.
        // Only Enter in the password box submits.
        QTest::keyClick(users, Qt::Key_Return);
        QTest::keyClick(w.control<QPushButton>(QStringLiteral("按钮_注销")), Qt::Key_Return);
        EXPECT_FALSE(w.is_closing());
        EXPECT_EQ(state().session.current_operator, "");
        QTest::keyClick(password, Qt::Key_Return);
    });
    EXPECT_TRUE(logged_in);
    EXPECT_EQ(state().session.current_operator, "张三");
    EXPECT_TRUE(dialogs.messages().empty());
}

// Every refusal shows one information message titled 提示 and keeps the window open. Passwords are
// compared exactly, so a trailing blank fails. Quote characters and characters GBK cannot encode
// are refused outright.
TEST_F(LoginWindowTest, RefusedLoginsSayWhyAndKeepTheWindowOpen) {
    add_account("张三", "zs123", "操作员");
    const struct {
        const char* password;
        const char* message;
    } cases[] = {
        {"", "请输入密码"},
        {"wrong", "用户名或密码不正确"},
        {"zs123 ", "用户名或密码不正确"},
        {"zs'123", "密码中存在违禁字符"},
        {"\"", "密码中存在违禁字符"},
        // A character GBK lacks would be digested as "?".
        {"zs😀123", "密码中存在违禁字符"},
        {"한", "密码中存在违禁字符"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.password);
        dialogs.clear_records();
        bool stayed_open = false;
        const bool logged_in = gate([&](LoginWindow& w) {
            fill_in(w, {QStringLiteral("张三"), QString::fromUtf8(c.password)});
            click_login(w);
            // Read before close_window; after it, is_closing would always be true.
            stayed_open = !w.is_closing();
            // The password box keeps what was typed after a refusal.
            EXPECT_EQ(w.control<QLineEdit>(QStringLiteral("编辑框_密码"))->text(), c.password);
            w.close_window();
        });
        EXPECT_FALSE(logged_in);
        EXPECT_TRUE(stayed_open);
        // The lambda lets a wrong message count stop the indexed checks without ending the loop.
        [&] {
            ASSERT_EQ(dialogs.messages().size(), 1u);
            EXPECT_EQ(dialogs.messages()[0].text, c.message);
            EXPECT_EQ(dialogs.messages()[0].title, "提示");
            EXPECT_EQ(dialogs.messages()[0].icon, MessageIcon::information);
        }();
    }
}

// "😀" digested as "?" would open an account whose password is "?".
TEST_F(LoginWindowTest, PasswordGbkCannotEncodeNeverMatchesAQuestionMark) {
    // The stored password is literally a?b, so 😀 reaching the digest as ? would match it. The
    // refusal message shows it is rejected first.
    add_account("张三", "a?b", "操作员");
    QStringList messages;
    EXPECT_FALSE(try_login({"张三", "a😀b"}, &messages));
    EXPECT_EQ(messages, QStringList{"密码中存在违禁字符"});
    EXPECT_TRUE(try_login({"张三", "a?b"}));
}

TEST_F(LoginWindowTest, PasswordBlanksAndNameQuotesCountLikeAnyOtherCharacter) {
    // Quotes in the name and blanks around the password are stored as they are. Only the exact
    // password, blanks included, logs in.
    add_account("O'Neil \"老王\"", " 密 码 ", "操作员");
    QStringList messages;
    EXPECT_FALSE(try_login({"O'Neil \"老王\"", "密 码"}, &messages));
    EXPECT_EQ(messages, QStringList{"用户名或密码不正确"});
    // Clears the first attempt's message, so the empty check below applies to the second attempt
    // only.
    dialogs.clear_records();
    EXPECT_TRUE(try_login({"O'Neil \"老王\"", " 密 码 "}));
    EXPECT_EQ(state().session.current_operator, "O'Neil \"老王\"");
    EXPECT_TRUE(dialogs.messages().empty());
}

TEST_F(LoginWindowTest, TypedNameThatIsNotChosenIsNotUsed) {
    add_account("张三", "zs123", "操作员");
    add_account("李四", "ls456", "操作员");
    QStringList messages;
    int offered = 0;
    const bool logged_in = gate([&](LoginWindow& w) {
        auto* users = w.control<QComboBox>(QStringLiteral("组合框_用户名"));
        // The typed name is not in the list. Enter does not add it, so the count stays 2.
        retype_text(users->lineEdit(), QStringLiteral("wangwu"));
        QTest::keyClick(users->lineEdit(), Qt::Key_Return);  // typed, never added as a choice
        offered = users->count();
        // The first name's password: the name the window opened with is not used either.
        type_text(w.control<QLineEdit>(QStringLiteral("编辑框_密码")), QStringLiteral("zs123"));
        click_login(w);
        messages = dialogs.message_texts();
        w.close_window();
    });
    EXPECT_FALSE(logged_in);
    EXPECT_EQ(offered, 2);
    EXPECT_EQ(state().session.current_operator, "");
    EXPECT_EQ(messages, QStringList{"用户名或密码不正确"});
}

// From the window as it opens (the first name shown and chosen), the operator types over the
// name. The box never shows one name and logs in another: a typed name counts when it is
// exactly a listed one, and a name the list gives counts as chosen.
TEST_F(LoginWindowTest, TheNameTheBoxShowsIsTheNameLoggedIn) {
    // Three accounts, so case changes (Wang vs wang) and extra letters can be tried against a
    // listed name.
    add_account("张三", "zs123", "操作员");
    add_account("李四", "ls456", "管理员");
    add_account("Wang", "wg789", "操作员");
    // After typing, the test does nothing more, presses Enter, or presses Down.
    enum class Then { nothing, enter, list_down };
    enum class Submit { login_button, enter_in_password };
    const struct {
        const char* what;
        const char* typed;
        Then then;
        const char* password;
        Submit submit;
        // In both list_down cases the box shows 李四, the name after 张三, whatever was typed before.
        const char* shown;     // the box's text when the login is tried
        const char* operator_;  // empty: refused with "用户名或密码不正确"
    } cases[] = {
        {"typed exactly", "李四", Then::nothing, "ls456", Submit::login_button, "李四", "李四"},
        {"typed exactly, Enter in the password", "李四", Then::nothing, "ls456",
         Submit::enter_in_password, "李四", "李四"},
        {"typed exactly, the first name's password", "李四", Then::nothing, "zs123",
         Submit::login_button, "李四", ""},
        {"typed exactly, the first name's password, Enter in the password", "李四", Then::nothing,
         "zs123", Submit::enter_in_password, "李四", ""},
        {"another character", "李五", Then::nothing, "zs123", Submit::login_button, "李五", ""},
        {"another letter", "Wanh", Then::nothing, "zs123", Submit::login_button, "Wanh", ""},
        {"another letter case", "wang", Then::nothing, "zs123", Submit::login_button, "wang", ""},
        {"one letter more", "Wangg", Then::nothing, "wg789", Submit::login_button, "Wangg", ""},
        {"a blank more", "李四 ", Then::nothing, "zs123", Submit::enter_in_password, "李四 ", ""},
        {"typed and confirmed with Enter", "李四", Then::enter, "ls456", Submit::login_button, "李四",
         "李四"},
        {"another character, then the list", "李五", Then::list_down, "ls456", Submit::login_button,
         "李四", "李四"},
        {"typed exactly, then the list", "Wang", Then::list_down, "ls456", Submit::login_button,
         "李四", "李四"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.clear_records();
        state().session = Session{};
        QString shown;
        QStringList messages;
        const bool logged_in = gate([&](LoginWindow& w) {
            auto* users = w.control<QComboBox>(QStringLiteral("组合框_用户名"));
            auto* password = w.control<QLineEdit>(QStringLiteral("编辑框_密码"));
            retype_text(users->lineEdit(), QString::fromUtf8(c.typed));
            if (c.then == Then::enter) QTest::keyClick(users->lineEdit(), Qt::Key_Return);
            if (c.then == Then::list_down) QTest::keyClick(users->lineEdit(), Qt::Key_Down);
            type_text(password, QString::fromUtf8(c.password));
            // Read before submitting, so the check compares the name the box showed with the name
            // actually logged in.
            shown = users->currentText();
            if (c.submit == Submit::login_button)
                click_login(w);
            else
                QTest::keyClick(password, Qt::Key_Return);
            messages = dialogs.message_texts();
            // A successful login closes the window itself; only a refused one is closed here.
            if (!w.is_closing()) w.close_window();
        });
        // An empty operator_ means the case expects a refusal.
        const std::string expected = c.operator_;
        EXPECT_EQ(shown.toStdString(), c.shown);
        EXPECT_EQ(logged_in, !expected.empty());
        EXPECT_EQ(state().session.current_operator.toStdString(), expected);
        // Exactly one message on refusal, and none on success.
        EXPECT_EQ(messages.join(QLatin1Char('|')).toStdString(), expected.empty() ? "用户名或密码不正确" : "");
    }
}

TEST_F(LoginWindowTest, CancelEscAndCloseBoxLeaveNobodyLoggedIn) {
    add_account("张三", "zs123", "操作员");
    const struct {
        const char* how;
        std::function<void(LoginWindow&)> leave;
    } cases[] = {
        {"取消", [](LoginWindow& w) {
             QTest::mouseClick(w.control<QPushButton>(QStringLiteral("按钮_注销")), Qt::LeftButton);
         }},
        {"Esc", [](LoginWindow& w) { QTest::keyClick(&w, Qt::Key_Escape); }},
        {"close box", [](LoginWindow& w) { w.close(); }},
    };
    // Opened once with an empty caption for all three cases; the caption must stay empty, since no
    // login happened.
    auto* main = open<StandInMainWindow>();
    main->set_caption(QString());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        const bool logged_in = gate([&](LoginWindow& w) {
            // The right password is filled in, so only the way of leaving explains why nobody gets
            // logged in.
            w.control<QLineEdit>(QStringLiteral("编辑框_密码"))->setText(QStringLiteral("zs123"));
            c.leave(w);
        });
        EXPECT_FALSE(logged_in);
        EXPECT_EQ(state().session.current_operator, "");
        EXPECT_EQ(main->caption(), "");
    }
}

TEST_F(LoginWindowTest, GateOpensNoWindowWhileSomebodyIsLoggedIn) {
    state().session.current_operator = QStringLiteral("张三");
    int opened = 0;
    // Closes any window that does open, so a wrong gate would fail the count rather than hang on a
    // modal window.
    const int listener = WindowManager::instance().add_open_listener([&](Window& w) {
        ++opened;
        w.close_window();
    });
    // The gate reports success straight away when an operator is already set.
    EXPECT_TRUE(run_login_gate());
    // Removed before the count check, so later tests are not affected by the listener.
    WindowManager::instance().remove_open_listener(listener);
    EXPECT_EQ(opened, 0);
}

TEST_F(LoginWindowTest, UnreachableAccountTableIsReportedAndRefusesEveryLogin) {
    add_account("张三", "zs123", "操作员");
    // The account exists but the database file is gone before the window opens.
    ASSERT_TRUE(QFile::remove(folder.sales_database()));
    int offered = -1;
    QStringList messages;
    const bool logged_in = gate([&](LoginWindow& w) {
        // With the file gone, no names can be offered.
        offered = w.control<QComboBox>(QStringLiteral("组合框_用户名"))->count();
        w.control<QLineEdit>(QStringLiteral("编辑框_密码"))->setText(QStringLiteral("zs123"));
        click_login(w);
        messages = dialogs.message_texts();
        w.close_window();
    });
    EXPECT_FALSE(logged_in);
    EXPECT_EQ(offered, 0);
    // First the failure to open the database, then the normal refusal for the login attempt, in
    // that order.
    EXPECT_EQ(messages, QStringList({"打开数据库失败", "用户名或密码不正确"}));
    EXPECT_EQ(dialogs.messages().at(0).icon, MessageIcon::information);
    // The failed open and login do not create a new database file.
    EXPECT_FALSE(QFile::exists(folder.sales_database()));
}

}  // namespace
}  // namespace korvelin::testing
